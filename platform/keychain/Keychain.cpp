/*
 * Builds the keychain errors whose wording the backends share, each pairing a kind for callers to
 * test with a message to show.
 */
#include "platform/keychain/Keychain.h"

namespace quillory {

KeychainError KeychainError::noSecretService(std::string_view detail) {
  std::string message =
      "No secret service is available, so the secret was not stored. Start and unlock a keyring "
      "(such as GNOME Keyring or KWallet) and try again.";
  // Without a detail the message ends at its last sentence, with no empty parentheses.
  if (!detail.empty()) {
    message += " (";
    message += detail;
    message += ")";
  }
  return KeychainError(Kind::NoSecretService, message);
}

KeychainError KeychainError::locked() {
  return KeychainError(Kind::Locked, "The keyring is locked, so the secret could not be read. Unlock the keyring to use it.");
}

}  // namespace quillory
