#pragma once
// Cloned PocketTTS voices kept as files: a voice file is the voice's conditioning frames (1024
// float32 values each, little-endian) one after another, with no header; the frame count follows
// from the size, from 1 up to 125 frames.
//
// Stateless; safe from any thread. Errors are PocketTTSError unless said otherwise.
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ml/Model.h"

#include "speech/tts/pockettts/PocketTtsVoiceData.h"

namespace sonwick::PocketTtsVoiceCloner {

inline constexpr int maxVoiceFrames = 125;  // 240000 samples / 1920
inline constexpr int sampleRate = 24000;
inline constexpr int frameSize = 1920;
inline constexpr int encoderInputSamples = 240000;  // the encoder always reads 10 s
inline constexpr double minDurationSeconds = 1.0;

// Re-projects conditioning frames of the shared encoder into a pack's own space: each frame
// (1024 values) times `encoderRecoverPinv` (1024 x 32) gives a latent, which times the transpose
// of `targetProj` (1024 x 32) gives the pack's frame.
struct SpeakerProjection {
  static constexpr std::size_t matrixValues = 32768;
  std::vector<float> encoderRecoverPinv;
  std::vector<float> targetProj;

  // processingFailed unless the frames are whole 1024-value frames and both matrices hold
  // 32768 values.
  std::vector<float> apply(std::span<const float> frames) const;
};

// The file's audio as mono float32 at 24 kHz; processingFailed "Failed to load audio file: ..."
// when it cannot be read or holds no samples.
std::vector<float> loadAudio(const std::filesystem::path& file);

// A prompt voice from a clip of at least one second (mono, 24 kHz): the encoder reads the first
// 10 s, padded with silence, and the frames covering the clip are kept, re-projected when a
// projection is given. The encoder's errors pass through.
PocketTtsVoiceData cloneVoice(std::span<const float> samples, quillory::ml::Model& encoder,
                              const SpeakerProjection* projection);
PocketTtsVoiceData cloneVoice(const std::filesystem::path& file, quillory::ml::Model& encoder,
                              const SpeakerProjection* projection);

// `rows` x `cols` values of a [1, K, D] output read row-major, whatever its strides and float type.
std::vector<float> extractFrames(const quillory::ml::MultiArray& output, std::int64_t rows, std::int64_t cols);

// Writes the voice's prompt values (a shipped voice's snapshot is not kept) atomically. Errors of
// the file system are thrown as std::system_error.
void saveVoice(const PocketTtsVoiceData& voice, const std::filesystem::path& file);
// The prompt frames of a voice file, promptLength their count, no snapshot. Errors of reading are
// thrown as std::filesystem::filesystem_error.
PocketTtsVoiceData loadVoice(const std::filesystem::path& file);
// The voice a voice file's bytes hold.
PocketTtsVoiceData decodeVoice(std::string_view bytes);

}  // namespace sonwick::PocketTtsVoiceCloner
