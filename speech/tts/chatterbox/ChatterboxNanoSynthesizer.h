#pragma once
// One Chatterbox Nano request: cleaned, tokenized text; a prefill call over the voice's
// conditioning rows, the text rows and a start-of-speech row; the key/value cache moved into the
// decode model's state as half floats; one decode call per sampled token within the capacity's
// budget; three silence tokens; then the shared flow and vocoder stages. One generator, seeded by
// the caller, drives every draw. Shares only the immutable model set.
#include <cstdint>
#include <string>
#include <vector>

#include "speech/tts/chatterbox/ChatterboxNanoModels.h"
#include "speech/tts/chatterbox/ChatterboxSampler.h"

namespace sonwick {

class ChatterboxNanoSynthesizer {
 public:
  struct Result {
    std::vector<float> samples;
    int speechTokenCount = 0;  // the silence tokens included, prompt tokens not
    double prefillSeconds = 0;
    double decodeSeconds = 0;
    int decodeSteps = 0;  // tokens sampled, the stop token included
    double flowSeconds = 0;
    double vocoderSeconds = 0;
  };

  explicit ChatterboxNanoSynthesizer(ChatterboxNanoModels models) : models_(std::move(models)) {}

  // processingFailed naming the first argument outside its range, in this order: temperature 0 or
  // below (the scores are left as they are) or 1e-6 and more, finite; topP 0 to 1 (a share of
  // the probability mass); repetitionPenalty 0.01 to 100 (it divides or multiplies the scores).
  // Any topK is taken.
  static void checkArguments(const ChatterboxNanoSampling& sampling);

  // ChatterboxError: the arguments first, then textTooLong, generationTooLong and
  // processingFailed; model errors pass through.
  Result synthesize(const std::string& text, const ChatterboxNanoSampling& sampling, std::uint64_t seed) const;

 private:
  ChatterboxNanoModels models_;
};

}  // namespace sonwick
