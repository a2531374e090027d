/*
 * Each pass runs the step, checks for the end of speech, then fetches the latent, decodes and
 * emits it. The pass that ends the tail stops before its latent. What follows the loop separates a
 * normal end from a full cache.
 */
#include "speech/tts/pockettts/PocketTtsStepLoop.h"

#include <algorithm>
#include <optional>

#include "speech/runtime/AppLogger.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsTextPreparation.h"

namespace sonwick::PocketTtsStepLoop {

void run(const Chunk& chunk, const Steps& steps, PocketTtsMimiState& mimiState, quillory::ml::Model& mimiModel,
         const PocketTtsMimiKeys& mimiKeys, const AppLogger& logger) {
  constexpr std::int64_t capacity = PocketTtsConstants::kvCacheMaxLen;
  const std::int64_t room = std::max<std::int64_t>(capacity - chunk.conditionedTo, 0);
  const std::int64_t budget = std::min<std::int64_t>(room, PocketTtsSynthesizer::maxGenerationFrames(chunk.text));
  const std::int64_t tail = chunk.framesAfterEos + PocketTtsConstants::extraFramesAfterDetection;
  std::optional<std::int64_t> eos;
  for (std::int64_t s = 0; s < budget && !steps.cancelled(); ++s) {
    const float logit = steps.step();
    if (logit > PocketTtsConstants::eosThreshold && !eos) {
      eos = s;
      logger.info(chunk.label + " EOS at step " + std::to_string(s));
    }
    // With the end at step 10 and a tail of 4, steps 10 to 13 are kept and step 14 breaks.
    if (eos && s >= *eos + tail) break;
    const auto latent = steps.latent();
    // Decoding works on a copy, so a throw leaves mimiState at the last finished frame.
    PocketTtsMimiState advanced = mimiState;
    auto samples = decodeMimiFrame(latent, advanced, mimiModel, mimiKeys);
    mimiState = std::move(advanced);
    steps.emit(std::move(samples), static_cast<int>(s));
  }
  if (steps.cancelled() || budget != room) return;
  // Exactly eos + tail frames fit, so the speech is complete even without the break.
  if (eos && room >= *eos + tail) return;
  throw PocketTTSError::processingFailed(
      "PocketTTS generation exhausted the KV cache before completing the text: conditioning ended at position " +
      std::to_string(chunk.conditionedTo) + ", capacity " + std::to_string(capacity));
}

}  // namespace sonwick::PocketTtsStepLoop
