#pragma once
// The command bar's keys: every key press that reaches the bar goes through here before the
// focused control, and is turned into an operation of the session by its phase, or passed on.
// Keys are named by their virtual key codes (platform/input/KeyCodes.h); the Control key plays
// the part of the table's command modifier.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace quillory {

class CommandBarSession;

struct CommandBarKey {
  std::uint16_t keyCode = 0;
  bool control = false;
  bool shift = false;
  QString characters;              // the key's characters ignoring modifiers
  bool inMultiLineEditor = false;  // the focused control is the editor of the text to change
};

struct CommandBarKeyContext {
  std::optional<std::uint16_t> holdKeyCode;  // the key of the shortcut that opened the bar
  bool holding = false;                      // hold-to-speak is running
  std::function<void()> close;               // closes the bar
};

// The digit 1 to 9 of a key, from its characters or else its key code; none otherwise.
std::optional<int> commandBarShortcutDigit(const CommandBarKey& key);

// Handles a key press; true when it is consumed.
bool handleCommandBarKey(CommandBarSession& session, const CommandBarKey& key, const CommandBarKeyContext& context);

namespace barkeys {
inline constexpr std::uint16_t kReturn = 36;
inline constexpr std::uint16_t kEnter = 76;
inline constexpr std::uint16_t kEscape = 53;
inline constexpr std::uint16_t kTab = 48;
inline constexpr std::uint16_t kC = 8;
inline constexpr std::uint16_t kR = 15;
inline constexpr std::uint16_t kK = 40;
inline constexpr std::uint16_t kLeft = 123;
inline constexpr std::uint16_t kRight = 124;
inline constexpr std::uint16_t kDown = 125;
inline constexpr std::uint16_t kUp = 126;
}  // namespace barkeys

}  // namespace quillory
