#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/desktop/x11/X11Frontmost.h"
#include "tests/desktop/DesktopSession.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quillory {
namespace {

void markAsDock(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
  XCloseDisplay(display);
}

TEST(X11FrontmostDesktopTest, BringsAnotherApplicationBackToTheFront) {
  testing::TestEditor editor;
  std::string problem;
  ASSERT_TRUE(editor.start(problem)) << problem;
  X11Frontmost frontmost;
  editor.focus();
  ASSERT_TRUE(testing::waitUntil([&] {
    auto front = frontmost.frontmost();
    return front && front->pid == editor.pid();
  }));
  const std::string editorId = frontmost.frontmost()->identifier;
  ASSERT_FALSE(editorId.empty());

  // A window of our own takes the focus away from the editor.
  QWidget own;
  own.resize(200, 100);
  own.show();
  own.activateWindow();
  ASSERT_TRUE(testing::waitUntil([&] {
    auto front = frontmost.frontmost();
    return front && front->pid == QCoreApplication::applicationPid();
  }));
  EXPECT_TRUE(frontmost.frontmost()->regular);

  // A panel is no application the user works in.
  QWidget panel;
  panel.resize(200, 30);
  panel.show();
  markAsDock(panel.winId());
  panel.activateWindow();
  ASSERT_TRUE(testing::waitUntil([&] {
    auto front = frontmost.frontmost();
    return front && front->window == panel.winId();
  }));
  EXPECT_FALSE(frontmost.frontmost()->regular);
  panel.hide();

  // Other test programs share the display and may take the focus for a moment: ask again until
  // the editor holds it.
  EXPECT_TRUE(testing::waitUntil([&] {
    if (!frontmost.bringToFront(editorId)) return false;
    auto front = frontmost.frontmost();
    return front && front->pid == editor.pid();
  }));
  // An application that has no window cannot come to the front.
  EXPECT_FALSE(frontmost.bringToFront("no.such.application"));
}

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) { return quillory::testing::runDesktopTests<QApplication>(argc, argv); }
