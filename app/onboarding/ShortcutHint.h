#pragma once
// How the user reaches the program from any application on this desktop: the record (or
// palette) shortcut's keys where the program holds them, else the command the desktop is to run
// ("quillory start-dictation", "quillory command-bar") with the program's notice that says why and
// how (the desktop gives no global shortcuts, or another program holds the keys). Main thread.
#include <QString>

namespace quillory {

class ProgramNotices;
class SettingsModel;

struct ShortcutHint {
  // What to press, or the command to run.
  QString keys;
  // Empty while the keys work; else the notice that says what to do instead.
  QString notice;
  bool isCommand() const { return !notice.isEmpty(); }
};

// `notices` may be null (no notices are known: the keys are taken to work).
ShortcutHint recordShortcutHint(const SettingsModel& settings, const ProgramNotices* notices);
ShortcutHint paletteShortcutHint(const SettingsModel& settings, const ProgramNotices* notices);

}  // namespace quillory
