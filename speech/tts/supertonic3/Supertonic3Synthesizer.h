#pragma once
// One Supertonic-3 pass over a chunk, in two parts: prepare() runs the duration predictor, which
// sizes it (so that a request can size its result before any chunk is rendered), and render()
// embeds the text, turns the chunk's noise (noise(), which may be drawn ahead on another thread)
// into a latent step by step with the vector estimator, renders it with the vocoder and appends
// the waveform, cut to the predicted length.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "speech/tts/supertonic3/Supertonic3Latent.h"
#include "speech/tts/supertonic3/Supertonic3ModelStore.h"
#include "speech/tts/supertonic3/Supertonic3UnicodeProcessor.h"
#include "speech/tts/supertonic3/Supertonic3VoiceStyle.h"

namespace sonwick {

// The voice style as the models take it, made once for all chunks of a request.
struct Supertonic3StyleTensors {
  quillory::ml::MultiArray ttl;
  quillory::ml::MultiArray dp;
};

// One chunk's text as the models take it, with its predicted durations.
struct Supertonic3PreparedChunk {
  quillory::ml::MultiArray textIds;
  quillory::ml::MultiArray textMask;
  std::vector<float> durations;  // seconds, after the speed adjustment
  // The waveform's predicted length in samples, for sizing the result ahead (0 when the
  // prediction cannot size anything; rendering refuses such a chunk).
  std::size_t expectedSamples = 0;
};

class Supertonic3Synthesizer {
 public:
  Supertonic3Synthesizer(std::shared_ptr<Supertonic3ModelStore> store, Supertonic3UnicodeProcessor processor,
                         Supertonic3RandomBits random = Supertonic3RandomBits::system());

  // invalidArgument for steps outside 0 to maxTotalSteps or a speed that is not finite (a finite
  // speed below 0.05 counts as 0.05).
  static void checkArguments(int totalSteps, float speed);
  // invalidTensorShape when the style's values do not fill its dimensions.
  static Supertonic3StyleTensors styleTensors(const Supertonic3VoiceStyle& style);

  // The text front end and the duration predictor: unsupportedLanguage before any model runs;
  // notInitialized once the store was unloaded; inferenceFailed and invalidTensorShape for model
  // and shape problems.
  Supertonic3PreparedChunk prepare(const std::string& text, const std::string& language,
                                   const Supertonic3StyleTensors& style, float speed) const;
  // The chunk's starting noise, sized from its durations: inferenceFailed (stage "latent") for
  // durations that cannot size a latent. Safe to call beside render() of another chunk.
  Supertonic3NoisyLatent noise(const Supertonic3PreparedChunk& chunk) const;
  // The text encoder, the vector estimator's steps over the noise and the vocoder; appends the
  // waveform, cut to the predicted length, to `samples` and returns the chunk's duration in
  // seconds. `noise` gives the chunk's noise(), asked for once the text encoder has run. Errors as
  // prepare(), and those of `noise`.
  float render(const Supertonic3PreparedChunk& chunk, const Supertonic3StyleTensors& style, int totalSteps,
               const std::function<Supertonic3NoisyLatent()>& noise, std::vector<float>& samples) const;

 private:
  std::shared_ptr<Supertonic3ModelStore> store_;
  Supertonic3UnicodeProcessor processor_;
  Supertonic3RandomBits random_;
};

}  // namespace sonwick
