#pragma once
// The edit keys of the application that receives a delivery, by its identifier (desktop-file id or
// WM_CLASS class, compared without regard to case): most paste with Control+V and undo with
// Control+Z; terminals paste with Control+Shift+V and have no undo (Control+Z suspends the running
// program); the xterm family pastes the primary selection with Shift+Insert; Emacs yanks with
// Shift+Insert and undoes with Control+/.
#include <cstdint>
#include <optional>
#include <string>

namespace quillory {

struct EditKey {
  std::uint16_t keyCode = 0;  // virtual key code (platform/input/KeyCodes.h)
  std::int64_t modifiers = 0;
  bool operator==(const EditKey&) const = default;
  // As a Linux desktop names it: "Ctrl+Shift+V".
  std::string name() const;
};

struct ApplicationKeys {
  EditKey paste;
  // The paste key reads the primary selection rather than the clipboard.
  bool pastesPrimary = false;
  std::optional<EditKey> undo;
  bool operator==(const ApplicationKeys&) const = default;
  // Terminals, and only they, have no undo key.
  bool isTerminal() const { return !undo.has_value(); }

  // The keys of the application with this identifier; the common ones without an identifier.
  static ApplicationKeys of(const std::optional<std::string>& identifier);
};

}  // namespace quillory
