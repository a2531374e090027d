// The settings the model keeps beside SettingsModel: the palette's position, the login item and
// the kept recordings.
#include "app/dictation/AppModel.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {

void AppModel::setPaletteOrigin(std::optional<ScreenPoint> value) {
  settings_.setPaletteOrigin(value ? std::optional(std::pair{value->x, value->y}) : std::nullopt);
}

void AppModel::setLaunchAtLogin(bool value) {
  launchAtLogin_ = value;
  if (isApplyingLoginItem_ || x_.loginItem == nullptr) {
    emit settingsChanged();
    return;
  }
  try {
    x_.loginItem->setEnabled(value);
    launchAtLoginError_.reset();
  } catch (const std::exception& error) {
    launchAtLoginError_ = error.what();
    isApplyingLoginItem_ = true;
    setLaunchAtLogin(x_.loginItem->isEnabled());
    isApplyingLoginItem_ = false;
  }
  launchAtLoginNeedsApproval_ = x_.loginItem->requiresApproval();
  emit settingsChanged();
}

void AppModel::discardStoredAudio() {
  x_.audio.removeAllKeptAudio();
  bool changed = false;
  for (auto& note : x_.history.mutableItems()) {
    if (!note.audioFiles.empty()) {
      note.audioFiles.clear();
      changed = true;
    }
  }
  if (changed) x_.history.recordChange();
}

}  // namespace quillory
