/*
 * Keeps two notices, one for the record shortcut and one for the palette shortcut, matching the
 * refused choices held in the settings: once at the call, then after each settings change.
 */
#include "app/dictation/RefusedShortcutNotices.h"

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/shell/ProgramNotices.h"

namespace quillory {
namespace {

// Each shortcut has its own id and its own branch, so mending one clears its notice while the
// other stays. The clearing branch also runs when nothing was refused, as on an ordinary start.
void update(const SettingsModel& settings, ProgramNotices& notices) {
  const AppSettings& s = settings.values();
  const auto names = [](const ShortcutChoice& shortcut) { return QString::fromStdString(shortcut.keyNames()); };
  if (s.refusedShortcut) {
    // Passing both names to one arg call fills %1 and %2 together, so a percent sign in the first
    // name is not taken for a marker.
    notices.post(QStringLiteral("refused-shortcut"),
                 localizedQ("The settings file asks for %1 as the record shortcut, but that key types text in every "
                            "application, so Quillory keeps %2. Change \"shortcutModifiers\" and \"shortcutKeyCode\" in "
                            "~/.config/Quillory/settings.json to a combination with Ctrl, Alt, Shift or Super.")
                     .arg(names(*s.refusedShortcut), names(s.shortcut)));
  } else {
    notices.clear(QStringLiteral("refused-shortcut"));
  }
  if (s.refusedPaletteShortcut) {
    notices.post(QStringLiteral("refused-palette-shortcut"),
                 localizedQ("The settings file asks for %1 as the palette shortcut, but that key types text in every "
                            "application, so Quillory keeps %2. Change \"paletteShortcutModifiers\" and "
                            "\"paletteShortcutKeyCode\" in ~/.config/Quillory/settings.json to a combination with Ctrl, "
                            "Alt, Shift or Super.")
                     .arg(names(*s.refusedPaletteShortcut), names(s.paletteShortcut)));
  } else {
    notices.clear(QStringLiteral("refused-palette-shortcut"));
  }
}

}  // namespace

QMetaObject::Connection reportRefusedShortcuts(SettingsModel& settings, ProgramNotices& notices) {
  // settingsChanged tells only of later changes, so the state at the start is reported here.
  update(settings, notices);
  return QObject::connect(&settings, &SettingsModel::settingsChanged, &notices,
                          [&settings, &notices] { update(settings, notices); });
}

}  // namespace quillory
