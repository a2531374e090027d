/*
 * Makes a voice from a recording, and stores or reloads voices as bare floats. For cloning,
 * loadAudio resamples the file, cloneVoice fits the samples to the encoder's fixed input length,
 * extractFrames reads back only the rows that real audio covers, and a SpeakerProjection, if
 * given, maps them frame by frame. The voice file has no header, so its frame count comes from its
 * size alone, and framesOfSize is the one place that decides which sizes are accepted. Refused
 * input ends in a PocketTTSError, an unreadable voice file in a filesystem_error.
 */
#include "speech/tts/pockettts/PocketTtsVoiceCloner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/AtomicFile.h"
#include "platform/linalg/Blas.h"
#include "speech/audio/AudioConverter.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"

namespace sonwick::PocketTtsVoiceCloner {
namespace {

const AppLogger& clonerLogger() {
  static const AppLogger instance("PocketTtsVoiceCloner");
  return instance;
}

// The frame count of a voice file of n bytes, or the error that refuses it.
std::size_t framesOfSize(std::size_t n) {
  constexpr std::size_t dim = PocketTtsConstants::embeddingDim;
  // Whole floats only: up to three trailing bytes are dropped by the division, and decodeVoice
  // does not copy them either. With 1024 values to a frame, 4096 bytes make one frame and 6144 are
  // refused.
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

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

// Two matrix products: count x 1024 frames times a 1024 x 32 matrix give count x 32 latents, and
// these times the transpose of the second 1024 x 32 matrix give count x 1024 again. The result
// therefore has the size of the input.
std::vector<float> SpeakerProjection::apply(std::span<const float> frames) const {
  constexpr int dim = PocketTtsConstants::embeddingDim;
  constexpr int latent = 32;
  // gemm works on raw pointers and cannot check lengths, so they must be right before it is
  // called.
  if (frames.size() % dim != 0 || encoderRecoverPinv.size() != matrixValues || targetProj.size() != matrixValues) {
    throw PocketTTSError::processingFailed("Speaker projection needs 1024-value frames and 32768-value matrices");
  }
  const int count = static_cast<int>(frames.size() / dim);
  std::vector<float> latents(static_cast<std::size_t>(count) * latent);
  std::vector<float> result(frames.size());
  if (count == 0) return result;
  namespace la = quillory::linalg;
  la::gemm(la::Transpose::no, la::Transpose::no, count, latent, dim, 1.0f, frames.data(), encoderRecoverPinv.data(),
           0.0f, latents.data());
  la::gemm(la::Transpose::no, la::Transpose::yes, count, dim, latent, 1.0f, latents.data(), targetProj.data(), 0.0f,
           result.data());
  return result;
}

std::vector<float> loadAudio(const std::filesystem::path& file) {
  // Loading errors derived from std::exception are turned into the one error type used here, with
  // their own text kept at the end of the message.
  try {
    const AudioConverter converter(static_cast<double>(sampleRate), AudioConverter::ResamplerQuality::balanced);
    auto samples = converter.resampleAudioFile(file);
    if (samples.empty()) throw PocketTTSError::processingFailed("Audio file contains no samples");
    return samples;
  } catch (const std::exception& error) {
    throw PocketTTSError::processingFailed(std::string("Failed to load audio file: ") + error.what());
  }
}

// An empty result is how this reports a wrong rank or a request beyond the output's shape;
// cloneVoice finds it by comparing sizes. Only the first batch entry is read.
std::vector<float> extractFrames(const quillory::ml::MultiArray& output, std::int64_t rows, std::int64_t cols) {
  std::vector<float> frames;
  if (output.rank() != 3 || rows > output.shape()[1] || cols > output.shape()[2]) return frames;
  frames.resize(static_cast<std::size_t>(rows * cols));
  // One block copy is right only if the columns asked for fill a whole row and rows follow each
  // other without gaps. Padded rows, fewer columns or another element type take the element-wise
  // path, which honours the strides and converts to float.
  const bool contiguous = output.strides()[2] == 1 && output.strides()[1] == cols;
  if (output.elementType() == quillory::ml::ElementType::float32 && contiguous) {
    std::memcpy(frames.data(), output.data(), frames.size() * sizeof(float));
    return frames;
  }
  for (std::int64_t row = 0; row < rows; ++row) {
    for (std::int64_t col = 0; col < cols; ++col) {
      const std::int64_t index[3] = {0, row, col};
      frames[static_cast<std::size_t>(row * cols + col)] = static_cast<float>(output.at(index));
    }
  }
  return frames;
}

PocketTtsVoiceData cloneVoice(std::span<const float> samples, quillory::ml::Model& encoder,
                              const SpeakerProjection* projection) {
  const double duration = static_cast<double>(samples.size()) / sampleRate;
  if (!(duration >= minDurationSeconds)) {
    throw PocketTTSError::processingFailed("Audio too short for voice cloning: " + oneDecimal(duration) +
                                           "s (minimum 1.0s required)");
  }
  // The encoder takes exactly encoderInputSamples: a longer recording loses its end, a shorter one
  // is followed by zeros. The duration logged below is still that of the whole recording.
  const std::size_t kept = std::min<std::size_t>(samples.size(), encoderInputSamples);
  std::vector<float> input(encoderInputSamples, 0.0f);
  std::copy_n(samples.begin(), kept, input.begin());
  clonerLogger().info("Encoding " + std::to_string(kept) + " samples (" + oneDecimal(duration) + "s) padded/truncated to " +
                std::to_string(encoderInputSamples));
  quillory::ml::DictionaryFeatureProvider inputs;
  inputs.set("audio", quillory::ml::MultiArray::fromFloats({1, 1, encoderInputSamples}, input));
  const auto outputs = encoder.predict(inputs);
  const auto conditioning = outputs.featureValue("conditioning");
  if (!conditioning || conditioning->rank() != 3) {
    throw PocketTTSError::processingFailed("Failed to get conditioning output from encoder");
  }
  const std::int64_t k = conditioning->shape()[1];
  const std::int64_t d = conditioning->shape()[2];
  // Rounds up, so a partly filled last frame counts: frameSize + 1 samples use two frames. Rows
  // that come from the zero padding alone are left out, and the limit k keeps the request within
  // what the encoder returned.
  const std::int64_t used = std::min<std::int64_t>((static_cast<std::int64_t>(kept) + frameSize - 1) / frameSize, k);
  clonerLogger().info("Encoded to " + std::to_string(k) + " frames, using " + std::to_string(used));
  auto frames = extractFrames(*conditioning, used, d);
  if (static_cast<std::int64_t>(frames.size()) != used * d) {
    throw PocketTTSError::processingFailed("Conditioning extraction mismatch: got " + std::to_string(frames.size()) +
                                           ", expected " + std::to_string(used * d));
  }
  if (projection) frames = projection->apply(frames);
  // The projection keeps the number of frames, so used is right with or without it.
  return {std::move(frames), used, std::nullopt};
}

PocketTtsVoiceData cloneVoice(const std::filesystem::path& file, quillory::ml::Model& encoder,
                              const SpeakerProjection* projection) {
  const auto samples = loadAudio(file);
  return cloneVoice(samples, encoder, projection);
}

// Writes the floats in the machine's own byte order. The prompt length is not stored, since
// decodeVoice derives it from the size; an empty prompt gives an empty file, which loadVoice
// refuses.
void saveVoice(const PocketTtsVoiceData& voice, const std::filesystem::path& file) {
  std::string bytes(voice.audioPrompt.size() * sizeof(float), '\0');
  if (!bytes.empty()) std::memcpy(bytes.data(), voice.audioPrompt.data(), bytes.size());
  quillory::files::writeAtomically(file, bytes);
  clonerLogger().info("Saved voice to " + file.filename().string() + " (" + std::to_string(bytes.size() / 1024) + " KB)");
}

PocketTtsVoiceData loadVoice(const std::filesystem::path& file) {
  // When the size cannot be read the early check is passed over, and a failure is left for
  // readFile to report.
  std::error_code error;
  // A file too large to be a voice is refused before it is read.
  if (const auto size = std::filesystem::file_size(file, error); !error) framesOfSize(size);
  const auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw std::filesystem::filesystem_error("cannot read voice file", file, error);
  // Checks the size again, this time of the bytes actually read, as the file may have changed
  // since the first look.
  auto voice = decodeVoice(*bytes);
  clonerLogger().info("Loaded voice from " + file.filename().string() + ": " + std::to_string(voice.promptLength) +
                " frames (" + std::to_string(bytes->size() / 1024) + " KB)");
  return voice;
}

PocketTtsVoiceData decodeVoice(std::string_view bytes) {
  // Runs before the resize, so the allocation is bounded by maxVoiceFrames.
  const std::size_t frames = framesOfSize(bytes.size());
  PocketTtsVoiceData voice;
  voice.audioPrompt.resize(frames * PocketTtsConstants::embeddingDim);
  // Copied bytewise because a string_view's data need not be aligned for float.
  std::memcpy(voice.audioPrompt.data(), bytes.data(), voice.audioPrompt.size() * sizeof(float));
  voice.promptLength = static_cast<std::int64_t>(frames);
  return voice;
}

}  // namespace sonwick::PocketTtsVoiceCloner
