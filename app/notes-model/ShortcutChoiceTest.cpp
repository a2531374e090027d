/*
 * Checks how shortcuts are shown, compared, hashed and classified, and the key names these texts
 * are built from. Raw modifier values such as M{11} stand beside the named constants, which ties
 * the tests to the bit values that settings store.
 */
#include "app/notes-model/ShortcutChoice.h"

#include <gtest/gtest.h>

#include "app/notes-model/KeyNames.h"
#include "tests/support/ScopedTranslation.h"

namespace quillory {
namespace {

using M = ShortcutChoice::Modifiers;

TEST(ShortcutChoice, DisplayOrdersGlyphsAndKeepsTheSpace) {
  EXPECT_EQ((ShortcutChoice{M::option, 49}.display()), "\u2325 Space");
  EXPECT_EQ((ShortcutChoice{M::control | M::option, 49}.keyNames()), "Ctrl+Alt+Space");
  // The order of the names is fixed by keyNames, not by the order in which the modifiers were
  // combined.
  EXPECT_EQ((ShortcutChoice{M::command | M::shift, 1}.keyNames()), "Shift+Super+S");
  // Added in reverse order, shown as ⌃⌥⇧⌘.
  EXPECT_EQ((ShortcutChoice{M::command | M::shift | M::option | M::control, 40}.display()),
            "\u2303\u2325\u21E7\u2318 K");
  // Bits without a glyph show nothing but stay in the value.
  ShortcutChoice unnamedBit{M{16}, 1};
  // The leading space belongs to the display text even when no glyph comes before it.
  EXPECT_EQ(unnamedBit.display(), " S");
  EXPECT_NE(unnamedBit, (ShortcutChoice{M{}, 1}));
  EXPECT_EQ(M{}.symbols(), "");
}

TEST(ShortcutChoice, KeyNames) {
  // Codes 65 and 65535 have no name of their own and fall back to "Key" with the number; 65535 is
  // also what storedKeyCode gives for a number out of range.
  const std::pair<std::uint16_t, const char*> names[] = {
      {0, "A"}, {96, "F5"}, {122, "F1"}, {111, "F12"}, {50, "`"}, {42, "\\"}, {29, "0"},
      {123, "\u2190"}, {117, "Forward Delete"}, {65, "Key 65"}, {65535, "Key 65535"},
  };
  for (auto [code, name] : names) EXPECT_EQ(keyName(code), name) << code;
}

TEST(ShortcutChoice, NamedKeysAndFallbackFollowTheInterfaceLanguage) {
  // The entry for "A" is a decoy that must stay unused. "Forward Delete" has no entry, so its
  // English name must come back.
  testing::ScopedTranslation german({{"Space", "Leertaste"}, {"Key %1", "Taste %1"}, {"A", "Ä"}});
  EXPECT_EQ(keyName(49), "Leertaste");
  EXPECT_EQ(keyName(65), "Taste 65");
  EXPECT_EQ(keyName(0), "A");  // letters are never looked up
  EXPECT_EQ(keyName(117), "Forward Delete");
}

TEST(ShortcutChoice, AltWithALetterOrDigitIsAMenusKey) {
  // Space and F1 fail through their names, which are longer than one character; the rows with Ctrl
  // or Super fail through their modifiers.
  const std::pair<ShortcutChoice, bool> cases[] = {
      {{M::option, 1}, true},                // Alt+S
      {{M::option | M::shift, 1}, true},     // Shift+Alt+S
      {{M::option, 18}, true},               // Alt+1
      {{M::control | M::option, 1}, false},  // Ctrl+Alt+S
      {{M::command | M::option, 1}, false},  // Alt+Super+S
      {{M{}, 1}, false},                     // S
      {{M::option, 49}, false},              // Alt+Space
      {{M::option, 122}, false},             // Alt+F1
  };
  for (const auto& [shortcut, menuKey] : cases) EXPECT_EQ(shortcut.isMenuKey(), menuKey) << shortcut.keyNames();
}

TEST(ShortcutChoice, SystemReservedNeedsTheExactModifierSet) {
  const auto& reserved = ShortcutChoice::systemReserved();
  // The size also shows that no two entries of the list are equal, since a set would have merged
  // them.
  EXPECT_EQ(reserved.size(), 10u);
  EXPECT_TRUE(reserved.contains({M::command | M::shift, 20}));
  // 11 is command 1, option 2 and shift 8. The reserved entry has 9, and one modifier more is
  // enough to miss it.
  EXPECT_FALSE(reserved.contains({M{11}, 20}));  // option added to ⇧⌘ 3
  EXPECT_TRUE(reserved.contains({M::command, 49}));
  EXPECT_FALSE(reserved.contains({M::control, 49}));
  // 13 is command 1, control 4 and shift 8, which is reserved together with key 21.
  EXPECT_TRUE(reserved.contains({M{13}, 21}));
}

TEST(ShortcutChoice, EqualityAndHashingUseBothFields) {
  EXPECT_NE((ShortcutChoice{M{2}, 1}), (ShortcutChoice{M{3}, 1}));
  EXPECT_NE((ShortcutChoice{M{2}, 1}), (ShortcutChoice{M{2}, 2}));
  std::hash<ShortcutChoice> hash;
  // Only equal shortcuts are required to hash alike. Different ones may collide, so no test
  // demands different hashes.
  EXPECT_EQ(hash({M::option, 49}), hash({M{2}, 49}));
}

TEST(ShortcutChoice, ModifierSetOperations) {
  M both = M::command | M::shift;
  EXPECT_EQ(both.rawValue, 9);
  EXPECT_EQ((both & M::shift), M::shift);
  EXPECT_EQ((both ^ M::shift), M::command);
  EXPECT_EQ((both - M::command), M::shift);
  EXPECT_TRUE(both.contains(M::shift));
  EXPECT_TRUE(M::shift.isSubsetOf(both));
  EXPECT_FALSE(both.contains(M::option));
  EXPECT_TRUE(both.isDisjointWith(M::option | M::control));
  EXPECT_FALSE(both.isDisjointWith(M::shift));
  M changed = both;
  changed -= M::command;
  changed |= M::option;
  // Starting from 9, removing command leaves 8, and adding option 2 makes 10.
  EXPECT_EQ(changed.rawValue, 10);
}

}  // namespace
}  // namespace quillory
