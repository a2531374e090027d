#include "app/cloud/KeychainSecretStore.h"

#include "platform/log/Logger.h"

namespace quillory {
namespace {
const Logger& log() {
  static const Logger logger("com.brindle", "cloud");
  return logger;
}
}  // namespace

void KeychainSecretStore::saveSecret(const std::string& value, const std::string& account) {
  rememberSecret(value);
  try {
    if (value.empty()) {
      keychain_.remove({kService, account});
    } else {
      keychain_.save({kService, account}, value);
    }
  } catch (const KeychainError& error) {
    log().warning("Could not keep the secret \"" + account + "\" in the keychain: " + error.what());
  }
}

std::string KeychainSecretStore::readSecret(const std::string& account) {
  try {
    auto secret = keychain_.read({kService, account}).value_or(std::string());
    rememberSecret(secret);
    return secret;
  } catch (const KeychainError& error) {
    log().warning("Could not read the secret \"" + account + "\" from the keychain: " + error.what());
    return {};
  }
}

}  // namespace quillory
