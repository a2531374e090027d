// The portal's keyboard services against the mock portal on a private bus: accepted, cancelled,
// no portal and an interface missing.
#include "platform/input/portal/PortalGlobalKeys.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <X11/keysym.h>

#include "platform/files/AtomicFile.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/portal/PortalRequest.h"
#include "tests/support/mock-portal/PortalBusTest.h"

namespace quillory {
namespace {

using portal::PortalKeyboard;
using portal::PortalShortcuts;
using testing::MockPortal;

// Replies and signals from the bus arrive through this thread's event loop, so a test has to keep
// it running while it waits. Gives up after five seconds and returns the condition's last value,
// which makes a timeout fail the surrounding ASSERT_TRUE.
bool spinUntil(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

// For checking that something does not happen: there is no condition to wait for, so the loop just
// runs for a fixed time.
void spin(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class PortalGlobalKeysTest : public testing::PortalBusTest {
 protected:
  // An empty behaviour, `{}`, takes the mock's defaults. The registration is checked here so that
  // a mock that never reached the bus is not mistaken for a fault of the keys.
  std::unique_ptr<MockPortal> startPortal(MockPortal::Behaviour behaviour) {
    auto portal = std::make_unique<MockPortal>(busAddress(), behaviour);
    EXPECT_TRUE(portal->registered());
    return portal;
  }

  // Belongs to the fixture, so two PortalGlobalKeys in one test share the file, as the restore
  // test needs.
  std::filesystem::path tokenFile_ = folder_.path() / "config" / "portal-restore-token";
};

TEST_F(PortalGlobalKeysTest, TriggersNameTheModifiersAndTheKey) {
  EXPECT_EQ(portal::triggerFor(keys::Option, keys::kSpace), "ALT+space");
  // The modifiers come out in a fixed order, whatever the order of the bits in the expression, so
  // equal key combinations give equal triggers and can be compared as strings.
  EXPECT_EQ(portal::triggerFor(keys::Command | keys::Shift | keys::Control, keys::kA), "LOGO+CTRL+SHIFT+a");
  EXPECT_EQ(portal::triggerFor(GlobalKeys::kAnyModifiers, keys::kEscape), "Escape");
  // An empty trigger is what grab turns into kNoKeyName and observe into false.
  EXPECT_EQ(portal::triggerFor(0, 0xFFFF), "");
}

TEST_F(PortalGlobalKeysTest, ShortcutsAreBoundOnceAndTheirPressesAndReleasesArrive) {
  auto mock = startPortal({});
  PortalGlobalKeys keys(*client_, tokenFile_);
  ASSERT_TRUE(spinUntil([&] { return keys.shortcuts().state() == PortalShortcuts::State::Idle; }));

  std::vector<KeyEvent::Type> events;
  std::vector<bool> repeats;
  // Comes before the grab, because the grab hands the description over with the binding.
  keys.describe(1, "Start or stop dictation");
  ASSERT_EQ(keys.grab(1, keys::Option, keys::kSpace,
                      [&](const KeyEvent& e) {
                        events.push_back(e.type);
                        repeats.push_back(e.isRepeat);
                      }),
            0);
  // A trial taken and let go at once asks the desktop nothing.
  ASSERT_EQ(keys.grab(2, keys::Control, keys::kSlash, [](const KeyEvent&) {}), 0);
  // The event loop has not run since the first grab, so both grabs and this ungrab fall into one
  // turn. The exact list of calls below shows that they end in a single binding.
  keys.ungrab(2);
  ASSERT_TRUE(spinUntil([&] { return keys.shortcuts().state() == PortalShortcuts::State::Bound; }));
  EXPECT_EQ(mock->calls.filter("GlobalShortcuts."),
            QStringList({"GlobalShortcuts.CreateSession", "GlobalShortcuts.BindShortcuts"}));
  // The shortcuts are passed when the session is created as well as when they are bound, and both
  // lists must agree.
  ASSERT_EQ(mock->createSessionShortcuts.size(), 1u);
  EXPECT_EQ(mock->createSessionShortcuts[0].trigger, "ALT+space");
  ASSERT_EQ(mock->boundShortcuts.size(), 1u);
  EXPECT_EQ(mock->boundShortcuts[0].id, "ALT+space");
  // The desktop lists the action, which still reads right once the user gives it other keys.
  EXPECT_EQ(mock->boundShortcuts[0].description, "Start or stop dictation");
  EXPECT_EQ(mock->createSessionShortcuts[0].description, "Start or stop dictation");
  EXPECT_TRUE(keys.isGrabbed(1));

  mock->press("ALT+space");
  mock->press("ALT+space");  // held: the desktop repeats
  // Waits for both presses before asking isKeyDown, since the key only counts as held once the
  // signals have been handled.
  ASSERT_TRUE(spinUntil([&] { return events.size() == 2; }));
  EXPECT_TRUE(keys.isKeyDown(keys::kSpace));
  mock->release("ALT+space");
  ASSERT_TRUE(spinUntil([&] { return events.size() == 3; }));
  EXPECT_EQ(events, (std::vector{KeyEvent::Type::Press, KeyEvent::Type::Press, KeyEvent::Type::Release}));
  // The second press came without a release between, so only that one is a repeat.
  EXPECT_EQ(repeats, (std::vector{false, true, false}));
  EXPECT_FALSE(keys.isKeyDown(keys::kSpace));

  // Escape observed while recording joins the same session; letting it go binds the rest again.
  int escapes = 0;
  ASSERT_TRUE(keys.observe(3, keys::kEscape, [&](const KeyEvent&) { ++escapes; }));
  // The portal gets the whole set again, so the count goes to 2 with Escape beside the first
  // shortcut, and back to 1 once it is let go.
  ASSERT_TRUE(spinUntil([&] { return mock->boundShortcuts.size() == 2; }));
  EXPECT_EQ(mock->calls.count("GlobalShortcuts.CreateSession"), 1);
  mock->press("Escape");
  mock->release("Escape");
  ASSERT_TRUE(spinUntil([&] { return escapes == 1; }));
  keys.unobserve(3);
  ASSERT_TRUE(spinUntil([&] { return mock->boundShortcuts.size() == 1; }));
  // Time for a wrongly delivered release to show up; an observer is called for presses only.
  spin(50);
  EXPECT_EQ(escapes, 1);  // the release is no press
}

// A shortcut is confirmed once the portal's answer lists it: a portal that keeps the shortcuts the
// session was created with (KDE Plasma 5.27) leaves a later Escape unconfirmed, so the program
// does not claim it cancels; one that binds it confirms it.
TEST_F(PortalGlobalKeysTest, AShortcutIsConfirmedOnlyWhenThePortalsAnswerListsIt) {
  // The same steps run against both kinds of portal; only the answer for the second shortcut may
  // differ.
  for (const bool onlyTheFirst : {false, true}) {
    SCOPED_TRACE(onlyTheFirst ? "a portal that keeps the first shortcuts" : "a portal that binds each");
    MockPortal::Behaviour behaviour;
    behaviour.bindsOnlyTheFirstShortcuts = onlyTheFirst;
    auto mock = startPortal(behaviour);
    PortalGlobalKeys keys(*client_, tokenFile_);
    int told = 0;
    keys.onConfirmedChanged = [&] { ++told; };
    ASSERT_TRUE(spinUntil([&] { return keys.shortcuts().state() == PortalShortcuts::State::Idle; }));
    ASSERT_EQ(keys.grab(1, keys::Option, keys::kSpace, [](const KeyEvent&) {}), 0);
    // No event has been processed since the grab, so the portal's answer cannot have arrived yet.
    EXPECT_FALSE(keys.isConfirmed(1));  // not yet answered
    ASSERT_TRUE(spinUntil([&] { return keys.isConfirmed(1); }));
    // Answers to the first binding have already been counted, so only a rise above this number
    // belongs to the second.
    const int before = told;
    ASSERT_TRUE(keys.observe(3, keys::kEscape, [](const KeyEvent&) {}));
    // The state alone would not do: it may still be Bound from the first answer. The count shows
    // that a new one came.
    ASSERT_TRUE(spinUntil([&] { return told > before && keys.shortcuts().state() == PortalShortcuts::State::Bound; }));
    EXPECT_EQ(keys.isConfirmed(3), !onlyTheFirst);
    EXPECT_TRUE(keys.isConfirmed(1));
    EXPECT_FALSE(keys.isConfirmed(7));  // nothing under that id
    keys.unobserve(3);
    // Holds without waiting, because unobserve drops the binding at once and an id without a
    // binding is never confirmed.
    EXPECT_FALSE(keys.isConfirmed(3));
  }
}

TEST_F(PortalGlobalKeysTest, WithoutThePortalOrItsInterfaceShortcutsAreUnavailable) {
  // The two cases fail differently on the bus, one with no service at all and one with a service
  // that lacks the interfaces, and must both end as Unavailable.
  for (const bool portalRuns : {false, true}) {
    SCOPED_TRACE(portalRuns ? "portal without GlobalShortcuts" : "no portal");
    std::unique_ptr<MockPortal> mock;
    if (portalRuns) mock = startPortal({.globalShortcuts = false, .remoteDesktop = false});
    PortalGlobalKeys keys(*client_, tokenFile_);
    ASSERT_TRUE(spinUntil([&] { return keys.shortcuts().state() == PortalShortcuts::State::Unavailable; }));
    ASSERT_TRUE(spinUntil([&] { return keys.keyboard().state() == PortalKeyboard::State::Unavailable; }));
    // Refused in the call itself, unlike a cancelled dialog, which is only known later.
    EXPECT_EQ(keys.grab(1, keys::Option, keys::kSpace, [](const KeyEvent&) {}), PortalGlobalKeys::kShortcutsUnavailable);
    EXPECT_FALSE(keys.observe(2, keys::kEscape, [](const KeyEvent&) {}));
    // No fallback sender was given, so without the portal's keyboard there is no way left to send
    // a key.
    EXPECT_FALSE(keys.canPostKeys());
    EXPECT_FALSE(keys.postKey(keys::kV, keys::Control));
  }
}

TEST_F(PortalGlobalKeysTest, ACancelledDialogLeavesTheShortcutUnboundAndTheKeysUnsent) {
  // Response code 1 is the user's cancelling, which becomes Refused rather than Failed.
  auto mock = startPortal({.answer = 1});
  PortalGlobalKeys keys(*client_, tokenFile_);
  ASSERT_TRUE(spinUntil([&] { return keys.shortcuts().state() == PortalShortcuts::State::Idle; }));
  // The grab is still accepted, since the user is only asked afterwards; the refusal shows in the
  // state and in isGrabbed.
  ASSERT_EQ(keys.grab(1, keys::Option, keys::kSpace, [](const KeyEvent&) {}), 0);
  ASSERT_TRUE(spinUntil([&] { return keys.shortcuts().state() == PortalShortcuts::State::Refused; }));
  EXPECT_FALSE(keys.isGrabbed(1));
  ASSERT_TRUE(spinUntil([&] { return keys.keyboard().state() == PortalKeyboard::State::Refused; }));
  EXPECT_FALSE(keys.postKey(keys::kV, keys::Control));
  // Not even the Control press may reach the portal.
  EXPECT_TRUE(mock->keysyms.empty());
}

TEST_F(PortalGlobalKeysTest, KeysGoThroughRemoteDesktopAndTheGrantIsRestoredAtTheNextStart) {
  auto mock = startPortal({});
  {
    PortalGlobalKeys keys(*client_, tokenFile_);
    ASSERT_TRUE(spinUntil([&] { return keys.keyboard().state() == PortalKeyboard::State::Ready; }));
    // Device type 1 is the keyboard alone, and persist mode 2 keeps the grant until the user
    // revokes it.
    EXPECT_EQ(mock->selectDevicesOptions.value("types").toUInt(), 1u);
    EXPECT_EQ(mock->selectDevicesOptions.value("persist_mode").toUInt(), 2u);
    // The first start finds no token file, so none is offered and the desktop has to ask.
    EXPECT_EQ(mock->restoreTokenAsked, "");
    ASSERT_TRUE(keys.postKey(keys::kV, keys::Control));
    // postKey returns once the keys are queued, so their arrival must be waited for. One key with
    // one modifier makes four events: two presses and two releases.
    ASSERT_TRUE(spinUntil([&] { return mock->keysyms.size() == 4; }));
    EXPECT_EQ(mock->keysyms, (std::vector<std::pair<int, uint>>{
                                 {XK_Control_L, 1}, {XK_v, 1}, {XK_v, 0}, {XK_Control_L, 0}}));
  }
  std::error_code error;
  EXPECT_EQ(files::readFile(tokenFile_, error), "token-1");
  // The token stands for the user's consent, so only the owner may read or write it.
  EXPECT_EQ(std::filesystem::status(tokenFile_).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A second object with the same file stands for the next start of the program; the scope above
  // has ended the first one's session.
  PortalGlobalKeys again(*client_, tokenFile_);
  ASSERT_TRUE(spinUntil([&] { return again.keyboard().state() == PortalKeyboard::State::Ready; }));
  EXPECT_EQ(mock->restoreTokenAsked, "token-1");
  EXPECT_EQ(files::readFile(tokenFile_, error), "token-2");  // each token restores once

  // The desktop ends the session (the user revoked it): nothing is sent any more.
  mock->closeSessions();
  // The closing arrives as a signal, so the state changes only when the loop runs.
  ASSERT_TRUE(spinUntil([&] { return again.keyboard().state() == PortalKeyboard::State::Failed; }));
  EXPECT_FALSE(again.postKey(keys::kV, keys::Control));
}

TEST_F(PortalGlobalKeysTest, EachKeyWaitsForThePortalsAnswerToTheOneBefore) {
  auto mock = startPortal({.slowKeys = true});
  PortalGlobalKeys keys(*client_, tokenFile_);
  ASSERT_TRUE(spinUntil([&] { return keys.keyboard().state() == PortalKeyboard::State::Ready; }));
  // Both calls return before the slow portal has answered the first key, so the second four events
  // have to wait in the queue behind the first four.
  ASSERT_TRUE(keys.postKey(keys::kV, keys::Control));
  ASSERT_TRUE(keys.postKey(keys::kV, keys::Control));
  ASSERT_TRUE(spinUntil([&] { return mock->keysyms.size() == 8; }));
  EXPECT_EQ(mock->keysCameUnanswered, 0);
  // Index 1 is the first V press and index 7 the last Control release: the order holds across both
  // calls, not just within one.
  EXPECT_EQ(mock->keysyms[1], (std::pair<int, uint>{XK_v, 1}));
  EXPECT_EQ(mock->keysyms[7], (std::pair<int, uint>{XK_Control_L, 0}));
}

TEST(PortalResponseTest, APortalOrInterfaceThatIsNotThereIsMissingAndOtherFailuresAreNot) {
  // The texts have the form that Request::start builds, the error's name, a colon and the message,
  // so the match has to work on the start of the string.
  const std::pair<const char*, bool> errors[] = {
      {"org.freedesktop.DBus.Error.ServiceUnknown: no portal", true},
      {"org.freedesktop.DBus.Error.UnknownInterface: no such interface", true},
      {"org.freedesktop.DBus.Error.UnknownMethod: no such method", true},
      {"org.freedesktop.DBus.Error.UnknownObject: no such object", true},
      {"org.freedesktop.DBus.Error.NameHasNoOwner: nobody", true},
      {"org.freedesktop.DBus.Error.InvalidArgs: bad options", false},
      {"org.freedesktop.DBus.Error.AccessDenied: refused", false},
  };
  for (const auto& [error, missing] : errors) {
    portal::Response failed;
    // The kind is left at its default, as Request::start leaves it for a call that failed.
    failed.error = QString::fromLatin1(error);
    EXPECT_EQ(failed.missing(), missing) << error;
    // Only a refused call can be missing, whatever its text.
    portal::Response answered = failed;
    // With an answer from the portal the interface must exist, so the same text no longer counts.
    answered.kind = portal::Response::Kind::Other;
    EXPECT_FALSE(answered.missing()) << error;
  }
}

TEST_F(PortalGlobalKeysTest, KeysFallBackToTheCompositorsKeyboardWithoutRemoteDesktop) {
  auto mock = startPortal({.remoteDesktop = false});
  std::vector<std::pair<unsigned long, bool>> sent;
  // Records what would be sent and reports success, so that postKey's own result can be checked
  // too.
  PortalGlobalKeys keys(*client_, tokenFile_, [&](unsigned long keysym, bool pressed) {
    sent.emplace_back(keysym, pressed);
    return true;
  });
  // Once the state is Unavailable, each key takes the fallback; before that the choice could still
  // change.
  ASSERT_TRUE(spinUntil([&] { return keys.keyboard().state() == PortalKeyboard::State::Unavailable; }));
  EXPECT_TRUE(keys.canPostKeys());
  // The keysym is looked up before any modifier is pressed, so Control is not sent for a key that
  // cannot follow it.
  EXPECT_FALSE(keys.postKey(0xFFFF, keys::Control));  // a key without a keysym sends nothing
  EXPECT_TRUE(sent.empty());
  ASSERT_TRUE(keys.postKey(keys::kV, keys::Control | keys::Shift));
  // The modifiers are released in the reverse of the order they were pressed in, around the key's
  // own press and release.
  EXPECT_EQ(sent, (std::vector<std::pair<unsigned long, bool>>{{XK_Control_L, true},
                                                                {XK_Shift_L, true},
                                                                {XK_v, true},
                                                                {XK_v, false},
                                                                {XK_Shift_L, false},
                                                                {XK_Control_L, false}}));
}

}  // namespace
}  // namespace quillory
