// The notes and the settings kept in step with the user's other computers.
#include "app/dictation/AppModel.h"
#include "app/notes-model/CloudSync.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/SyncedSettings.h"

namespace quillory {

SyncedSettings AppModel::syncedSettingsSnapshot() const { return settings_.syncedSettingsSnapshot(); }

// The notes and both handlers are attached before `sync()`, so the first run already finds them in
// place.
void AppModel::connectCloudSync() {
  if (x_.cloudSync == nullptr) return;
  // The handlers capture `this` and may be called later, so each tests the token before touching a
  // member. `localState` must return something and answers with empty state.
  const AliveToken alive = guard_.token();
  notes_.connectSync(*x_.cloudSync);
  x_.cloudSync->onSettings = [this, alive](const SyncedSettings& remote) {
    if (alive) applySyncedSettings(remote);
  };
  x_.cloudSync->localState = [this, alive]() -> CloudSync::LocalState {
    if (!alive) return {SyncedSettings::empty(), HistorySnapshot{}};
    return {syncedSettingsSnapshot(), x_.history.shared()};
  };
  x_.cloudSync->sync();
}

}  // namespace quillory
