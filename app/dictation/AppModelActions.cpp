// The active mode kept for the destination's application.
#include "app/dictation/AppModel.h"

namespace quillory {

void AppModel::useActiveModeForCurrentApp() {
  if (!destination_.bundleIdentifier) return;
  auto rules = s_.appModeRules;
  rules[*destination_.bundleIdentifier] = s_.activeModeID;
  setAppModeRules(std::move(rules));
}

}  // namespace quillory
