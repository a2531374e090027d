#pragma once
// The account's secrets in the desktop keychain, under the service "com.brindle.app". Saving
// reports no failure (a failed write is logged without the secret); a missing or unreadable item
// reads as the empty string.
#include "app/cloud/SecretStore.h"
#include "platform/keychain/Keychain.h"

namespace quillory {

class KeychainSecretStore final : public SecretStore {
 public:
  static constexpr const char* kService = "com.brindle.app";
  explicit KeychainSecretStore(Keychain& keychain) : keychain_(keychain) {}
  void saveSecret(const std::string& value, const std::string& account) override;
  std::string readSecret(const std::string& account) override;

 private:
  Keychain& keychain_;
};

}  // namespace quillory
