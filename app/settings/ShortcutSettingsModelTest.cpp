// Recording the record shortcut inside the window, against the shell's real hot keys on fake
// global keys: what is accepted, what is refused and why, and that a refused combination leaves
// the shortcut in force. Also the push-to-talk mode, the accessibility card and the desktop's
// shortcut notice.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/dictation/ControllerRig.h"
#include "app/settings/DictationRootModel.h"
#include "app/settings/ShortcutCaptureButtonModel.h"
#include "app/settings/ShortcutSettingsModel.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/IntentBridge.h"
#include "app/shell/MenuBarScene.h"
#include "app/shell/ProgramNotices.h"
#include "platform/input/FakeGlobalKeys.h"
#include "platform/input/KeyCodes.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

using M = ShortcutChoice::Modifiers;
constexpr std::uint16_t kR = 15, k3 = 20, kBackspace = 51, kForwardDelete = 117;

// The offscreen views come first: they make the GUI application the test program's pages need.
class ShortcutSettingsTest : public ::testing::Test, protected testing::OffscreenViews, public testing::ControllerRig {
 protected:
  ShortcutSettingsTest() : OffscreenViews("settings"), ControllerRig("quillory-shortcut-settings") {
    scene.labelDidAppear();  // the shell takes the record and palette shortcuts
  }
  SettingsModel& settings() { return model().settingsModel(); }
  ShortcutCaptureButtonModel& capture() { return page.captureButton(); }
  // A key as the window receives it.
  bool press(std::uint16_t keyCode, int qtModifiers = 0, int qtKey = 0) {
    return capture().handleKeyPress(qtKey, qtModifiers, FakeGlobalKeys::scanCodeOf(keyCode));
  }

  FakeGlobalKeys keys;
  FakeFrontmost frontmost;
  AppDelegate delegate{keys, scheduler, frontmost, [] { return true; }, ShellHooks{}};
  IntentBridge bridge;
  MenuBarScene scene{model(), delegate, bridge};
  int opened = 0;
  ShortcutSettingsModel page{settings(), model().permissionsModel(), delegate, [this] { ++opened; }};
};

TEST_F(ShortcutSettingsTest, ACombinationIsRecordedShownByItsLinuxNamesAndTakenAtOnce) {
  EXPECT_EQ(capture().buttonText(), "Ctrl+Alt+Space");
  EXPECT_EQ(capture().accessibleName(), "Dictation shortcut, Ctrl+Alt+Space. Activate to record a new one.");
  EXPECT_FALSE(press(kR, Qt::ControlModifier));  // not listening: the key is not taken
  capture().toggleListening();
  EXPECT_EQ(capture().buttonText(), "Press keys… (Esc cancels)");
  // Modifier keys alone are taken and ignored, as are keys of the modifiers' own positions.
  EXPECT_TRUE(capture().handleKeyPress(Qt::Key_Control, Qt::ControlModifier, 37));
  EXPECT_TRUE(press(keys::kLeftOption, Qt::AltModifier));
  EXPECT_TRUE(capture().isListening());
  EXPECT_EQ(capture().errorMessage(), "");

  // Shift+3 reaches the window as "#"; its key is still 3. The names come in a fixed order.
  EXPECT_TRUE(press(k3, Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, Qt::Key_NumberSign));
  EXPECT_FALSE(capture().isListening());
  const ShortcutChoice recorded{M::control | M::shift | M::option, k3};
  EXPECT_EQ(settings().values().shortcut, recorded);
  EXPECT_EQ(capture().buttonText(), "Ctrl+Alt+Shift+3");
  EXPECT_EQ(capture().announcement(), "Shortcut set to Ctrl+Alt+Shift+3");
  EXPECT_EQ(page.recordFooter(), "Press Ctrl+Alt+Shift+3 to start, press again to stop. Default: Ctrl+Alt+Space.");
  EXPECT_EQ(defaults.integerValue("shortcutKeyCode"), k3);
  // The shell took the new combination and let the old one go.
  EXPECT_TRUE(keys.press(k3, keys::Control | keys::Shift | keys::Option));
  EXPECT_FALSE(keys.press(keys::kSpace, keys::Control | keys::Option));
}

TEST_F(ShortcutSettingsTest, RefusalsKeepListeningAndStoreNothing) {
  const ShortcutChoice before = settings().values().shortcut;
  keys.refuse[kR] = 10;  // the X server refuses the grab: another program holds it
  const struct {
    std::uint16_t keyCode;
    int modifiers;
    const char* message;
  } cases[] = {
      {kR, 0, "Add a modifier key, like Alt or Ctrl."},
      {keys::kSpace, Qt::MetaModifier, "The desktop already uses that combination."},
      {48, Qt::MetaModifier | Qt::ShiftModifier, "The desktop already uses that combination."},
      {kR, Qt::ControlModifier | Qt::AltModifier, "Another program already uses Ctrl+Alt+R."},
  };
  capture().toggleListening();
  for (const auto& c : cases) {
    EXPECT_TRUE(press(c.keyCode, c.modifiers));
    EXPECT_EQ(capture().errorMessage(), c.message);
    EXPECT_TRUE(capture().isListening());
  }
  EXPECT_TRUE(capture().handleKeyPress(Qt::Key_unknown, 0, 3));  // no key code at all
  EXPECT_EQ(capture().errorMessage(), "Quillory can't use that key in a shortcut.");
  EXPECT_EQ(settings().values().shortcut, before);

  // Escape (also with a modifier) cancels and leaves the message; listening again clears it.
  EXPECT_TRUE(press(keys::kEscape, Qt::AltModifier));
  EXPECT_TRUE(keys.press(keys::kSpace, keys::Control | keys::Option));  // the old shortcut is in force
  EXPECT_FALSE(capture().isListening());
  EXPECT_EQ(capture().errorMessage(), "Quillory can't use that key in a shortcut.");
  capture().toggleListening();
  EXPECT_EQ(capture().errorMessage(), "");
  // Alt+Super+Space is no reserved combination.
  press(keys::kSpace, Qt::AltModifier | Qt::MetaModifier);
  EXPECT_EQ(settings().values().shortcut, (ShortcutChoice{M::option | M::command, keys::kSpace}));
}

TEST_F(ShortcutSettingsTest, DeleteRestoresTheDefaultWhateverTheModifiers) {
  settings().setShortcut({M::control, kR});
  for (std::uint16_t key : {kBackspace, kForwardDelete}) {
    settings().setShortcut({M::control, kR});
    capture().toggleListening();
    press(key, Qt::MetaModifier);
    EXPECT_FALSE(capture().isListening());
    EXPECT_EQ(settings().values().shortcut, (ShortcutChoice{M::control | M::option, keys::kSpace}));
    EXPECT_EQ(capture().announcement(), "Reset to Ctrl+Alt+Space");
  }
  // When another program holds the default, the page says so and keeps what is in force.
  settings().setShortcut({M::control, kR});
  keys.refuse[keys::kSpace] = 10;
  capture().toggleListening();
  press(kBackspace);
  EXPECT_EQ(capture().errorMessage(), "Another program already uses Ctrl+Alt+Space.");
  EXPECT_EQ(settings().values().shortcut, (ShortcutChoice{M::control, kR}));
}

TEST_F(ShortcutSettingsTest, TheProgramsShortcutsAreLetGoWhileListening) {
  capture().toggleListening();
  EXPECT_FALSE(delegate.recordHotKey().isRegistered());
  // The shortcut in force reaches the window and is recorded (again) instead of starting a take.
  EXPECT_FALSE(keys.press(keys::kSpace, keys::Control | keys::Option));
  press(keys::kSpace, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(capture().isListening());
  EXPECT_EQ(capture().errorMessage(), "");
  EXPECT_TRUE(delegate.recordHotKey().isRegistered());
  // Leaving the page while listening takes them again as well.
  {
    ShortcutSettingsModel other(settings(), model().permissionsModel(), delegate, nullptr);
    other.captureButton().toggleListening();
    EXPECT_FALSE(delegate.recordHotKey().isRegistered());
  }
  EXPECT_TRUE(delegate.recordHotKey().isRegistered());
}

TEST_F(ShortcutSettingsTest, TheOtherShortcutOfTheProgramIsAccepted) {
  auto* palette = ShortcutCaptureButtonModel::forPaletteShortcut(settings(), delegate, &page);
  EXPECT_EQ(palette->buttonText(), "Alt+S");
  palette->toggleListening();
  palette->handleKeyDown(keys::kSpace, M::control | M::option);  // equal to the record shortcut
  EXPECT_EQ(settings().values().paletteShortcut, (ShortcutChoice{M::control | M::option, keys::kSpace}));
  EXPECT_EQ(palette->errorMessage(), "");
  EXPECT_EQ(palette->accessibleName(), "Palette shortcut, Ctrl+Alt+Space. Activate to record a new one.");
  palette->toggleListening();
  EXPECT_EQ(palette->accessibleName(),
            "Palette shortcut. Listening for a key combination. Press Escape to cancel, or Delete to reset to the "
            "default.");
  palette->toggleListening();  // a second activation stops listening and changes nothing
  EXPECT_FALSE(palette->isListening());
}

TEST_F(ShortcutSettingsTest, ModeRowsAndTheAccessibilityCard) {
  desktop.trusted = false;
  page.refreshTrust();
  QSignalSpy changed(&page, &ShortcutSettingsModel::changed);
  EXPECT_FALSE(page.needsAccessibility());
  const auto rows = page.modeRows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toMap()["title"], "Press only");
  EXPECT_TRUE(rows[0].toMap()["selected"].toBool());
  EXPECT_EQ(rows[2].toMap()["subtitle"], "Recording runs only while the shortcut is held down");

  page.selectMode(2);
  EXPECT_EQ(settings().values().pushToTalkMode, PushToTalkMode::pressAndHold);
  EXPECT_EQ(defaults.stringValue("pushToTalkMode"), "pressAndHold");
  EXPECT_TRUE(page.modeRows()[2].toMap()["selected"].toBool());
  EXPECT_TRUE(page.needsAccessibility());
  EXPECT_GE(changed.count(), 1);
  page.openAccessibilitySettings();
  EXPECT_EQ(opened, 1);
  desktop.trusted = true;
  page.refreshTrust();
  EXPECT_FALSE(page.needsAccessibility());
  page.selectMode(7);  // out of range: nothing
  EXPECT_EQ(settings().values().pushToTalkMode, PushToTalkMode::pressAndHold);
}

TEST_F(ShortcutSettingsTest, TheDesktopsShortcutNoticeShowsWhileItStands) {
  ProgramNotices notices(nullptr);
  ShortcutSettingsModel wayland{settings(), model().permissionsModel(), delegate, nullptr, &notices};
  QSignalSpy changed(&wayland, &ShortcutSettingsModel::changed);
  EXPECT_EQ(wayland.desktopShortcutNotice(), "");
  EXPECT_EQ(page.desktopShortcutNotice(), "");  // no notices at all: nothing to say

  // Other notices are not the page's.
  notices.post(QStringLiteral("accessibility"), QStringLiteral("The accessibility bus is not running."));
  EXPECT_EQ(wayland.desktopShortcutNotice(), "");
  const QString words = QStringLiteral("Bind the command \u201cquillory start-dictation\u201d to a key.");
  ASSERT_EQ(wayland.modeRows().size(), 3);
  notices.post(QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey), words);
  EXPECT_EQ(wayland.desktopShortcutNotice(), words);
  EXPECT_GE(changed.count(), 2);
  // No shortcut of the program's own: no keys shown, and only the mode a bound command can give.
  EXPECT_FALSE(wayland.ownShortcut());
  ASSERT_EQ(wayland.modeRows().size(), 1);
  EXPECT_EQ(wayland.modeRows()[0].toMap()["title"].toString().toStdString(), title(PushToTalkMode::tapToToggle));
  DictationRootModel dictation{settings(), model().permissionsModel(), nullptr, {}, &notices};
  EXPECT_EQ(dictation.shortcutValue(), "Your desktop's key");

  // The desktop bound the shortcuts after all (the user allowed them).
  notices.clear(QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey));
  EXPECT_EQ(wayland.desktopShortcutNotice(), "");
  EXPECT_TRUE(wayland.ownShortcut());
  EXPECT_EQ(dictation.shortcutValue(), QString::fromStdString(settings().values().shortcut.keyNames()));
}

}  // namespace
}  // namespace quillory
