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
  std::optional<RunningApplication> current;
  std::vector<RunningApplication> running;  // what bringToFront can find
  std::function<void(const RunningApplication&)> onChange;
};

}  // namespace quillory
