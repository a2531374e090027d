#pragma once
// Frontmost application through EWMH: _NET_ACTIVE_WINDOW of the root window (the window with the
// input focus when no window manager keeps it), _NET_WM_PID, the desktop-file id
// (_GTK_APPLICATION_ID or _KDE_NET_WM_DESKTOP_FILE) and WM_CLASS. Its connection to the X server is
// opened at the first call that needs it.
#include <QObject>
#include <memory>

#include "platform/desktop/Frontmost.h"

struct _XDisplay;
class QSocketNotifier;

namespace quillory {

class X11Frontmost final : public QObject, public Frontmost {
  Q_OBJECT
 public:
  explicit X11Frontmost(QObject* parent = nullptr);
  ~X11Frontmost() override;

  std::optional<RunningApplication> frontmost() override;
  void setOnChange(std::function<void(const RunningApplication&)> onChange) override;
  // Through a _NET_ACTIVE_WINDOW request when a window manager runs, else by raising the window
  // and setting the input focus; waits up to 0.3 s for the change to show.
  bool bringToFront(const std::string& identifier) override;
  // The same among the identifier's windows of this class (or, without a class, this title).
  bool bringNamedToFront(const std::string& identifier, const std::string& name) override;
  // The window that has the X input focus, which a window manager's _NET_ACTIVE_WINDOW may not
  // name (an override-redirect popup with the focus).
  std::optional<RunningApplication> keyboardFocus() override;
  // The viewable windows the window manager manages, else the viewable top-level windows.
  std::vector<RunningApplication> shownWindows() override;

 private:
  // Connects once; false without an X server.
  bool open();
  void processEvents();
  RunningApplication describe(unsigned long window);
  // The managed windows when a window manager lists them (topmost last; `managed` tells), else
  // the top-level windows. Call with errors ignored.
  std::vector<unsigned long> candidateWindows(bool& managed);
  std::optional<RunningApplication> describeAndFlush(unsigned long window);
  // Brings forward the topmost window that `matches`.
  bool raise(const std::string& identifier, const std::function<bool(const RunningApplication&)>& matches);
  bool opened_ = false;
  _XDisplay* display_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void(const RunningApplication&)> onChange_;
  std::optional<RunningApplication> last_;
};

}  // namespace quillory
