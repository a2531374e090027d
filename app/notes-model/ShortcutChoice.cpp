/*
 * Writes a shortcut as glyphs or key names, sorts it by its modifiers and key code, and hashes it
 * for use in sets. The texts and the menu key test both rest on keyName, while the test for typing
 * keys and the reserved set work on the numeric codes alone.
 */
#include "app/notes-model/ShortcutChoice.h"

#include <algorithm>
#include <iterator>

#include "app/notes-model/KeyNames.h"

namespace quillory {

std::string ShortcutChoice::Modifiers::symbols() const {
  std::string glyphs;
  if (contains(control)) glyphs += "\u2303";
  if (contains(option)) glyphs += "\u2325";
  if (contains(shift)) glyphs += "\u21E7";
  if (contains(command)) glyphs += "\u2318";
  return glyphs;
}

std::string ShortcutChoice::display() const { return modifiers.symbols() + " " + keyName(keyCode); }

std::string ShortcutChoice::keyNames() const {
  std::string names;
  if (modifiers.contains(Modifiers::control)) names += "Ctrl+";
  if (modifiers.contains(Modifiers::option)) names += "Alt+";
  if (modifiers.contains(Modifiers::shift)) names += "Shift+";
  if (modifiers.contains(Modifiers::command)) names += "Super+";
  return names + keyName(keyCode);
}

bool ShortcutChoice::isMenuKey() const {
  // Taking Shift away first lets Alt+S and Shift+Alt+S both come down to Alt. Any further bit,
  // even one without a name, leaves a different value and gives false.
  if (modifiers - Modifiers::shift != Modifiers::option) return false;
  const std::string name = keyName(keyCode);
  // The length check keeps out names such as "F1" and "Space", which also begin with a capital
  // letter.
  return name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'));
}

bool ShortcutChoice::typesText() const {
  // Only the four named bits count, so a key whose modifiers hold nothing but an unnamed bit such
  // as 16 is still treated as typing text.
  constexpr std::int64_t named = Modifiers::commandBit | Modifiers::optionBit | Modifiers::controlBit | Modifiers::shiftBit;
  if ((modifiers.rawValue & named) != 0) return false;
  constexpr std::uint16_t kLastMainKey = 51;  // Delete, after the character keys, Return, Tab and Space
  constexpr std::uint16_t kForwardDelete = 117;
  constexpr std::uint16_t keypad[] = {65, 67, 69, 75, 76, 78, 81, 82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
  return keyCode <= kLastMainKey || keyCode == kForwardDelete ||
         std::find(std::begin(keypad), std::end(keypad), keyCode) != std::end(keypad);
}

std::uint16_t ShortcutChoice::storedKeyCode(std::int64_t stored) {
  constexpr std::uint16_t kNoKey = 65535;
  // The range is checked on the 64-bit number before narrowing; 65536 would otherwise wrap to 0,
  // the A key.
  return stored >= 0 && stored <= kNoKey ? static_cast<std::uint16_t>(stored) : kNoKey;
}

const std::unordered_set<ShortcutChoice>& ShortcutChoice::systemReserved() {
  using M = Modifiers;
  static const std::unordered_set<ShortcutChoice> reserved{
      {M::command, 49},
      {M::command, 48},
      {M::command | M::shift, 48},
      {M::command, 50},
      {M::command | M::control, 49},
      {M::command | M::shift, 20},
      {M::command | M::shift, 21},
      {M::command | M::shift, 23},
      {M::command | M::control | M::shift, 20},
      {M::command | M::control | M::shift, 21},
  };
  return reserved;
}

}  // namespace quillory

std::size_t std::hash<quillory::ShortcutChoice>::operator()(const quillory::ShortcutChoice& shortcut) const noexcept {
  std::size_t seed = std::hash<std::int64_t>{}(shortcut.modifiers.rawValue);
  // The shifts make the mix depend on which field holds which number. With a plain XOR of hashes
  // that return the number itself, modifiers 1 with key 2 would collide with modifiers 2 with key
  // 1.
  return seed ^ (std::hash<std::uint16_t>{}(shortcut.keyCode) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
