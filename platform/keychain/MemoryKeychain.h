#pragma once
// Secrets kept in memory: the test double of the keychain. It can play a desktop without a
// secret service, where every call fails as the real backend's would, and a keyring that does not
// answer (locked, its prompt unanswered), where every call waits until it answers or is
// interrupted, and a locked one, whose unlock prompt the user accepts or dismisses.
#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/keychain/Keychain.h"

namespace quillory {

class MemoryKeychain final : public Keychain {
 public:
  std::optional<std::string> read(const SecretKey& key) override;
  std::optional<std::string> readWithoutPrompt(const SecretKey& key) override;
  void save(const SecretKey& key, std::string_view secret) override;
  void remove(const SecretKey& key) override;
  void interrupt() override;

  void setAvailable(bool available);
  // false: calls wait until it is set back to true (or the keychain is interrupted).
  void setAnswering(bool answering);
  // Locks the keyring; each prompting read then counts a prompt, which unlocks it when `accepted`.
  void lock(bool accepted);
  int prompts() const;
  std::size_t itemCount() const;

 private:
  // Waits while the keychain does not answer; then throws when it cannot be used.
  void checkAvailable(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable answered_;
  bool available_ = true;
  bool answering_ = true;
  bool interrupted_ = false;
  bool locked_ = false;
  bool promptAccepted_ = false;
  int prompts_ = 0;
  std::map<SecretKey, std::string> items_;
};

}  // namespace quillory
