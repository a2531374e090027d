/*
 * Picks what the user is told to press or run. Both public functions hand one helper their own
 * shortcut, notice key and command; the first non-empty notice wins, and without one the
 * shortcut's key names are returned.
 */
#include "app/onboarding/ShortcutHint.h"

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/shell/ProgramNotices.h"

namespace quillory {
namespace {

ShortcutHint hint(const ShortcutChoice& shortcut, const ProgramNotices* notices, const char* heldKey,
                  const char* command) {
  if (notices != nullptr) {
    // The desktop's notice first: where it gives no shortcuts, no other program is to blame.
    for (const char* key : {ProgramNotices::kDesktopShortcutsKey, heldKey}) {
      const QString text = notices->text(QString::fromLatin1(key));
      // The command always travels with a non-empty text, because isCommand() looks at the notice
      // alone; an empty text moves on to the next key.
      if (!text.isEmpty()) return {QString::fromLatin1(command), text};
    }
  }
  return {QString::fromStdString(shortcut.keyNames()), {}};
}

}  // namespace

ShortcutHint recordShortcutHint(const SettingsModel& settings, const ProgramNotices* notices) {
  return hint(settings.values().shortcut, notices, ProgramNotices::kRecordShortcutKey, "quillory start-dictation");
}

ShortcutHint paletteShortcutHint(const SettingsModel& settings, const ProgramNotices* notices) {
  return hint(settings.values().paletteShortcut, notices, ProgramNotices::kPaletteShortcutKey, "quillory command-bar");
}

}  // namespace quillory
