#pragma once
// The frontmost application under the name its desktop entry gives it ("LibreOffice Writer",
// "Texteditor"), not the window class or accessibility name the windows carry
// ("libreoffice-writer", "gnome-text-editor"); the identifier stays as the window gave it, since
// the per-application tables go by it. Only an identifier that no entry names (LibreOffice's
// windows all say "org.libreoffice") gives way to the entry that the window's class names, whose
// file name then identifies it ("libreoffice-writer"); such an application is brought to the
// front by the identifier its windows gave and their class, so that Writer's window comes
// forward and not Calc's, whose windows give the same identifier. An application without an entry keeps its name.
// Over any session's lookup; each application's entry is looked up once. Main thread, as the
// lookup it wraps.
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
  bool bringToFront(const std::string& identifier) override;
  // What holds the keys and what is shown come from the session's lookup as they are (the checks
  // before a delivery read them), named the same way.
  std::optional<RunningApplication> keyboardFocus() override;
  std::vector<RunningApplication> shownWindows() override;

 private:
  RunningApplication named(RunningApplication app);

  struct Naming {
    std::string identifier;  // empty: the window's stays
    std::string name;        // empty: the window's stays
  };
  Frontmost& windows_;
  ApplicationEntries entries_;
  std::unordered_map<std::string, Naming> names_;            // by the window's identifier and name
  struct WindowNaming {
    std::string identifier;  // as the windows give it
    std::string name;        // their class, which named the entry
  };
  std::unordered_map<std::string, WindowNaming> windowIds_;  // by the identifier given instead
};

}  // namespace quillory
