// Quillory's entry: a tray application without a main window.
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <cstdio>
#include <cstdlib>

#include "platform/log/Logger.h"

namespace {

// A variable set to an empty string counts as unset: DISPLAY="" with WAYLAND_DISPLAY="wayland-0"
// still gives true, through the second test.
bool haveDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  // Checked before QApplication is built, because Qt aborts the process when it cannot open a
  // display, and the user would miss this message.
  if (!haveDisplay()) {
    std::fprintf(stderr,
                 "Quillory needs a graphical desktop session (X11), and none was found: DISPLAY is "
                 "not set.\nStart it from your desktop session.\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillory");
  QApplication::setOrganizationName("Brindle");
  QApplication::setDesktopFileName("quillory");
  // No window is the main window: closing one must not end the program; only Quit does.
  QApplication::setQuitOnLastWindowClosed(false);

  quillory::Logger log("com.brindle", "app");
  QSystemTrayIcon tray(QIcon(":/shell/MenuBarIcon.svg"));
  tray.setToolTip("Quillory: Ready");
  QMenu menu;
  QObject::connect(menu.addAction(QObject::tr("Quit Quillory")), &QAction::triggered, &app,
                   &QApplication::quit);
  // The tray does not take ownership of the menu, so the menu stays on main's stack while exec
  // runs.
  tray.setContextMenu(&menu);
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    log.process("no system tray is available; Quillory runs without its icon");
  }
  // Shown even when no tray was found: Qt adds a visible icon by itself if a tray appears later.
  tray.show();
  log.info("started");
  return app.exec();
}
