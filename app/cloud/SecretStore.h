#pragma once
// The keychain as the application uses it: generic-password items of the service
// "com.brindle.app" by account name. An empty value deletes the item; a missing item reads as
// the empty string. The platform keychain provides the real store (KeychainSecretStore); tests
// use MemorySecretStore. Every secret read or saved is remembered for masking (SecretMask.h).
//
// The keyring may take its time (locked, waiting for the user to unlock it) or never answer, so
// nothing here waits for it: reads and saves are answered later, on the main thread, in the order
// they were asked.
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

class SecretStore {
 public:
  // The secret, empty when there is none or it cannot be read; when the keyring failed to answer
  // the read, also why.
  using Read = std::function<void(std::string secret, std::optional<std::string> problem)>;
  // Why the secret could not be kept; nothing when it was.
  using Saved = std::function<void(std::optional<std::string>)>;

  virtual ~SecretStore() = default;
  virtual void readSecret(const std::string& account, Read done) = 0;
  virtual void saveSecret(const std::string& value, const std::string& account, Saved done = {}) = 0;
};

// Answers at once, unless `holding`: then the answers wait for answer(), like a keyring that is
// still locked. `unavailable` fails every save with that message, like a desktop without one;
// `unreadable` fails every read with its message.
class MemorySecretStore final : public SecretStore {
 public:
  void readSecret(const std::string& account, Read done) override {
    queue([this, account, done = std::move(done)] {
      const auto it = items.find(account);
      const std::string value = it == items.end() || unreadable ? std::string() : it->second;
      rememberSecret(value);
      if (done) done(value, unreadable);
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
