// Push-to-talk and Escape with real key events (synthesized through XTest) on the desktop harness.
// The test program's main (with its QApplication) is in TextDeliveryDesktopTest.cpp.
#include <gtest/gtest.h>

#include "app/shell/PushToTalk.h"
#include "app/shell/RecordingEscapeMonitor.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/x11/X11GlobalKeys.h"
#include "tests/desktop/DesktopSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace quillory {
namespace {

// Presses and releases single keys, so that a test can hold a key.
class Keyboard {
 public:
  Keyboard() : display_(XOpenDisplay(nullptr)) {}
  ~Keyboard() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  void set(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
    XFlush(display_);
  }

 private:
  Display* display_;
};

TEST(GlobalInputDesktopTest, HoldToTalkSeesPressAndReleaseEvenWhenTheModifierGoesFirst) {
  ASSERT_EQ(testing::desktopProblem(), "");
  QtScheduler scheduler;
  X11GlobalKeys keys;
  ASSERT_TRUE(keys.isOpen());
  PushToTalkMonitor monitor(keys, scheduler, [] { return true; });
  bool recording = false;
  int toggles = 0;
  monitor.onToggle = [&] {
    ++toggles;
    recording = !recording;
  };
  monitor.isRecording = [&] { return recording; };
  monitor.start(keys::Option, keys::kSpace, PushToTalkMode::pressAndHold);
  ASSERT_TRUE(monitor.isRunning());

  Keyboard keyboard;
  keyboard.set(XK_Alt_L, true);
  keyboard.set(XK_space, true);
  ASSERT_TRUE(testing::waitUntil([&] { return monitor.isEngaged(); }));
  EXPECT_TRUE(testing::waitUntil([&] { return toggles == 1; }));  // held past 0.4 s: recording
  keyboard.set(XK_Alt_L, false);  // the modifier is let go first
  keyboard.set(XK_space, false);
  EXPECT_TRUE(testing::waitUntil([&] { return toggles == 2; }));
  EXPECT_FALSE(recording);
  EXPECT_FALSE(monitor.isEngaged());
  monitor.stop();
}

TEST(GlobalInputDesktopTest, AKeyOfAWindowIsNamedByItsPositionWhateverTheModifiers) {
  ASSERT_EQ(testing::desktopProblem(), "");
  X11GlobalKeys keys;
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  // Shift+3 reaches a window as "#"; its key is still 3. Letters, Escape and Backspace alike.
  const std::pair<KeySym, std::uint16_t> cases[] = {
      {XK_3, 20}, {XK_r, 15}, {XK_space, keys::kSpace}, {XK_Escape, keys::kEscape}, {XK_BackSpace, 51}};
  for (const auto& [keysym, keyCode] : cases) {
    EXPECT_EQ(keys.keyCodeForScanCode(XKeysymToKeycode(display, keysym)), keyCode) << keysym;
  }
  EXPECT_EQ(keys.keyCodeForScanCode(0), std::nullopt);
  XCloseDisplay(display);
}

TEST(GlobalInputDesktopTest, EscapeCancelsOnceThoughTwoPathsSeeIt) {
  ASSERT_EQ(testing::desktopProblem(), "");
  QtScheduler scheduler;
  X11GlobalKeys keys;
  RecordingEscapeMonitor monitor(keys, scheduler);
  int cancels = 0;
  monitor.onEscape = [&] { ++cancels; };
  monitor.installEventMonitors();
  ASSERT_TRUE(monitor.hasGlobalMonitor());
  ASSERT_TRUE(monitor.installTap());
  keys.postKey(keys::kEscape, keys::Shift);
  EXPECT_TRUE(testing::waitUntil([&] { return cancels > 0; }));
  testing::pumpEvents(0.3);
  EXPECT_EQ(cancels, 1);
  monitor.remove();
  keys.postKey(keys::kEscape, 0);
  testing::pumpEvents(0.3);
  EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace quillory
