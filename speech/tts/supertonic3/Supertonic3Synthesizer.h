#pragma once
// One Supertonic-3 pass over a chunk: the duration predictor sizes it, the text encoder embeds
// it, the vector estimator turns noise into a latent step by step, the vocoder renders it, and
// the waveform is cut to the predicted length.
#include <memory>
#include <string>
#include <vector>

#include "speech/runtime/AppLogger.h"
#include "speech/tts/supertonic3/Supertonic3Latent.h"
#include "speech/tts/supertonic3/Supertonic3ModelStore.h"
#include "speech/tts/supertonic3/Supertonic3UnicodeProcessor.h"
#include "speech/tts/supertonic3/Supertonic3VoiceStyle.h"

namespace sonwick {

struct Supertonic3Audio {
  std::vector<float> samples;  // mono, at the configuration's sample rate
  float duration = 0;          // seconds, as predicted after the speed adjustment
};

class Supertonic3Synthesizer {
 public:
  Supertonic3Synthesizer(std::shared_ptr<Supertonic3ModelStore> store, Supertonic3UnicodeProcessor processor,
                         Supertonic3RandomBits random = systemRandomBits());

  // invalidArgument first, for steps outside 0 to maxTotalSteps or a speed that is not finite (a
  // finite speed below 0.05 counts as 0.05); unsupportedLanguage before any model runs;
  // notInitialized once the store was unloaded; inferenceFailed and invalidTensorShape for model
  // and shape problems.
  static void checkArguments(int totalSteps, float speed);
  Supertonic3Audio synthesize(const std::string& text, const std::string& language, const Supertonic3VoiceStyle& style,
                              int totalSteps, float speed) const;

 private:
  AppLogger logger_{"Supertonic3Synthesizer"};
  std::shared_ptr<Supertonic3ModelStore> store_;
  Supertonic3UnicodeProcessor processor_;
  Supertonic3RandomBits random_;
};

}  // namespace sonwick
