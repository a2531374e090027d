#pragma once
// Turns one row of guided logits into a speech token: repetition penalty, temperature, softmax,
// min-p, top-p, then one draw of the request's generator.
#include <span>
#include <vector>

#include "speech/tts/chatterbox/ChatterboxRandom.h"

namespace sonwick {

struct ChatterboxSampling {
  float temperature = 0.8F;
  float repetitionPenalty = 2.0F;
  float minP = 0.05F;
  float topP = 1.0F;
};

// `generated` holds the tokens selected so far (the start-of-speech token first). Takes exactly
// one draw of `random`.
int sampleToken(std::span<const float> logits, std::span<const int> generated, ChatterboxRandom& random,
                const ChatterboxSampling& settings);

}  // namespace sonwick
