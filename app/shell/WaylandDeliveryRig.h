#pragma once
// The shell's delivery in the Wayland session of the test harness (its headless sway): keys through
// the portal, else the compositor's virtual keyboard, the data-control clipboard, the focus and the
// read-back through AT-SPI. Set WAYLAND_DISPLAY to the harness's compositor before making it; the
// test program itself stays on the X server. The portal is the one of `bus` (the session bus
// unless a compositor's session has its own). Shared by the Wayland desktop tests and benchmarks.
#include <QDBusConnection>
#include <vector>

#include "app/shell/AccessibilityAccess.h"
#include "app/shell/SelectionWriter.h"
#include "app/shell/TextInserter.h"
#include "platform/accessibility/atspi/AtspiAccessibility.h"
#include "platform/accessibility/atspi/AtspiFrontmost.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/input/portal/PortalGlobalKeys.h"
#include "platform/input/wayland/VirtualKeyboard.h"
#include "platform/pasteboard/wayland/DataControlPasteboard.h"
#include "platform/wayland/WaylandConnection.h"

namespace quillory::testing {

struct WaylandDeliveryRig {
  explicit WaylandDeliveryRig(const QDBusConnection& bus = QDBusConnection::sessionBus()) : portalBus(bus) {}

  QDBusConnection portalBus;
  files::PrivateTempDir folder{"quillory-wayland-delivery"};
  WaylandConnection connection;
  VirtualKeyboard keyboard{connection};
  DataControlPasteboard pasteboard{connection};
  PortalGlobalKeys keys{portalBus, folder.path() / "portal-restore-token",
                        [this](unsigned long keysym, bool pressed) { return keyboard.sendKeysym(keysym, pressed); }};
  AtspiFrontmost frontmost;
  QtScheduler scheduler;
  // The process whose field is read: the frontmost application, unless named here. A program that
  // also has an editor on the X server names its Wayland editor: the two desktops share one
  // accessibility bus, and each has an active window on it.
  std::optional<int> fieldOwner;
  AtspiAccessibility accessibility{[this]() -> std::optional<int> {
    if (fieldOwner) return fieldOwner;
    auto app = frontmost.frontmost();
    return app ? std::optional<int>(app->pid) : std::nullopt;
  }};
  DeliveryServices services{accessibility, pasteboard, keys, frontmost, scheduler, [] {
                              return std::vector<Rect>{Rect{0, 0, 1280, 800}};
                            }};
  AccessibilityAccess access{services};
  TextInserter inserter{access};
  SelectionWriter writer{access, inserter};
};

}  // namespace quillory::testing
