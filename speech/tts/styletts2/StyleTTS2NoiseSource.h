#pragma once
// The seeded Gaussian noise of style diffusion (SplitMix64, 53-bit uniforms, Box-Muller's cosine
// branch; seed 0 stands for 0xDEADBEEFCAFEBABE) and the Karras noise-level schedule of the same
// sampler settings. A source is a plain value: a copy continues the same stream.
#include <cstdint>
#include <vector>

namespace sonwick {

class StyleTTS2NoiseSource {
 public:
  static constexpr std::uint64_t zeroSeedReplacement = 0xDEADBEEFCAFEBABEull;

  explicit StyleTTS2NoiseSource(std::uint64_t seed) : state_(seed == 0 ? zeroSeedReplacement : seed) {}

  std::uint64_t state() const { return state_; }
  // Two raw values per Gaussian.
  float nextGaussian();
  std::vector<float> nextGaussianArray(int count);

 private:
  double nextUniform();
  std::uint64_t state_;
};

namespace StyleTTS2DiffusionSchedule {
// numSteps (at least 2) levels from sigmaMax down to sigmaMin, then a final 0.
std::vector<double> karrasSigmas(int numSteps, double sigmaMin, double sigmaMax, double rho);
}  // namespace StyleTTS2DiffusionSchedule

}  // namespace sonwick
