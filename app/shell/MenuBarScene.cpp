/*
 * Links the model's change signals to the menu-bar item and to the delegate's shortcut
 * registration. Constructing the scene only makes the connections; the model is handed over in
 * labelDidAppear. The scene does not own the model: its QPointer turns null once the model is
 * destroyed, and the guards and fallbacks below cover that case.
 */
#include "app/shell/MenuBarScene.h"

#include "app/i18n/Localized.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/IntentBridge.h"

namespace quillory {

MenuBarScene::MenuBarScene(ShellModel& app, AppDelegate& delegate, IntentBridge& bridge, QObject* parent)
    : QObject(parent), app_(&app), delegate_(delegate), bridge_(bridge) {
  connect(&app, &ShellModel::statusChanged, this, &MenuBarScene::labelChanged);
  connect(&app, &ShellModel::menuBarWindowCloseRequested, this, &MenuBarScene::windowCloseRequested);
  // The model emits these only for real changes, never for the value it starts with.
  connect(&app, &ShellModel::shortcutChanged, this, [this] {
    if (app_) delegate_.registerRecordShortcut(app_->shortcut());
  });
  // The shortcut is the same as before here; registering it again lets the delegate act on the new
  // mode.
  connect(&app, &ShellModel::pushToTalkModeChanged, this, [this] {
    if (app_) delegate_.registerRecordShortcut(app_->shortcut());
  });
  connect(&app, &ShellModel::canPasteIntoOtherAppsChanged, this, [this] {
    if (app_) delegate_.registerRecordShortcut(app_->shortcut());
  });
  connect(&app, &ShellModel::paletteShortcutEnabledChanged, this, [this] { delegate_.registerPaletteShortcut(); });
  connect(&app, &ShellModel::paletteShortcutChanged, this, [this] { delegate_.registerPaletteShortcut(); });
}

void MenuBarScene::labelDidAppear() {
  if (!app_) return;
  delegate_.configure(app_);
  // Comes after configure because attaching may start a queued dictation at once.
  bridge_.attach(app_);
}

QString MenuBarScene::iconName() const {
  return app_ ? QString::fromStdString(app_->menuBarIconName()) : QStringLiteral("MenuBarIcon");
}

QString MenuBarScene::accessibilityLabel() const {
  const QString status = app_ ? QString::fromStdString(app_->statusText()) : QString();
  return localizedQ("Quillory: %1").arg(status);
}

}  // namespace quillory
