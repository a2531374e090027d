/*
 * Exercises the controller on a virtual clock and fake keys, so the gaps between presses are set
 * by the test and no desktop is involved. Captured log messages show why a press or a registration
 * came to nothing. The last test covers the translation of older shortcut names, which needs
 * neither.
 */
#include "app/shell/HotKeyController.h"

#include <gtest/gtest.h>

#include "platform/clock/VirtualScheduler.h"
#include "platform/input/FakeGlobalKeys.h"
#include "platform/log/Logger.h"

namespace quillory {
namespace {

TEST(HotKeyControllerTest, DebounceCountsFromTheLastPressThatFired) {
  ScopedLogCapture capture;
  VirtualScheduler clock;
  FakeGlobalKeys keys;
  HotKeyController record(keys, clock, 1);
  int fired = 0;
  record.action = [&] { ++fired; };
  record.registerShortcut(2, 49);
  ASSERT_TRUE(record.isRegistered());

  EXPECT_TRUE(keys.press(49, 2));  // the first press fires
  clock.advance(Seconds(0.1));
  keys.press(49, 2);               // echo
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(capture.sink().messages(), std::vector<std::string>{"hot key 1 press swallowed as a debounce echo"});
  // The echo at 0.1 s left the mark at 0, so the next press is measured from there and clears the
  // 0.15 s limit.
  clock.advance(Seconds(0.1));
  keys.press(49, 2);               // 0.2 s after the first
  EXPECT_EQ(fired, 2);
  // The limit itself is included: a gap equal to it fires.
  clock.advance(Seconds(0.15));
  keys.press(49, 2);               // exactly 0.15 s
  EXPECT_EQ(fired, 3);
  // A full second rules out the debounce, so only the repeat flag can stop the next press.
  clock.advance(Seconds(1));
  keys.press(49, 2, /*isRepeat=*/true);  // a held key's repeats are not presses
  EXPECT_EQ(fired, 3);
}

TEST(HotKeyControllerTest, RegistrationLifecycle) {
  ScopedLogCapture capture;
  VirtualScheduler clock;
  FakeGlobalKeys keys;
  HotKeyController record(keys, clock, 1);
  HotKeyController palette(keys, clock, 2);
  int recordFired = 0;
  int paletteFired = 0;
  record.action = [&] { ++recordFired; };
  palette.action = [&] { ++paletteFired; };

  record.registerShortcut(2, 49);
  record.registerShortcut(4, 15);  // already registered: the old shortcut stays
  EXPECT_FALSE(keys.press(15, 4));
  EXPECT_TRUE(keys.press(49, 2));
  EXPECT_EQ(recordFired, 1);

  palette.registerShortcut(2, 1);
  palette.unregister();
  palette.unregister();
  EXPECT_FALSE(keys.press(1, 2));
  EXPECT_EQ(paletteFired, 0);
  // Calls the router directly to reach its failed lookup, as the ungrabbed key no longer leads
  // there.
  HotKeyController::routePress(2);  // a press for an id no longer registered is dropped
  EXPECT_EQ(paletteFired, 0);

  // Makes the grab of key code 1 answer status 10. The expected message names the controller's id,
  // 2, and then that status.
  keys.refuse[1] = 10;
  palette.registerShortcut(2, 1);
  EXPECT_FALSE(palette.isRegistered());
  EXPECT_EQ(capture.sink().messages(), std::vector<std::string>{"Brindle failed to register hot key 2: 10"});
}

TEST(HotKeyControllerTest, OlderShortcutNames) {
  // Names are compared with case, so the capital letter makes this one unknown.
  EXPECT_EQ(legacyModifierIndex("Option"), 4);
  EXPECT_EQ(legacyModifierIndex("control"), 2);
  EXPECT_EQ(legacyKeyIndex("space"), 0);
  EXPECT_EQ(legacyKeyIndex("x"), 7);
  auto shortcut = shortcutFromLegacy("option", "space");
  ASSERT_TRUE(shortcut);
  EXPECT_EQ(shortcut->modifiers, 2);
  EXPECT_EQ(shortcut->keyCode, 49);
  EXPECT_FALSE(shortcutFromLegacy("option", "x"));
  EXPECT_EQ(legacyPair(4, 15), (std::pair<std::string, std::string>{"control", "r"}));
  // Two modifiers together, a key outside the older table and no modifier at all each have no
  // older pair.
  EXPECT_EQ(legacyPair(2 | 1, 49), std::nullopt);
  EXPECT_EQ(legacyPair(2, 36), std::nullopt);
  EXPECT_EQ(legacyPair(0, 49), std::nullopt);
}

}  // namespace
}  // namespace quillory
