/*
 * Keeps a newest-first list of toasts and a map of expiry tasks keyed by toast id. A new toast
 * enters both, and dismiss() takes it out of both, whether the timer, the view or undo() calls it.
 * Changes to the list emit itemsChanged, which has the view read itemsForView() again.
 */
#include "app/ui-kit/ToastCenter.h"

#include <QPointer>
#include <QVariantMap>
#include <algorithm>

namespace quillory {

ToastCenter::ToastCenter(Scheduler& scheduler, QObject* parent) : QObject(parent), scheduler_(scheduler) {}

ToastCenter::~ToastCenter() = default;

void ToastCenter::show(const QString& message, const QString& symbol, const QColor& tint, std::function<void()> undo) {
  const bool undoable = bool(undo);
  Toast toast{QUuid::createUuid(), message, symbol, tint, std::move(undo)};
  const QUuid id = toast.id;
  items_.insert(items_.begin(), std::move(toast));
  // The oldest leaves from the back, its expiry first while its id can still be read: a fifth
  // toast pushes out the first.
  while (items_.size() > kLimit) {
    expiries_.erase(items_.back().id);
    items_.pop_back();
  }
  emit itemsChanged();
  QPointer<ToastCenter> self(this);
  expiries_[id] = ScheduledTask(scheduler_, Seconds(undoable ? kLifeWithUndo : kLife), [self, id] {
    if (self) self->dismiss(id);
  });
}

void ToastCenter::dismiss(const QUuid& id) {
  // The id may live in the expiry's own closure, so the list is searched before the erase and the
  // id is not read after it.
  const auto gone = std::remove_if(items_.begin(), items_.end(), [&](const Toast& t) { return t.id == id; });
  expiries_.erase(id);
  if (gone == items_.end()) return;
  items_.erase(gone, items_.end());
  emit itemsChanged();
}

bool ToastCenter::undoNewest() {
  // The loop has to end at the first hit, since undo() changes the list under it.
  for (const Toast& toast : items_) {
    if (!toast.undo) continue;
    undo(toast.id);
    return true;
  }
  return false;
}

void ToastCenter::undo(const QUuid& id) {
  const auto it = std::find_if(items_.begin(), items_.end(), [&](const Toast& t) { return t.id == id; });
  if (it == items_.end()) return;
  // The action may show a toast of its own: keep it apart from the list while it runs.
  const std::function<void()> action = it->undo;
  if (action) action();
  dismiss(id);
}

QVariantList ToastCenter::itemsForView() const {
  QVariantList list;
  for (const Toast& t : items_) {
    list.append(QVariantMap{{"id", t.id},
                            {"message", t.message},
                            {"symbol", t.symbol},
                            {"tint", t.tint},
                            {"hasUndo", bool(t.undo)}});
  }
  return list;
}

}  // namespace quillory
