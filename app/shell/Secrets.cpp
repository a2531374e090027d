#include "app/shell/Secrets.h"

#include "platform/desktop/Autostart.h"
#include "platform/keychain/Keychain.h"
#include "platform/text/Unicode.h"

namespace quillory {

void saveSecret(Keychain& keychain, const std::string& value, const std::string& account) {
  const SecretKey key{kSecretService, account};
  if (value.empty()) {
    keychain.remove(key);
    return;
  }
  keychain.save(key, value);
}

std::string readSecret(Keychain& keychain, const std::string& account) {
  try {
    auto stored = keychain.read(SecretKey{kSecretService, account});
    if (!stored) return {};
    return text::sanitizedUtf8(*stored);
  } catch (const KeychainError&) {
    // A keychain that cannot be read looks like a missing key: the features that need it say so.
    return {};
  }
}

void setLaunchAtLogin(Autostart& autostart, bool enabled) {
  const auto status = autostart.status();
  if (enabled && status == Autostart::Status::Enabled) return;
  if (!enabled && status == Autostart::Status::NotRegistered) return;
  if (enabled) {
    autostart.enable();
  } else {
    autostart.disable();
  }
}

}  // namespace quillory
