/*
 * Keeps PCM frames as raw bytes in one zeroed block, sized once at construction, and reads or
 * writes them as floats whatever the stored format. sample and setSample both locate a value
 * through offsetOf and then convert it, with integer formats scaled so that full scale is 1.0.
 * floatChannel bypasses the conversion and gives direct pointers where the layout allows.
 */
#include "speech/audio/AudioPcmBuffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace sonwick {

std::size_t bytesPerSample(SampleFormat format) {
  switch (format) {
    case SampleFormat::int16: return 2;
    case SampleFormat::float64: return 8;
    case SampleFormat::float32:
    case SampleFormat::int32: return 4;
  }
  return 4;
}

AudioPcmBuffer::AudioPcmBuffer(AudioFormat format, std::int64_t frameCapacity)
    : format_(format), capacity_(frameCapacity) {
  // Written as !(rate > 0), the test also rejects NaN. A capacity of 0 is accepted.
  if (frameCapacity < 0 || format.channelCount < 1 || !(format.sampleRate > 0)) {
    throw std::invalid_argument("invalid PCM buffer format or capacity");
  }
  data_.assign(static_cast<std::size_t>(frameCapacity) * format.channelCount * bytesPerSample(format.commonFormat),
               std::byte{0});
}

void AudioPcmBuffer::setFrameLength(std::int64_t frames) { length_ = std::clamp<std::int64_t>(frames, 0, capacity_); }

bool AudioPcmBuffer::hasFloatChannelData() const {
  // A single interleaved channel has the same byte layout as a planar one, so mono float qualifies
  // either way.
  return format_.commonFormat == SampleFormat::float32 && (!format_.interleaved || format_.channelCount == 1);
}

float* AudioPcmBuffer::floatChannel(int channel) {
  if (!hasFloatChannelData()) return nullptr;
  // Channels lie capacity_ frames apart, not length_, so changing the frame length moves no
  // samples: with capacity 100, channel 1 starts at float 100.
  return reinterpret_cast<float*>(data_.data()) + static_cast<std::size_t>(channel) * capacity_;
}

const float* AudioPcmBuffer::floatChannel(int channel) const {
  return const_cast<AudioPcmBuffer*>(this)->floatChannel(channel);
}

std::size_t AudioPcmBuffer::offsetOf(std::int64_t frame, int channel) const {
  const std::size_t size = bytesPerSample(format_.commonFormat);
  // For int16 stereo, frame 3, channel 1, this gives (3 * 2 + 1) * 2 = byte 14; planar with
  // capacity 100 gives (100 + 3) * 2 = byte 206.
  if (format_.interleaved) return (static_cast<std::size_t>(frame) * format_.channelCount + channel) * size;
  return (static_cast<std::size_t>(channel) * capacity_ + static_cast<std::size_t>(frame)) * size;
}

float AudioPcmBuffer::sample(std::int64_t frame, int channel) const {
  const std::byte* p = data_.data() + offsetOf(frame, channel);
  switch (format_.commonFormat) {
    case SampleFormat::float32: {
      float v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case SampleFormat::float64: {
      double v;
      std::memcpy(&v, p, 8);
      return static_cast<float>(v);
    }
    case SampleFormat::int16: {
      std::int16_t v;
      std::memcpy(&v, p, 2);
      return static_cast<float>(v) / 32768.0f;
    }
    case SampleFormat::int32: {
      std::int32_t v;
      std::memcpy(&v, p, 4);
      return static_cast<float>(static_cast<double>(v) / 2147483648.0);
    }
  }
  return 0;
}

void AudioPcmBuffer::setSample(std::int64_t frame, int channel, float value) {
  std::byte* p = data_.data() + offsetOf(frame, channel);
  switch (format_.commonFormat) {
    case SampleFormat::float32:
      std::memcpy(p, &value, 4);
      return;
    case SampleFormat::float64: {
      const double v = value;
      std::memcpy(p, &v, 8);
      return;
    }
    case SampleFormat::int16: {
      // An input of 1.0 scales to 32768, one more than int16 holds, so it is stored as 32767. The
      // cast drops any fraction.
      const std::int16_t v = static_cast<std::int16_t>(std::clamp(value * 32768.0f, -32768.0f, 32767.0f));
      std::memcpy(p, &v, 2);
      return;
    }
    case SampleFormat::int32: {
      // The clamp is done in double because float cannot hold 2147483647 and would round it to
      // 2147483648, which overflows int32.
      const std::int32_t v = static_cast<std::int32_t>(std::clamp(static_cast<double>(value) * 2147483648.0, -2147483648.0, 2147483647.0));
      std::memcpy(p, &v, 4);
      return;
    }
  }
}

}  // namespace sonwick
