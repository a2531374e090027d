// The end of a take spoken to correct a note's to-do plan.
#include "app/dictation/AppModel.h"

namespace quillory {

void AppModel::finishPlanCorrection(const std::string& text, const AudioStore::Pending& take) {
  x_.audio.removePending(take);
  live_.dropResult(take.id);
  std::erase_if(pendingQueue_, [&](const AudioStore::Pending& p) { return p.id == take.id; });
  emit pendingChanged();

  didExtendNote_ = false;
  setPhase(Phase::success());
  didCorrectPlan_ = true;
  continuing_.reset();
  emit statusChanged();
  scheduleIdleReset();

  if (take.target) plans_.correctBySpeech(*take.target, text);
}

}  // namespace quillory
