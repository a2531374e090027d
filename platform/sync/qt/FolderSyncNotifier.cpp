/*
 * Hooks the store's notification handle into the Qt event loop, so that the store processes its
 * notifications when the handle becomes readable.
 */
#include "platform/sync/qt/FolderSyncNotifier.h"

#include <QSocketNotifier>

#include "platform/sync/FolderSyncStore.h"

namespace quillory {

FolderSyncNotifier::FolderSyncNotifier(FolderSyncStore& store, QObject* parent) : QObject(parent) {
  if (store.notificationHandle() < 0) return;
  auto* notifier = new QSocketNotifier(store.notificationHandle(), QSocketNotifier::Read, this);
  // The store is captured by reference and must outlive this object.
  connect(notifier, &QSocketNotifier::activated, this, [&store] { store.processNotifications(); });
}

}  // namespace quillory
