#pragma once
// Accessibility on AT-SPI 2. The frontmost application is named by its process id, which the
// caller supplies (from the window system); without one, the focused element of whichever
// application has an active window is taken.
//
// Without an accessibility bus (a session bus that has no org.a11y.Bus), nothing is reachable:
// the library's first call would end the process, so no call is made at all and delivery goes
// on unchecked. A bus that appears later is seen only by the next start.
#include <functional>

#include "platform/accessibility/Accessibility.h"

namespace quillory {

class AtspiAccessibility final : public Accessibility {
 public:
  using FrontmostPid = std::function<std::optional<int>()>;
  explicit AtspiAccessibility(FrontmostPid frontmostPid);

  // True when the accessibility bus answers.
  bool isTrusted() override;
  // The desktop's org.a11y.Status IsEnabled; false without a bus.
  bool toolkitsEnabled() override;
  std::unique_ptr<FocusedElement> focusedElement(std::optional<double> timeoutSeconds) override;

 private:
  FrontmostPid frontmostPid_;
  bool busAvailable_ = false;
};

}  // namespace quillory
