#pragma once
// The application's side of a Quillory Cloud session: the session token (kept in the keychain,
// held as soon as the keyring answers), the latest service status, the account's usage counters
// and the last failure, published to the views. Main thread only.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cloud/CloudClient.h"
#include "app/cloud/SecretStore.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class CloudAccount : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kSessionAccount = kCloudSessionAccount;

  CloudAccount(std::optional<CloudClient> client, SecretStore& secrets, QObject* parent = nullptr);

  const std::optional<CloudClient::Status>& status() const { return status_; }
  const std::optional<CloudClient::Account>& account() const { return account_; }
  const std::optional<std::string>& lastError() const { return lastError_; }
  const std::string& token() const { return token_; }
  // Whether the keyring has answered for the stored session.
  bool tokenLoaded() const { return tokenLoaded_; }
  // Why the keyring could not give the stored session, when it answered with a failure.
  const std::optional<std::string>& keyringProblem() const { return keyringProblem_; }
  // Whether that problem is a locked keyring, which `unlock` may open.
  bool keyringLocked() const { return keyringLocked_; }
  const std::optional<CloudClient>& client() const { return client_; }

  // Called after the account has signed in by itself and stored the new token.
  std::function<void()> onTokenChange;

  // Updates status, account and last error; `done` runs when the refresh has ended. Waits for
  // the keyring's answer first, so that the account of a stored session is fetched.
  void refresh(std::function<void()> done = {});
  // The session token, signing in anonymously when none is held; waits for the keyring's answer
  // first, so that a stored session is not replaced by a new one.
  void ensureSession(std::function<void(Outcome<std::string>)> done);
  // Runs `work` once the keyring has answered for the stored session (at once when it has).
  void whenLoaded(std::function<void()> work);
  // Reads the stored session again, asking the user to unlock a locked keyring; `done` runs once
  // the keyring answered.
  void unlock(std::function<void()> done);

 signals:
  void changed();

 private:
  // Keeps an operation alive until it ends; returns the key to release it with.
  int keep(std::unique_ptr<CloudOperation> operation);
  void release(int key);
  // The service ended the session: the dead token is dropped so that a new sign-in can start.
  void endSession();
  void tokenArrived(const std::string& stored, std::optional<SecretProblem> problem);

  std::optional<CloudClient> client_;
  SecretStore& secrets_;
  std::optional<CloudClient::Status> status_;
  std::optional<CloudClient::Account> account_;
  std::optional<std::string> lastError_;
  std::string token_;
  bool tokenLoaded_ = false;
  std::optional<std::string> keyringProblem_;
  bool keyringLocked_ = false;
  // Asked for before the keyring answered: run once it has.
  std::vector<std::function<void()>> afterLoad_;
  std::map<int, std::unique_ptr<CloudOperation>> running_;
  int nextKey_ = 0;
  LifetimeGuard guard_;
};

}  // namespace quillory
