/*
 * Builds sessions from the models, keys and constants a store holds. Each entry checks the
 * temperature first. The store's placement then decides the path: with the IO models the voice is
 * conditioned here and its filled cache goes into the session, while with the state model only the
 * voice data goes along. Both paths load a starting Mimi state, take a token budget from the
 * voice's end position, and construct the session last, so a failure on the way leaves no producer
 * running.
 */
#include "speech/tts/pockettts/PocketTtsSessionFactory.h"

#include "speech/runtime/AppLogger.h"
#include "speech/runtime/SeededRandom.h"
#include "speech/tts/pockettts/PocketTtsFlowLM.h"
#include "speech/tts/pockettts/PocketTtsTextPreparation.h"

namespace sonwick::PocketTtsSessionFactory {

namespace {

constexpr int capacity = PocketTtsConstants::kvCacheMaxLen;

const AppLogger& factoryLogger() {
  static const AppLogger instance("PocketTtsSynthesizer");
  return instance;
}

}  // namespace

// The voice is wrapped in a temporary that lives until the inner call returns, which is long
// enough because conditioning happens inside that call.
std::unique_ptr<PocketTtsSession> makeSession(const PocketTtsModelStore& store, const PocketTtsVoiceData& voice,
                                              std::optional<float> temperature, std::optional<std::uint64_t> seed,
                                              PocketTtsLanguage language) {
  checkTemperature(temperature);
  return makeSession(store, PocketTtsLoadedVoice(voice), temperature, seed, language);
}

std::unique_ptr<PocketTtsSession> makeSession(const PocketTtsModelStore& store, const PocketTtsLoadedVoice& voice,
                                              std::optional<float> temperature, std::optional<std::uint64_t> seed,
                                              PocketTtsLanguage language) {
  checkTemperature(temperature);
  if (store.placement() == PocketTtsModelPlacement::aneState) {
    return makeStateSession(store, voice.data(), temperature, seed, capacity, language);
  }
  // The order of these requests decides which missing model is reported when several are, so
  // moving one changes the error a caller sees.
  auto constants = store.constants();
  auto condStep = store.condStep();
  auto flowlmStep = store.flowlmStep();
  auto flowDecoder = store.flowDecoder();
  auto mimiDecoder = store.mimiDecoder();
  auto condKeys = store.condLayerKeys();
  const bool useCondPrefill = store.hasCondPrefill();
  std::optional<PocketTtsLayerKeys> condPrefillKeys;
  auto conditioner = condStep;
  if (useCondPrefill) {
    condPrefillKeys = store.condPrefillLayerKeys();
    conditioner = store.condPrefill();
  }
  auto flowlmKeys = store.flowlmLayerKeys();
  auto mimiKeys = store.mimiDecoderKeys();
  const auto packFolder = store.repoDir();

  // Reads the state shapes out of mimiKeys, so it has to come before those keys are moved into the
  // settings.
  PocketTtsMimiState mimiState{PocketTtsMimiState::loadInitial(packFolder, mimiKeys.stateShapes)};
  // Holds bare pointers to the locals above, which outlive the conditioned call; the prefill keys
  // are null when there is no prefill model.
  PocketTtsFlowLM::CondModels models{condStep.get(), &condKeys, conditioner.get(),
                                     condPrefillKeys ? &*condPrefillKeys : nullptr, useCondPrefill};
  auto voiceState = voice.conditioned(constants->bosBeforeVoice, models);
  // Taken before voiceState is moved into the backend. A prompt of 125 rows behind its start row
  // gives 126.
  const std::int64_t position = voiceState.currentPosition();
  factoryLogger().info("Session voice prefill at position " + std::to_string(position));

  // A temperature or seed of 0 counts as given; only an absent one is replaced.
  PocketTtsSession::Settings settings{mimiDecoder,
                                      std::move(mimiKeys),
                                      constants,
                                      temperature.value_or(defaultTemperature(language)),
                                      language,
                                      PocketTtsSynthesizer::chunkTokenBudget(capacity, position, capacity),
                                      position,
                                      std::move(mimiState),
                                      seed ? *seed : systemRandomSeed()};
  // The conditioner fills condPrefillModel in either case, so useCondPrefill is what tells a real
  // prefill model from the step model standing in.
  PocketTtsSession::IOBackend io{condStep,    conditioner,         useCondPrefill, flowlmStep, flowDecoder,
                                 condKeys,    condPrefillKeys,     flowlmKeys,     std::move(voiceState)};
  return std::make_unique<PocketTtsSession>(std::move(settings), std::move(io));
}

std::unique_ptr<PocketTtsSession> makeStateSession(const PocketTtsModelStore& store, const PocketTtsVoiceData& voice,
                                                   std::optional<float> temperature,
                                                   std::optional<std::uint64_t> seed, int maxTokensPerChunk,
                                                   PocketTtsLanguage language) {
  checkTemperature(temperature);
  auto constants = store.constants();
  auto stateModels = store.stateModels();
  auto mimiDecoder = store.mimiDecoder();
  auto mimiKeys = store.mimiDecoderKeys();
  const auto packFolder = store.repoDir();
  PocketTtsMimiState mimiState{PocketTtsMimiState::loadInitial(packFolder, mimiKeys.stateShapes)};
  // There is no conditioned cache to ask for its position yet, so it is worked out from the voice
  // data alone.
  const std::int64_t position = PocketTtsSynthesizer::voiceCachePosition(voice);
  PocketTtsSession::Settings settings{mimiDecoder,
                                      std::move(mimiKeys),
                                      constants,
                                      temperature.value_or(defaultTemperature(language)),
                                      language,
                                      PocketTtsSynthesizer::chunkTokenBudget(maxTokensPerChunk, position, capacity),
                                      position,
                                      std::move(mimiState),
                                      seed ? *seed : systemRandomSeed()};
  return std::make_unique<PocketTtsSession>(std::move(settings),
                                            PocketTtsSession::StateBackend{std::move(stateModels), voice});
}

}  // namespace sonwick::PocketTtsSessionFactory
