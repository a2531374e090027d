#pragma once
// The keychain as the cloud account uses it: generic-password items of the service
// "com.brindle.app" by account name. An empty value deletes the item; a missing item reads as
// the empty string. The platform keychain provides the real store; tests use MemorySecretStore.
// Every secret read or saved is remembered for masking (SecretMask.h).
#include <map>
#include <string>

#include "app/cloud/SecretMask.h"

namespace quillory {

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual void saveSecret(const std::string& value, const std::string& account) = 0;
  virtual std::string readSecret(const std::string& account) = 0;
};

class MemorySecretStore final : public SecretStore {
 public:
  void saveSecret(const std::string& value, const std::string& account) override {
    ++writes;
    rememberSecret(value);
    if (value.empty()) {
      items.erase(account);
    } else {
      items[account] = value;
    }
  }
  std::string readSecret(const std::string& account) override {
    const auto it = items.find(account);
    if (it == items.end()) return {};
    rememberSecret(it->second);
    return it->second;
  }
  std::map<std::string, std::string> items;
  int writes = 0;
};

}  // namespace quillory
