#pragma once
// A surface of our own in the overlay layer of an output (zwlr_layer_shell_v1), showing images
// we draw: centred at the bottom edge above the panels, or at a given place on the output, never
// given the keyboard (interactivity none) and with an empty input region, so the focused
// application keeps the keyboard and the pointer reaches what lies below. Its output is fixed
// once it is made: a surface for another output is a new surface. Frames are copied into shared-memory buffers; a buffer the compositor
// still reads is not written, and a frame that finds both busy is kept for the next release.
//
// Lives on the thread of its connection.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct wl_buffer;
struct wl_output;
struct wl_surface;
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
  };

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

  WaylandConnection& connection_;
  Config config_;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  std::array<Buffer, 2> buffers_{};
  void* memory_ = nullptr;
  std::size_t memorySize_ = 0;
  std::vector<std::uint8_t> pending_;  // the latest frame not yet shown
  bool configured_ = false;
  bool closed_ = false;
};

}  // namespace quillory
