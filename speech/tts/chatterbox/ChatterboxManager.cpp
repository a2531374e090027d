/*
 * Guards and times one shared model set. The configuration is checked once at construction, the
 * models are loaded under a mutex by the first call that needs them, and each synthesis then works
 * outside the lock on its own synthesizer. Arguments are checked before the load, so a refused
 * call costs no download.
 */
#include "speech/tts/chatterbox/ChatterboxManager.h"

#include <cstdio>
#include <stdexcept>

#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/ChatterboxSynthesizer.h"

namespace sonwick {

void ChatterboxManagerConfig::validate() const {
  const auto& g = geometry;
  for (const int size : {g.hiddenSize, g.textVocabSize, g.outputVocabSize, g.speechVocabSize, g.prefillLength,
                         g.maxContext, g.layerCount, g.kvHeads, g.headDim, g.maxNewTokens, g.flowTokenBucket}) {
    if (size < 1) throw std::invalid_argument("Chatterbox geometry sizes must be at least 1");
  }
  // The mel bucket is absent from the loop above because this rule already forces it to at least
  // 2.
  if (g.melFrameBucket != 2 * g.flowTokenBucket) {
    throw std::invalid_argument("Chatterbox mel frame bucket must be twice the flow token bucket");
  }
  // Start and stop take the two ids after the speech tokens: with 6561 of those they are 6561 and
  // 6562, so 6563 logits are the least.
  if (g.outputVocabSize < g.speechVocabSize + 2) {
    throw std::invalid_argument("Chatterbox output vocabulary must hold the start and stop tokens");
  }
  // Id 255 needs row 255, hence at least 256 rows.
  if (g.textVocabSize <= ChatterboxConstants::startTextToken) {
    throw std::invalid_argument("Chatterbox text vocabulary must hold the start-of-text token");
  }
  if (!loader) throw std::invalid_argument("Chatterbox manager needs a model loader");
}

ChatterboxManager::ChatterboxManager(ChatterboxManagerConfig config) : config_(std::move(config)) {
  config_.validate();
}

ChatterboxModels ChatterboxManager::loaded(const ProgressHandler& progressHandler) {
  // Held through the whole load, so threads arriving meanwhile wait and then find the models. If
  // the load throws, `models_` stays empty and the next call tries again.
  std::lock_guard lock(mutex_);
  if (!models_) {
    models_ = ChatterboxModels::downloadAndLoad(config_.directory, progressHandler, *config_.loader, config_.geometry);
    logger_.info("Chatterbox Multilingual models ready");
  }
  return *models_;
}

void ChatterboxManager::initialize(const ProgressHandler& progressHandler) { loaded(progressHandler); }

ChatterboxManager::Audio ChatterboxManager::synthesize(const std::string& text, const std::string& language,
                                                       float cfgWeight, float temperature, float repetitionPenalty,
                                                       float minP, float topP, std::uint64_t seed) {
  const ChatterboxSampling sampling{temperature, repetitionPenalty, minP, topP};
  ChatterboxSynthesizer::checkArguments(cfgWeight, sampling);
  const ChatterboxSynthesizer synthesizer(loaded({}));
  const auto result = synthesizer.synthesize(text, language, cfgWeight, sampling, seed);
  // Seconds to whole milliseconds, cut rather than rounded: 0.0129 becomes "12".
  const auto whole = [](double seconds) { return std::to_string(static_cast<long long>(seconds * 1000)); };
  char length[32];
  char perToken[32];
  std::snprintf(length, sizeof length, "%.2f", static_cast<double>(result.samples.size()) / 24000.0);
  // With zero decode steps the divisor is 1, which avoids a division by zero.
  std::snprintf(perToken, sizeof perToken, "%.1f", result.decodeSeconds * 1000 / std::max(result.decodeSteps, 1));
  logger_.info(std::string("Synthesized ") + length + "s (" + std::to_string(result.speechTokenCount) +
               " tokens): prefill " + whole(result.prefillSeconds) + "ms, decode " + perToken + "ms/token, flow " +
               whole(result.flowSeconds) + "ms, vocoder " + whole(result.vocoderSeconds) + "ms");
  return {result.samples, ChatterboxConstants::sampleRate};
}

}  // namespace sonwick
