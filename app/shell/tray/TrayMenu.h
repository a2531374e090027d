#pragma once
// The tray icon's menu as the desktop's tray host shows it: a flat list of entries served over
// com.canonical.dbusmenu by its `DBusMenuAdaptor` (register this object on the bus at a path of
// its own with `QDBusConnection::ExportAdaptors`). Entry i has the id i + 1; the root is 0. The
// entries never change. Main thread only.
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "app/shell/tray/DBusMenuLayout.h"

namespace quillory {

struct TrayMenuEntry {
  QString label;  // empty for a separator
  // No shortcut is shown beside the label: the tray host's menu answers none, so one would
  // promise a key that does nothing there.
  std::function<void()> action;
};

// A QDBusContext, as the object served: its adaptor answers a call with an error through it.
class TrayMenu final : public QObject, public QDBusContext {
  Q_OBJECT
 public:
  explicit TrayMenu(std::vector<TrayMenuEntry> entries, QObject* parent = nullptr);

  bool contains(int id) const { return id >= 0 && id <= int(entries_.size()); }
  // The item's properties, only those named in `names` when it is not empty. The root's children
  // show as a submenu; labels carry '_' as a mnemonic marker, so an underscore of the text is doubled.
  QVariantMap properties(int id, const QStringList& names = {}) const;
  // The item and its children down to `depth` levels (-1: all), with the properties named.
  DBusMenuLayoutItem layout(int id, int depth, const QStringList& names) const;
  // Runs the entry's action on a later turn of the event loop, after the host has its answer.
  void trigger(int id);

 private:
  std::vector<TrayMenuEntry> entries_;
};

}  // namespace quillory
