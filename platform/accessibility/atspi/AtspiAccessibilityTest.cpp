#include "platform/accessibility/atspi/AtspiAccessibility.h"

#include <gtest/gtest.h>

#include "platform/accessibility/atspi/AtspiFrontmost.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

// libatspi that cannot be opened: both backends answer as without an accessibility bus.
TEST(AtspiAccessibilityTest, WithoutLibatspiNothingIsReachableAndNothingEnds) {
  if (testing::hiddenLibraries().empty()) GTEST_SKIP() << "run by the test ending in _without_libraries";
  AtspiFrontmost frontmost;
  EXPECT_EQ(frontmost.frontmost(), std::nullopt);
  EXPECT_FALSE(frontmost.bringToFront("org.gnome.TextEditor"));

  AtspiAccessibility accessibility([] { return std::optional<int>(1); });
  accessibility.connect();
  EXPECT_FALSE(accessibility.isTrusted());
  EXPECT_FALSE(accessibility.toolkitsEnabled());
  EXPECT_FALSE(accessibility.enableToolkits());
  EXPECT_EQ(accessibility.focusedElement(0.5), nullptr);
  EXPECT_EQ(accessibility.watchInsertions([](const std::string&) {}), nullptr);
}

}  // namespace
}  // namespace quillory
