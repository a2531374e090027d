#pragma once
// Keys typed through the compositor's virtual keyboard (zwp_virtual_keyboard_v1, offered by
// wlroots compositors such as sway and Hyprland): a keyboard of our own with the default XKB
// keymap (the layout XKB_DEFAULT_LAYOUT names, else "us"). A keysym is typed with the key that
// gives it without Shift; the state of the modifiers is sent after each modifier key, so that
// Control+V reaches the focused application as Control+V.
#include <cstdint>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct zwp_virtual_keyboard_v1;

namespace quillory {

class WaylandConnection;

class VirtualKeyboard {
 public:
  explicit VirtualKeyboard(WaylandConnection& connection);
  ~VirtualKeyboard();
  VirtualKeyboard(const VirtualKeyboard&) = delete;
  VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

  // Whether the compositor gave us a keyboard with our keymap.
  bool isAvailable() const { return keyboard_ != nullptr; }
  // Presses or releases the key of this keysym; false when no key of the keymap gives it.
  bool sendKeysym(unsigned long keysym, bool pressed);

 private:
  std::uint32_t keyFor(unsigned long keysym) const;

  WaylandConnection& connection_;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;
};

}  // namespace quillory
