#include "platform/keychain/MemoryKeychain.h"

namespace quillory {

void MemoryKeychain::checkAvailable() const {
  if (!available_) throw KeychainError::noSecretService("no secret service in this test");
}

std::optional<std::string> MemoryKeychain::read(const SecretKey& key) {
  std::lock_guard lock(mutex_);
  checkAvailable();
  if (auto found = items_.find(key); found != items_.end()) return found->second;
  return std::nullopt;
}

void MemoryKeychain::save(const SecretKey& key, std::string_view secret) {
  std::lock_guard lock(mutex_);
  checkAvailable();
  items_[key] = std::string(secret);
}

void MemoryKeychain::remove(const SecretKey& key) {
  std::lock_guard lock(mutex_);
  checkAvailable();
  items_.erase(key);
}

void MemoryKeychain::setAvailable(bool available) {
  std::lock_guard lock(mutex_);
  available_ = available;
}

std::size_t MemoryKeychain::itemCount() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace quillory
