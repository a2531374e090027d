#pragma once
// One Inflect chunk: the encoder's latent statistics and log durations for the token ids, the
// latent expanded by the durations with seeded Gaussian noise into the smallest frame bucket that
// holds it, the bucket's synthesizer, then trim, 5 ms fades at both ends and a clamp to [-1, 1].
// Outputs smaller than the shapes the expansion reads, and log durations whose frame counts are
// not finite, fail naming the output. No state between calls: equal inputs give equal samples.
// A value over the shared store; usable from any thread.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "speech/tts/inflect/InflectModelStore.h"

namespace sonwick {

// SplitMix64 into 24-bit uniforms in (0, 1] and Box-Muller pairs (the sine partner kept for the
// next draw); seed 0 stands for 0x9E3779B97F4A7C15.
class InflectNoiseSource {
 public:
  explicit InflectNoiseSource(std::uint64_t seed);
  float nextUniform();
  float nextGaussian();

 private:
  std::uint64_t state_;
  bool hasSpare_ = false;
  float spare_ = 0;
};

class InflectSynthesizer {
 public:
  InflectSynthesizer(std::shared_ptr<InflectModelStore> store, InflectVariant variant)
      : store_(std::move(store)), variant_(variant) {}

  // inputProcessingFailed naming the first argument outside its range: noiseScale 0 to 100 (0
  // gives the latent means alone; the scale multiplies the noise into the latent), then speed
  // above 0 and finite (it divides the durations).
  static void checkArguments(float noiseScale, float speed);
  // The arguments first, then 1 to 512 ids; samples at 24 kHz, each in [-1, 1].
  std::vector<float> synthesize(std::span<const std::int32_t> tokenIds, std::uint64_t noiseSeed, float noiseScale,
                                float speed) const;

 private:
  std::shared_ptr<InflectModelStore> store_;
  InflectVariant variant_;
};

}  // namespace sonwick
