/*
 * Connects to the Wayland display, binds the globals the application uses and feeds the
 * connection's events into Qt's event loop. The constructor waits for the registry's announcements
 * and, if there are outputs, for their descriptions, so outputs() can answer right after it. From
 * then on a socket notifier calls dispatch(), which reads without blocking and runs the listeners.
 * Without a display the object still exists: its pointers stay null and flush() and roundtrip()
 * return false.
 */
#include "platform/wayland/WaylandConnection.h"

#include <QSocketNotifier>
#include <poll.h>
#include <algorithm>
#include <cstring>
#include <wayland-client.h>

#include "platform/wayland/virtual-keyboard-unstable-v1-client.h"
#include "platform/wayland/wlr-foreign-toplevel-management-unstable-v1-client.h"
#include "platform/wayland/wlr-layer-shell-unstable-v1-client.h"
#include "platform/wayland/wlr-data-control-unstable-v1-client.h"
#include "platform/wayland/xdg-output-unstable-v1-client.h"

namespace quillory {

// Registry and seat callbacks. Globals arrive in no fixed order, so no branch may rely on another
// having run.
struct WaylandConnection::Globals {
  static void capabilities(void* data, wl_seat*, uint32_t capabilities) {
    static_cast<WaylandConnection*>(data)->seatCapabilities_ = capabilities;
  }
  // The empty entry is the seat's name, an event of version 2; the seat is bound at version 1 and
  // does not send it.
  static constexpr wl_seat_listener kSeat = {&capabilities, nullptr};
  static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    // The first seat is kept and further ones are ignored.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat_ == nullptr) {
      self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
      wl_seat_add_listener(self->seat_, &kSeat, self);
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
      self->virtualKeyboards_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
          wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
      // Binding above the announced version is a protocol error, hence the minimum: a compositor
      // offering 1 gets 1, one offering 3 gets 2.
      self->dataControl_ = static_cast<zwlr_data_control_manager_v1*>(
          wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, std::min<uint32_t>(version, 2)));
    } else if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
      self->compositor_ = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
      self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
      self->layerShell_ =
          static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    } else if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
      // Only noted, not bound: bindForeignToplevels() does that on demand.
      self->foreignToplevels_ = name;
      self->foreignToplevelsVersion_ = version;
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
      // Held by pointer, because the output's listener keeps its address, which must survive the
      // growth of the vector.
      auto bound = std::make_unique<BoundOutput>();
      bound->global = name;
      bound->seen.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
      self->describe(*bound);
      self->outputs_.push_back(std::move(bound));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && self->outputPlaces_ == nullptr) {
      // Version 2 names the outputs and still ends each description with its own done event.
      self->outputPlaces_ = static_cast<zxdg_output_manager_v1*>(
          wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, std::min<uint32_t>(version, 2)));
      // Outputs announced before this manager could not be described then; this catches up on
      // them.
      for (auto& output : self->outputs_) self->describe(*output);
    }
  }
  // Acts on outputs alone; the removal of another global finds no match and is ignored.
  static void globalRemove(void* data, wl_registry*, uint32_t name) {
    auto* self = static_cast<WaylandConnection*>(data);
    auto gone = std::find_if(self->outputs_.begin(), self->outputs_.end(),
                             [name](const auto& output) { return output->global == name; });
    if (gone == self->outputs_.end()) return;
    if ((*gone)->place != nullptr) zxdg_output_v1_destroy((*gone)->place);
    wl_output_destroy((*gone)->seen.output);
    self->outputs_.erase(gone);
  }
};

struct WaylandConnection::Outputs {
  static void position(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto* output = static_cast<BoundOutput*>(data);
    output->seen.x = x;
    output->seen.y = y;
  }
  static void size(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto* output = static_cast<BoundOutput*>(data);
    output->seen.width = width;
    output->seen.height = height;
  }
  // Nothing to do, but the entry must exist: libwayland aborts on an event whose listener is null.
  static void done(void*, zxdg_output_v1*) {}
  static void name(void* data, zxdg_output_v1*, const char* name) { static_cast<BoundOutput*>(data)->seen.name = name; }
  static void description(void*, zxdg_output_v1*, const char*) {}

  static constexpr zxdg_output_v1_listener kPlace = {&position, &size, &done, &name, &description};
};

// Asks for an output's place once both the output and the manager are known, whichever came first.
// The second check keeps the repeated calls from asking twice.
void WaylandConnection::describe(BoundOutput& output) {
  if (outputPlaces_ == nullptr || output.place != nullptr) return;
  output.place = zxdg_output_manager_v1_get_xdg_output(outputPlaces_, output.seen.output);
  zxdg_output_v1_add_listener(output.place, &Outputs::kPlace, &output);
}

// Null without a display or when the compositor announced no such manager (registry names of 0 are
// taken as unset). Each call binds a new object, which is not kept here, so the destructor does
// not destroy it.
zwlr_foreign_toplevel_manager_v1* WaylandConnection::bindForeignToplevels() {
  if (registry_ == nullptr || foreignToplevels_ == 0) return nullptr;
  return static_cast<zwlr_foreign_toplevel_manager_v1*>(
      wl_registry_bind(registry_, foreignToplevels_, &zwlr_foreign_toplevel_manager_v1_interface,
                       std::min<uint32_t>(foreignToplevelsVersion_, 3)));
}

// Outputs whose size has not arrived yet are left out, so a newly plugged one appears only after
// its description. The result is a copy and does not follow later changes.
std::vector<WaylandOutput> WaylandConnection::outputs() const {
  std::vector<WaylandOutput> placed;
  for (const auto& output : outputs_) {
    if (output->seen.width > 0 && output->seen.height > 0) placed.push_back(output->seen);
  }
  return placed;
}

namespace {
const wl_registry_listener kRegistryListener = {&WaylandConnection::Globals::global,
                                                &WaylandConnection::Globals::globalRemove};
}  // namespace

WaylandConnection::WaylandConnection(QObject* parent) : QObject(parent) {
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) return;
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // Blocks until the registry has announced its globals, running global() for each.
  wl_display_roundtrip(display_);
  // A second roundtrip: the outputs describe their places in answer to the first.
  if (!outputs_.empty()) wl_display_roundtrip(display_);
  notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { dispatch(); });
}

WaylandConnection::~WaylandConnection() {
  // The notifier watches the display's descriptor, so it must be gone before the disconnect closes
  // it.
  notifier_.reset();
  if (display_ == nullptr) return;
  if (dataControl_ != nullptr) zwlr_data_control_manager_v1_destroy(dataControl_);
  if (virtualKeyboards_ != nullptr) zwp_virtual_keyboard_manager_v1_destroy(virtualKeyboards_);
  if (layerShell_ != nullptr) zwlr_layer_shell_v1_destroy(layerShell_);
  for (const auto& output : outputs_) {
    // The place goes before the output it describes, and both before their manager. Everything
    // must be destroyed before the disconnect frees the display.
    if (output->place != nullptr) zxdg_output_v1_destroy(output->place);
    wl_output_destroy(output->seen.output);
  }
  if (outputPlaces_ != nullptr) zxdg_output_manager_v1_destroy(outputPlaces_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

// Also false when the socket is full and part of the requests remains queued.
bool WaylandConnection::flush() { return display_ != nullptr && wl_display_flush(display_) >= 0; }

// Blocks for the compositor's answer, and listeners may run before it returns.
bool WaylandConnection::roundtrip() { return display_ != nullptr && wl_display_roundtrip(display_) >= 0; }

void WaylandConnection::dispatch() {
  if (display_ == nullptr) return;
  // A roundtrip since the notifier fired may have read everything: read only what is there.
  while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
  wl_display_flush(display_);
  pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
  if (::poll(&fd, 1, 0) > 0) {
    // After a fatal error the socket can stay readable, and the notifier would fire without end;
    // disabling it stops that.
    if (wl_display_read_events(display_) < 0) notifier_->setEnabled(false);
  } else {
    // A successful prepare_read must be matched by a read or a cancel, or other readers of the
    // display would wait forever.
    wl_display_cancel_read(display_);
  }
  // Reading only queues the events; the listeners run here.
  wl_display_dispatch_pending(display_);
  // What the handlers asked in answer (an output's place, an acknowledged configure) goes out now,
  // not with whatever is sent next.
  wl_display_flush(display_);
}

}  // namespace quillory
