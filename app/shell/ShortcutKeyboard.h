#pragma once
// What recording a global shortcut inside a window needs of the desktop: the virtual key code of
// a key the window received, whether the program can take a combination before it is stored, and
// its own shortcuts out of the way meanwhile.
#include <cstdint>
#include <optional>

#include "app/notes-model/ShortcutChoice.h"

namespace quillory {

class ShortcutKeyboard {
 public:
  virtual ~ShortcutKeyboard() = default;
  // By the key's hardware code as the window system numbers it; none for a key that has no
  // virtual key code.
  virtual std::optional<std::uint16_t> keyCodeForScanCode(std::uint32_t scanCode) = 0;
  // True when the program already holds the combination or no other program does; false when
  // the window system refuses it (another program has grabbed it).
  virtual bool canTakeShortcut(const ShortcutChoice& shortcut) = 0;
  // While a shortcut is being recorded the program's own global shortcuts are let go, so that
  // pressing one records it instead of running it; they are taken again when recording ends.
  virtual void setShortcutsSuspended(bool suspended) = 0;
};

}  // namespace quillory
