/*
 * Turns the flat entry list into menu items: layout() builds on properties(), and both, like
 * trigger(), map id n to entries_[n - 1].
 */
#include "app/shell/tray/TrayMenu.h"

#include <QTimer>

#include "app/shell/tray/DBusMenuAdaptor.h"

namespace quillory {

TrayMenu::TrayMenu(std::vector<TrayMenuEntry> entries, QObject* parent)
    : QObject(parent), entries_(std::move(entries)) {
  new DBusMenuAdaptor(this);
}

QVariantMap TrayMenu::properties(int id, const QStringList& names) const {
  QVariantMap all;
  if (id == 0) {
    all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
  } else if (contains(id)) {
    const TrayMenuEntry& entry = entries_[std::size_t(id - 1)];
    if (entry.label.isEmpty()) {
      all.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
      // For example, "a_b" is sent as "a__b".
      all.insert(QStringLiteral("label"), QString(entry.label).replace(QLatin1Char('_'), QStringLiteral("__")));
    }
  }
  if (names.isEmpty()) return all;
  QVariantMap named;
  for (const QString& name : names) {
    if (all.contains(name)) named.insert(name, all.value(name));
  }
  return named;
}

DBusMenuLayoutItem TrayMenu::layout(int id, int depth, const QStringList& names) const {
  DBusMenuLayoutItem item{id, properties(id, names), {}};
  // Only the root has children, so depth -1 reaches every entry and depth 0 gives the root alone.
  if (id == 0 && depth != 0) {
    for (int child = 1; child <= int(entries_.size()); ++child) item.children.append(layout(child, depth - 1, names));
  }
  return item;
}

void TrayMenu::trigger(int id) {
  // contains() accepts the root's 0, which would index entry -1 below.
  if (id <= 0 || !contains(id)) return;
  // Copied, so that the entry keeps its action for later clicks.
  std::function<void()> action = entries_[std::size_t(id - 1)].action;
  if (!action) return;
  QTimer::singleShot(0, this, std::move(action));
}

}  // namespace quillory
