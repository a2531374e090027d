#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/desktop/x11/X11Frontmost.h"
#include "tests/desktop/DesktopSession.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// A shown top-level window of this process with a desktop-file id and a class, as a program's
// window under a window manager sets them.
class FakeWindow {
 public:
  FakeWindow(const std::string& applicationId, const std::string& className) : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
    const unsigned long pid = QCoreApplication::applicationPid();
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XChangeProperty(display_, window_, XInternAtom(display_, "_GTK_APPLICATION_ID", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(applicationId.data()), static_cast<int>(applicationId.size()));
    std::string name = "libreoffice";
    XClassHint hint{name.data(), const_cast<char*>(className.c_str())};
    XSetClassHint(display_, window_, &hint);
    XMapRaised(display_, window_);
    XSync(display_, False);
  }
  ~FakeWindow() {
    if (display_ == nullptr) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  FakeWindow(const FakeWindow&) = delete;
  FakeWindow& operator=(const FakeWindow&) = delete;
  unsigned long id() const { return window_; }

 private:
  Display* display_;
  Window window_ = 0;
};

TEST(X11FrontmostDesktopTest, TellsOneSuitesProgramsApartByTheirClass) {
  FakeWindow writer("org.libreoffice", "libreoffice-writer");
  FakeWindow calc("org.libreoffice", "libreoffice-calc");
  ASSERT_NE(calc.id(), 0u);
  X11Frontmost frontmost;
  const auto inFront = [&](const FakeWindow& window) {
    auto front = frontmost.frontmost();
    return front && front->window == window.id();
  };
  // Other test programs share the display and may take the focus for a moment: ask again until
  // the window holds it.
  const auto bring = [&](const char* name, const FakeWindow& window) {
    return testing::waitUntil([&] { return frontmost.bringNamedToFront("org.libreoffice", name) && inFront(window); });
  };
  EXPECT_TRUE(bring("libreoffice-calc", calc));
  // Calc in front is not Writer in front.
  EXPECT_TRUE(bring("libreoffice-writer", writer));
  EXPECT_TRUE(bring("libreoffice-calc", calc));
  EXPECT_FALSE(frontmost.bringNamedToFront("org.libreoffice", "libreoffice-impress"));
  EXPECT_FALSE(frontmost.bringNamedToFront("org.other", "libreoffice-writer"));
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
