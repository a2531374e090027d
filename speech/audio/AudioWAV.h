#pragma once
// Mono float samples as the bytes of a complete 16-bit PCM RIFF/WAVE file.
#include <cstdint>
#include <span>
#include <vector>

namespace sonwick {

struct AudioWAV {
  // 44-byte header and the samples, scaled by 32767 and truncated (values at or above 1 and NaN
  // become 32767, values at or below -1 become -32767). With `normalize` the samples are first
  // divided by their largest magnitude. Throws std::length_error when the sizes or the rate do
  // not fit the format's 32-bit fields.
  static std::vector<std::uint8_t> data(std::span<const float> samples, double sampleRate, bool normalize);
};

}  // namespace sonwick
