#include "platform/wayland/WaylandConnection.h"

#include <QSocketNotifier>
#include <poll.h>
#include <algorithm>
#include <cstring>
#include <wayland-client.h>

#include "platform/wayland/virtual-keyboard-unstable-v1-client.h"
#include "platform/wayland/wlr-layer-shell-unstable-v1-client.h"
#include "platform/wayland/wlr-data-control-unstable-v1-client.h"

namespace quillory {

struct WaylandConnection::Globals {
  static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat_ == nullptr) {
      self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
      self->virtualKeyboards_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
          wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
      self->dataControl_ = static_cast<zwlr_data_control_manager_v1*>(
          wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, std::min<uint32_t>(version, 2)));
    } else if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
      self->compositor_ = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
      self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
      self->layerShell_ =
          static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    }
  }
  static void globalRemove(void*, wl_registry*, uint32_t) {}
};

namespace {
const wl_registry_listener kRegistryListener = {&WaylandConnection::Globals::global,
                                                &WaylandConnection::Globals::globalRemove};
}  // namespace

WaylandConnection::WaylandConnection(QObject* parent) : QObject(parent) {
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) return;
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  wl_display_roundtrip(display_);
  notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { dispatch(); });
}

WaylandConnection::~WaylandConnection() {
  notifier_.reset();
  if (display_ == nullptr) return;
  if (dataControl_ != nullptr) zwlr_data_control_manager_v1_destroy(dataControl_);
  if (virtualKeyboards_ != nullptr) zwp_virtual_keyboard_manager_v1_destroy(virtualKeyboards_);
  if (layerShell_ != nullptr) zwlr_layer_shell_v1_destroy(layerShell_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

bool WaylandConnection::flush() { return display_ != nullptr && wl_display_flush(display_) >= 0; }

bool WaylandConnection::roundtrip() { return display_ != nullptr && wl_display_roundtrip(display_) >= 0; }

void WaylandConnection::dispatch() {
  if (display_ == nullptr) return;
  // A roundtrip since the notifier fired may have read everything: read only what is there.
  while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
  wl_display_flush(display_);
  pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
  if (::poll(&fd, 1, 0) > 0) {
    if (wl_display_read_events(display_) < 0) notifier_->setEnabled(false);
  } else {
    wl_display_cancel_read(display_);
  }
  wl_display_dispatch_pending(display_);
}

}  // namespace quillory
