#pragma once
// One StyleTTS2 request through the eight models: text encoder, BERT (bucketed by token count),
// reference encoder, the fused style-diffusion sampler fed with seeded noise, the style mix,
// durations and the hard alignment, the F0 / noise / harmonic-source model and the two decoder
// halves; 24 kHz samples out, less a short tail. Models with several outputs are read in the
// ascending order of their output names. Every size the pipeline relies on is checked against the
// tensors the models return, and a mismatch names the output. Keeps nothing between requests;
// several requests may run at once over one store.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "speech/runtime/AppLogger.h"
#include "speech/tts/styletts2/StyleTTS2ModelStore.h"

namespace sonwick {

class StyleTTS2Synthesizer {
 public:
  explicit StyleTTS2Synthesizer(std::shared_ptr<StyleTTS2ModelStore> store) : store_(std::move(store)) {}

  // invalidArgument for alpha or beta outside 0 to 1 (each weighs the predicted style against
  // the reference's, 0 keeping the reference and 1 the prediction), alpha first.
  static void checkArguments(float alpha, float beta);

  // The arguments first (checkArguments); `referenceMel` holds 80 * referenceMelFrames values,
  // band-major, at least one frame (invalidTensorShape "reference mel" before any model runs
  // otherwise); `tokenIds` at least one id.
  std::vector<float> synthesize(std::span<const std::int32_t> tokenIds, std::span<const float> referenceMel,
                                int referenceMelFrames, float alpha, float beta, std::uint64_t noiseSeed) const;

 private:
  AppLogger logger_{"StyleTTS2Synthesizer"};
  std::shared_ptr<StyleTTS2ModelStore> store_;
};

}  // namespace sonwick
