// The status pill's real window on the test display: it comes up over the editor being dictated
// into without taking the focus, lets the pointer through, and leaves after its hold.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickView>

#include "app/ui-kit/FakeDictationStatus.h"
#include "app/ui-kit/PillPlacement.h"
#include "app/ui-kit/StatusPillController.h"
#include "app/ui-kit/StatusPillWindow.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/desktop/x11/X11Frontmost.h"
#include "tests/desktop/DesktopSession.h"

namespace quillory {
namespace {

TEST(StatusPillDesktopTest, ShowsBesideTheCaretWhileTheEditorKeepsTheFocus) {
  ASSERT_EQ(testing::desktopProblem(), "");
  testing::TestEditor editor;
  std::string problem;
  ASSERT_TRUE(editor.start(problem)) << problem;
  editor.focus();
  X11Frontmost frontmost;
  ASSERT_TRUE(testing::waitUntil([&] {
    const auto front = frontmost.frontmost();
    return front && front->pid == editor.pid();
  }));

  QtScheduler scheduler;
  testing::FakeDictationStatus status;
  status.caret = Rect{300, 400, 2, 16};
  StatusPillWindow* shown = nullptr;
  StatusPillController pill(
      scheduler,
      [&](DictationStatus& s) {
        auto window = std::make_unique<StatusPillWindow>(s);
        shown = window.get();
        return window;
      },
      nullptr);
  pill.start(status);
  status.setPhase("recording");
  ASSERT_TRUE(testing::waitUntil([&] { return shown != nullptr && shown->view().isExposed(); }));
  QQuickView& view = shown->view();
  EXPECT_TRUE(view.flags().testFlag(Qt::WindowTransparentForInput));
  EXPECT_TRUE(view.flags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_EQ(view.width(), kPillWindowWidth);
  EXPECT_EQ(view.height(), kPillWindowHeight);
  // The window is shaped to the capsule: its corners and the margin around it are not drawn.
  const QRegion shape = view.mask();
  ASSERT_FALSE(shape.isEmpty());
  EXPECT_LT(shape.boundingRect().width(), 568);
  EXPECT_EQ(shape.boundingRect().height(), 36);
  EXPECT_FALSE(shape.contains(shape.boundingRect().topLeft()));
  EXPECT_TRUE(shape.contains(shape.boundingRect().center()));
  EXPECT_FALSE(view.isActive());
  // The editor still has the focus, and keeps it through the whole take.
  testing::pumpEvents(0.3);
  auto front = frontmost.frontmost();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->pid, editor.pid());
  editor.setText("hello");
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "hello"; }));

  status.setPhase("transcribing");
  status.status = "Pasted into Text Editor";
  status.setPhase("success");
  testing::pumpEvents(0.2);
  EXPECT_NE(pill.window(), nullptr);
  front = frontmost.frontmost();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->pid, editor.pid());
  status.setPhase("idle");
  EXPECT_TRUE(testing::waitUntil([&] { return pill.window() == nullptr; }, 4));
}

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) { return quillory::testing::runDesktopTests<QGuiApplication>(argc, argv); }
