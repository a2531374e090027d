#pragma once
// A streaming sample-rate and channel converter (libswresample). Its filter state carries from
// one chunk to the next, so a signal cut into chunks converts exactly like the whole signal.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillory::audio {

class Resampler {
 public:
  // Interleaved float in; interleaved float out. Throws AudioFileError on an unusable format.
  Resampler(int inRate, int inChannels, int outRate, int outChannels);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // Converts one chunk; the output may hold fewer frames than the rate ratio suggests while the
  // filter fills, the rest comes with later chunks or flush().
  std::vector<float> process(const float* samples, std::size_t frames);
  // Returns what the filter still holds.
  std::vector<float> flush();

  int outRate() const { return outRate_; }
  int outChannels() const { return outChannels_; }

 private:
  std::vector<float> convert(const float* samples, std::size_t frames);
  struct State;
  std::unique_ptr<State> state_;
  int outRate_;
  int outChannels_;
};

// Float samples to 16-bit signed little-endian PCM, clipped to full scale and rounded.
std::vector<std::int16_t> toInt16(const std::vector<float>& samples);

}  // namespace quillory::audio
