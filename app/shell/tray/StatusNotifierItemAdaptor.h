#pragma once
// The org.kde.StatusNotifierItem interface of a `StatusNotifierItem`, its parent: what the tray
// host reads (the icon as pixmaps, the tooltip, the menu's path) and the clicks it reports. The
// host shows the menu itself on a right click. Main thread only.
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>

#include "app/shell/tray/IconPixmap.h"

namespace quillory {

class StatusNotifierItem;

class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ category)
  Q_PROPERTY(QString Id READ id)
  Q_PROPERTY(QString Title READ title)
  Q_PROPERTY(QString Status READ status)
  Q_PROPERTY(QString IconName READ iconName)
  Q_PROPERTY(quillory::IconPixmaps IconPixmap READ iconPixmap)
  Q_PROPERTY(quillory::TrayToolTip ToolTip READ toolTip)
  Q_PROPERTY(QDBusObjectPath Menu READ menu)
  Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)

 public:
  explicit StatusNotifierItemAdaptor(StatusNotifierItem* item);

  QString category() const { return QStringLiteral("ApplicationStatus"); }
  QString id() const { return QStringLiteral("quillory"); }
  QString title() const { return QStringLiteral("Quillory"); }
  // The item never asks for attention: the icon itself shows the dictation's state.
  QString status() const { return QStringLiteral("Active"); }
  // Empty: the icon is given as pixmaps only.
  QString iconName() const { return QString(); }
  IconPixmaps iconPixmap() const;
  TrayToolTip toolTip() const;
  QDBusObjectPath menu() const;
  // A left click activates the item; only a right click shows the menu.
  bool itemIsMenu() const { return false; }

 public slots:
  void Activate(int x, int y);
  // A middle click, a right click the host leaves to the item (it shows the menu itself) and the
  // wheel over the icon do nothing.
  void SecondaryActivate(int x, int y) {}
  void ContextMenu(int x, int y) {}
  void Scroll(int delta, const QString& orientation) {}

 signals:
  void NewIcon();
  void NewToolTip();

 private:
  StatusNotifierItem& item_;
};

}  // namespace quillory
