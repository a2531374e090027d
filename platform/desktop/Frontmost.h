#pragma once
// The application whose window is active on the desktop, and changes of it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

struct RunningApplication {
  int pid = 0;
  // The desktop-file id when the window names one, else its WM_CLASS class; empty when neither.
  std::string identifier;
  // A name for people: the WM_CLASS class, else the window's title.
  std::string name;
  unsigned long window = 0;
  // An application the user works in; false for panels, docks, the desktop and notifications.
  bool regular = true;
  // The active window's title, where the source tells it; empty otherwise.
  std::string title;
  bool operator==(const RunningApplication&) const = default;
};

class Frontmost {
 public:
  virtual ~Frontmost() = default;
  virtual std::optional<RunningApplication> frontmost() = 0;
  // Called on each change of the active window with the new frontmost application.
  virtual void setOnChange(std::function<void(const RunningApplication&)> onChange) = 0;
  // Brings a window of the application with this identifier to the front and gives it the focus;
  // true when it is frontmost afterwards.
  virtual bool bringToFront(const std::string& identifier) = 0;
  // As bringToFront, among the windows of the identifier only one whose name is `name`: the
  // programs of one suite whose windows all give the suite's identifier (LibreOffice's
  // "org.libreoffice" for Writer and Calc) are told apart by their class. Where the windows are not
  // listed, true only when the window brought forward has that name.
  virtual bool bringNamedToFront(const std::string& identifier, const std::string& name) {
    if (!bringToFront(identifier)) return false;
    const auto front = frontmost();
    return front && front->name == name;
  }
  // The application whose window holds the keyboard focus, where that can differ from the
  // active window (a popup that takes the keys without the window manager activating it).
  virtual std::optional<RunningApplication> keyboardFocus() { return frontmost(); }
  // The applications of the windows shown on the screen, whichever is active; empty where the
  // window system lists no windows to its clients.
  virtual std::vector<RunningApplication> shownWindows() { return {}; }
};

// Test double.
class FakeFrontmost final : public Frontmost {
 public:
  std::optional<RunningApplication> frontmost() override { return current; }
  void setOnChange(std::function<void(const RunningApplication&)> onChange) override {
    this->onChange = std::move(onChange);
  }
  void activate(const RunningApplication& app) {
    current = app;
    if (onChange) onChange(app);
  }
  bool bringToFront(const std::string& identifier) override {
    for (const auto& app : running) {
      if (app.identifier == identifier) {
        activate(app);
        return true;
      }
    }
    return current && current->identifier == identifier;
  }
  bool bringNamedToFront(const std::string& identifier, const std::string& name) override {
    for (const auto& app : running) {
      if (app.identifier == identifier && app.name == name) {
        activate(app);
        return true;
      }
    }
    return current && current->identifier == identifier && current->name == name;
  }
  std::optional<RunningApplication> keyboardFocus() override { return focused ? focused : current; }
  std::vector<RunningApplication> shownWindows() override { return shown; }
  std::optional<RunningApplication> current;
  std::optional<RunningApplication> focused;  // holds the keys without being active
  std::vector<RunningApplication> shown;
  std::vector<RunningApplication> running;  // what bringToFront can find
  std::function<void(const RunningApplication&)> onChange;
};

}  // namespace quillory
