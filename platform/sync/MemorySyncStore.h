#pragma once
// The test double of the sync store: a MemorySyncCloud holds the values, and each
// MemorySyncStore attached to it plays one computer. A value set by one store is reported to
// every other store of the same cloud at once, as an external change, on the thread that set it.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/sync/SyncStore.h"

namespace quillory {

class MemorySyncStore;

class MemorySyncCloud {
 public:
  // An unavailable cloud makes every attached store unavailable (signed out, no capability).
  void setAvailable(bool available) { available_ = available; }
  bool available() const { return available_; }

  std::optional<std::string> data(std::string_view key) const;
  // Sets a value as another computer would: every attached store hears about it.
  void setData(std::string_view key, std::string_view bytes);
  // Makes the key's value unreadable (a copy cut short, a file nobody may read) until it is set.
  void setUnreadable(std::string_view key);

 private:
  friend class MemorySyncStore;
  void store(std::string_view key, std::string_view bytes, const MemorySyncStore* writer);

  std::atomic<bool> available_ = true;
  mutable std::mutex lock_;  // guards the values, the unreadable keys and the stores
  std::map<std::string, std::string, std::less<>> values_;
  std::set<std::string, std::less<>> unreadable_;
  std::set<MemorySyncStore*> stores_;
};

class MemorySyncStore final : public SyncStore {
 public:
  explicit MemorySyncStore(std::shared_ptr<MemorySyncCloud> cloud);
  ~MemorySyncStore() override;
  MemorySyncStore(const MemorySyncStore&) = delete;
  MemorySyncStore& operator=(const MemorySyncStore&) = delete;

  bool synchronize() override;
  bool isConfigured() const override { return configured; }
  bool configured = true;
  SyncValue value(std::string_view key) const override;
  bool setData(std::string_view key, std::string_view bytes) override;

  // How often each operation was called, for tests that check what touched the store.
  std::size_t synchronizeCalls() const { return synchronizeCalls_; }
  std::size_t readCalls() const { return readCalls_; }
  std::size_t writeCalls() const { return writeCalls_; }

 private:
  friend class MemorySyncCloud;
  std::shared_ptr<MemorySyncCloud> cloud_;
  std::atomic<std::size_t> synchronizeCalls_ = 0;
  mutable std::atomic<std::size_t> readCalls_ = 0;
  std::atomic<std::size_t> writeCalls_ = 0;
};

}  // namespace quillory
