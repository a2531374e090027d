#include "app/ui-kit/FitWindowOnScreen.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

// The visible area starts below a 25-point top bar; a window that fits is centred in it, a taller
// one hangs from its top, a wider one sticks out on both sides.
TEST(FitWindowOnScreenTest, CentresWhatFitsAndHangsTallWindowsFromTheTop) {
  const QRect visible(0, 25, 1440, 875);
  struct Case {
    QSize size;
    QPoint expected;
  };
  for (const Case& c : {Case{{600, 400}, {420, 263}}, Case{{600, 1000}, {420, 25}}, Case{{1600, 300}, {-80, 313}},
                        Case{{940, 680}, {250, 123}}}) {
    EXPECT_EQ(fittedWindowPosition(visible, c.size), c.expected) << c.size.width() << "x" << c.size.height();
  }
  // An area that does not start at the origin (a second screen to the right).
  EXPECT_EQ(fittedWindowPosition(QRect(1440, 0, 1920, 1080), {940, 680}), QPoint(1930, 200));
}

}  // namespace
}  // namespace quillory
