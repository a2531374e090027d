#pragma once
// Test support: the settings pages over a controller built on its doubles in virtual time, with
// the offscreen views that load them (grabs under "test-output/settings").
#include <memory>

#include "app/dictation/ControllerRig.h"
#include "app/settings/SettingsContext.h"
#include "app/settings/SettingsPageTable.h"
#include "app/settings/SettingsWindowModel.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory::testing {

struct SettingsRig {
  ~SettingsRig() { views.unload(); }

  // The optional parts of the context (cloud account, sync, catalogue, model store, microphone,
  // notices, updater) can be set on `controller` and `extras` before the first call of `context()`.
  SettingsContext& context() {
    if (!context_) {
      AppModel& app = controller.model();
      context_ = std::make_unique<SettingsContext>(SettingsContext{
          .app = app,
          .settings = app.settingsModel(),
          .permissions = app.permissionsModel(),
          .notes = app.notesModel(),
          .history = *controller.history,
          .audio = *controller.audio,
          .usage = *controller.usage,
          .requestLog = *controller.log,
          .scheduler = controller.scheduler,
          .cloudAccount = controller.cloudAccount,
          .cloudSync = controller.sync.get(),
          .defaults = &controller.defaults,
          .catalog = extras.catalog,
          .models = extras.models,
          .audioInput = extras.audioInput,
          .shortcutKeyboard = extras.shortcutKeyboard,
          .notices = extras.notices,
          .updates = extras.updates,
          .closeWindow = [this] { ++windowCloses; },
      });
    }
    return *context_;
  }
  SettingsPageTable& table() {
    if (!table_) table_ = std::make_unique<SettingsPageTable>(context());
    return *table_;
  }
  SettingsWindowModel& window() {
    if (!window_) window_ = std::make_unique<SettingsWindowModel>(table());
    return *window_;
  }

  OffscreenViews views{"settings"};  // first: it makes the GUI application
  ControllerRig controller{"quillory-settings-test"};
  struct {
    OpenRouterCatalog* catalog = nullptr;
    LocalModelStore* models = nullptr;
    audio::AudioInput* audioInput = nullptr;
    ShortcutKeyboard* shortcutKeyboard = nullptr;
    ProgramNotices* notices = nullptr;
    UpdateController* updates = nullptr;
  } extras;
  int windowCloses = 0;

 private:
  std::unique_ptr<SettingsContext> context_;
  std::unique_ptr<SettingsPageTable> table_;
  std::unique_ptr<SettingsWindowModel> window_;
};

}  // namespace quillory::testing
