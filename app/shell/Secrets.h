#pragma once
// The user's API keys and the cloud session token, kept only in the keychain as items of the
// service "com.brindle.app", and the program's start at login.
//
// Keychain calls may block while the keyring is unlocked: call them from a worker thread.
#include <string>

namespace quillory {

class Autostart;
class Keychain;

inline constexpr const char* kSecretService = "com.brindle.app";
inline constexpr const char* kOpenAIKeyAccount = "openai-api-key";
inline constexpr const char* kOpenRouterKeyAccount = "openrouter-api-key";
inline constexpr const char* kCloudSessionAccount = "quillory-cloud-session";

// Saves the secret; an empty one removes the item (a missing and an empty key are the same).
// Throws KeychainError when the keychain refuses: a key the user entered is never dropped
// silently.
void saveSecret(Keychain& keychain, const std::string& value, const std::string& account);
// The secret, empty when there is none or it cannot be read; bytes that are not UTF-8 become
// replacement characters.
std::string readSecret(Keychain& keychain, const std::string& account);

// Registers or removes the start at login; does nothing when it is already so. Throws
// std::runtime_error with a readable message when the entry cannot be written or removed.
void setLaunchAtLogin(Autostart& autostart, bool enabled);

}  // namespace quillory
