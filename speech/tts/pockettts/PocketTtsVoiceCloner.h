#pragma once
// Cloned PocketTTS voices kept as files: a voice file is the voice's conditioning frames (1024
// float32 values each, little-endian) one after another, with no header; the frame count follows
// from the size, from 1 up to 125 frames.
//
// Stateless; safe from any thread. Errors are PocketTTSError unless said otherwise.
#include <filesystem>
#include <string_view>

#include "speech/tts/pockettts/PocketTtsVoiceData.h"

namespace sonwick::PocketTtsVoiceCloner {

inline constexpr int maxVoiceFrames = 125;  // 240000 samples / 1920

// Writes the voice's prompt values (a shipped voice's snapshot is not kept) atomically. Errors of
// the file system are thrown as std::system_error.
void saveVoice(const PocketTtsVoiceData& voice, const std::filesystem::path& file);
// The prompt frames of a voice file, promptLength their count, no snapshot. Errors of reading are
// thrown as std::filesystem::filesystem_error.
PocketTtsVoiceData loadVoice(const std::filesystem::path& file);
// The voice a voice file's bytes hold.
PocketTtsVoiceData decodeVoice(std::string_view bytes);

}  // namespace sonwick::PocketTtsVoiceCloner
