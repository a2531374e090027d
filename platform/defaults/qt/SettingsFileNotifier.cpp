/*
 * Has the Qt event loop call the store's processNotifications when its handle becomes readable.
 */
#include "platform/defaults/qt/SettingsFileNotifier.h"

#include <QSocketNotifier>

#include "platform/defaults/FileSettingsStore.h"

namespace quillory {

SettingsFileNotifier::SettingsFileNotifier(FileSettingsStore& store, QObject* parent) : QObject(parent) {
  if (store.notificationHandle() < 0) return;
  auto* notifier = new QSocketNotifier(store.notificationHandle(), QSocketNotifier::Read, this);
  // The store is captured by reference, so it must outlive this object.
  connect(notifier, &QSocketNotifier::activated, this, [&store] { store.processNotifications(); });
}

}  // namespace quillory
