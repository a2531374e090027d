#pragma once
// A connection of our own to the Wayland compositor named by WAYLAND_DISPLAY, read on the Qt
// event loop of the thread that makes it. It binds the first seat and the globals the program's
// backends use when the compositor offers them: the virtual keyboard manager (wlroots), the
// data-control manager (wlroots, KWin), and the compositor, shared memory and layer shell
// (wlroots, KWin) for surfaces of our own, with the outputs such a surface can be put on; the
// list of other clients' toplevels (wlroots) is bound for whoever asks for it. Other compositors
// (GNOME's mutter) offer none of these; the backends then say they are unavailable.
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_compositor;
struct wl_shm;
struct zwlr_layer_shell_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_data_control_manager_v1;
struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_foreign_toplevel_manager_v1;
class QSocketNotifier;

namespace quillory {

// An output (a monitor) where the compositor lays it out, in logical pixels with y growing
// downwards from the top left of the compositor's space.
struct WaylandOutput {
  wl_output* output = nullptr;
  std::string name;  // the connector, for example "HDMI-A-1"
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class WaylandConnection final : public QObject {
  Q_OBJECT
 public:
  explicit WaylandConnection(QObject* parent = nullptr);
  ~WaylandConnection() override;
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  bool isOpen() const { return display_ != nullptr; }
  wl_display* display() const { return display_; }
  wl_seat* seat() const { return seat_; }
  // What the seat has now (wl_seat's capability bits: a pointer, a keyboard).
  std::uint32_t seatCapabilities() const { return seatCapabilities_; }
  zwp_virtual_keyboard_manager_v1* virtualKeyboards() const { return virtualKeyboards_; }
  zwlr_data_control_manager_v1* dataControl() const { return dataControl_; }
  wl_compositor* compositor() const { return compositor_; }
  wl_shm* shm() const { return shm_; }
  zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
  // A manager of its own of the other clients' toplevels for the caller, who sets its listener
  // before the connection is next dispatched and destroys it; null where the compositor keeps
  // them to itself.
  zwlr_foreign_toplevel_manager_v1* bindForeignToplevels();
  // The outputs whose place the compositor has told (it tells through xdg-output), in the order
  // it announced them; plugged and unplugged ones come and go as the connection is dispatched.
  std::vector<WaylandOutput> outputs() const;

  // Sends what is queued; false once the connection is broken.
  bool flush();
  // Waits until the compositor has handled everything sent so far, dispatching what arrives.
  bool roundtrip();
  // Reads and dispatches what the compositor sent (also run by the socket notifier).
  void dispatch();

  struct Globals;
  struct Outputs;

 private:
  struct BoundOutput {
    std::uint32_t global = 0;
    zxdg_output_v1* place = nullptr;
    WaylandOutput seen;
  };
  void describe(BoundOutput& output);

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  std::uint32_t seatCapabilities_ = 0;
  zwp_virtual_keyboard_manager_v1* virtualKeyboards_ = nullptr;
  zwlr_data_control_manager_v1* dataControl_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  zxdg_output_manager_v1* outputPlaces_ = nullptr;
  std::uint32_t foreignToplevels_ = 0;  // the global's name, 0 when there is none
  std::uint32_t foreignToplevelsVersion_ = 0;
  std::vector<std::unique_ptr<BoundOutput>> outputs_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace quillory
