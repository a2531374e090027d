#pragma once
// A surface of our own in the overlay layer of an output (zwlr_layer_shell_v1), showing images
// we draw: centred at the bottom edge above the panels, or at a given place on the output. It is
// not given the keyboard (interactivity none), so the focused application keeps it; a plain
// surface has an empty input region, so the pointer reaches what lies below, and an interactive
// one takes the pointer over all of it and asks for the keyboard only while told to (a field of
// its own being typed into), handing both to its callbacks. Its output is fixed
// once it is made: a surface for another output is a new surface. Frames are copied into shared-memory buffers; a buffer the compositor
// still reads is not written, and a frame that finds both busy is kept for the next release.
//
// Lives on the thread of its connection.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct wl_buffer;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct zwlr_layer_surface_v1;

namespace quillory {

class WaylandConnection;

class LayerSurface {
 public:
  // How far the surface's top left corner stands from its output's, in logical pixels.
  struct Offset {
    int left = 0;
    int top = 0;
    bool operator==(const Offset&) const = default;
  };
  struct Config {
    int width = 0;
    int height = 0;
    wl_output* output = nullptr;  // none: the compositor's choice (the output last used)
    // At this place on the output, over everything there, panels included; none: centred at the
    // bottom edge, `bottomMargin` above the panels there.
    std::optional<Offset> offset;
    int bottomMargin = 0;
    std::string nameSpace;  // how the compositor's rules name the surface
    bool interactive = false;  // takes the pointer, and the keyboard when asked
  };

  // What the pointer does over an interactive surface, at a place in its logical pixels.
  struct Pointer {
    enum class Kind { Enter, Leave, Motion, Press, Release, Scroll };
    Kind kind = Kind::Motion;
    double x = 0;
    double y = 0;
    std::uint32_t button = 0;  // Linux's code (BTN_LEFT...) of a press or release
    double scroll = 0;         // of a vertical scroll, in the compositor's steps (positive: down)
  };
  // A key pressed or released while the surface has the keyboard, read through the keymap the
  // compositor sent.
  struct Key {
    bool pressed = false;
    std::uint32_t keysym = 0;
    std::string text;  // what it types, UTF-8; empty for keys that type nothing
    bool shift = false;
    bool control = false;
    bool alt = false;
  };
  std::function<void(const Pointer&)> onPointer;
  std::function<void(const Key&)> onKey;

  // Whether the compositor of `connection` offers what a layer surface needs.
  static bool isOffered(const WaylandConnection& connection);

  // Makes nothing where the compositor offers no layer shell (isAvailable is then false).
  LayerSurface(WaylandConnection& connection, Config config);
  ~LayerSurface();
  LayerSurface(const LayerSurface&) = delete;
  LayerSurface& operator=(const LayerSurface&) = delete;

  bool isAvailable() const { return surface_ != nullptr; }
  // Whether the compositor has placed the surface (its first configure arrived).
  bool isConfigured() const { return configured_; }
  bool isClosed() const { return closed_; }
  const Config& config() const { return config_; }

  // An interactive surface asks for the keyboard (given to it at once, in the overlay layer) or
  // gives it back to the application it came from.
  void setKeyboardWanted(bool wanted);

  // Shows a frame of premultiplied ARGB pixels (Qt's Format_ARGB32_Premultiplied), `stride` bytes
  // a row; a frame of another size than the surface's is ignored.
  void show(const std::uint8_t* pixels, int width, int height, int stride);

  struct Listeners;

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint8_t* data = nullptr;
    bool busy = false;
    LayerSurface* owner = nullptr;
  };
  void present();
  void point(Pointer::Kind kind, int x, int y);
  void tell(const Pointer& pointer);

  WaylandConnection& connection_;
  Config config_;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  std::array<Buffer, 2> buffers_{};
  void* memory_ = nullptr;
  std::size_t memorySize_ = 0;
  std::vector<std::uint8_t> pending_;  // the latest frame not yet shown
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  bool pointerIn_ = false;
  bool keyboardIn_ = false;
  double pointerX_ = 0;
  double pointerY_ = 0;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* keyState_ = nullptr;
  bool configured_ = false;
  bool closed_ = false;
};

}  // namespace quillory
