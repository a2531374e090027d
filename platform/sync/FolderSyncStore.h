#pragma once
// The sync store on a folder that a file-sync tool (Syncthing, Nextcloud, a network share...)
// keeps in step between computers: one file per key, written atomically.
//
// The folder is the setting "syncFolder" (an absolute path to an existing folder); while it is
// not set, or not such a folder, the store is unavailable. Changes that other processes make to
// the folder are seen through inotify: wait for notificationHandle() to become readable (a
// FolderSyncNotifier does that on the Qt event loop) and call processNotifications(), which
// tells observers the keys that changed. Pointing the setting at another folder reports every
// key found there.
//
// A key file is read only when it is a regular file (not a link) of at most 16 MiB; anything
// else under a key's name is reported as unreadable, never as absent.
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/defaults/SettingsStore.h"
#include "platform/sync/SyncStore.h"

namespace quillory {

class FolderSyncStore final : public SyncStore {
 public:
  static constexpr std::string_view kFolderSetting = "syncFolder";
  static constexpr std::size_t kMaxValueBytes = 16 * 1024 * 1024;

  explicit FolderSyncStore(SettingsStore& settings);
  ~FolderSyncStore() override;
  FolderSyncStore(const FolderSyncStore&) = delete;
  FolderSyncStore& operator=(const FolderSyncStore&) = delete;

  bool synchronize() override;
  // A folder is named in the setting (whether or not it can be used).
  bool isConfigured() const override;
  SyncValue value(std::string_view key) const override;
  // The key's file in the folder.
  std::string location(std::string_view key) const override;
  bool setData(std::string_view key, std::string_view bytes) override;

  // The folder the setting names when it is usable.
  std::optional<std::filesystem::path> folder() const;

  // A descriptor that becomes readable when the folder changed; the same for the store's life.
  // -1 when change notification is not possible.
  int notificationHandle() const { return inotify_; }
  // Reads the pending change events without waiting and tells observers about changes made by
  // others.
  void processNotifications();

 private:
  // Watches the folder of the setting, when it is another one than the watched folder. Returns
  // whether the folder changed.
  bool watchCurrentFolder();
  void unwatch();  // with watchLock_ held

  SettingsStore& settings_;
  Subscription settingObservation_;
  int inotify_ = -1;
  // Guards the watch: setData may run on a pushing thread while notifications are processed.
  std::mutex watchLock_;
  int watch_ = -1;
  std::filesystem::path watched_;
  // Events that this store's own writes will cause, per key, so that they are not reported.
  std::map<std::string, int, std::less<>> ownPending_;
};

}  // namespace quillory
