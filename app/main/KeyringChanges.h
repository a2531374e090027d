#pragma once
// The desktop keyring's announcements on the session bus (the Secret Service's signals): an item
// created, changed or removed in any collection, as `secret-tool store` or Seahorse do, and a
// collection changed, as when it is unlocked. Each calls `changed`, so that keys stored while the
// program runs are taken without a restart. Main thread.
#include <QDBusConnection>
#include <QObject>
#include <functional>

namespace quillory {

class KeyringChanges final : public QObject {
  Q_OBJECT
 public:
  KeyringChanges(QDBusConnection bus, std::function<void()> changed, QObject* parent = nullptr);

 private slots:
  void announced();

 private:
  std::function<void()> changed_;
};

}  // namespace quillory
