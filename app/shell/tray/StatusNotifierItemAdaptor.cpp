/*
 * Answers the host's reads from the item's current state, keeping no copy, and turns Activate into
 * the item's signal; the pixmap types are registered at construction because QtDBus marshals
 * custom types only once registered.
 */
#include "app/shell/tray/StatusNotifierItemAdaptor.h"

#include "app/shell/tray/StatusNotifierItem.h"

namespace quillory {

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem* item)
    : QDBusAbstractAdaptor(item), item_(*item) {
  registerIconPixmapTypes();
}

IconPixmaps StatusNotifierItemAdaptor::iconPixmap() const { return item_.icon(); }
TrayToolTip StatusNotifierItemAdaptor::toolTip() const { return item_.toolTip(); }
QDBusObjectPath StatusNotifierItemAdaptor::menu() const { return QDBusObjectPath(item_.menuPath()); }

void StatusNotifierItemAdaptor::Activate(int x, int y) { emit item_.activated(QPoint(x, y)); }

}  // namespace quillory
