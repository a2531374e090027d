// Who owns the record shortcut, the palette shortcut, Escape with the recording, the frontmost
// application, the menu-bar item's handlers and the system shortcuts, in virtual time.
#include <gtest/gtest.h>

#include "app/shell/AppDelegate.h"
#include "app/shell/FakeShellModel.h"
#include "app/shell/IntentBridge.h"
#include "app/shell/MenuBarScene.h"
#include "app/shell/ProgramNotices.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/input/FakeGlobalKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/log/Logger.h"

namespace quillory {
namespace {

const ShortcutChoice kOptionSpace{ShortcutChoice::Modifiers::option, 49};

struct WiringRig {
  explicit WiringRig(PushToTalkMode mode, bool isTrusted = true) : trusted(isTrusted) {
    model.mode = mode;
    frontmost.current = RunningApplication{7, "org.example.Editor", "Editor", 1};
  }
  void configure() { delegate.configure(&model); }
  std::vector<std::string> ownership() {
    std::vector<std::string> lines;
    for (const auto& m : capture.sink().messages()) {
      if (m.rfind("record shortcut", 0) == 0 || m.rfind("push-to-talk tap came", 0) == 0) lines.push_back(m);
    }
    return lines;
  }

  ScopedLogCapture capture;
  VirtualScheduler clock;
  FakeGlobalKeys keys;
  FakeFrontmost frontmost;
  bool trusted;
  FakeModel model;
  int settingsShown = 0;
  AppDelegate delegate{keys, clock, frontmost, [this] { return trusted; },
                       ShellHooks{nullptr, [this](ShellModel&) { ++settingsShown; }, nullptr, nullptr, nullptr, nullptr}};
};

TEST(WiringTest, RecordShortcutOwner) {
  {
    WiringRig rig(PushToTalkMode::tapToToggle);
    rig.configure();
    EXPECT_TRUE(rig.delegate.recordHotKey().isRegistered());
    EXPECT_FALSE(rig.delegate.pushToTalkMonitor().isRunning());
    EXPECT_FALSE(rig.delegate.isRetryingPushToTalk());
    EXPECT_EQ(rig.ownership(),
              std::vector<std::string>{"record shortcut owned by Carbon (mode tapToToggle, wanted carbon)"});
    rig.keys.press(49, keys::Option);
    EXPECT_EQ(rig.model.toggles, 1);
  }
  {
    WiringRig rig(PushToTalkMode::hybrid);
    rig.configure();
    EXPECT_FALSE(rig.delegate.recordHotKey().isRegistered());
    EXPECT_TRUE(rig.delegate.pushToTalkMonitor().isRunning());
    EXPECT_EQ(rig.ownership(), std::vector<std::string>{"record shortcut owned by the event tap (mode hybrid)"});
  }
  {
    WiringRig rig(PushToTalkMode::pressAndHold, /*trusted=*/false);
    rig.configure();
    EXPECT_TRUE(rig.delegate.recordHotKey().isRegistered());
    EXPECT_FALSE(rig.delegate.isRetryingPushToTalk());
    EXPECT_EQ(rig.ownership(),
              std::vector<std::string>{"record shortcut owned by Carbon (mode pressAndHold, wanted carbon)"});
  }
}

TEST(WiringTest, RefusedTapIsRetriedSevenTimesWhileTheHotKeyServes) {
  // The push-to-talk grab (id 10) is refused; the hot key's grab works.
  FakeGlobalKeys keys;
  keys.refuseId[10] = 10;
  ScopedLogCapture capture;
  VirtualScheduler clock;
  FakeFrontmost frontmost;
  FakeModel model;
  model.mode = PushToTalkMode::hybrid;
  AppDelegate delegate(keys, clock, frontmost, [] { return true; }, ShellHooks{});
  delegate.configure(&model);
  EXPECT_TRUE(delegate.recordHotKey().isRegistered());
  EXPECT_TRUE(delegate.isRetryingPushToTalk());
  clock.advance(Seconds(11.9));
  EXPECT_EQ(keys.grabAttempts[10], 1 + 7);
  EXPECT_TRUE(delegate.isRetryingPushToTalk());
  clock.advance(Seconds(0.1));  // the eighth tick only stops the timer
  EXPECT_FALSE(delegate.isRetryingPushToTalk());
  EXPECT_EQ(keys.grabAttempts[10], 8);
  EXPECT_TRUE(delegate.recordHotKey().isRegistered());
  const auto messages = capture.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "record shortcut owned by Carbon (mode hybrid, wanted pushToTalk)"),
            messages.end());

  // A tap that comes up at the third attempt takes over.
  capture.sink().clear();
  keys.grabAttempts[10] = 0;
  delegate.registerRecordShortcut(model.shortcut());
  clock.advance(Seconds(3.0));
  keys.refuseId.clear();
  clock.advance(Seconds(1.5));
  EXPECT_FALSE(delegate.isRetryingPushToTalk());
  EXPECT_FALSE(delegate.recordHotKey().isRegistered());
  EXPECT_TRUE(delegate.pushToTalkMonitor().isRunning());
  const auto after = capture.sink().messages();
  EXPECT_EQ(std::count(after.begin(), after.end(), "push-to-talk tap came up on retry"), 1);

  // Switching to tap-to-toggle while a retry runs: the next tick stops it.
  keys.refuseId[10] = 10;
  delegate.pushToTalkMonitor().stop();
  delegate.registerRecordShortcut(model.shortcut());
  ASSERT_TRUE(delegate.isRetryingPushToTalk());
  model.mode = PushToTalkMode::tapToToggle;
  clock.advance(Seconds(1.5));
  EXPECT_FALSE(delegate.isRetryingPushToTalk());
}

TEST(WiringTest, PaletteShortcutStaysApartFromTheRecordShortcut) {
  WiringRig rig(PushToTalkMode::tapToToggle);
  rig.model.palette = kOptionSpace;  // equal to the record shortcut
  rig.configure();
  EXPECT_FALSE(rig.delegate.paletteHotKey().isRegistered());
  rig.model.shortcutValue = ShortcutChoice{ShortcutChoice::Modifiers::control, 15};
  rig.delegate.registerRecordShortcut(rig.model.shortcutValue);
  EXPECT_TRUE(rig.delegate.paletteHotKey().isRegistered());
  rig.keys.press(49, keys::Option);
  EXPECT_EQ(rig.model.commandBars, 1);

  rig.model.paletteEnabled = false;
  rig.delegate.registerPaletteShortcut();
  EXPECT_FALSE(rig.delegate.paletteHotKey().isRegistered());
  rig.model.paletteEnabled = true;
  rig.delegate.registerPaletteShortcut();
  EXPECT_TRUE(rig.delegate.paletteHotKey().isRegistered());
}

// A delegate in tap-to-toggle mode whose notices are kept, with what it sent.
struct NoticeRig {
  NoticeRig() { model.mode = PushToTalkMode::tapToToggle; }
  std::vector<QString> notified;
  ProgramNotices notices{[this](const QString&, const QString& body) { notified.push_back(body); }};
  VirtualScheduler clock;
  FakeGlobalKeys keys;
  FakeFrontmost frontmost;
  FakeModel model;
  AppDelegate delegate{keys, clock, frontmost, [] { return true; }, [this] {
                         ShellHooks hooks;
                         hooks.notices = &notices;
                         return hooks;
                       }()};
};

TEST(WiringTest, AShortcutAnotherProgramHoldsIsToldOnceAndClearedWhenTaken) {
  NoticeRig rig;
  auto& [notified, notices, clock, keys, frontmost, model, delegate] = rig;
  model.shortcutValue = ShortcutChoice{ShortcutChoice::Modifiers::control | ShortcutChoice::Modifiers::option, 49};

  keys.refuseId[1] = 10;  // the X server refuses the record shortcut's grab
  delegate.configure(&model);
  EXPECT_FALSE(delegate.recordHotKey().isRegistered());
  ASSERT_EQ(notices.texts().size(), 1);
  EXPECT_TRUE(notices.texts().front().contains("Ctrl+Alt+Space"));
  EXPECT_TRUE(notices.texts().front().contains("quillory start-dictation"));
  delegate.registerRecordShortcut(model.shortcutValue);  // still refused: said once
  EXPECT_EQ(notified.size(), 1u);

  // The tooltip breaks the long notice into short lines.
  const QStringList lines = notices.tooltipText(40).split('\n');
  ASSERT_GT(lines.size(), 2);
  EXPECT_EQ(lines.join(' '), notices.texts().front().simplified());
  for (const QString& line : lines) EXPECT_LE(line.size(), 40) << line.toStdString();

  keys.refuseId.clear();
  delegate.registerRecordShortcut(model.shortcutValue);
  EXPECT_TRUE(delegate.recordHotKey().isRegistered());
  EXPECT_TRUE(notices.texts().empty());
}

// The palette shortcut's notice: another program's hold is told and goes when the switch is
// turned off; a desktop that gives no shortcuts at all blames no other program.
TEST(WiringTest, APaletteShortcutNoticeNamesOnlyARealCauseAndGoesWithIt) {
  NoticeRig rig;
  auto& [notified, notices, clock, keys, frontmost, model, delegate] = rig;
  const QString key = QStringLiteral("palette-shortcut");

  keys.refuseId[2] = 10;  // another program holds the palette's keys
  delegate.configure(&model);
  EXPECT_TRUE(notices.text(key).contains("Another program already uses")) << notices.text(key).toStdString();
  model.paletteEnabled = false;
  delegate.registerPaletteShortcut();
  EXPECT_EQ(notices.text(key), "");
  model.paletteEnabled = true;
  delegate.registerPaletteShortcut();
  EXPECT_NE(notices.text(key), "");
  // The same palette as the record shortcut is not asked for: its notice goes too.
  model.palette = model.shortcutValue;
  delegate.registerPaletteShortcut();
  EXPECT_EQ(notices.text(key), "");

  model.palette = ShortcutChoice{ShortcutChoice::Modifiers::option, 1};
  keys.refuseId.clear();
  keys.offers = false;
  delegate.registerRecordShortcut(model.shortcutValue);
  EXPECT_FALSE(delegate.paletteHotKey().isRegistered());
  EXPECT_TRUE(notices.texts().empty()) << notices.texts().join('\n').toStdString();
}

// A key code of no key (the settings file may hold any number up to 65535) is said to be no key,
// for either shortcut, and not blamed on another program; a key code of a key is grabbed.
TEST(WiringTest, AKeyCodeOfNoKeyIsToldAsSuch) {
  NoticeRig rig;
  auto& [notified, notices, clock, keys, frontmost, model, delegate] = rig;
  model.paletteEnabled = true;
  const ShortcutChoice::Modifiers ctrlAlt = ShortcutChoice::Modifiers::control | ShortcutChoice::Modifiers::option;
  const struct {
    std::uint16_t keyCode;
    bool isKey;
  } rows[] = {{65535, false}, {127, false}, {52, false}, {10, false}, {93, false},
              {126, true},    {0, true},    {51, true},  {53, true},  {105, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keyCode);
    model.shortcutValue = ShortcutChoice{ctrlAlt, row.keyCode};
    model.palette = ShortcutChoice{ShortcutChoice::Modifiers::shift | ShortcutChoice::Modifiers::option, row.keyCode};
    delegate.configure(&model);
    EXPECT_EQ(delegate.recordHotKey().isRegistered(), row.isKey);
    EXPECT_EQ(delegate.paletteHotKey().isRegistered(), row.isKey);
    if (row.isKey) {
      EXPECT_TRUE(notices.texts().empty()) << notices.texts().join('\n').toStdString();
      continue;
    }
    const QString code = QStringLiteral("key code %1, which is no key").arg(row.keyCode);
    EXPECT_TRUE(notices.text("record-shortcut").contains(code)) << notices.text("record-shortcut").toStdString();
    EXPECT_TRUE(notices.text("record-shortcut").contains("\"shortcutKeyCode\""));
    EXPECT_TRUE(notices.text("palette-shortcut").contains(code)) << notices.text("palette-shortcut").toStdString();
    EXPECT_TRUE(notices.text("palette-shortcut").contains("\"paletteShortcutKeyCode\""));
    EXPECT_FALSE(notices.texts().join(' ').contains("Another program"));
  }
}

TEST(WiringTest, ACombinationIsTriedWithoutDisturbingTheShortcutsInForce) {
  WiringRig rig(PushToTalkMode::tapToToggle);
  rig.configure();
  const auto attempts = rig.keys.grabAttempts;
  rig.keys.refuse[15] = 10;  // another program holds R
  EXPECT_FALSE(rig.delegate.canTakeShortcut({ShortcutChoice::Modifiers::control, 15}));
  EXPECT_TRUE(rig.delegate.canTakeShortcut({ShortcutChoice::Modifiers::control, 2}));
  EXPECT_EQ(rig.keys.grabs.size(), 2u);  // the trial grabs are gone
  // The program's own shortcuts are not grabbed a second time: that would release them.
  const auto tried = rig.keys.grabAttempts;
  EXPECT_TRUE(rig.delegate.canTakeShortcut(rig.model.shortcutValue));
  EXPECT_TRUE(rig.delegate.canTakeShortcut(rig.model.palette));
  EXPECT_EQ(rig.keys.grabAttempts, tried);
  EXPECT_EQ(rig.keys.grabAttempts[1], attempts.at(1));
  EXPECT_EQ(rig.keys.grabAttempts[2], attempts.at(2));
  EXPECT_TRUE(rig.keys.press(49, keys::Option));
  EXPECT_EQ(rig.model.toggles, 1);
  EXPECT_EQ(rig.delegate.keyCodeForScanCode(FakeGlobalKeys::scanCodeOf(20)), 20);
}

TEST(WiringTest, ShortcutsAreLetGoWhileOneIsRecorded) {
  WiringRig rig(PushToTalkMode::hybrid);
  rig.configure();
  ASSERT_TRUE(rig.delegate.pushToTalkMonitor().isRunning());
  rig.delegate.setShortcutsSuspended(true);
  EXPECT_TRUE(rig.keys.grabs.empty());
  EXPECT_FALSE(rig.keys.press(49, keys::Option));
  // A change while suspended takes nothing yet; resuming takes the shortcuts now in force.
  rig.model.setShortcut(ShortcutChoice{ShortcutChoice::Modifiers::control, 15});
  rig.delegate.registerRecordShortcut(rig.model.shortcutValue);
  EXPECT_TRUE(rig.keys.grabs.empty());
  rig.delegate.setShortcutsSuspended(false);
  EXPECT_TRUE(rig.delegate.pushToTalkMonitor().isRunning());
  EXPECT_TRUE(rig.delegate.paletteHotKey().isRegistered());
  EXPECT_TRUE(rig.keys.press(15, keys::Control));
}

TEST(WiringTest, EscapeFollowsTheRecordingAndFrontmostIsTracked) {
  WiringRig rig(PushToTalkMode::tapToToggle, /*trusted=*/false);
  rig.configure();
  ASSERT_EQ(rig.model.apps.size(), 1u);  // the frontmost application at configure time
  EXPECT_EQ(rig.model.apps[0].identifier, "org.example.Editor");
  rig.frontmost.activate(RunningApplication{8, "org.example.Mail", "Mail", 2});
  EXPECT_EQ(rig.model.apps.size(), 2u);
  EXPECT_EQ(rig.model.warmUps, 1);

  auto& escape = rig.delegate.recordingEscapeMonitor();
  EXPECT_FALSE(escape.hasGlobalMonitor());
  rig.model.setRecording(true);
  EXPECT_TRUE(escape.hasGlobalMonitor());
  EXPECT_FALSE(escape.hasTap());  // not trusted: no grab
  EXPECT_EQ(rig.model.escapeCancels, true);
  rig.keys.press(keys::kEscape, 0);
  EXPECT_EQ(rig.model.cancels, 1);
  rig.model.setRecording(false);
  EXPECT_FALSE(escape.hasGlobalMonitor());
  EXPECT_TRUE(rig.keys.observers.empty());

  // A desktop that lets the program neither take nor observe Escape (sway): the pill is told so
  // it does not offer it.
  rig.keys.canObserve = false;
  rig.model.setRecording(true);
  EXPECT_EQ(rig.model.escapeCancels, false);
  rig.model.setRecording(false);

  // A desktop that accepts the binding but has not confirmed Escape (KDE Plasma 5.27 never does):
  // no hint until it confirms the key, while the take records.
  rig.keys.canObserve = true;
  rig.keys.unconfirmed = {21};
  rig.model.setRecording(true);
  EXPECT_EQ(rig.model.escapeCancels, false);
  rig.keys.unconfirmed.clear();
  ASSERT_TRUE(rig.keys.onConfirmedChanged);
  rig.keys.onConfirmedChanged();
  EXPECT_EQ(rig.model.escapeCancels, true);
  rig.model.setRecording(false);
  rig.model.escapeCancels.reset();
  rig.keys.onConfirmedChanged();  // no take: nothing to say
  EXPECT_FALSE(rig.model.escapeCancels);
}

TEST(WiringTest, ReopenShowsSettingsOnlyWithoutVisibleWindows) {
  WiringRig rig(PushToTalkMode::tapToToggle);
  EXPECT_FALSE(rig.delegate.applicationShouldHandleReopen(false));  // no model yet
  EXPECT_EQ(rig.settingsShown, 0);
  rig.configure();
  EXPECT_FALSE(rig.delegate.applicationShouldHandleReopen(true));
  EXPECT_EQ(rig.settingsShown, 0);
  EXPECT_FALSE(rig.delegate.applicationShouldHandleReopen(false));
  EXPECT_EQ(rig.settingsShown, 1);
}

TEST(IntentBridgeTest, HandingOverTheModelRunsOnlyAStartThatWaited) {
  WiringRig rig(PushToTalkMode::tapToToggle);
  IntentBridge idle;
  idle.attach(&rig.model);
  EXPECT_EQ(rig.model.startsAtOnce, 0);
  IntentBridge waiting;
  waiting.startDictation();
  waiting.attach(nullptr);  // no model yet: the start keeps waiting
  EXPECT_TRUE(waiting.queuedStart());
  waiting.attach(&rig.model);
  EXPECT_EQ(rig.model.startsAtOnce, 1);
  EXPECT_EQ(rig.model.toggles, 0);
}

TEST(MenuBarSceneTest, HandlersReRegisterOnlyWhatChanged) {
  WiringRig rig(PushToTalkMode::tapToToggle);
  IntentBridge bridge;
  MenuBarScene scene(rig.model, rig.delegate, bridge);
  bridge.startDictation();  // before the item appeared: queued
  bridge.startDictation();
  EXPECT_EQ(rig.model.toggles, 0);
  EXPECT_EQ(bridge.latestNote(), "");
  scene.labelDidAppear();
  // One start, after configure, that does not wait for the work queued meanwhile.
  EXPECT_EQ(rig.model.startsAtOnce, 1);
  EXPECT_EQ(rig.model.toggles, 0);
  EXPECT_FALSE(bridge.queuedStart());
  EXPECT_TRUE(rig.delegate.recordHotKey().isRegistered());
  rig.capture.sink().clear();

  rig.model.setShortcut(ShortcutChoice{ShortcutChoice::Modifiers::control, 15});
  EXPECT_FALSE(rig.keys.press(49, keys::Option) && rig.model.toggles > 1);
  EXPECT_TRUE(rig.keys.press(15, keys::Control));
  EXPECT_EQ(rig.ownership().size(), 1u);
  rig.model.setShortcut(ShortcutChoice{ShortcutChoice::Modifiers::control, 15});  // unchanged: nothing
  EXPECT_EQ(rig.ownership().size(), 1u);
  rig.model.setMode(PushToTalkMode::hybrid);
  EXPECT_TRUE(rig.delegate.pushToTalkMonitor().isRunning());
  rig.model.setPaletteEnabled(false);
  EXPECT_FALSE(rig.delegate.paletteHotKey().isRegistered());
  EXPECT_EQ(rig.ownership().size(), 2u);  // palette changes leave the record shortcut alone

  rig.model.latest = "second note";
  EXPECT_EQ(bridge.latestNote(), "second note");
  bridge.startDictation();
  EXPECT_EQ(rig.model.toggles, 2);  // 1 key press + this one

  rig.model.icon = "MenuBarIconAlert";
  rig.model.status = "No API key";
  EXPECT_EQ(scene.iconName(), "MenuBarIconAlert");
  EXPECT_EQ(scene.accessibilityLabel(), "Quillory: No API key");
}

}  // namespace
}  // namespace quillory
