#include "speech/tts/pockettts/PocketTtsVoiceCloner.h"

#include <cstring>
#include <string>

#include "platform/files/AtomicFile.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"

namespace sonwick::PocketTtsVoiceCloner {
namespace {

const AppLogger& logger() {
  static const AppLogger instance("PocketTtsVoiceCloner");
  return instance;
}

// The frame count of a voice file of n bytes, or the error that refuses it.
std::size_t framesOfSize(std::size_t n) {
  constexpr std::size_t dim = PocketTtsConstants::embeddingDim;
  const std::size_t values = n / 4;
  if (values < 1 || values % dim != 0) {
    throw PocketTTSError::processingFailed("Invalid voice file size: " + std::to_string(n) +
                                           " bytes (not divisible by embedding dim " + std::to_string(dim) + ")");
  }
  const std::size_t frames = values / dim;
  if (frames > static_cast<std::size_t>(maxVoiceFrames)) {
    throw PocketTTSError::processingFailed("Voice file too large: " + std::to_string(frames) + " frames (max " +
                                           std::to_string(maxVoiceFrames) + ")");
  }
  return frames;
}

}  // namespace

void saveVoice(const PocketTtsVoiceData& voice, const std::filesystem::path& file) {
  std::string bytes(voice.audioPrompt.size() * sizeof(float), '\0');
  if (!bytes.empty()) std::memcpy(bytes.data(), voice.audioPrompt.data(), bytes.size());
  quillory::files::writeAtomically(file, bytes);
  logger().info("Saved voice to " + file.filename().string() + " (" + std::to_string(bytes.size() / 1024) + " KB)");
}

PocketTtsVoiceData loadVoice(const std::filesystem::path& file) {
  std::error_code error;
  // A file too large to be a voice is refused before it is read.
  if (const auto size = std::filesystem::file_size(file, error); !error) framesOfSize(size);
  const auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw std::filesystem::filesystem_error("cannot read voice file", file, error);
  auto voice = decodeVoice(*bytes);
  logger().info("Loaded voice from " + file.filename().string() + ": " + std::to_string(voice.promptLength) +
                " frames (" + std::to_string(bytes->size() / 1024) + " KB)");
  return voice;
}

PocketTtsVoiceData decodeVoice(std::string_view bytes) {
  const std::size_t frames = framesOfSize(bytes.size());
  PocketTtsVoiceData voice;
  voice.audioPrompt.resize(frames * PocketTtsConstants::embeddingDim);
  std::memcpy(voice.audioPrompt.data(), bytes.data(), voice.audioPrompt.size() * sizeof(float));
  voice.promptLength = static_cast<std::int64_t>(frames);
  return voice;
}

}  // namespace sonwick::PocketTtsVoiceCloner
