#pragma once
// The settings window as the program holds it: shown from the tray menu's "Settings…", the
// menu-bar panel's gear button, a notice that leads to a page, and a start of the program while
// it runs. Main thread.
#include "app/settings/SettingsNavigation.h"

namespace quillory {

class SettingsWindow {
 public:
  virtual ~SettingsWindow() = default;
  virtual void show() = 0;
  // Shows the window at a page of a section (the way from a notice to what mends it).
  virtual void showPage(SettingsSection section, const SettingsPage& page) = 0;
  // Closes the window when it is open.
  virtual void close() = 0;
};

}  // namespace quillory
