#pragma once
// Decides whether text may go to where the keyboard is now, right before any delivery sends a key
// or writes a field: every paste, replacement and insertion of the shell asks `refusal()` first,
// so that no road into another application passes around it.
//
// Refused are: a window of this program (its panel's search field, the command bar), wherever
// the window system says the focus is; a window of the desktop that asks for a password or a
// permission (the keyring's prompt, a polkit agent, pinentry, an SSH askpass) when it is shown on
// the screen or holds the focus, whatever window the window manager calls active, since such a
// prompt grabs the keyboard without being activated; a password field, in the frontmost
// application or wherever the desktop's accessibility says the focus is; and a desktop where
// nothing names the application in front (a Wayland window the compositor and the accessibility
// bus say nothing of), since the keys would go to whatever has the keyboard. What is refused is
// left on the clipboard by the caller, and the reason shown.
//
// A new rule about where text must not go belongs here, as a further `Refusal`. Main thread.
#include <optional>
#include <string>

#include "app/shell/AccessibilityAccess.h"
#include "platform/desktop/Frontmost.h"

namespace quillory {

class DeliveryTarget {
 public:
  enum class Refusal {
    OwnWindow,       // a window of this program has the keys
    SystemPrompt,    // a password or permission prompt of the desktop is up
    PasswordField,   // the focus is on a password field
    NothingInFront,  // no application is known to be in front
  };

  explicit DeliveryTarget(AccessibilityAccess& access) : access_(access) {}

  // Why text must not go where the keys go now; none when it may.
  std::optional<Refusal> refusal();
  // The reason of the last `refusal()` that refused, until the next one that does not.
  std::optional<Refusal> lastRefusal() const { return last_; }

  // This program's own application identifier, as its windows name it: its desktop entry's id.
  static constexpr const char* kOwnIdentifier = "com.marrowick.quillory";
  // Whether an application identifier or name is one of the desktop's password or permission
  // prompts.
  static bool isSystemPrompt(const std::string& identifierOrName);
  // Whether the application is this program: its process, or its identifier (as a test double
  // names it). On X11 its windows carry only their WM_CLASS, "Quillory", besides the process id.
  static bool isOwnApplication(const RunningApplication& app);

 private:
  std::optional<Refusal> judge();

  AccessibilityAccess& access_;
  std::optional<Refusal> last_;
};

}  // namespace quillory
