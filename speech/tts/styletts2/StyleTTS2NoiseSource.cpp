/*
 * Turns a seeded 64-bit state into Gaussian floats and computes a falling list of noise levels.
 * Each Gaussian advances the state by two draws, so a stream depends only on the seed and the
 * number of values taken.
 */
#include "speech/tts/styletts2/StyleTTS2NoiseSource.h"

#include <cmath>

#include "speech/runtime/SeededRandom.h"

namespace sonwick {

double StyleTTS2NoiseSource::nextUniform() {
  const std::uint64_t z = splitMix64Next(state_);
  // Keeping the top 53 bits makes the conversion to double exact, giving multiples of 2^-53 in [0,
  // 1).
  const double u = static_cast<double>(z >> 11) * 0x1.0p-53;
  // Keeps the logarithm finite.
  return u == 0.0 ? 2.2250738585072014e-308 : u;
}

float StyleTTS2NoiseSource::nextGaussian() {
  const double u1 = nextUniform();
  const double u2 = nextUniform();
  return static_cast<float>(std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2));
}

std::vector<float> StyleTTS2NoiseSource::nextGaussianArray(int count) {
  std::vector<float> values(static_cast<std::size_t>(count));
  for (auto& value : values) value = nextGaussian();
  return values;
}

std::vector<double> StyleTTS2DiffusionSchedule::karrasSigmas(int numSteps, double sigmaMin, double sigmaMax,
                                                             double rho) {
  const double a = std::pow(sigmaMax, 1.0 / rho);
  const double b = std::pow(sigmaMin, 1.0 / rho);
  std::vector<double> sigmas;
  sigmas.reserve(static_cast<std::size_t>(numSteps) + 1);
  for (int i = 0; i < numSteps; ++i) {
    // Interpolates evenly between the rho-th roots, then raises back: i = 0 gives sigmaMax, i =
    // numSteps - 1 gives sigmaMin. A single step would divide 0 by 0.
    sigmas.push_back(std::pow(a + static_cast<double>(i) / (numSteps - 1) * (b - a), rho));
  }
  sigmas.push_back(0.0);
  return sigmas;
}

}  // namespace sonwick
