#pragma once
// Accessibility on AT-SPI 2. The frontmost application is named by its process id, which the
// caller supplies (from the window system); without one, the focused element of whichever
// application has an active window is taken.
#include <functional>

#include "platform/accessibility/Accessibility.h"

namespace quillory {

class AtspiAccessibility final : public Accessibility {
 public:
  using FrontmostPid = std::function<std::optional<int>()>;
  explicit AtspiAccessibility(FrontmostPid frontmostPid);

  // True when the accessibility bus answers.
  bool isTrusted() override;
  std::unique_ptr<FocusedElement> focusedElement(std::optional<double> timeoutSeconds) override;

 private:
  FrontmostPid frontmostPid_;
};

}  // namespace quillory
