#include "platform/wayland/LayerSurface.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/wlr-layer-shell-unstable-v1-client.h"

namespace quillory {

struct LayerSurface::Listeners {
  static void configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t, std::uint32_t) {
    auto* self = static_cast<LayerSurface*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    self->configured_ = true;
    self->present();
  }
  static void closed(void* data, zwlr_layer_surface_v1*) {
    auto* self = static_cast<LayerSurface*>(data);
    self->closed_ = true;
  }
  static void release(void* data, wl_buffer*) {
    auto* buffer = static_cast<Buffer*>(data);
    buffer->busy = false;
    buffer->owner->present();
  }

  static constexpr zwlr_layer_surface_v1_listener kLayer = {&configure, &closed};
  static constexpr wl_buffer_listener kBuffer = {&release};
};

LayerSurface::LayerSurface(WaylandConnection& connection, Config config)
    : connection_(connection), config_(std::move(config)) {
  if (connection.layerShell() == nullptr || connection.compositor() == nullptr || connection.shm() == nullptr ||
      config_.width <= 0 || config_.height <= 0) {
    return;
  }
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
    memory_ = nullptr;
    ::close(fd);
    return;
  }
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
  wl_shm_pool_destroy(pool);

  surface_ = wl_compositor_create_surface(connection.compositor());
  // An empty input region: the pointer passes through to the windows below.
  wl_region* none = wl_compositor_create_region(connection.compositor());
  wl_surface_set_input_region(surface_, none);
  wl_region_destroy(none);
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

LayerSurface::~LayerSurface() {
  if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
  if (surface_ != nullptr) wl_surface_destroy(surface_);
  for (Buffer& b : buffers_) {
    if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
  }
  if (memory_ != nullptr) munmap(memory_, memorySize_);
  connection_.flush();
}

void LayerSurface::show(const std::uint8_t* pixels, int width, int height, int stride) {
  if (surface_ == nullptr || closed_ || width != config_.width || height != config_.height) return;
  const std::size_t row = std::size_t(width) * 4;
  pending_.resize(row * std::size_t(height));
  for (int y = 0; y < height; ++y) std::memcpy(pending_.data() + y * row, pixels + std::size_t(y) * stride, row);
  present();
}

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
  pending_.clear();
  free->busy = true;
  wl_surface_attach(surface_, free->buffer, 0, 0);
  wl_surface_damage(surface_, 0, 0, config_.width, config_.height);
  wl_surface_commit(surface_);
  connection_.flush();
}

}  // namespace quillory
