#pragma once
// A voice as requests use it: its data, and the key/value cache it conditions for the IO way,
// built on the first request that needs it and then handed to every later one. A request's state
// starts as a copy that shares the cache's arrays; no model writes the arrays it is given and each
// prediction's outputs replace the arrays of the state they update, so no request sees what
// another (or one that failed half way) made of its state.
//
// A voice is conditioned by one set of models (a store's): the first call's models make the
// state every later call gets. Thread-safe; a failed conditioning keeps nothing, so the next
// call tries again and fails the same way.
#include <mutex>
#include <optional>
#include <vector>

#include "speech/tts/pockettts/PocketTtsFlowLM.h"
#include "speech/tts/pockettts/PocketTtsKVCacheState.h"
#include "speech/tts/pockettts/PocketTtsVoiceData.h"

namespace sonwick {

class PocketTtsLoadedVoice {
 public:
  explicit PocketTtsLoadedVoice(PocketTtsVoiceData data) : data_(std::move(data)) {}

  const PocketTtsVoiceData& data() const { return data_; }
  // The voice alone in a key/value cache (PocketTtsFlowLM::conditionVoice), made once; its errors
  // as conditionVoice's.
  PocketTtsKVCacheState conditioned(const std::optional<std::vector<float>>& bosBeforeVoice,
                                    const PocketTtsFlowLM::CondModels& models) const;

 private:
  const PocketTtsVoiceData data_;
  mutable std::mutex mutex_;
  mutable std::optional<PocketTtsKVCacheState> conditioned_;
};

}  // namespace sonwick
