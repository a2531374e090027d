/*
 * Computes what the shortcut page shows from the settings, the permissions and the program's
 * notices, without caching any of it. Changes from these sources are joined into one changed
 * signal, after which the page reads its properties again. Choices go the other way, through the
 * settings' setters, and come back as such a signal.
 */
#include "app/settings/ShortcutSettingsModel.h"

#include <QVariantMap>
#include <array>

#include "app/dictation/PermissionsModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/settings/ShortcutCaptureButtonModel.h"
#include "app/shell/ProgramNotices.h"

namespace quillory {
namespace {

struct ModeRow {
  PushToTalkMode mode;
  const char* icon;
};
// The position is the index selectMode takes. tapToToggle must stay first: when it is the only row
// shown, its row 0 still has to mean kModes[0].
constexpr std::array<ModeRow, 3> kModes{{{PushToTalkMode::tapToToggle, "hand.tap"},
                                         {PushToTalkMode::hybrid, "hand.raised.fill"},
                                         {PushToTalkMode::pressAndHold, "hand.raised.fill"}}};

}  // namespace

// The capture model is a child of this object and goes with it, which also ends listening if the
// page closes midway.
ShortcutSettingsModel::ShortcutSettingsModel(SettingsModel& settings, PermissionsModel& permissions,
                                             ShortcutKeyboard& keyboard, std::function<void()> openAccessibilitySettings,
                                             ProgramNotices* notices, QObject* parent)
    : QObject(parent),
      settings_(settings),
      permissions_(permissions),
      openAccessibilitySettings_(std::move(openAccessibilitySettings)),
      notices_(notices),
      capture_(ShortcutCaptureButtonModel::forRecordShortcut(settings, keyboard, this)) {
  connect(&settings_, &SettingsModel::shortcutChanged, this, &ShortcutSettingsModel::changed);
  connect(&settings_, &SettingsModel::pushToTalkModeChanged, this, &ShortcutSettingsModel::changed);
  connect(&permissions_, &PermissionsModel::canPasteIntoOtherAppsChanged, this, &ShortcutSettingsModel::changed);
  // Without notices there is nothing to follow, and the page counts as having its own shortcut.
  if (notices_) connect(notices_, &ProgramNotices::changed, this, &ShortcutSettingsModel::changed);
}

// Defined here because the conversion to QObject* needs the complete class, which the header only
// declares.
QObject* ShortcutSettingsModel::capture() const { return capture_; }

QObject* ShortcutSettingsModel::settingsObject() const { return &settings_; }

// The default comes from a fresh AppSettings, the same source the capture button resets to.
QString ShortcutSettingsModel::recordFooter() const {
  return localizedQ("Press %1 to start, press again to stop. Default: %2.")
      .arg(QString::fromStdString(settings_.values().shortcut.keyNames()),
           QString::fromStdString(AppSettings().shortcut.keyNames()));
}

// Filters only what is shown; the stored mode stays as it is and is selected again when the full
// list returns.
QVariantList ShortcutSettingsModel::modeRows() const {
  QVariantList rows;
  for (const ModeRow& row : kModes) {
    // A command the desktop runs is a press without a release.
    if (!ownShortcut() && row.mode != PushToTalkMode::tapToToggle) continue;
    rows.push_back(QVariantMap{{"title", QString::fromStdString(title(row.mode))},
                               {"subtitle", QString::fromStdString(detail(row.mode))},
                               {"icon", QString::fromLatin1(row.icon)},
                               {"selected", settings_.values().pushToTalkMode == row.mode}});
  }
  return rows;
}

bool ShortcutSettingsModel::needsAccessibility() const { return permissions_.needsAccessibility(); }

// Asks for one key, so notices about other matters do not hide the capture button or the hold
// modes.
QString ShortcutSettingsModel::desktopShortcutNotice() const {
  return notices_ ? notices_->text(QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey)) : QString();
}

void ShortcutSettingsModel::selectMode(int index) {
  // Checked while still signed, before the cast: -1 or 7 changes nothing.
  if (index < 0 || index >= static_cast<int>(kModes.size())) return;
  settings_.setPushToTalkMode(kModes[static_cast<std::size_t>(index)].mode);
}

void ShortcutSettingsModel::refreshTrust() { permissions_.refreshAccessibilityTrust(); }

void ShortcutSettingsModel::openAccessibilitySettings() {
  // Calling an empty std::function would throw.
  if (openAccessibilitySettings_) openAccessibilitySettings_();
}

}  // namespace quillory
