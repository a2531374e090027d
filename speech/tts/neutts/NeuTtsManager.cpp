/*
 * Checks its settings once at construction, loads the models on first need and runs a new
 * synthesizer for each request. The mutex covers the load and the copy handed out, and is released
 * before synthesis starts.
 */
#include "speech/tts/neutts/NeuTtsManager.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "speech/tts/neutts/NeuTtsSynthesizer.h"

namespace sonwick {

// Sizes are tested before they are compared: a window of 48 in a context of 49 passes, 128 in 128
// does not. The loader and clock are plain pointers, so they must outlive the manager.
void NeuTtsManagerConfig::validate() const {
  const auto& g = geometry;
  for (const int size : {g.prefillLength, g.maxContext, g.layerCount, g.kvHeads, g.headDim, g.maxCodecCodes}) {
    if (size < 1) throw std::invalid_argument("NeuTTS geometry sizes must be at least 1");
  }
  if (g.prefillLength >= g.maxContext) {
    throw std::invalid_argument("NeuTTS prefill window must be shorter than the context");
  }
  if (!loader) throw std::invalid_argument("NeuTTS manager needs a model loader");
  if (!clock) throw std::invalid_argument("NeuTTS manager needs a clock");
}

NeuTtsManager::NeuTtsManager(NeuTtsManagerConfig config) : config_(std::move(config)) { config_.validate(); }

// Only the call that performs the load uses its handler; one that waited on the lock finds the
// models ready. The handler is passed on with the mutex held, so it must not call back into the
// manager during the load.
NeuTtsModels NeuTtsManager::loaded(const ProgressHandler& progressHandler) {
  std::lock_guard lock(mutex_);
  if (!models_) {
    models_ = NeuTtsModels::load(config_.directory, progressHandler, *config_.loader, config_.geometry);
    logger_.info("NeuTTS-2E models ready");
  }
  return *models_;
}

void NeuTtsManager::initialize(const ProgressHandler& progressHandler) { loaded(progressHandler); }

NeuTtsManager::Audio NeuTtsManager::synthesize(const std::string& text, const std::string& speaker,
                                               const std::string& emotion, float temperature, int topK,
                                               std::uint64_t seed) {
  NeuTtsSynthesizer::checkArguments(temperature, topK);
  const NeuTtsSynthesizer synthesizer(loaded({}), *config_.clock);
  const auto result = synthesizer.synthesize(text, speaker, emotion, temperature, topK, seed);
  // Cuts off fractions of a millisecond: 0.0129 s is logged as 12.
  const auto whole = [](double seconds) { return std::to_string(static_cast<long long>(seconds * 1000)); };
  const auto fixed = [](double value, int decimals) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
  };
  const double length = static_cast<double>(result.samples.size()) / static_cast<double>(NeuTtsConstants::sampleRate);
  // A result holds at least one token: its codes come from them.
  const double perToken = result.decodeSeconds * 1000 / result.generatedTokenCount;
  // The code count can exceed what is heard, because the codec input is capped: with a cap of 80,
  // 117 codes still give 80 × 480 samples, logged as 1.60s. The decode average divides by all
  // generated tokens, including those that are not codes.
  logger_.info("Synthesized " + fixed(length, 2) + "s (" + std::to_string(result.codeCount) + " codes): prefill " +
               whole(result.prefillSeconds) + "ms, decode " + fixed(perToken, 1) + "ms/token, codec " +
               whole(result.codecSeconds) + "ms");
  return {result.samples, NeuTtsConstants::sampleRate};
}

}  // namespace sonwick
