#pragma once
// Turns one row of logits into a speech token with one draw of the request's generator: the
// multilingual model's sampler (repetition penalty, temperature, softmax, min-p, top-p) and the
// Nano model's.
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

struct ChatterboxNanoSampling {
  float temperature = 0.8F;
  int topK = 1000;
  float topP = 0.95F;
  float repetitionPenalty = 1.2F;
};

// The Nano model's sampler: temperature, top-k (ties at the threshold stay), top-p, then the
// repetition penalty on what survived, then one draw of `random` (also for an empty list).
// `history` holds the tokens sampled before this one.
int sampleNanoToken(std::span<const float> logits, std::span<const int> history, ChatterboxRandom& random,
                    const ChatterboxNanoSampling& settings);

}  // namespace sonwick
