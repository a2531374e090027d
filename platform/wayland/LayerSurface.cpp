/*
 * Puts images on a compositor's overlay layer and turns the seat's input into callbacks. The
 * constructor sets up two shared-memory buffers and commits the surface without content; the
 * compositor's configure then opens the way for frames. show() keeps one pending frame, and
 * present() moves it into a free buffer as soon as the surface is configured and a buffer is idle,
 * so it is called from show(), from configure and from each buffer release. Input events pass
 * through the static listeners, which use pointerIn_ and keyboardIn_ to drop what belongs to other
 * surfaces of the same connection.
 */
#include "platform/wayland/LayerSurface.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>

#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/wlr-layer-shell-unstable-v1-client.h"

namespace quillory {

// The C callbacks libwayland calls, with the object given at registration as `data`. Being nested
// in LayerSurface gives them access to its private state.
struct LayerSurface::Listeners {
  static void configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t, std::uint32_t) {
    auto* self = static_cast<LayerSurface*>(data);
    // The acknowledgement must precede the first buffer: attaching one to an unconfigured layer
    // surface is a protocol error. A frame handed to show() before this point has been waiting in
    // pending_ and goes out below.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    self->configured_ = true;
    self->present();
  }
  static void closed(void* data, zwlr_layer_surface_v1*) {
    auto* self = static_cast<LayerSurface*>(data);
    // Only the flag changes: show() and present() do nothing from here on, and the Wayland objects
    // stay until the destructor.
    self->closed_ = true;
  }
  static void release(void* data, wl_buffer*) {
    // Registered per buffer, so `data` is the Buffer and its owner leads back to the surface. A
    // frame that found both buffers busy is shown from here.
    auto* buffer = static_cast<Buffer*>(data);
    buffer->busy = false;
    buffer->owner->present();
  }

  // --- the pointer, while it is over this surface
  static void pointerEnter(void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<LayerSurface*>(data);
    // The seat reports on every surface of this client through each wl_pointer. Motion, button and
    // axis events name no surface, so the answer found here has to be remembered for them.
    self->pointerIn_ = surface == self->surface_;
    if (self->pointerIn_) self->point(Pointer::Kind::Enter, x, y);
  }
  static void pointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
    auto* self = static_cast<LayerSurface*>(data);
    if (surface != self->surface_ || !self->pointerIn_) return;
    self->pointerIn_ = false;
    self->tell(Pointer{.kind = Pointer::Kind::Leave, .x = self->pointerX_, .y = self->pointerY_});
  }
  static void pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<LayerSurface*>(data);
    if (self->pointerIn_) self->point(Pointer::Kind::Motion, x, y);
  }
  static void pointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                            std::uint32_t state) {
    auto* self = static_cast<LayerSurface*>(data);
    if (!self->pointerIn_) return;
    // Button events carry no position; the one stored by the last enter or motion is used.
    self->tell(Pointer{.kind = state == WL_POINTER_BUTTON_STATE_PRESSED ? Pointer::Kind::Press : Pointer::Kind::Release,
                       .x = self->pointerX_,
                       .y = self->pointerY_,
                       .button = button});
  }
  // Horizontal scrolling is dropped. An axis value of 15 is told as 1.5 steps, one of -10 as -1.
  static void pointerAxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
    auto* self = static_cast<LayerSurface*>(data);
    if (!self->pointerIn_ || axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
    // The compositor counts 10 units to a wheel step.
    self->tell(Pointer{.kind = Pointer::Kind::Scroll,
                       .x = self->pointerX_,
                       .y = self->pointerY_,
                       .scroll = wl_fixed_to_double(value) / 10});
  }

  // --- the keyboard, while this surface has it
  static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    auto* self = static_cast<LayerSurface*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
      ::close(fd);
      return;
    }
    // The mapping outlives the descriptor, which is therefore closed right after, whether mapping
    // worked or not.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (text == MAP_FAILED) return;
    // The size counts the terminating NUL of the keymap text, which is not part of what xkb
    // parses.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(self->xkb_, static_cast<const char*>(text), size - 1,
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (keymap == nullptr) return;
    // The old keymap and state are let go only once the new one has compiled, so a keymap that
    // fails to parse leaves the keys readable through the previous one.
    if (self->keyState_ != nullptr) xkb_state_unref(self->keyState_);
    if (self->keymap_ != nullptr) xkb_keymap_unref(self->keymap_);
    self->keymap_ = keymap;
    // The new state starts with no modifier held; the compositor's next modifiers event fills it
    // in.
    self->keyState_ = xkb_state_new(keymap);
  }
  static void keyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    auto* self = static_cast<LayerSurface*>(data);
    self->keyboardIn_ = surface == self->surface_;
  }
  static void keyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
    auto* self = static_cast<LayerSurface*>(data);
    if (surface == self->surface_) self->keyboardIn_ = false;
  }
  static void key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
    auto* self = static_cast<LayerSurface*>(data);
    // Keys cannot be read before a keymap has arrived, so they are dropped until then.
    if (!self->keyboardIn_ || self->keyState_ == nullptr || !self->onKey) return;
    // xkb counts keys from 8, evdev from 0.
    const xkb_keycode_t code = key + 8;
    Key pressed;
    pressed.pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    pressed.keysym = xkb_state_key_get_one_sym(self->keyState_, code);
    char text[64] = {};
    // The return value is the length without the NUL; 0 means the key types nothing, and text
    // stays empty.
    if (xkb_state_key_get_utf8(self->keyState_, code, text, sizeof text) > 0) pressed.text = text;
    const auto active = [self](const char* name) {
      // The call returns 1 for active, 0 for inactive and -1 for a modifier the keymap lacks;
      // comparing with 0 turns the last into false.
      return xkb_state_mod_name_is_active(self->keyState_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    pressed.shift = active(XKB_MOD_NAME_SHIFT);
    pressed.control = active(XKB_MOD_NAME_CTRL);
    pressed.alt = active(XKB_MOD_NAME_ALT);
    self->onKey(pressed);
  }
  static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                        std::uint32_t locked, std::uint32_t group) {
    auto* self = static_cast<LayerSurface*>(data);
    // This is the only place where the state changes: key() just reads it. The compositor sends
    // one effective layout, which is passed as the locked one, with the depressed and latched
    // layouts left at 0.
    if (self->keyState_ != nullptr) xkb_state_update_mask(self->keyState_, depressed, latched, locked, 0, 0, group);
  }

  static constexpr zwlr_layer_surface_v1_listener kLayer = {&configure, &closed};
  static constexpr wl_buffer_listener kBuffer = {&release};
  // The empty entries are events of later protocol versions. The connection binds its seat at
  // version 1, and its pointers inherit that version, so they are not sent.
  static constexpr wl_pointer_listener kPointer = {&pointerEnter, &pointerLeave, &pointerMotion, &pointerButton,
                                                   &pointerAxis, nullptr, nullptr, nullptr, nullptr};
  // The empty entry, repeat_info, came with version 4 and is likewise not sent to a version 1
  // keyboard.
  static constexpr wl_keyboard_listener kKeyboard = {&keymap, &keyboardEnter, &keyboardLeave, &key, &modifiers,
                                                     nullptr};
};

// Converts from Wayland's 24.8 fixed point (a raw 384 is 1.5) and stores the position for the
// events that carry none.
void LayerSurface::point(Pointer::Kind kind, wl_fixed_t x, wl_fixed_t y) {
  pointerX_ = wl_fixed_to_double(x);
  pointerY_ = wl_fixed_to_double(y);
  tell(Pointer{.kind = kind, .x = pointerX_, .y = pointerY_});
}

void LayerSurface::tell(const Pointer& pointer) {
  if (onPointer) onPointer(pointer);
}

bool LayerSurface::isOffered(const WaylandConnection& connection) {
  return connection.layerShell() != nullptr && connection.compositor() != nullptr && connection.shm() != nullptr;
}

// Each early return leaves surface_ null, which is what isAvailable() reports, and leaves the
// members in a state the destructor can handle. The listeners keep `this` and the addresses of the
// buffers, so the object must not move; its copy operations are deleted.
LayerSurface::LayerSurface(WaylandConnection& connection, Config config)
    : connection_(connection), config_(std::move(config)) {
  if (!isOffered(connection) || config_.width <= 0 || config_.height <= 0) return;
  // Four bytes a pixel. A 200 by 50 surface has a stride of 800 and frames of 40000 bytes, so the
  // memory is 80000 bytes and the second buffer starts at 40000.
  const int stride = config_.width * 4;
  const std::size_t frame = std::size_t(stride) * std::size_t(config_.height);
  const int fd = memfd_create("quillory-layer-surface", MFD_CLOEXEC);
  if (fd < 0) return;
  memorySize_ = frame * buffers_.size();
  if (ftruncate(fd, static_cast<off_t>(memorySize_)) != 0) {
    ::close(fd);
    return;
  }
  memory_ = mmap(nullptr, memorySize_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    // MAP_FAILED is not null; without this the destructor would try to unmap it.
    memory_ = nullptr;
    ::close(fd);
    return;
  }
  // The pool and the mapping hold the memory by themselves, so the descriptor can be closed after
  // this.
  wl_shm_pool* pool = wl_shm_create_pool(connection.shm(), fd, static_cast<std::int32_t>(memorySize_));
  ::close(fd);
  for (std::size_t i = 0; i < buffers_.size(); ++i) {
    Buffer& b = buffers_[i];
    b.owner = this;
    b.data = static_cast<std::uint8_t*>(memory_) + i * frame;
    b.buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * frame), config_.width, config_.height,
                                         stride, WL_SHM_FORMAT_ARGB8888);
    wl_buffer_add_listener(b.buffer, &Listeners::kBuffer, &b);
  }
  // The buffers keep the pool's memory alive on the compositor's side; only the making of further
  // buffers ends here.
  wl_shm_pool_destroy(pool);

  surface_ = wl_compositor_create_surface(connection.compositor());
  if (config_.interactive) {
    // Input objects of our own, which the compositor gives events only over our surfaces; asked
    // only of a seat that has them.
    const std::uint32_t has = connection.seatCapabilities();
    // Capabilities are looked at once: a pointer or keyboard the seat gains later is not picked up
    // by this surface.
    if (connection.seat() != nullptr && (has & WL_SEAT_CAPABILITY_POINTER) != 0) {
      pointer_ = wl_seat_get_pointer(connection.seat());
      wl_pointer_add_listener(pointer_, &Listeners::kPointer, this);
    }
    if (connection.seat() != nullptr && (has & WL_SEAT_CAPABILITY_KEYBOARD) != 0) {
      xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
      keyboard_ = wl_seat_get_keyboard(connection.seat());
      wl_keyboard_add_listener(keyboard_, &Listeners::kKeyboard, this);
    }
  } else {
    // An empty input region: the pointer passes through to the windows below.
    wl_region* none = wl_compositor_create_region(connection.compositor());
    // Takes effect with the commit at the end; the region is copied, so it can be destroyed at
    // once.
    wl_surface_set_input_region(surface_, none);
    wl_region_destroy(none);
  }
  layer_ = zwlr_layer_shell_v1_get_layer_surface(connection.layerShell(), surface_, config_.output,
                                                 ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, config_.nameSpace.c_str());
  zwlr_layer_surface_v1_add_listener(layer_, &Listeners::kLayer, this);
  zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(config_.width),
                                 static_cast<std::uint32_t>(config_.height));
  if (config_.offset) {
    // Margins from the top and left edges of the whole output: an exclusive zone of -1 counts
    // them from its edges rather than from beside the panels, and pushes nothing aside.
    zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    zwlr_layer_surface_v1_set_margin(layer_, config_.offset->top, 0, 0, config_.offset->left);
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
  } else {
    // An exclusive zone of 0 keeps the surface clear of the panels, pushing nothing aside.
    zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM);
    zwlr_layer_surface_v1_set_margin(layer_, 0, 0, config_.bottomMargin, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, 0);
  }
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, 0);
  // The first commit carries no buffer: the compositor answers with the surface's configure.
  wl_surface_commit(surface_);
  connection_.flush();
}

// Input objects go first and the mapping last, after the buffers that refer to it. Members never
// created are null and skipped, so this also cleans up after a constructor that returned early.
LayerSurface::~LayerSurface() {
  if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
  if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
  if (keyState_ != nullptr) xkb_state_unref(keyState_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (xkb_ != nullptr) xkb_context_unref(xkb_);
  // The layer role must be destroyed before the surface it was given to.
  if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
  if (surface_ != nullptr) wl_surface_destroy(surface_);
  for (Buffer& b : buffers_) {
    if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
  }
  if (memory_ != nullptr) munmap(memory_, memorySize_);
  connection_.flush();
}

void LayerSurface::setKeyboardWanted(bool wanted) {
  if (layer_ == nullptr || !config_.interactive) return;
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, wanted ? 1 : 0);
  // Interactivity is double-buffered state: the request has no effect until the surface is
  // committed.
  wl_surface_commit(surface_);
  connection_.flush();
}

// Copies the frame, so the caller's pixels are free once this returns. A frame still waiting is
// overwritten: under load the newest one is shown and those between are skipped.
void LayerSurface::show(const std::uint8_t* pixels, int width, int height, int stride) {
  if (surface_ == nullptr || closed_ || width != config_.width || height != config_.height) return;
  const std::size_t row = std::size_t(width) * 4;
  pending_.resize(row * std::size_t(height));
  // Rows are copied singly because the source may be padded: at width 200 and stride 832, 800
  // bytes are taken and 32 skipped. The buffers are packed without padding.
  for (int y = 0; y < height; ++y) std::memcpy(pending_.data() + y * row, pixels + std::size_t(y) * stride, row);
  present();
}

// Harmless to call at any time: it does nothing before the first configure, after closing, or with
// no frame waiting.
void LayerSurface::present() {
  if (!configured_ || closed_ || pending_.empty()) return;
  Buffer* free = nullptr;
  for (Buffer& b : buffers_) {
    if (!b.busy) {
      free = &b;
      break;
    }
  }
  if (free == nullptr) return;  // both are being read: the next release shows the frame
  std::memcpy(free->data, pending_.data(), pending_.size());
  // An empty vector marks that nothing waits, so a later release does not show the same frame
  // again. The capacity stays for the next show().
  pending_.clear();
  // Set before the commit hands the buffer over; only the release event clears it.
  free->busy = true;
  wl_surface_attach(surface_, free->buffer, 0, 0);
  // The whole surface is marked, since each frame replaces every pixel of the buffer.
  wl_surface_damage(surface_, 0, 0, config_.width, config_.height);
  wl_surface_commit(surface_);
  connection_.flush();
}

}  // namespace quillory
