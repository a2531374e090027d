#include "app/main/KeyringChanges.h"

namespace quillory {

KeyringChanges::KeyringChanges(QDBusConnection bus, std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {
  // From any sender and any object: each collection is an object of its own, and the service's
  // name is whichever keyring the desktop runs.
  const QString collection = QStringLiteral("org.freedesktop.Secret.Collection");
  for (const char* signal : {"ItemCreated", "ItemChanged", "ItemDeleted"}) {
    bus.connect({}, {}, collection, QString::fromLatin1(signal), this, SLOT(announced()));
  }
  bus.connect({}, {}, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("CollectionChanged"), this,
              SLOT(announced()));
}

void KeyringChanges::announced() {
  if (changed_) changed_();
}

}  // namespace quillory
