/*
 * Keeps the cloud session token, the account and the service status, using the keyring as the
 * token's store. Construction starts reading the stored token; until that read has answered,
 * refresh and ensureSession queue themselves in afterLoad_, and tokenArrived runs them again. Each
 * client operation is held in running_ under a number until its callback releases it. refresh
 * fetches the status and then the account, while ensureSession hands out the present token or
 * signs in anonymously to get one.
 */
#include "app/cloud/CloudAccount.h"

#include "app/i18n/Localized.h"

namespace quillory {

CloudAccount::CloudAccount(std::optional<CloudClient> client, SecretStore& secrets, QObject* parent)
    : QObject(parent), client_(std::move(client)), secrets_(secrets) {
  // Read without a prompt: a locked keyring is unlocked only when a take needs the session.
  secrets_.readSecret(kSessionAccount, SecretStore::Unlock::never,
                      guard_.guard([this](const std::string& stored, std::optional<SecretProblem> problem) {
                        tokenArrived(stored, std::move(problem));
                      }));
}

// Repeats the constructor's read, this time allowed to ask for the keyring to be unlocked. done
// runs whether or not a token was found.
void CloudAccount::unlock(std::function<void()> done) {
  secrets_.readSecret(kSessionAccount, SecretStore::Unlock::ask,
                      guard_.guard([this, done = std::move(done)](const std::string& stored,
                                                                  std::optional<SecretProblem> problem) {
                        tokenArrived(stored, std::move(problem));
                        if (done) done();
                      }));
}

void CloudAccount::tokenArrived(const std::string& stored, std::optional<SecretProblem> problem) {
  // Set on failure too; otherwise the queued work would wait forever behind a locked keyring.
  tokenLoaded_ = true;
  keyringLocked_ = problem && problem->locked;
  keyringProblem_ = problem ? std::optional(problem->message) : std::nullopt;
  // A stored value that could never go into a header is no usable session.
  const bool adopt = !stored.empty() && isSafeHeaderValue(stored);
  if (adopt) token_ = stored;
  // The list is moved out before anything runs, so work that leads back here finds it empty
  // instead of changing it during the loop.
  auto waiting = std::move(afterLoad_);
  afterLoad_.clear();
  if (adopt) emit changed();
  for (auto& work : waiting) work();
}

void CloudAccount::whenLoaded(std::function<void()> work) {
  if (tokenLoaded_) return work();
  afterLoad_.push_back(std::move(work));
}

int CloudAccount::keep(std::unique_ptr<CloudOperation> operation) {
  // Numbers count up and are not reused, so a delayed release cannot remove a newer operation.
  const int key = nextKey_++;
  running_[key] = std::move(operation);
  return key;
}

void CloudAccount::release(int key) {
  // Released on the next turn: the operation may still be inside its own callback.
  QMetaObject::invokeMethod(this, [this, key] { running_.erase(key); }, Qt::QueuedConnection);
}

// Writes to the keyring only if there was a token to drop. It does not emit changed; the callers
// do that.
void CloudAccount::endSession() {
  account_.reset();
  if (!token_.empty()) {
    token_.clear();
    secrets_.saveSecret("", kSessionAccount);
  }
}

void CloudAccount::refresh(std::function<void()> done) {
  if (!client_) {
    if (done) done();
    return;
  }
  if (!tokenLoaded_) {
    afterLoad_.push_back([this, done] { refresh(done); });
    return;
  }
  // Each path after the status reply ends here, so the operation is released, changed is emitted
  // and done is called once per refresh.
  auto finish = [this, done](int key) {
    release(key);
    emit changed();
    if (done) done();
  };
  // Shared because the callback is created before keep returns the number; it reads the number
  // only when it runs.
  auto key = std::make_shared<int>(-1);
  *key = keep(client_->fetchStatus([this, key, finish](Outcome<CloudClient::Status> status) {
    if (!status) {
      if (status.error().kind() == ServiceError::Kind::signedOut) {
        endSession();
      } else {
        lastError_ = status.error().description();
      }
      return finish(*key);
    }
    status_ = status.value();
    // Without a session there is no account to fetch, so the status alone completes the refresh
    // and clears an earlier error.
    if (token_.empty()) {
      lastError_.reset();
      return finish(*key);
    }
    // Announces the status now, without waiting for the account reply.
    emit changed();
    // A copy, because token_ may have changed by the time the reply comes and the two are compared
    // then.
    const std::string token = token_;
    auto accountKey = std::make_shared<int>(-1);
    *accountKey = keep(client_->fetchAccount(token, [this, key, accountKey, token, finish](
                                                        Outcome<CloudClient::Account> account) {
      release(*accountKey);
      if (account) {
        account_ = account.value();
        lastError_.reset();
      } else if (account.error().kind() == ServiceError::Kind::signedOut) {
        // Only the token that was refused is dropped; a newer one stays.
        if (token_ == token) {
          endSession();
        } else {
          account_.reset();
        }
      } else {
        lastError_ = account.error().description();
      }
      finish(*key);
    }));
  }));
}

void CloudAccount::ensureSession(std::function<void(Outcome<std::string>)> done) {
  if (!client_) {
    // Queued, like the reply with a present token below, so done does not run before ensureSession
    // has returned.
    QMetaObject::invokeMethod(
        this, [done] { done(ServiceError::cloudServer(localized("This build has no Quillory Cloud server."))); },
        Qt::QueuedConnection);
    return;
  }
  if (!tokenLoaded_) {
    afterLoad_.push_back([this, done] { ensureSession(done); });
    return;
  }
  if (!token_.empty()) {
    QMetaObject::invokeMethod(this, [done, token = token_] { done(token); }, Qt::QueuedConnection);
    return;
  }
  auto key = std::make_shared<int>(-1);
  *key = keep(client_->signInAnonymously([this, key, done](Outcome<std::string> session) {
    release(*key);
    if (!session) return done(session.error());
    const std::string token = session.value();
    // Checked before it is stored, as the token has to fit in a request header.
    if (token.empty() || !isSafeHeaderValue(token)) {
      return done(ServiceError::cloudServer(
          localized("Quillory Cloud sent a session that cannot be used. Try again in a moment.")));
    }
    token_ = token;
    // When the keyring could not be read, a session may still be stored there: this one serves
    // until the program ends and is not written over it.
    if (!keyringProblem_) secrets_.saveSecret(token, kSessionAccount);
    emit changed();
    // Called for a token from a new sign-in, not for one read from the keyring.
    if (onTokenChange) onTokenChange();
    auto accountKey = std::make_shared<int>(-1);
    *accountKey = keep(client_->fetchAccount(token, [this, accountKey, token, done](
                                                        Outcome<CloudClient::Account> account) {
      release(*accountKey);
      // A refused session ends here with an error. After a failure of another kind, such as a lost
      // connection, the account is cleared but the caller still gets the token.
      if (account) {
        account_ = account.value();
      } else if (account.error().kind() == ServiceError::Kind::signedOut && token_ == token) {
        endSession();
        emit changed();
        return done(account.error());
      } else {
        account_.reset();
      }
      emit changed();
      done(token);
    }));
  }));
}

}  // namespace quillory
