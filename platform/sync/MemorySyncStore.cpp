/*
 * Lets several stores in one process share values through a cloud that keeps plain pointers to
 * them. Stores enter that set when constructed and leave it when destroyed. A write goes to the
 * cloud's store function, which saves the bytes under lock_ and then, with the lock released,
 * notifies the attached stores other than the writer.
 */
#include "platform/sync/MemorySyncStore.h"

namespace quillory {

std::optional<std::string> MemorySyncCloud::data(std::string_view key) const {
  std::lock_guard lock(lock_);
  if (auto found = values_.find(key); found != values_.end()) return found->second;
  return std::nullopt;
}

void MemorySyncCloud::setData(std::string_view key, std::string_view bytes) {
  // A null writer equals no store, so none is left out.
  store(key, bytes, nullptr);
}

void MemorySyncCloud::setUnreadable(std::string_view key) {
  std::lock_guard lock(lock_);
  // The old bytes stay in values_; the mark alone makes MemorySyncStore::value report the key as
  // unreadable.
  unreadable_.insert(std::string(key));
}

void MemorySyncCloud::store(std::string_view key, std::string_view bytes,
                            const MemorySyncStore* writer) {
  std::set<MemorySyncStore*> stores;
  {
    std::lock_guard lock(lock_);
    values_.insert_or_assign(std::string(key), std::string(bytes));
    if (auto found = unreadable_.find(key); found != unreadable_.end()) unreadable_.erase(found);
    // A copy: an observer may create or destroy stores.
    stores = stores_;
  }
  for (MemorySyncStore* store : stores) {
    if (store == writer) continue;
    bool attached = false;
    {
      std::lock_guard lock(lock_);
      // Asked again before each call, because an observer called earlier in this loop may have
      // destroyed this store.
      attached = stores_.count(store) != 0;
    }
    if (attached) store->notifyExternalChanges({std::string(key)});
  }
}

MemorySyncStore::MemorySyncStore(std::shared_ptr<MemorySyncCloud> cloud) : cloud_(std::move(cloud)) {
  std::lock_guard lock(cloud_->lock_);
  cloud_->stores_.insert(this);
}

MemorySyncStore::~MemorySyncStore() {
  std::lock_guard lock(cloud_->lock_);
  cloud_->stores_.erase(this);
}

bool MemorySyncStore::synchronize() {
  ++synchronizeCalls_;
  return cloud_->available();
}

SyncValue MemorySyncStore::value(std::string_view key) const {
  ++readCalls_;
  if (!cloud_->available() || !isValidSyncKey(key)) return {};
  {
    // The lock ends with this block because data() takes the same non-recursive mutex.
    std::lock_guard lock(cloud_->lock_);
    if (cloud_->unreadable_.count(key) != 0) return {SyncValue::State::unreadable, {}};
  }
  if (auto bytes = cloud_->data(key)) return {SyncValue::State::present, std::move(*bytes)};
  return {};
}

bool MemorySyncStore::setData(std::string_view key, std::string_view bytes) {
  ++writeCalls_;
  if (!cloud_->available() || !isValidSyncKey(key)) return false;
  cloud_->store(key, bytes, this);
  return true;
}

}  // namespace quillory
