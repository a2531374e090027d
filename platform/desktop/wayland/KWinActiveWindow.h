#pragma once
// The window KWin has activated, as a script of ours loaded into KWin tells it: KWin keeps its
// window list from other clients (its window-management protocol is for Plasma's own shell), but
// runs scripts that may call out over the session bus. The script reports each activation (the
// window's desktop-file name, else its resource class, its caption and its process) to this
// object, which the connection's unique name reaches; it is unloaded again when the object ends.
//
// Lives on the thread of its bus connection.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "platform/desktop/wayland/WaylandFrontmost.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {

class KWinActiveWindow final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.brindle.Quillory.ActiveWindow")
 public:
  // Loads and runs the script; answers come later, on the connection's thread.
  explicit KWinActiveWindow(QDBusConnection bus, QObject* parent = nullptr);
  ~KWinActiveWindow() override;

  // Whether the script has reported: until then, nothing is known from KWin.
  bool isReporting() const { return reporting_; }
  // The activated window; none while no window is active.
  const std::optional<Toplevel>& activated() const { return activated_; }
  // Called after each change of the activated window.
  std::function<void()> onChange;


 public Q_SLOTS:
  // The script's call: the desktop-file name, resource class, caption and process id, each as
  // text (a script's numbers would cross the bus as doubles).
  Q_SCRIPTABLE void Activated(const QString& desktopFile, const QString& resourceClass, const QString& caption,
                              const QString& pid);

 private:
  QDBusConnection bus_;
  files::PrivateTempDir folder_{"quillory-kwin"};
  QString plugin_;
  bool reporting_ = false;
  std::optional<Toplevel> activated_;
};

}  // namespace quillory
