/*
 * Holds settings in a map behind one mutex, so nothing outlives the object; store reports whether
 * the map really changed, and its callers notify on that.
 */
#include "platform/defaults/MemorySettingsStore.h"

namespace quillory {

std::optional<SettingsValue> MemorySettingsStore::value(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto found = values_.find(key); found != values_.end()) return found->second;
  return std::nullopt;
}

bool MemorySettingsStore::store(std::string_view key, std::optional<SettingsValue> value) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (!value) {
    if (found == values_.end()) return false;
    values_.erase(found);
    return true;
  }
  if (found != values_.end()) {
    if (found->second == *value) return false;
    found->second = std::move(*value);
  } else {
    values_.emplace(std::string(key), std::move(*value));
  }
  return true;
}

void MemorySettingsStore::changeElsewhere(std::string_view key, std::optional<SettingsValue> value) {
  // The lock taken in store is released before observers run, so they may call back into this
  // store without deadlocking.
  if (store(key, std::move(value))) notifyExternalChanges({std::string(key)});
}

}  // namespace quillory
