/*
 * Reads and saves secrets as tasks on a serial queue and hands the answers back through the
 * main-thread callback. Two counters, raised when a call is asked for and lowered when its task
 * ends, tell the destructor what is outstanding. Answers are wrapped in a lifetime token that the
 * destructor revokes first. A held store puts a waiting task at the head of the queue, so later
 * calls pile up behind it until it is opened.
 */
#include "app/cloud/KeychainSecretStore.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "platform/log/Logger.h"

namespace quillory {
namespace {

const Logger& log() {
  static const Logger logger("com.brindle", "cloud");
  return logger;
}

// Counts a call as waiting until it has been made.
struct Asked {
  std::atomic<int>& waiting;
  ~Asked() { --waiting; }
};

// How long the end of the program waits for saves still queued.
constexpr std::chrono::seconds kLastSavesWait{2};

}  // namespace

KeychainSecretStore::KeychainSecretStore(Keychain& keychain, std::function<void(std::function<void()>)> toMain,
                                         Start start)
    : keychain_(keychain), toMain_(std::move(toMain)) {
  if (start == Start::held) {
    queue_.async([opened = opened_.get_future().share()] { opened.wait(); });
  } else {
    open();
  }
}

void KeychainSecretStore::open() {
  // Setting a promise twice throws, and the destructor calls this method too, so the flag lets
  // only the first call through.
  if (open_) return;
  open_ = true;
  opened_.set_value();
}

KeychainSecretStore::~KeychainSecretStore() {
  guard_.revoke();
  open();
  // Nothing to keep: a read that waits (its unlock prompt open) is not waited for.
  if (savesWaiting_ == 0) {
    if (readsWaiting_ > 0) keychain_.interrupt();
    return;
  }
  // The marker task runs behind the saves already queued, so its promise is kept once they have
  // been made. The promise is shared because the task may still run after the wait below has given
  // up.
  auto drained = std::make_shared<std::promise<void>>();
  auto done = drained->get_future();
  queue_.async([drained] { drained->set_value(); });
  if (done.wait_for(kLastSavesWait) != std::future_status::ready) {
    log().warning("The keyring did not answer; Quillory ends without waiting for it.");
    keychain_.interrupt();
  }
}

void KeychainSecretStore::readSecret(const std::string& account, Unlock unlock, Read done) {
  ++readsWaiting_;
  queue_.async([this, account, unlock, done = std::move(done), alive = guard_.token()] {
    const Asked asked{readsWaiting_};
    std::string secret;
    std::optional<SecretProblem> problem;
    try {
      const SecretKey key{kSecretService, account};
      // A missing item and a failed read both give an empty secret; only the failure also carries
      // a problem, which tells whether the keyring was locked.
      secret = (unlock == Unlock::ask ? keychain_.read(key) : keychain_.readWithoutPrompt(key)).value_or(std::string());
    } catch (const KeychainError& error) {
      log().warning("Could not read the secret \"" + account + "\" from the keychain: " + error.what());
      problem = SecretProblem{error.what(), error.kind() == KeychainError::Kind::Locked};
    }
    rememberSecret(secret);
    if (!done) return;
    toMain_(alive.guard([done, secret = std::move(secret), problem = std::move(problem)] { done(secret, problem); }));
  });
}

void KeychainSecretStore::saveSecret(const std::string& value, const std::string& account, Saved done) {
  rememberSecret(value);
  ++savesWaiting_;
  queue_.async([this, value, account, done = std::move(done), alive = guard_.token()] {
    const Asked asked{savesWaiting_};
    std::optional<std::string> problem;
    try {
      // Saving an empty value deletes the item, which later reads back as the same empty string.
      if (value.empty()) {
        keychain_.remove({kSecretService, account});
      } else {
        keychain_.save({kSecretService, account}, value);
      }
    } catch (const KeychainError& error) {
      log().warning("Could not keep the secret \"" + account + "\" in the keychain: " + error.what());
      problem = error.what();
    }
    if (!done) return;
    toMain_(alive.guard([done, problem = std::move(problem)] { done(problem); }));
  });
}

}  // namespace quillory
