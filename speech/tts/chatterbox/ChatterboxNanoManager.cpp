/*
 * Checks its configuration on construction, loads the models on first need and keeps them for
 * later calls. Both initialize and synthesize go through loaded, so calling initialize first is
 * optional and only moves the wait forward. Each synthesis builds its own synthesizer from the
 * returned set, then logs its timings and returns the samples.
 */
#include "speech/tts/chatterbox/ChatterboxNanoManager.h"

#include <cstdio>
#include <stdexcept>

#include "speech/tts/chatterbox/ChatterboxNanoSynthesizer.h"

namespace sonwick {

void ChatterboxNanoManagerConfig::validate() const {
  const auto& g = geometry;
  for (const int size : {g.hiddenSize, g.textVocabSize, g.outputVocabSize, g.speechVocabSize, g.prefillLength,
                         g.maxContext, g.layerCount, g.kvHeads, g.headDim, g.maxNewTokens, g.flowTokenBucket}) {
    if (size < 1) throw std::invalid_argument("Chatterbox Nano geometry sizes must be at least 1");
  }
  // Start and stop take the two ids right after the speech tokens: with 6561 speech tokens they
  // are 6561 and 6562, so at least 6563 scores are needed.
  if (g.outputVocabSize < g.speechVocabSize + 2) {
    throw std::invalid_argument("Chatterbox Nano output vocabulary must hold the start and stop tokens");
  }
  if (g.silenceToken < 0 || g.silenceToken >= g.speechVocabSize) {
    throw std::invalid_argument("Chatterbox Nano silence token must be a speech token");
  }
  // The loader is dereferenced when the models are first loaded, so an empty one is refused here
  // already.
  if (!loader) throw std::invalid_argument("Chatterbox Nano manager needs a model loader");
}

ChatterboxNanoManager::ChatterboxNanoManager(ChatterboxNanoManagerConfig config) : config_(std::move(config)) {
  config_.validate();
}

// The lock is held through the whole download and load, so concurrent first callers wait and then
// get the same set; the progress handler of a waiting caller goes unused. If loading throws,
// models_ stays empty and the next call tries again. The lock ends on return, so synthesis runs
// outside it.
ChatterboxNanoModels ChatterboxNanoManager::loaded(const ProgressHandler& progressHandler) {
  std::lock_guard lock(mutex_);
  if (!models_) {
    models_ = ChatterboxNanoModels::downloadAndLoad(config_.directory, config_.outputCapacity, progressHandler,
                                                    *config_.loader, config_.geometry);
    logger_.info("Chatterbox Nano models ready (" +
                 std::string(ChatterboxNanoCapacity::rawValue(config_.outputCapacity)) + " capacity)");
  }
  return *models_;
}

void ChatterboxNanoManager::initialize(const ProgressHandler& progressHandler) { loaded(progressHandler); }

ChatterboxNanoManager::Audio ChatterboxNanoManager::synthesize(const std::string& text, float temperature, int topK,
                                                               float topP, float repetitionPenalty,
                                                               std::uint64_t seed) {
  const ChatterboxNanoSampling sampling{temperature, topK, topP, repetitionPenalty};
  // Checked before loaded, so bad sampling values fail without starting a download.
  ChatterboxNanoSynthesizer::checkArguments(sampling);
  const ChatterboxNanoSynthesizer synthesizer(loaded({}));
  const auto result = synthesizer.synthesize(text, sampling, seed);
  const auto whole = [](double seconds) { return std::to_string(static_cast<long long>(seconds * 1000)); };
  char length[32];
  char perToken[32];
  std::snprintf(length, sizeof length, "%.2f", static_cast<double>(result.samples.size()) / 24000.0);
  // The divisor is at least 1, so a run without decode steps does not divide by zero. For example,
  // 2.5 seconds over 100 steps prints 25.0.
  std::snprintf(perToken, sizeof perToken, "%.1f", result.decodeSeconds * 1000 / std::max(result.decodeSteps, 1));
  logger_.info(std::string("Synthesized ") + length + "s (" + std::to_string(result.speechTokenCount) +
               " tokens): prefill " + whole(result.prefillSeconds) + "ms, decode " + perToken + "ms/token, flow " +
               whole(result.flowSeconds) + "ms, vocoder " + whole(result.vocoderSeconds) + "ms");
  return {result.samples, ChatterboxConstants::sampleRate};
}

}  // namespace sonwick
