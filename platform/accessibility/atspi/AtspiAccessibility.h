#pragma once
// Accessibility on AT-SPI 2. The frontmost application is named by its process id, which the
// caller supplies (from the window system); without one, the focused element of whichever
// application has an active window is taken.
//
// Without an accessibility bus (a session bus that has no org.a11y.Bus), nothing is reachable:
// the library's first call would end the process, so no call is made at all and delivery goes
// on unchecked. The same holds where libatspi, which joining the bus opens, cannot be opened. A bus that appears later is seen only by the next start.
//
// With a bus, the object keeps listening for focus changes and text insertions of every
// application on the main loop: the element that last took the focus in an application is found
// directly (GTK 4 marks only its windows as showing, so a search of the showing branches misses
// its fields), and insertions are passed to the watches of the application they come from.
//
// The bus is joined by `connect` (a program calls it once it is ready, since joining takes
// several round trips) or else by the first call that needs it. Main thread.
#include <functional>
#include <memory>
#include <optional>

#include "platform/accessibility/Accessibility.h"

namespace quillory {

class AtspiAccessibility final : public Accessibility {
 public:
  using FrontmostPid = std::function<std::optional<int>()>;
  explicit AtspiAccessibility(FrontmostPid frontmostPid);
  ~AtspiAccessibility() override;

  // Joins the accessibility bus and starts listening, unless done already.
  void connect();

  // True when the accessibility bus answers.
  bool isTrusted() override;
  // The desktop's org.a11y.Status IsEnabled; false without a bus.
  bool toolkitsEnabled() override;
  // Sets org.a11y.Status IsEnabled to true on the session's accessibility bus service.
  bool enableToolkits() override;
  std::unique_ptr<FocusedElement> focusedElement(std::optional<double> timeoutSeconds) override;
  std::unique_ptr<InsertionWatch> watchInsertions(std::function<void(const std::string&)> inserted) override;
  std::optional<DesktopFocus> desktopFocus() override;

  struct Listeners;

 private:
  FrontmostPid frontmostPid_;
  // Whether the bus answers, joining it first when that was not done.
  bool busAvailable();

  std::optional<bool> busAvailable_;
  std::unique_ptr<Listeners> listeners_;
};

}  // namespace quillory
