#pragma once
// The reproducible random stream of all PocketTTS sampling: xoshiro256** seeded by SplitMix64,
// and the Gaussian noise behind every flow-decoder "latent_init". A plain value: a copy continues
// the same stream, so its holder stores the advanced value back.
#include <cmath>
#include <cstdint>
#include <vector>

#include "speech/runtime/SeededRandom.h"

namespace sonwick {

// `count` Gaussian values scaled by sqrt(temperature), in single precision: each value takes two
// fresh 24-bit uniforms (the first never 0) through the cosine branch of Box–Muller.
template <class Generator>
std::vector<float> gaussianLatentNoise(Generator& generator, std::size_t count, float temperature) {
  constexpr std::uint32_t uniformSteps = (1u << 24) + 1;  // 0 … 2^24, both ends
  const float scale = std::sqrt(temperature);
  std::vector<float> values(count);
  for (auto& value : values) {
    const float u1 = static_cast<float>(boundedDraw(generator, uniformSteps)) * 0x1p-24f + 0x1p-149f;
    const float u2 = static_cast<float>(boundedDraw(generator, uniformSteps)) * 0x1p-24f;
    value = (std::cos(u2 * 6.283185f) * std::sqrt(-2.0f * std::log(u1))) * scale;
  }
  return values;
}

class PocketTtsSeededRng {
 public:
  explicit PocketTtsSeededRng(std::uint64_t seed) : stream_(seed) {}
  std::uint64_t next() { return stream_.next(); }
  std::vector<float> latentNoise(std::size_t count, float temperature) {
    return gaussianLatentNoise(*this, count, temperature);
  }

 private:
  Xoshiro256StarStar stream_;
};

}  // namespace sonwick
