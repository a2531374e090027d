#pragma once
// The key-value sync store: small values under string keys that the user's other computers see
// too, and a notification when another computer (or another process) changed some of them.
//
// FolderSyncStore keeps one file per key in a folder that a file-sync tool shares;
// MemorySyncStore is the test double, several of which can share one MemorySyncCloud.
// Stores are used from the application's main thread, except that value() and setData() may
// also be called from one other thread (a thread that pushes values) at the same time. Observers
// are called on the thread that noticed the change: FolderSyncStore's on the one that processes
// its notifications, MemorySyncStore's on the one that wrote.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/defaults/ObserverList.h"

namespace quillory {

// Keys become file names: a plain file name that does not start with '.' (names starting with a
// dot are left to temporary and hidden files).
bool isValidSyncKey(std::string_view key);

// What a key holds. `unreadable` is a value that is there but could not be read (cut short,
// too large, not a plain file, no permission): unlike an absent one, it must not be replaced.
struct SyncValue {
  enum class State { absent, present, unreadable };
  State state = State::absent;
  std::string bytes;  // present only
};

class SyncStore {
 public:
  virtual ~SyncStore() = default;

  // Brings the store up to date; false means the store cannot be used now ("unavailable").
  virtual bool synchronize() = 0;
  // Whether a place to sync with has been chosen at all: without one, sync is not set up rather
  // than failing.
  virtual bool isConfigured() const = 0;
  // The value under the key; absent when there is none, the key is invalid or the store is
  // unavailable.
  virtual SyncValue value(std::string_view key) const = 0;
  // The data under the key when it could be read.
  std::optional<std::string> data(std::string_view key) const;
  // Where the user finds the value of a key (a file's path, or the key itself).
  virtual std::string location(std::string_view key) const { return std::string(key); }
  // Stores the data under the key; false when it could not be stored.
  virtual bool setData(std::string_view key, std::string_view bytes) = 0;

  // Called with the keys that changed elsewhere; never for this store's own writes.
  [[nodiscard]] Subscription observeExternalChanges(
      std::function<void(const std::vector<std::string>& keys)> observer) {
    return observers_.add(std::move(observer));
  }

 protected:
  void notifyExternalChanges(const std::vector<std::string>& keys) const {
    if (!keys.empty()) observers_.notify(keys);
  }

 private:
  ObserverList<const std::vector<std::string>&> observers_;
};

}  // namespace quillory
