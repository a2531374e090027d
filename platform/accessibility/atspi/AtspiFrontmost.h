#pragma once
// The frontmost application where the window system names none (a Wayland session has no window
// list for clients): the application of the window that AT-SPI last reported active
// ("window:activate", or a window's "active" state turning on, as GTK 4 reports it), else the one
// whose window has the active state. Its identifier is the
// desktop-file id its launcher passed (GIO_LAUNCHED_DESKTOP_FILE), else the accessible
// application's name.
//
// No window may bring another to the front on Wayland: bringToFront succeeds only when the
// application is frontmost already. Without an accessibility bus, no application is known.
#include <functional>
#include <memory>
#include <optional>

#include "platform/desktop/Frontmost.h"

namespace quillory {

class AtspiFrontmost final : public Frontmost {
 public:
  AtspiFrontmost();
  ~AtspiFrontmost() override;

  std::optional<RunningApplication> frontmost() override;
  void setOnChange(std::function<void(const RunningApplication&)> onChange) override;
  bool bringToFront(const std::string& identifier) override;

  struct Listeners;

 private:
  std::unique_ptr<Listeners> listeners_;
};

// The desktop-file id in a process's environment as launchers set it ("/usr/share/applications/
// org.gnome.TextEditor.desktop" gives "org.gnome.TextEditor"); empty when there is none.
std::string desktopFileIdOf(const std::string& environ);

}  // namespace quillory
