#pragma once
// Secrets (API keys, session tokens) kept by the desktop's secret service, never in a file of
// ours. An item is found by two attributes, service and account, like a generic password.
//
// Every call may block: the secret service is another process, and it may ask the user to
// unlock the keyring. Call these from a worker thread, never from the UI thread. The calls
// themselves are safe to make from any thread.
//
// SecretServiceKeychain is the real backend (libsecret); MemoryKeychain is the test double.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillory {

struct SecretKey {
  std::string service;  // for example "com.brindle.app"
  std::string account;  // for example "openai-api-key"
  auto operator<=>(const SecretKey&) const = default;
};

class KeychainError : public std::runtime_error {
 public:
  enum class Kind {
    NoSecretService,  // nothing to keep secrets in: no service running, or none reachable
    Failed,           // the service refused or failed the request
    Locked,           // the item is there, in a keyring that stays locked (its unlock prompt dismissed)
  };
  KeychainError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

  // The message shown when there is no secret service; `detail` is the system's own reason.
  static KeychainError noSecretService(std::string_view detail);
  static KeychainError locked();

 private:
  Kind kind_;
};

class Keychain {
 public:
  virtual ~Keychain() = default;

  // The stored bytes, or nullopt when there is no such item. Throws KeychainError when the
  // secret service cannot be asked, or (Locked) when the item is in a keyring that was not unlocked.
  // A keyring that is locked asks the user to unlock it (its own prompt, which grabs the keyboard).
  virtual std::optional<std::string> read(const SecretKey& key) = 0;
  // As `read`, but never asks the user: an item only in a locked keyring throws Locked at once.
  virtual std::optional<std::string> readWithoutPrompt(const SecretKey& key) = 0;
  // Creates the item or replaces its secret. Throws KeychainError when it could not be kept;
  // there is no fallback that would store the secret in the clear.
  virtual void save(const SecretKey& key, std::string_view secret) = 0;
  // Removes the item; removing an item that does not exist is no error. Throws KeychainError.
  virtual void remove(const SecretKey& key) = 0;
  // Ends the calls that wait for the secret service (a locked keyring whose unlock prompt nobody
  // answers, a service that never replies): they, and every later call, throw KeychainError.
  // For the end of the program; safe from any thread.
  virtual void interrupt() = 0;
};

}  // namespace quillory
