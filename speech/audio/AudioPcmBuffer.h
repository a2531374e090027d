#pragma once
// PCM audio in memory: a format (rate, channels, sample format, interleaving) and a buffer of
// frames in that format.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sonwick {

enum class SampleFormat { float32, float64, int16, int32 };

struct AudioFormat {
  double sampleRate = 16000;
  int channelCount = 1;
  SampleFormat commonFormat = SampleFormat::float32;
  bool interleaved = false;

  // 32-bit float, mono, not interleaved, at the rate.
  static AudioFormat monoFloat(double sampleRate) { return AudioFormat{sampleRate, 1, SampleFormat::float32, false}; }
  bool operator==(const AudioFormat&) const = default;
};

std::size_t bytesPerSample(SampleFormat format);

class AudioPcmBuffer {
 public:
  // Throws std::invalid_argument for a capacity below 0, a channel count below 1 or a rate that
  // is not positive.
  AudioPcmBuffer(AudioFormat format, std::int64_t frameCapacity);

  const AudioFormat& format() const { return format_; }
  std::int64_t frameCapacity() const { return capacity_; }
  std::int64_t frameLength() const { return length_; }
  void setFrameLength(std::int64_t frames);  // clamped to [0, capacity]

  // Planar 32-bit float storage gives direct channel pointers; other layouts give none.
  bool hasFloatChannelData() const;
  float* floatChannel(int channel);
  const float* floatChannel(int channel) const;

  float sample(std::int64_t frame, int channel) const;
  void setSample(std::int64_t frame, int channel, float value);

  std::byte* bytes() { return data_.data(); }
  const std::byte* bytes() const { return data_.data(); }

 private:
  std::size_t offsetOf(std::int64_t frame, int channel) const;

  AudioFormat format_;
  std::int64_t capacity_;
  std::int64_t length_ = 0;
  std::vector<std::byte> data_;
};

}  // namespace sonwick
