#pragma once
// One frame's latent from the transformer step's output: the fused flow decoder maps Gaussian
// noise drawn from the session's seeded stream (scaled by the temperature) to the final latent.
#include <vector>

#include "platform/ml/Model.h"
#include "speech/tts/pockettts/PocketTtsSeededRng.h"

namespace sonwick::PocketTtsSynthesizer {

// 32 values. Advances `rng` by the noise draws (also when the prediction fails); the output is
// "latent_final", else the model's only (first) output; processingFailed without any, and for a
// temperature below 0 or not finite before anything is drawn.
std::vector<float> flowDecode(const quillory::ml::MultiArray& transformerOut, quillory::ml::Model& model,
                              PocketTtsSeededRng& rng, float temperature);

}  // namespace sonwick::PocketTtsSynthesizer
