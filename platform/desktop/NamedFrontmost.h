#pragma once
// The frontmost application under the name its desktop entry gives it ("LibreOffice Writer",
// "Texteditor"), not the window class or accessibility name the windows carry
// ("libreoffice-writer", "gnome-text-editor"); the identifier stays as the window gave it, since
// the per-application tables go by it. An application without an entry keeps its name. Over any
// session's lookup; each application's entry is looked up once. Main thread, as the lookup it wraps.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/ApplicationEntries.h"
#include "platform/desktop/Frontmost.h"

namespace quillory {

class NamedFrontmost final : public Frontmost {
 public:
  explicit NamedFrontmost(Frontmost& windows, ApplicationEntries entries = ApplicationEntries());

  std::optional<RunningApplication> frontmost() override;
  void setOnChange(std::function<void(const RunningApplication&)> onChange) override;
  bool bringToFront(const std::string& identifier) override { return windows_.bringToFront(identifier); }
  // What holds the keys and what is shown come from the session's lookup as they are (the checks
  // before a delivery read them), named the same way.
  std::optional<RunningApplication> keyboardFocus() override;
  std::vector<RunningApplication> shownWindows() override;

 private:
  RunningApplication named(RunningApplication app);

  Frontmost& windows_;
  ApplicationEntries entries_;
  std::unordered_map<std::string, std::string> names_;  // by identifier; empty: the entry has none
};

}  // namespace quillory
