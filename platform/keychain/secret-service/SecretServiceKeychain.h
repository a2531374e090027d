#pragma once
// The keychain on the desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC...), through
// libsecret. Items go to the default collection (the login keyring), labelled
// "Quillory: <account>", with the attributes "service" and "account". libsecret and GIO are
// opened by the first call, not by the constructor; where they cannot be opened, the calls fail
// as they do without a secret service.
#include <mutex>

#include "platform/keychain/Keychain.h"

typedef struct _GCancellable GCancellable;

namespace quillory {

class SecretServiceKeychain final : public Keychain {
 public:
  SecretServiceKeychain();
  ~SecretServiceKeychain() override;
  SecretServiceKeychain(const SecretServiceKeychain&) = delete;
  SecretServiceKeychain& operator=(const SecretServiceKeychain&) = delete;

  std::optional<std::string> read(const SecretKey& key) override;
  std::optional<std::string> readWithoutPrompt(const SecretKey& key) override;
  void save(const SecretKey& key, std::string_view secret) override;
  void remove(const SecretKey& key) override;
  void interrupt() override;

 private:
  // Every call waits on it: cancelling it ends the waiting calls and fails the later ones. Made by
  // the first call (GIO is opened only then), cancelled at once when `interrupt` came first.
  GCancellable* cancellable();
  // Whether an item of the key lies in a locked collection.
  bool isLocked(const SecretKey& key);

  std::mutex cancelling_;
  GCancellable* cancellable_ = nullptr;
  bool interrupted_ = false;
};

}  // namespace quillory
