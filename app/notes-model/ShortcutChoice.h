#pragma once
// A global keyboard shortcut as the application stores, compares and shows it: the modifier keys
// that must be held and one key, named by its virtual key code (the numbering of key positions,
// independent of the keyboard layout). These codes and modifier bits are the canonical form in
// settings and sync; the input layer translates them to the display server's own codes.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

namespace quillory {

struct ShortcutChoice {
  // A bit set over a signed 64-bit raw value. Bits beyond the four named ones are kept: they take
  // part in equality and hashing but have no glyph.
  struct Modifiers {
    std::int64_t rawValue = 0;

    static constexpr std::int64_t commandBit = 1;
    static constexpr std::int64_t optionBit = 2;
    static constexpr std::int64_t controlBit = 4;
    static constexpr std::int64_t shiftBit = 8;
    static const Modifiers command, option, control, shift;

    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool contains(Modifiers other) const { return (rawValue & other.rawValue) == other.rawValue; }
    constexpr bool isSubsetOf(Modifiers other) const { return other.contains(*this); }
    constexpr bool isDisjointWith(Modifiers other) const { return (rawValue & other.rawValue) == 0; }

    friend constexpr Modifiers operator|(Modifiers a, Modifiers b) { return {a.rawValue | b.rawValue}; }
    friend constexpr Modifiers operator&(Modifiers a, Modifiers b) { return {a.rawValue & b.rawValue}; }
    friend constexpr Modifiers operator^(Modifiers a, Modifiers b) { return {a.rawValue ^ b.rawValue}; }
    // Subtraction: the members of `a` that are not in `b`.
    friend constexpr Modifiers operator-(Modifiers a, Modifiers b) { return {a.rawValue & ~b.rawValue}; }
    constexpr Modifiers& operator|=(Modifiers other) { return *this = *this | other; }
    constexpr Modifiers& operator-=(Modifiers other) { return *this = *this - other; }
    friend constexpr bool operator==(Modifiers, Modifiers) = default;

    // The glyphs of the members present, always in the order ⌃⌥⇧⌘, nothing between them.
    std::string symbols() const;
  };

  Modifiers modifiers;
  std::uint16_t keyCode = 0;

  friend bool operator==(const ShortcutChoice&, const ShortcutChoice&) = default;

  // The glyphs, one space (also with no modifiers), then the key's name: "⌥ Space".
  std::string display() const;
  // The names a Linux desktop gives the keys, joined by "+": "Ctrl+Alt+Space". The command
  // modifier is the Super key.
  std::string keyNames() const;

  // Alt (with Shift or not) and a letter or digit: the key of a menu in GTK and Qt applications
  // (Alt+F opens File, Alt+S Mousepad's Search), which a global shortcut takes from them.
  bool isMenuKey() const;

  // A key that types or erases text (a letter, digit or punctuation key, Space, Return, Tab,
  // Delete, Forward Delete, a keypad key) with none of Ctrl, Alt, Shift and Super: taken from the
  // whole desktop, it would stop that key working in every application, so it is never grabbed.
  bool typesText() const;

  // The key code a stored number (the settings file, another computer) names. A number outside
  // 0...65535 names no key and is kept as 65535, which no keyboard has, so that it is told as no
  // key rather than taken as the key at either end of the range (0 is the A key).
  static std::uint16_t storedKeyCode(std::int64_t stored);

  // Combinations the desktop itself uses; the shortcut recorder refuses them. Membership needs
  // the exact modifier set.
  static const std::unordered_set<ShortcutChoice>& systemReserved();
};

inline constexpr ShortcutChoice::Modifiers ShortcutChoice::Modifiers::command{commandBit};
inline constexpr ShortcutChoice::Modifiers ShortcutChoice::Modifiers::option{optionBit};
inline constexpr ShortcutChoice::Modifiers ShortcutChoice::Modifiers::control{controlBit};
inline constexpr ShortcutChoice::Modifiers ShortcutChoice::Modifiers::shift{shiftBit};

}  // namespace quillory

template <>
struct std::hash<quillory::ShortcutChoice::Modifiers> {
  std::size_t operator()(quillory::ShortcutChoice::Modifiers modifiers) const noexcept {
    return std::hash<std::int64_t>{}(modifiers.rawValue);
  }
};

template <>
struct std::hash<quillory::ShortcutChoice> {
  std::size_t operator()(const quillory::ShortcutChoice& shortcut) const noexcept;
};
