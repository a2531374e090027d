#pragma once
// The canonical key codes of settings and tables: virtual key codes of the keyboard positions of an
// ANSI layout, and the modifier bits of a shortcut. Translation to X11 happens at this boundary.
#include <cstdint>
#include <optional>

namespace quillory::keys {

// Modifier bits of a shortcut.
enum Modifier : std::int64_t { Command = 1, Option = 2, Control = 4, Shift = 8 };

// Virtual key codes used by the program itself.
inline constexpr std::uint16_t kA = 0, kC = 8, kV = 9, kZ = 6, kSlash = 44, kReturn = 36, kSpace = 49,
                               kEscape = 53, kInsert = 114, kRightArrow = 124;
inline constexpr std::uint16_t kLeftShift = 56, kLeftOption = 58, kLeftControl = 59,
                               kRightShift = 60, kRightOption = 61, kRightControl = 62;

// The X11 keysym of a virtual key code, or none for a code without a key on this layout table.
std::optional<unsigned long> keysymForKeyCode(std::uint16_t keyCode);
// The virtual key code of an X11 keysym (letters in either case), or none.
std::optional<std::uint16_t> keyCodeForKeysym(unsigned long keysym);

// X11 modifier mask of a shortcut's modifiers: command is Super (Mod4), option is Alt (Mod1).
unsigned int x11ModifierMask(std::int64_t modifiers);

}  // namespace quillory::keys
