/*
 * Keeps secrets in a map and plays a keyring's states through flags, all guarded by one mutex.
 * Reads, saves and removals pass checkAvailable before they return or change an item, and may
 * block there until another thread calls setAnswering or interrupt.
 */
#include "platform/keychain/MemoryKeychain.h"

namespace quillory {

void MemoryKeychain::checkAvailable(std::unique_lock<std::mutex>& lock) {
  // Waiting releases the mutex, so those calls can get in. Nothing resets interrupted_, so later
  // calls throw too.
  answered_.wait(lock, [this] { return answering_ || interrupted_; });
  if (interrupted_) throw KeychainError(KeychainError::Kind::Failed, "The keyring was not waited for any longer.");
  if (!available_) throw KeychainError::noSecretService("no secret service in this test");
}

std::optional<std::string> MemoryKeychain::read(const SecretKey& key) {
  {
    // This scope frees the mutex before readWithoutPrompt locks it again; std::mutex is not
    // recursive.
    std::lock_guard lock(mutex_);
    // A missing key raises no prompt. A dismissed prompt leaves the keyring locked, so the next
    // read counts another.
    if (locked_ && items_.contains(key)) {
      ++prompts_;
      locked_ = !promptAccepted_;
    }
  }
  return readWithoutPrompt(key);
}

std::optional<std::string> MemoryKeychain::readWithoutPrompt(const SecretKey& key) {
  std::unique_lock lock(mutex_);
  checkAvailable(lock);
  const auto found = items_.find(key);
  if (found == items_.end()) return std::nullopt;
  // Tested after the lookup, so a missing key gives nullopt even while locked.
  if (locked_) throw KeychainError::locked();
  return found->second;
}

void MemoryKeychain::save(const SecretKey& key, std::string_view secret) {
  std::unique_lock lock(mutex_);
  checkAvailable(lock);
  items_[key] = std::string(secret);
}

void MemoryKeychain::remove(const SecretKey& key) {
  std::unique_lock lock(mutex_);
  checkAvailable(lock);
  items_.erase(key);
}

void MemoryKeychain::interrupt() {
  std::lock_guard lock(mutex_);
  interrupted_ = true;
  answered_.notify_all();
}

void MemoryKeychain::setAnswering(bool answering) {
  std::lock_guard lock(mutex_);
  answering_ = answering;
  answered_.notify_all();
}

void MemoryKeychain::setAvailable(bool available) {
  std::lock_guard lock(mutex_);
  // Needs no notify, since the wait in checkAvailable does not depend on this flag.
  available_ = available;
}

void MemoryKeychain::lock(bool accepted) {
  std::lock_guard lock(mutex_);
  locked_ = true;
  promptAccepted_ = accepted;
}

int MemoryKeychain::prompts() const {
  std::lock_guard lock(mutex_);
  return prompts_;
}

std::size_t MemoryKeychain::itemCount() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace quillory
