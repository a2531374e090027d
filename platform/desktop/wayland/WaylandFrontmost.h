#pragma once
// The frontmost application in a Wayland session. A Wayland client sees no other client's
// windows, so the compositor has to tell: wlroots compositors (sway, Hyprland, labwc...) list
// every toplevel with its application id and whether it is activated, and KWin tells a script
// of ours (KWinActiveWindow). Where one does, the activated window is the frontmost application,
// also when it says nothing on the accessibility bus (foot and other terminals), and none is
// frontmost while none is activated. AT-SPI still gives the process behind the window (the
// field read-back needs it) when its active window is the same one. Elsewhere (GNOME's mutter)
// AT-SPI alone tells.
//
// Lives on the thread of the connection's event loop.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/Frontmost.h"

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace quillory {

class KWinActiveWindow;
class WaylandConnection;

// A toplevel as the compositor describes it.
struct Toplevel {
  std::string appId;  // the desktop-file id by convention; may be empty
  std::string title;
  int pid = 0;  // where the compositor tells it
  bool operator==(const Toplevel&) const = default;
};

// The frontmost application from the compositor's activated toplevel (none: nothing is in front)
// and the one AT-SPI reports: the AT-SPI application lends its process and name when it is the
// same window (the same process, the same title, or its identifier or name is the application id).
std::optional<RunningApplication> joinFrontmost(const std::optional<Toplevel>& activated,
                                                const std::optional<RunningApplication>& accessible);

class WaylandFrontmost final : public Frontmost {
 public:
  // `kwin`: KWin's reports, where the session is Plasma's (may be null).
  WaylandFrontmost(WaylandConnection& connection, Frontmost& accessible, KWinActiveWindow* kwin = nullptr);
  ~WaylandFrontmost() override;
  WaylandFrontmost(const WaylandFrontmost&) = delete;
  WaylandFrontmost& operator=(const WaylandFrontmost&) = delete;

  // Whether the compositor tells the activated window (else AT-SPI alone tells).
  bool tellsActivation() const;

  std::optional<RunningApplication> frontmost() override;
  void setOnChange(std::function<void(const RunningApplication&)> onChange) override;
  // Asks the compositor to activate the application's toplevel (wlroots compositors do).
  bool bringToFront(const std::string& identifier) override;

  struct Listeners;

 private:
  struct Handle {
    zwlr_foreign_toplevel_handle_v1* proxy = nullptr;
    Toplevel pending;
    Toplevel shown;
    bool pendingActivated = false;
    bool activated = false;
    std::uint64_t activatedAt = 0;  // the order of activation, for the rare moment two say so
  };
  std::optional<Toplevel> activatedToplevel() const;
  void changed();

  WaylandConnection& connection_;
  Frontmost& accessible_;
  KWinActiveWindow* kwin_;
  zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
  std::map<zwlr_foreign_toplevel_handle_v1*, std::unique_ptr<Handle>> handles_;
  std::uint64_t activations_ = 0;
  std::optional<RunningApplication> last_;
  std::function<void(const RunningApplication&)> onChange_;
};

}  // namespace quillory
