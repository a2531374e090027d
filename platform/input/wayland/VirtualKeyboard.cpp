/*
 * Types keysyms through a keyboard object that the compositor creates for this client. The
 * constructor compiles a keymap, uploads it as a file and keeps an xkb_state of its own;
 * sendKeysym() looks the keysym up in that keymap, sends the key and then mirrors it in the state
 * to learn whether modifiers changed. keyboard_ is set only after the rest has succeeded, so a
 * non-null value also means that keymap_ and state_ exist.
 */
#include "platform/input/wayland/VirtualKeyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/virtual-keyboard-unstable-v1-client.h"

namespace quillory {
namespace {

// The keymap as a memory file the compositor maps, NUL included.
int keymapFile(const char* text, std::size_t size) {
  const int fd = memfd_create("quillory-keymap", MFD_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t written = 0;
  // write() may take fewer bytes than offered, so the rest is offered again.
  while (written < size) {
    const ssize_t n = ::write(fd, text + written, size - written);
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    written += static_cast<std::size_t>(n);
  }
  return fd;
}

// Time stamp for key events, from a clock that never runs backwards; the cast wraps every 2^32 ms,
// about 49.7 days.
std::uint32_t milliseconds() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

VirtualKeyboard::VirtualKeyboard(WaylandConnection& connection) : connection_(connection) {
  if (connection.virtualKeyboards() == nullptr || connection.seat() == nullptr) return;
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context_ == nullptr) return;
  keymap_ = xkb_keymap_new_from_names(context_, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap_ == nullptr) return;
  state_ = xkb_state_new(keymap_);
  std::unique_ptr<char, decltype(&std::free)> text(xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1),
                                                   &std::free);
  if (state_ == nullptr || !text) return;
  const std::size_t size = std::strlen(text.get()) + 1;
  const int fd = keymapFile(text.get(), size);
  if (fd < 0) return;
  keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(connection.virtualKeyboards(), connection.seat());
  // The protocol wants a keymap before any key event. libwayland duplicates the descriptor when
  // the request is queued, so ours can be closed right after.
  zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
  ::close(fd);
  connection_.roundtrip();
}

VirtualKeyboard::~VirtualKeyboard() {
  if (keyboard_ != nullptr) {
    zwp_virtual_keyboard_v1_destroy(keyboard_);
    connection_.flush();
  }
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (context_ != nullptr) xkb_context_unref(context_);
}

// Searches layout 0, level 0 from the lowest keycode up, so the first match wins. With a "us"
// layout XK_v gives 55, while XK_V sits on level 1 and gives 0, meaning no key.
std::uint32_t VirtualKeyboard::keyFor(unsigned long keysym) const {
  const xkb_keycode_t min = xkb_keymap_min_keycode(keymap_);
  const xkb_keycode_t max = xkb_keymap_max_keycode(keymap_);
  for (xkb_keycode_t key = min; key <= max; ++key) {
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_, key, 0, 0, &syms);
    for (int i = 0; i < count; ++i) {
      if (syms[i] == keysym) return key;
    }
  }
  return 0;
}

bool VirtualKeyboard::sendKeysym(unsigned long keysym, bool pressed) {
  if (keyboard_ == nullptr) return false;
  const std::uint32_t key = keyFor(keysym);
  if (key == 0) return false;
  // The protocol takes evdev codes: XKB's less 8.
  zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), key - 8,
                              pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
  // A virtual keyboard has to report its modifiers itself. Pressing Control_L sets a depressed bit
  // here and the matching release clears it, so a press without its release leaves Control on for
  // later keys.
  const auto changed = xkb_state_update_key(state_, key, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
  if (changed != 0) {
    zwp_virtual_keyboard_v1_modifiers(keyboard_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                                      xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                                      xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                                      xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
  }
  return connection_.flush();
}

}  // namespace quillory
