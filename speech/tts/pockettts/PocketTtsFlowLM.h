#pragma once
// The IO way's transformer runs over a key/value cache state: cond_prefill feeds conditioning
// frames 256 per prediction, cond_step one at a time, flowlm_step makes one step that gives the
// transformer output and the end-of-speech logit; prefillKVCache conditions a state with a voice
// and then a text.
//
// The caller holds the state for the whole call. Failures are PocketTTSError (processingFailed);
// model errors pass through. The state keeps what the predictions before a failure made of it.
#include <optional>
#include <span>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/tts/pockettts/PocketTtsKVCacheState.h"
#include "speech/tts/pockettts/PocketTtsLayerKeys.h"
#include "speech/tts/pockettts/PocketTtsVoiceData.h"

namespace sonwick::PocketTtsFlowLM {

inline constexpr std::int64_t prefillChunk = 256;

// `frameCount` frames of 1024 values (missing values read as zeros); nothing for frameCount < 1.
void runCondPrefill(std::span<const float> conditioning, std::int64_t frameCount, PocketTtsKVCacheState& state,
                    quillory::ml::Model& model, const PocketTtsLayerKeys& keys);

// One frame ([1, 1, 1024]) through cond_step.
void runCondStep(const quillory::ml::MultiArray& frame, PocketTtsKVCacheState& state, quillory::ml::Model& model,
                 const PocketTtsLayerKeys& keys);

struct StepOutput {
  quillory::ml::MultiArray transformerOut;  // [1, 1, 1024]
  float eosLogit = 0;
};

// "bos_emb" goes in only for the combined cache layout.
StepOutput runFlowLMStep(const quillory::ml::MultiArray& sequence, const quillory::ml::MultiArray& bosEmb,
                         PocketTtsKVCacheState& state, quillory::ml::Model& model, const PocketTtsLayerKeys& keys);

struct CondModels {
  quillory::ml::Model* condStep = nullptr;
  const PocketTtsLayerKeys* condLayerKeys = nullptr;
  quillory::ml::Model* condPrefill = nullptr;  // used when useCondPrefill and its keys are given
  const PocketTtsLayerKeys* condPrefillLayerKeys = nullptr;
  bool useCondPrefill = false;
};

// A new state holding the voice: a shipped voice's snapshot, or bosBeforeVoice and a cloned
// voice's prompt frames.
PocketTtsKVCacheState conditionVoice(const PocketTtsVoiceData& voice,
                                     const std::optional<std::vector<float>>& bosBeforeVoice, const CondModels& models);
// The text embeddings after what the state holds.
void conditionText(PocketTtsKVCacheState& state, const std::vector<std::vector<float>>& text,
                   const CondModels& models);

// The voice, then the text, in a new state.
PocketTtsKVCacheState prefillKVCache(const PocketTtsVoiceData& voice, const std::vector<std::vector<float>>& text,
                                     const std::optional<std::vector<float>>& bosBeforeVoice,
                                     const CondModels& models);

}  // namespace sonwick::PocketTtsFlowLM
