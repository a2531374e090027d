/*
 * Asks a running sway about its windows and outputs through swaymsg, and moves and clicks a
 * pointer in it through the virtual pointer protocol. The queries are independent: each runs
 * swaymsg anew and reads the JSON it prints. VirtualPointer holds one Wayland connection, over
 * which Globals fills in the seat and manager that the constructor needs to create the pointer.
 * The environment variables of the test harness say where the IPC socket and the Wayland display
 * are.
 */
#include "tests/desktop/SwaySession.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <cstring>

#include "tests/desktop/wlr-virtual-pointer-unstable-v1-client.h"

namespace quillory::testing {
namespace {

// Depth first, with 0 for no answer. A focused node without a pid, such as an empty workspace,
// also gives 0, and the search then goes on among its siblings.
qint64 focusedPid(const QJsonObject& node) {
  if (node.value("focused").toBool()) return node.value("pid").toInteger();
  // Sway lists floating windows apart from the tiled ones, so both lists are searched.
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const QJsonValue& child : node.value(children).toArray()) {
      if (const qint64 pid = focusedPid(child.toObject())) return pid;
    }
  }
  return 0;
}

// Containers carry no pid and are passed through. A process with two windows is listed twice.
void windowPids(const QJsonObject& node, QList<qint64>& pids) {
  if (node.contains("pid")) pids << node.value("pid").toInteger();
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const QJsonValue& child : node.value(children).toArray()) windowPids(child.toObject(), pids);
  }
}

}  // namespace

QJsonDocument swaymsg(const QStringList& arguments) {
  const QDir dir(qEnvironmentVariable("QUILLORY_TEST_SWAYSOCK_DIR"));
  // QDir lists sockets only under the System filter; with Files alone they would be left out.
  const QStringList sockets = dir.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
  if (sockets.isEmpty()) return {};
  QProcess sway;
  sway.start(QStringLiteral("swaymsg"),
             QStringList{QStringLiteral("-s"), dir.filePath(sockets.front()), QStringLiteral("-r")} + arguments);
  // No socket, no answer within 5 seconds and unreadable output all give an empty document, which
  // the callers turn into 0 or an empty list.
  if (!sway.waitForFinished(5000)) return {};
  return QJsonDocument::fromJson(sway.readAllStandardOutput());
}

qint64 swayFocusedPid() { return focusedPid(swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}).object()); }

QList<qint64> swayWindowPids() {
  QList<qint64> pids;
  windowPids(swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}).object(), pids);
  return pids;
}

QStringList swayOutputs() {
  QStringList names;
  for (const QJsonValue& output : swaymsg({QStringLiteral("-t"), QStringLiteral("get_outputs")}).array()) {
    if (output.toObject().value("active").toBool()) names << output.toObject().value("name").toString();
  }
  return names;
}

// Nested in VirtualPointer so that the static callbacks may set its private members; data is the
// pointer passed to wl_registry_add_listener.
struct VirtualPointer::Globals {
  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* self = static_cast<VirtualPointer*>(data);
    // The first seat announced is kept; later ones are ignored.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat_ == nullptr) {
      self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
      self->manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
          wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
  }
  static void remove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener kRegistry = {&global, &remove};
};

VirtualPointer::VirtualPointer() {
  display_ = wl_display_connect(qgetenv("QUILLORY_TEST_WAYLAND_DISPLAY").constData());
  if (display_ == nullptr) return;
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &Globals::kRegistry, this);
  // The compositor announces its globals during this round trip, so seat_ and manager_ are settled
  // when it returns.
  wl_display_roundtrip(display_);
  // pointer_ stays null here, which makes moveTo and click do nothing.
  if (manager_ == nullptr || seat_ == nullptr) return;
  pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager_, seat_);
  wl_display_roundtrip(display_);
}

// The objects go before the connection they belong to, and the round trip gets the destroy
// requests to the compositor before it closes.
VirtualPointer::~VirtualPointer() {
  if (display_ == nullptr) return;
  if (pointer_ != nullptr) zwlr_virtual_pointer_v1_destroy(pointer_);
  if (manager_ != nullptr) zwlr_virtual_pointer_manager_v1_destroy(manager_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  wl_registry_destroy(registry_);
  wl_display_roundtrip(display_);
  wl_display_disconnect(display_);
}

// The frame closes a group of pointer events; the round trip returns once the compositor has
// processed it.
void VirtualPointer::send() {
  zwlr_virtual_pointer_v1_frame(pointer_);
  wl_display_roundtrip(display_);
}

// The position is a share of width and height: x 960 of 1920 is halfway across.
void VirtualPointer::moveTo(int x, int y, int width, int height) {
  if (pointer_ == nullptr) return;
  zwlr_virtual_pointer_v1_motion_absolute(pointer_, time_ += 10, std::uint32_t(x), std::uint32_t(y),
                                          std::uint32_t(width), std::uint32_t(height));
  send();
}

// Press and release go in separate frames. The 50 ms between them exists only in the timestamps;
// nothing sleeps.
void VirtualPointer::click() {
  if (pointer_ == nullptr) return;
  zwlr_virtual_pointer_v1_button(pointer_, time_ += 10, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
  send();
  zwlr_virtual_pointer_v1_button(pointer_, time_ += 50, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
  send();
}

}  // namespace quillory::testing
