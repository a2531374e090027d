#pragma once
// The program comes in two parts. Its executable, "quillory-program" (main.cpp), links only what
// owning the bus name needs (Qt Core, Qt GUI, Qt D-Bus): it makes the application, claims the
// name, and only then opens the rest of the program, the module "quillory-core.so" (the
// dictation, the desktop's backends, the tray, the updater: ProgramCore.cpp), where the program
// runs. The module is opened into the global scope: the windows' module opened later takes its
// undefined symbols from it. This is what the executable hands the module.
#include <QString>
#include <optional>
#include <string>

#include "platform/desktop/DesktopSession.h"

namespace quillory {

class SystemShortcutService;

struct ProgramStart {
  int argc = 0;
  char** argv = nullptr;
  std::string verb;  // the first argument, empty without one
  DesktopSession session;
  // Serves the bus name, which it owns unless the shortcuts are unavailable (then: why).
  SystemShortcutService* shortcuts = nullptr;
  std::optional<QString> shortcutsUnavailable;
};

inline constexpr const char* kProgramCoreFileName = "quillory-core.so";
inline constexpr const char* kProgramCoreFunction = "quillory_run_program";
// Runs the program until it quits; its exit status.
using ProgramCoreFunction = int (*)(ProgramStart&);

}  // namespace quillory
