#pragma once
// The application's secrets in the desktop keychain, under the service "com.brindle.app". Every
// call to the keychain runs on a thread of the store's own, in the order asked, and its answer is
// handed back to the main thread: a keyring that waits for its unlock prompt, or never answers,
// never holds up the program. A failed save is logged without the secret and reported to the
// caller; a missing or unreadable item reads as the empty string.
//
// A store made `held` queues its calls until `open()`: the keychain's first call opens libsecret
// and GIO, and the loader's lock it holds meanwhile would stall the main thread's own loading while
// the program starts.
#include <atomic>
#include <functional>
#include <future>

#include "app/cloud/SecretStore.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/concurrency/SerialQueue.h"
#include "platform/keychain/Keychain.h"

namespace quillory {

class KeychainSecretStore final : public SecretStore {
 public:
  // `toMain` hands the answers back to the main thread.
  enum class Start { atOnce, held };
  KeychainSecretStore(Keychain& keychain, std::function<void(std::function<void()>)> toMain,
                      Start start = Start::atOnce);
  // Saves still queued go to the keyring when it answers within a moment; a keyring that does not
  // answer is interrupted rather than waited for, and with no save queued it is interrupted at once
  // (a read whose unlock prompt is open holds up no quit).
  ~KeychainSecretStore() override;
  KeychainSecretStore(const KeychainSecretStore&) = delete;
  KeychainSecretStore& operator=(const KeychainSecretStore&) = delete;

  // Lets a held store's queued calls run; does nothing the second time.
  void open();

  // Whether a save is still waiting for the keyring.
  bool savesPending() const { return savesWaiting_ > 0; }

  void readSecret(const std::string& account, Unlock unlock, Read done) override;
  void saveSecret(const std::string& value, const std::string& account, Saved done = {}) override;

 private:
  Keychain& keychain_;
  std::function<void(std::function<void()>)> toMain_;
  std::promise<void> opened_;
  bool open_ = false;
  // Saves and reads asked for and not yet made.
  std::atomic<int> savesWaiting_{0};
  std::atomic<int> readsWaiting_{0};
  LifetimeGuard guard_;
  SerialQueue queue_{"keyring"};
};

}  // namespace quillory
