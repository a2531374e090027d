/*
 * Moves a key/value cache state forward by running transformer models over it. Each prediction
 * follows one cycle: check the free positions against the state's counters, add the state's arrays
 * to the inputs, predict, then write the returned caches and counters back. A prediction therefore
 * depends on the ones before it, and the state must not be shared with another run in between.
 * Voice conditioning comes first, then text, then the generating steps.
 */
#include "speech/tts/pockettts/PocketTtsFlowLM.h"

#include <algorithm>
#include <cstring>

#include "speech/runtime/AppLogger.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"

namespace sonwick::PocketTtsFlowLM {

namespace ml = quillory::ml;

namespace {

constexpr std::int64_t width = PocketTtsConstants::embeddingDim;

const AppLogger& flowLogger() {
  static const AppLogger instance("PocketTtsSynthesizer");
  return instance;
}

// The count comes from the keys, not from the state; a state with fewer layers makes addInputs
// throw from its at() lookups.
int layerCount(const PocketTtsLayerKeys& keys) { return static_cast<int>(keys.cacheKeys.size()); }

// Only reads the state. The caller has to pass the result to state.update, or the next prediction
// would start from the old caches and counters.
ml::DictionaryFeatureProvider predict(ml::Model& model, std::map<std::string, ml::MultiArray> inputs,
                                      const PocketTtsKVCacheState& state, const PocketTtsLayerKeys& keys) {
  state.addInputs(inputs, layerCount(keys));
  return model.predict(ml::DictionaryFeatureProvider(std::move(inputs)));
}

}  // namespace

void runCondPrefill(std::span<const float> conditioning, std::int64_t frameCount, PocketTtsKVCacheState& state,
                    ml::Model& model, const PocketTtsLayerKeys& keys) {
  // Returns before the counters are read, so an empty request changes nothing and cannot fail.
  if (frameCount < 1) return;
  // The whole request is checked once up front, so a long one is not refused for space after some
  // of its chunks have gone in.
  PocketTtsKVCacheState::checkCapacity(state.currentPosition(), frameCount);
  for (std::int64_t offset = 0; offset < frameCount;) {
    const std::int64_t chunk = std::min(frameCount - offset, prefillChunk);
    // A new array for each chunk: the shape stays at 256 rows even for a short last chunk, and
    // rows the copy does not reach must not hold frames of the previous chunk.
    ml::MultiArray rows({1, prefillChunk, width}, ml::ElementType::float32);
    // With 250 frames of data and frameCount 257, the first chunk copies 250 * 1024 = 256000
    // floats of its 262144. At offset 256 the difference is negative, so it is raised to 0 and
    // nothing is copied.
    const std::int64_t available = std::max<std::int64_t>(0, static_cast<std::int64_t>(conditioning.size()) - offset * width);
    const std::int64_t copied = std::min(available, chunk * width);
    if (copied > 0) {
      std::memcpy(rows.data(), conditioning.data() + offset * width, static_cast<std::size_t>(copied) * sizeof(float));
    }
    // Counts the requested frames in this chunk, including those padded for lack of data: 257
    // frames give 256, then 1.
    const float valid = static_cast<float>(chunk);
    const auto result =
        predict(model, {{"conditioning", rows}, {"valid_len", ml::MultiArray::fromFloats({1}, {&valid, 1})}}, state, keys);
    state.update(result, keys, "cond_prefill");
    offset += chunk;
  }
}

void runCondStep(const ml::MultiArray& frame, PocketTtsKVCacheState& state, ml::Model& model,
                 const PocketTtsLayerKeys& keys) {
  PocketTtsKVCacheState::checkCapacity(state.currentPosition(), 1);
  const auto result = predict(model, {{"conditioning", frame}}, state, keys);
  state.update(result, keys, "cond_step");
}

StepOutput runFlowLMStep(const ml::MultiArray& sequence, const ml::MultiArray& bosEmb, PocketTtsKVCacheState& state,
                         ml::Model& model, const PocketTtsLayerKeys& keys) {
  PocketTtsKVCacheState::checkCapacity(state.currentPosition(), 1);
  // Refused before predicting, since without these names the outputs could not be read.
  if (!keys.transformerOut || !keys.eosLogit) {
    throw PocketTTSError::processingFailed("flowlm_step layer keys missing transformer/eos outputs");
  }
  std::map<std::string, ml::MultiArray> inputs{{"sequence", sequence}};
  // The layout is judged by the keys here, while addInputs goes by the state, so both must
  // describe the same layout.
  if (!keys.vCacheKeys) inputs.emplace("bos_emb", bosEmb);
  const auto result = predict(model, std::move(inputs), state, keys);
  // Both outputs are read before the update, so a missing one leaves the state at its old
  // position.
  auto transformer = result.featureValue(*keys.transformerOut);
  if (!transformer) throw PocketTTSError::processingFailed("Missing flowlm_step transformer output");
  const auto eos = result.featureValue(*keys.eosLogit);
  if (!eos) throw PocketTTSError::processingFailed("Missing flowlm_step EOS logit");
  const float logit = static_cast<float>(eos->value(0));
  state.update(result, keys, "flowlm_step");
  return {std::move(*transformer), logit};
}

PocketTtsKVCacheState conditionVoice(const PocketTtsVoiceData& voice,
                                     const std::optional<std::vector<float>>& bosBeforeVoice,
                                     const CondModels& models) {
  // Needed even when the voice goes through condPrefill, because the layer count and the cache
  // layout of the new state are taken from these keys.
  const PocketTtsLayerKeys& condKeys = *models.condLayerKeys;
  const int layers = layerCount(condKeys);
  const bool split = condKeys.vCacheKeys.has_value();
  // A snapshot takes precedence: the prompt and bosBeforeVoice are not looked at and no prediction
  // runs.
  if (voice.cacheSnapshot) {
    return PocketTtsKVCacheState::fromVoiceSnapshot(voice.cacheSnapshot->layers, voice.cacheSnapshot->cacheSeqLen,
                                                    layers, split);
  }
  PocketTtsKVCacheState state = PocketTtsKVCacheState::empty(layers, split);
  const std::int64_t prompt = voice.promptLength;
  if (prompt <= 0) return state;
  if (!bosBeforeVoice) {
    throw PocketTTSError::processingFailed(
        "PocketTTS v1 cloned-voice prefill requires bos_before_voice constant. Re-download the language pack to "
        "get constants_bin/bos_before_voice.bin (added in the Sonwick #592 fix).");
  }
  // This becomes the first row of the prefill, so another length would shift each prompt row
  // behind it.
  if (static_cast<std::int64_t>(bosBeforeVoice->size()) != width) {
    throw PocketTTSError::processingFailed("bos_before_voice has " + std::to_string(bosBeforeVoice->size()) +
                                           " floats, expected " + std::to_string(width));
  }
  // Guards the reads of prompt * width floats below. A longer prompt is accepted and its surplus
  // ignored.
  if (static_cast<std::int64_t>(voice.audioPrompt.size()) < prompt * width) {
    throw PocketTTSError::processingFailed("PocketTTS voice prompt holds " + std::to_string(voice.audioPrompt.size()) +
                                           " floats, expected " + std::to_string(prompt * width));
  }
  // Both branches feed the same rows in the same order. Three prompt frames make one chunk of 4
  // valid rows here, or four single steps in the other branch.
  if (models.useCondPrefill && models.condPrefillLayerKeys && models.condPrefill) {
    std::vector<float> rows(*bosBeforeVoice);
    rows.insert(rows.end(), voice.audioPrompt.begin(), voice.audioPrompt.begin() + prompt * width);
    runCondPrefill(rows, prompt + 1, state, *models.condPrefill, *models.condPrefillLayerKeys);
  } else {
    runCondStep(makeFrameArray(*bosBeforeVoice, 0, width), state, *models.condStep, condKeys);
    for (std::int64_t k = 0; k < prompt; ++k) {
      runCondStep(makeFrameArray(voice.audioPrompt, static_cast<std::size_t>(k * width), width), state,
                  *models.condStep, condKeys);
    }
  }
  return state;
}

void conditionText(PocketTtsKVCacheState& state, const std::vector<std::vector<float>>& text,
                   const CondModels& models) {
  // All rows are checked before the first prediction, so a short row late in the text leaves the
  // state untouched. Both paths below use only the first 1024 values of a longer row.
  for (const auto& row : text) {
    if (static_cast<std::int64_t>(row.size()) < width) {
      throw PocketTTSError::processingFailed("PocketTTS text embedding holds " + std::to_string(row.size()) +
                                             " floats, expected " + std::to_string(width));
    }
  }
  if (models.useCondPrefill && models.condPrefillLayerKeys && models.condPrefill && !text.empty()) {
    std::vector<float> rows;
    rows.reserve(text.size() * width);
    for (const auto& row : text) rows.insert(rows.end(), row.begin(), row.begin() + width);
    runCondPrefill(rows, static_cast<std::int64_t>(text.size()), state, *models.condPrefill,
                   *models.condPrefillLayerKeys);
  } else {
    for (const auto& row : text) runCondStep(makeFrameArray(row, 0, width), state, *models.condStep, *models.condLayerKeys);
  }
}

PocketTtsKVCacheState prefillKVCache(const PocketTtsVoiceData& voice, const std::vector<std::vector<float>>& text,
                                     const std::optional<std::vector<float>>& bosBeforeVoice,
                                     const CondModels& models) {
  PocketTtsKVCacheState state = conditionVoice(voice, bosBeforeVoice, models);
  conditionText(state, text, models);
  flowLogger().info("KV cache prefilled to position " + std::to_string(state.currentPosition()));
  return state;
}

}  // namespace sonwick::PocketTtsFlowLM
