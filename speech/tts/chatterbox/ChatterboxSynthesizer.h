#pragma once
// One multilingual Chatterbox request: text to 24 kHz mono audio. The text is checked for its
// language, cleaned and tokenized; a prefill call over the voice's conditioning, the text and two
// start-of-speech rows fills the key/value cache, which moves into the decode model's state as
// half floats; one decode call per token follows, with classifier-free guidance, the alignment
// analyzer and seeded sampling; the flow model turns prompt and speech tokens into mel frames and
// the vocoder renders them. One generator, seeded by the caller, drives every draw, so equal
// seeds give equal audio. A synthesizer shares only the immutable model set; each request owns
// its state, arrays, analyzer and generator.
#include <cstdint>
#include <string>
#include <vector>

#include "speech/tts/chatterbox/ChatterboxModels.h"
#include "speech/tts/chatterbox/ChatterboxSampler.h"

namespace sonwick {

class ChatterboxSynthesizer {
 public:
  struct Result {
    std::vector<float> samples;
    int speechTokenCount = 0;  // tokens given to the flow model, prompt tokens not counted
    double prefillSeconds = 0;
    double decodeSeconds = 0;
    int decodeSteps = 0;  // tokens selected, the end of speech included
    double flowSeconds = 0;
    double vocoderSeconds = 0;
  };

  explicit ChatterboxSynthesizer(ChatterboxModels models) : models_(std::move(models)) {}

  // processingFailed naming the first argument outside its range, in this order: cfgWeight 0 to
  // 100 (0 leaves the conditional logits; past 100 the guided logits leave the range the softmax
  // can take), temperature any finite number (0 or below counts as 1e-6), repetitionPenalty 0.01
  // to 100 (it divides or multiplies the scores), minP and topP 0 to 1 (shares of the probability mass: a minP past 1
  // leaves no candidate).
  static void checkArguments(float cfgWeight, const ChatterboxSampling& sampling);

  // ChatterboxError (the arguments first, then unsupportedLanguage, textTooLong,
  // generationTooLong, processingFailed with the stage and the output at fault); model errors
  // pass through.
  Result synthesize(const std::string& text, const std::string& language, float cfgWeight,
                    const ChatterboxSampling& sampling, std::uint64_t seed) const;

 private:
  ChatterboxModels models_;
};

}  // namespace sonwick
