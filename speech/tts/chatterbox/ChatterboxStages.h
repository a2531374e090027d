#pragma once
// The stages both Chatterbox synthesizers share: reading model outputs with their sizes checked,
// and rendering speech tokens (the flow model over the voice's prompt and the tokens, the HiFT
// vocoder over the new frames, then trimming and a fade-in).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/Model.h"
#include "speech/tts/chatterbox/ChatterboxRandom.h"
#include "speech/tts/chatterbox/ChatterboxTables.h"

namespace sonwick::ChatterboxStages {

// The output `name`; processingFailed(`missing`) without it.
quillory::ml::MultiArray requiredOutput(const quillory::ml::DictionaryFeatureProvider& outputs, const char* name,
                                        const char* missing);
// Its values: exactly `count` of them, or at least `count` unless `exact`; else processingFailed
// naming the model's output and both sizes.
std::vector<float> outputFloats(const quillory::ml::MultiArray& array, const std::string& model, const char* name,
                                std::int64_t count, bool exact = false);

struct Speech {
  std::vector<float> samples;
  double flowSeconds = 0;
  double vocoderSeconds = 0;
};

// 960 samples per speech token, the first 480 silent and the next 480 rising on a half cosine.
// Draws, in order: two per flow noise value over the used frames, the 8 phases, two per vocoder
// noise value.
Speech render(quillory::ml::Model& flow, quillory::ml::Model& vocoder, const ChatterboxTables::Voice& voice,
              const std::vector<int>& speech, int tokenBucket, int melFrameBucket, ChatterboxRandom& random);

}  // namespace sonwick::ChatterboxStages
