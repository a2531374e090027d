#pragma once
// The keychain on the desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC...), through
// libsecret. Items go to the default collection (the login keyring), labelled
// "Quillory: <account>", with the attributes "service" and "account".
#include "platform/keychain/Keychain.h"

namespace quillory {

class SecretServiceKeychain final : public Keychain {
 public:
  std::optional<std::string> read(const SecretKey& key) override;
  void save(const SecretKey& key, std::string_view secret) override;
  void remove(const SecretKey& key) override;
};

}  // namespace quillory
