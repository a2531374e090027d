#pragma once
// An icon in the desktop's tray over the StatusNotifierItem protocol, on a bus connection of the
// program: served at "/StatusNotifierItem" and registered, by the connection's unique name, with
// the org.kde.StatusNotifierWatcher, again whenever a watcher takes that name (the tray host
// started after the program, or restarted). Changes of the icon and the tooltip are signalled to
// the host. Without a watcher the icon shows nowhere. Main thread only.
#include <QDBusConnection>
#include <QObject>
#include <QPoint>

#include "app/shell/tray/IconPixmap.h"

class QDBusServiceWatcher;

namespace quillory {

class StatusNotifierItemAdaptor;

class StatusNotifierItem final : public QObject {
  Q_OBJECT
 public:
  // `menuPath`: where the item's menu (a `TrayMenu`) is served on the same connection.
  StatusNotifierItem(QDBusConnection bus, QString menuPath, QObject* parent = nullptr);
  ~StatusNotifierItem() override;

  // Serves the item and registers it with the watcher; false when the path is taken.
  bool show();

  void setIcon(IconPixmaps icon);
  void setToolTip(const QString& title, const QString& description);

  const IconPixmaps& icon() const { return icon_; }
  const TrayToolTip& toolTip() const { return toolTip_; }
  const QString& menuPath() const { return menuPath_; }

 signals:
  // The host reports a left click; `at` is where on the screen, as the host gives it.
  void activated(QPoint at);

 private:
  void registerWithWatcher();

  QDBusConnection bus_;
  QString menuPath_;
  StatusNotifierItemAdaptor* adaptor_;
  QDBusServiceWatcher* watcher_ = nullptr;
  IconPixmaps icon_;
  TrayToolTip toolTip_;
};

}  // namespace quillory
