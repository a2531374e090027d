#pragma once
// The harness's headless sway as its tests ask it (its IPC through swaymsg: the tree, the
// outputs), and a pointer of a test's own on it that moves and clicks (the compositor's virtual
// pointer, on a connection of its own).
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cstdint>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace quillory::testing {

// What sway answers to `swaymsg -r <arguments>`; empty when it cannot be asked.
QJsonDocument swaymsg(const QStringList& arguments);
// The process id of the window that has sway's focus; 0 when none has.
qint64 swayFocusedPid();
// The process ids of the windows in sway's tree, tiled or floating.
QList<qint64> swayWindowPids();
// The names of the active outputs.
QStringList swayOutputs();

class VirtualPointer {
 public:
  // On the compositor of QUILLORY_TEST_WAYLAND_DISPLAY; isOpen false where it offers none.
  VirtualPointer();
  ~VirtualPointer();
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  bool isOpen() const { return pointer_ != nullptr; }
  // Moves to a place of the compositor's layout, `width` × `height` logical pixels in all.
  void moveTo(int x, int y, int width, int height);
  // Presses and releases the left button where the pointer is.
  void click();

  struct Globals;

 private:
  void send();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
  std::uint32_t time_ = 0;
};

}  // namespace quillory::testing
