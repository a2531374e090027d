#pragma once
// Keeps a window of the program's own (the action palette, the command bar, the tray's panel) out
// of the taskbar and the pager on X11: each time the window is about to be mapped, its
// _NET_WM_STATE gains _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER. Qt keeps the states
// it finds there when it adds its own at the map, and a window manager drops them when the window
// is withdrawn, so they are set again before every show. Elsewhere it does nothing.
#include <QObject>

class QWindow;

namespace quillory {

class OutOfTaskbar : public QObject {
 public:
  // Watches `window`, whose child it becomes.
  static void keep(QWindow& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit OutOfTaskbar(QWindow& window);
};

}  // namespace quillory
