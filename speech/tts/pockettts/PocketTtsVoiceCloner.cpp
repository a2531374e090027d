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

}  // namespace

void saveVoice(const PocketTtsVoiceData& voice, const std::filesystem::path& file) {
  std::string bytes(voice.audioPrompt.size() * sizeof(float), '\0');
  if (!bytes.empty()) std::memcpy(bytes.data(), voice.audioPrompt.data(), bytes.size());
  quillory::files::writeAtomically(file, bytes);
  logger().info("Saved voice to " + file.filename().string() + " (" + std::to_string(bytes.size() / 1024) + " KB)");
}

PocketTtsVoiceData loadVoice(const std::filesystem::path& file) {
  std::error_code error;
  const auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw std::filesystem::filesystem_error("cannot read voice file", file, error);
  constexpr std::size_t dim = PocketTtsConstants::embeddingDim;
  const std::size_t n = bytes->size();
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
  PocketTtsVoiceData voice;
  voice.audioPrompt.resize(values);
  std::memcpy(voice.audioPrompt.data(), bytes->data(), values * sizeof(float));
  voice.promptLength = static_cast<std::int64_t>(frames);
  logger().info("Loaded voice from " + file.filename().string() + ": " + std::to_string(frames) + " frames (" +
                std::to_string(n / 1024) + " KB)");
  return voice;
}

}  // namespace sonwick::PocketTtsVoiceCloner
