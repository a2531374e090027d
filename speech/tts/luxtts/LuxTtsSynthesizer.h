#pragma once
// One LuxTTS synthesis pass: prompt loudness and mel features, the duration estimate, the
// token embeddings spread over the frames, four anchor Euler steps of the flow decoder from
// seeded noise, and the smallest vocoder bucket that holds the generated frames. A value: it
// holds no state of its own, and several passes may share one store.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "speech/runtime/AppLogger.h"
#include "speech/tts/luxtts/LuxTtsModelStore.h"

namespace sonwick {

struct LuxTtsSynthesisResult {
  std::vector<float> samples;  // mono, within -1 ... 1
  int sampleRate;
  int promptFrames;
  int generatedFrames;
  int featuresLength;
  int redraws;
  int residualPauses;
};

class LuxTtsSynthesizer {
 public:
  LuxTtsSynthesizer(AppLogger logger, std::shared_ptr<LuxTtsModelStore> store)
      : logger_(std::move(logger)), store_(std::move(store)) {}

  // `promptSamples` are mono 24 kHz; seed 0 selects a fixed default stream.
  // invalidPromptAudio for a speed not above 0 or not finite.
  static void checkSpeed(float speed);
  LuxTtsSynthesisResult synthesize(const std::vector<int>& promptTokenIds, const std::vector<int>& textTokenIds,
                                   std::span<const float> promptSamples, float speed, std::uint64_t seed) const;

  // The initial state of the decoder: `count` standard normal values from the seed's stream.
  static std::vector<float> noise(std::uint64_t seed, std::size_t count);

 private:
  AppLogger logger_;
  std::shared_ptr<LuxTtsModelStore> store_;
};

}  // namespace sonwick
