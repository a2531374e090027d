#pragma once
// The keychain as the application uses it: generic-password items of the service
// "com.brindle.app" by account name. An empty value deletes the item; a missing item reads as
// the empty string. The platform keychain provides the real store (KeychainSecretStore); tests
// use MemorySecretStore. Every secret read or saved is remembered for masking (SecretMask.h).
//
// The keyring may take its time (locked, waiting for the user to unlock it) or never answer, so
// nothing here waits for it: reads and saves are answered later, on the main thread, in the order
// they were asked. A read asks the user to unlock a locked keyring only when told to: the
// keyring's prompt grabs the keyboard, so it is shown only when the user acts on a secret.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/cloud/SecretMask.h"

namespace quillory {

inline constexpr const char* kSecretService = "com.brindle.app";
inline constexpr const char* kOpenAIKeyAccount = "openai-api-key";
inline constexpr const char* kOpenRouterKeyAccount = "openrouter-api-key";
inline constexpr const char* kCloudSessionAccount = "quillory-cloud-session";

// Why the keyring could not give a secret, and whether that is because it is locked (an unlock,
// which asks the user, would give it).
struct SecretProblem {
  std::string message;
  bool locked = false;
};

class SecretStore {
 public:
  // Whether a read may ask the user to unlock a locked keyring.
  enum class Unlock { never, ask };
  // The secret, empty when there is none or it cannot be read; when the keyring failed to answer
  // the read, also why.
  using Read = std::function<void(std::string secret, std::optional<SecretProblem> problem)>;
  // Why the secret could not be kept; nothing when it was.
  using Saved = std::function<void(std::optional<std::string>)>;

  virtual ~SecretStore() = default;
  virtual void readSecret(const std::string& account, Unlock unlock, Read done) = 0;
  virtual void saveSecret(const std::string& value, const std::string& account, Saved done = {}) = 0;
};

// Answers at once, unless `holding`: then the answers wait for answer(), like a keyring whose
// service is slow. `unavailable` fails every save with that message, like a desktop without one;
// `unreadable` fails every read with its message. While `locked`, a stored secret reads as locked;
// a read that may ask counts a prompt, which unlocks the store when `unlockAccepted`.
class MemorySecretStore final : public SecretStore {
 public:
  void readSecret(const std::string& account, Unlock unlock, Read done) override {
    queue([this, account, unlock, done = std::move(done)] {
      const auto it = items.find(account);
      if (it != items.end() && locked && unlock == Unlock::ask) {
        ++prompts;
        locked = !unlockAccepted;
      }
      std::optional<SecretProblem> problem;
      if (unreadable) problem = SecretProblem{*unreadable};
      if (it != items.end() && locked) problem = SecretProblem{"The keyring is locked.", true};
      const std::string value = it == items.end() || problem ? std::string() : it->second;
      rememberSecret(value);
      if (done) done(value, problem);
    });
  }
  void saveSecret(const std::string& value, const std::string& account, Saved done = {}) override {
    ++writes;
    rememberSecret(value);
    queue([this, value, account, done = std::move(done)] {
      std::optional<std::string> problem = unavailable;
      if (!problem) {
        if (value.empty()) {
          items.erase(account);
        } else {
          items[account] = value;
        }
      }
      if (done) done(problem);
    });
  }
  // Answers what waits, in order.
  void answer() {
    holding = false;
    while (!waiting_.empty()) {
      auto next = std::move(waiting_.front());
      waiting_.pop_front();
      next();
    }
  }
  // What the store holds for the account, without asking it the way the program does.
  std::string stored(const std::string& account) const {
    const auto it = items.find(account);
    return it == items.end() ? std::string() : it->second;
  }

  std::map<std::string, std::string> items;
  int writes = 0;
  bool holding = false;
  std::optional<std::string> unavailable;
  std::optional<std::string> unreadable;
  bool locked = false;
  bool unlockAccepted = true;
  int prompts = 0;

 private:
  void queue(std::function<void()> work) {
    if (holding) {
      waiting_.push_back(std::move(work));
    } else {
      work();
    }
  }
  std::deque<std::function<void()>> waiting_;
};

}  // namespace quillory
