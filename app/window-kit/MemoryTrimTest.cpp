#include "app/window-kit/MemoryTrim.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>

#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

void runLoopFor(int milliseconds) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Memory is given back once, a while after the last window went; not while another is still
// shown, and not for a window that merely showed.
TEST(MemoryTrimTest, TrimsOnceTheLastWindowHasClosed) {
  testing::OffscreenViews::Application application;
  int trims = 0;
  MemoryTrim trim([&trims] { ++trims; }, std::chrono::milliseconds(20));
  QWindow first, second;
  first.show();
  second.show();
  runLoopFor(60);
  EXPECT_EQ(trims, 0) << "trimmed with windows shown";
  first.hide();
  runLoopFor(60);
  EXPECT_EQ(trims, 0) << "trimmed while a window is still shown";
  second.close();
  runLoopFor(60);
  EXPECT_EQ(trims, 1);
  runLoopFor(60);
  EXPECT_EQ(trims, 1) << "trimmed again with nothing closed";
  // A window that hides and shows again within the delay is still there when it runs.
  first.show();
  first.hide();
  first.show();
  runLoopFor(60);
  EXPECT_EQ(trims, 1);
  first.close();
  runLoopFor(60);
  EXPECT_EQ(trims, 2);
}

}  // namespace
}  // namespace quillory
