// Recording the record shortcut on the real X server: the shortcut page in a window, keys typed
// through XTest into its capture button, the new combination grabbed at once and starting a
// dictation; and a combination another X client has grabbed is refused by the server, said on
// the page, and the shortcut in force keeps working.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/dictation/ControllerRig.h"
#include "app/settings/ShortcutCaptureButtonModel.h"
#include "app/settings/ShortcutSettingsModel.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/IntentBridge.h"
#include "app/shell/MenuBarScene.h"
#include "app/ui-kit/UiKitModule.h"
#include "platform/input/x11/X11GlobalKeys.h"
#include "tests/desktop/DesktopSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef KeyPress  // Xlib's event name, also QEvent's

static void initSettingsQml() { Q_INIT_RESOURCE(settings_qml); }

namespace quillory {
namespace {

using M = ShortcutChoice::Modifiers;

// Types through XTest: modifiers down, the key down and up, modifiers up.
class Keyboard {
 public:
  Keyboard() : display_(XOpenDisplay(nullptr)) {}
  ~Keyboard() { XCloseDisplay(display_); }
  void type(KeySym key, std::initializer_list<KeySym> modifiers) {
    for (KeySym m : modifiers) set(m, true);
    set(key, true);
    set(key, false);
    for (KeySym m : modifiers) set(m, false);
  }
  unsigned int code(KeySym key) const { return XKeysymToKeycode(display_, key); }

 private:
  void set(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, code(key), down ? True : False, CurrentTime);
    XFlush(display_);
  }
  Display* display_;
};

// Another program that holds a combination: its own connection with a grab on the root window.
class OtherProgram {
 public:
  OtherProgram(KeySym key, unsigned int modifiers) : display_(XOpenDisplay(nullptr)) {
    code_ = XKeysymToKeycode(display_, key);
    modifiers_ = modifiers;
    XGrabKey(display_, static_cast<int>(code_), modifiers_, DefaultRootWindow(display_), False, GrabModeAsync,
             GrabModeAsync);
    XSync(display_, False);
  }
  ~OtherProgram() {
    XUngrabKey(display_, static_cast<int>(code_), modifiers_, DefaultRootWindow(display_));
    XCloseDisplay(display_);
  }

 private:
  Display* display_;
  unsigned int code_ = 0;
  unsigned int modifiers_ = 0;
};

class ShortcutCaptureDesktopTest : public ::testing::Test, public testing::ControllerRig {
 protected:
  ShortcutCaptureDesktopTest() : ControllerRig("quillory-shortcut-desktop") {
    initSettingsQml();
    registerUiKit();
  }
  ~ShortcutCaptureDesktopTest() override { page.reset(); }

  // Shows the page in a window that has the keyboard focus.
  bool showPage() {
    QQmlComponent component(&engine, QUrl("qrc:/settings/ShortcutSettings.qml"));
    if (!component.isReady()) {
      ADD_FAILURE() << component.errorString().toStdString();
      return false;
    }
    page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{"model", QVariant::fromValue<QObject*>(&model_)}})));
    if (!page) {
      ADD_FAILURE() << component.errorString().toStdString();
      return false;
    }
    page->setParentItem(window.contentItem());
    page->setSize({700, 900});
    window.resize(700, 900);
    window.show();
    window.requestActivate();
    return testing::waitUntil([&] { return window.isExposed() && window.isActive(); });
  }
  // Starts listening as a click on the button would, and waits for the button to take the focus.
  bool listen() {
    capture().toggleListening();
    return testing::waitUntil([&] {
      auto* button = page->findChild<QQuickItem*>("captureButton");
      return button != nullptr && button->hasActiveFocus();
    });
  }
  ShortcutCaptureButtonModel& capture() { return model_.captureButton(); }
  // A press of the combination anywhere on the desktop starts or stops a dictation.
  bool toggles(KeySym key, std::initializer_list<KeySym> modifiers) {
    const bool before = model().isCapturing();
    scheduler.advance(Seconds(1));  // past the debounce of the hot key
    keyboard.type(key, modifiers);
    return testing::waitUntil([&] { return model().isCapturing() != before; }, 3);
  }

  X11GlobalKeys keys;
  FakeFrontmost frontmost;
  AppDelegate delegate{keys, scheduler, frontmost, [] { return true; }, ShellHooks{}};
  IntentBridge bridge;
  MenuBarScene scene{model(), delegate, bridge};
  ShortcutSettingsModel model_{model().settingsModel(), model().permissionsModel(), delegate, nullptr};
  Keyboard keyboard;
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> page;
};

TEST_F(ShortcutCaptureDesktopTest, TypedCombinationIsRecordedAndStartsADictation) {
  ASSERT_EQ(testing::desktopProblem(), "");
  ASSERT_TRUE(keys.isOpen());
  scene.labelDidAppear();
  ASSERT_TRUE(delegate.recordHotKey().isRegistered());
  ASSERT_TRUE(showPage());
  ASSERT_TRUE(listen());

  keyboard.type(XK_r, {XK_Control_L, XK_Alt_L});
  ASSERT_TRUE(testing::waitUntil([&] { return !capture().isListening(); })) << capture().errorMessage().toStdString();
  EXPECT_EQ(model().settings().shortcut, (ShortcutChoice{M::control | M::option, 15}));
  EXPECT_EQ(page->findChild<QQuickItem*>("captureLabel")->property("text").toString(), "Ctrl+Alt+R");
  EXPECT_TRUE(toggles(XK_r, {XK_Control_L, XK_Alt_L}));
  EXPECT_FALSE(toggles(XK_space, {XK_Control_L, XK_Alt_L}));  // the old combination is let go
}

TEST_F(ShortcutCaptureDesktopTest, ACombinationAnotherProgramHoldsIsRefusedAndTheOldOneStays) {
  ASSERT_EQ(testing::desktopProblem(), "");
  scene.labelDidAppear();
  ASSERT_TRUE(showPage());
  OtherProgram other(XK_t, ControlMask | Mod1Mask);
  ASSERT_TRUE(listen());
  // The other program's grab takes the typed keys before any window sees them, so the press is
  // handed to the window as the X server would hand it without that grab.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, keyboard.code(XK_t), XK_t, 0);
  QCoreApplication::sendEvent(&window, &press);
  EXPECT_TRUE(capture().isListening());
  EXPECT_EQ(page->findChild<QQuickItem*>("captureError")->property("text").toString(),
            "Another program already uses Ctrl+Alt+T.");
  EXPECT_EQ(model().settings().shortcut, (ShortcutChoice{M::control | M::option, 49}));
  capture().stopListening();
  EXPECT_TRUE(toggles(XK_space, {XK_Control_L, XK_Alt_L}));
}

}  // namespace
}  // namespace quillory

// The display's application for every test of the program, made before any test makes a plain one.
int main(int argc, char** argv) { return quillory::testing::runDesktopTests<QGuiApplication>(argc, argv); }
