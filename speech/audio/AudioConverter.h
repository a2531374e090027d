#pragma once
// The one place where audio of any origin becomes one channel of 32-bit float samples at the
// target rate (16 kHz unless asked otherwise): whole files (block by block, so memory stays
// bounded), PCM buffers, and sample arrays at another rate. Resampling is band-limited (libsoxr)
// at the chosen quality; buffers with three or more channels are averaged and interpolated
// linearly. A converter holds no mutable state and may be used from several threads.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/audio/AudioFile.h"
#include "speech/audio/AudioPcmBuffer.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

class AudioConverterError : public std::runtime_error {
 public:
  enum class Kind { conversionFailed, failedToCreateConverter, failedToCreateBuffer, failedToCreateSourceFormat };

  // conversionFailed: "Audio conversion failed: " + the underlying description, or "Unknown error".
  static AudioConverterError conversionFailed(std::optional<std::string> underlying);
  static AudioConverterError failedToCreateConverter();     // "Failed to create audio converter"
  static AudioConverterError failedToCreateBuffer();        // "Failed to create conversion buffer"
  static AudioConverterError failedToCreateSourceFormat();  // "Failed to create a source audio format description..."

  Kind kind() const { return kind_; }

 private:
  AudioConverterError(Kind kind, std::string text) : std::runtime_error(std::move(text)), kind_(kind) {}
  Kind kind_;
};

class AudioConverter {
 public:
  enum class ResamplerQuality { fast, balanced, best };
  using Sink = std::function<void(const float* samples, std::size_t count)>;

  static constexpr std::int64_t maxBufferFrames = 1048576;

  // No format: 32-bit float, 16 kHz, mono, not interleaved.
  explicit AudioConverter(std::optional<AudioFormat> targetFormat = std::nullopt,
                          ResamplerQuality resamplerQuality = ResamplerQuality::balanced, bool debug = false);
  AudioConverter(double sampleRate, ResamplerQuality resamplerQuality, bool debug = false);

  const AudioFormat& targetFormat() const { return targetFormat_; }
  ResamplerQuality resamplerQuality() const { return quality_; }

  // A copy of channel 0 when the buffer already has the target format, else a conversion.
  std::vector<float> resampleBuffer(const AudioPcmBuffer& buffer) const;
  // Samples at `sourceRate` to the target rate; the same samples when the rates are equal.
  std::vector<float> resample(std::span<const float> samples, double sourceRate) const;
  // The whole file. File errors are AudioFileError.
  std::vector<float> resampleAudioFile(const std::filesystem::path& path) const;
  // The file block by block into `sink`, at the target rate, mono.
  void streamAudioFile(AudioFile& file, const Sink& sink) const;

  // Channel 0 of `buffer` converted to `destination`'s rate (the core buffer conversion).
  std::vector<float> convertBuffer(const AudioPcmBuffer& buffer, const AudioFormat& destination,
                                   std::int64_t maxCapacity) const;
  // Channel 0 of the buffer's frames; empty without float channel data or frames.
  static std::vector<float> extractFloatArray(const AudioPcmBuffer& buffer);
  // Rate (not NaN), channel count, sample format and interleaving all equal the target's.
  bool matchesTargetFormat(const AudioFormat& format) const;

 private:
  std::vector<float> mixAndInterpolate(const AudioPcmBuffer& buffer, const AudioFormat& destination) const;

  AppLogger logger_{"AudioConverter"};
  AudioFormat targetFormat_;
  ResamplerQuality quality_;
  bool debug_;
};

}  // namespace sonwick
