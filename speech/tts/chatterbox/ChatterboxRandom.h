#pragma once
// The one seeded generator of a Chatterbox request (SplitMix64): every sampled token and every
// noise value of the flow model and the vocoder come from it, in a fixed order, so equal seeds
// give equal audio.
#include <cmath>
#include <cstdint>

#include "speech/runtime/SeededRandom.h"

namespace sonwick {

class ChatterboxRandom {
 public:
  explicit ChatterboxRandom(std::uint64_t seed) : state_(seed) {}

  // A double in [0, 1) from the top 53 bits of the next output.
  double nextUniform() { return static_cast<double>(splitMix64Next(state_) >> 11) * 0x1.0p-53; }

  // Box-Muller from two uniforms (radius from the first, angle from the second), in double
  // precision and rounded to float.
  float nextGaussian() {
    const double u1 = nextUniform();
    const double u2 = nextUniform();
    return static_cast<float>(std::cos(6.283185307179586 * u2) * std::sqrt(-2.0 * std::log(std::max(u1, 1e-12))));
  }

  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_;
};

}  // namespace sonwick
