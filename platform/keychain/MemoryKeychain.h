#pragma once
// Secrets kept in memory: the test double of the keychain. It can play a desktop without a
// secret service, where every call fails as the real backend's would.
#include <map>
#include <mutex>

#include "platform/keychain/Keychain.h"

namespace quillory {

class MemoryKeychain final : public Keychain {
 public:
  std::optional<std::string> read(const SecretKey& key) override;
  void save(const SecretKey& key, std::string_view secret) override;
  void remove(const SecretKey& key) override;

  void setAvailable(bool available);
  std::size_t itemCount() const;

 private:
  void checkAvailable() const;

  mutable std::mutex mutex_;
  bool available_ = true;
  std::map<SecretKey, std::string> items_;
};

}  // namespace quillory
