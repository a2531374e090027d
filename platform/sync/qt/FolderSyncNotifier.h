#pragma once
#include <QObject>

namespace quillory {

class FolderSyncStore;

// Delivers a folder sync store's change notifications on the Qt event loop of the thread that
// owns this object (the main thread), so its observers run there.
class FolderSyncNotifier final : public QObject {
  Q_OBJECT
 public:
  explicit FolderSyncNotifier(FolderSyncStore& store, QObject* parent = nullptr);
};

}  // namespace quillory
