#pragma once
#include <QObject>

namespace quillory {

class FileSettingsStore;

// Delivers what other processes change in a settings file on the Qt event loop of the thread
// that owns this object (the main thread), so the store's observers run there.
class SettingsFileNotifier final : public QObject {
  Q_OBJECT
 public:
  explicit SettingsFileNotifier(FileSettingsStore& store, QObject* parent = nullptr);
};

}  // namespace quillory
