/*
 * Conditions a voice on the first call and returns copies of the result, holding the lock
 * throughout so that concurrent first callers wait for one conditioning.
 */
#include "speech/tts/pockettts/PocketTtsLoadedVoice.h"

namespace sonwick {

PocketTtsKVCacheState PocketTtsLoadedVoice::conditioned(const std::optional<std::vector<float>>& bosBeforeVoice,
                                                        const PocketTtsFlowLM::CondModels& models) const {
  std::lock_guard lock(mutex_);
  if (!conditioned_) conditioned_ = PocketTtsFlowLM::conditionVoice(data_, bosBeforeVoice, models);
  return *conditioned_;
}

}  // namespace sonwick
