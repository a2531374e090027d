/*
 * Checks the cloud session from the service's replies up to the published account, along with the
 * keychain-backed store beneath it and the host settings that decide where requests go. The
 * account tests run a real client against a mock HTTP server and an in-memory secret store,
 * waiting with runUntil until a callback has left its mark. The store tests use a queue in place
 * of the main thread: the store posts its answers there and the test runs them one by one, so it
 * decides when each takes effect. The host tests only read settings and compare strings.
 */
#include "app/cloud/CloudAccount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "app/cloud/CloudTestFixture.h"
#include "app/cloud/KeychainSecretStore.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/keychain/MemoryKeychain.h"
#include "platform/log/Logger.h"

namespace quillory {
namespace {

using testing::MockReply;
using testing::runUntil;

// The secret store belongs to the fixture while each account is a local of its test, so the
// reference the account keeps stays valid for the account's whole life.
class CloudAccountTest : public testing::CloudTestFixture {
 protected:
  // The client accepts only https addresses, so the mock server's origin has to be one; the result
  // is dereferenced on that condition.
  CloudClient client() { return *CloudClient::create(session, servers.http.origin().toStdString()); }

  // Turns the callback style into a blocking call. The assertion also covers refreshes that fail
  // or have nothing to send, since those must run their callback too.
  void refresh(CloudAccount& account) {
    bool done = false;
    account.refresh([&] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
  }

  // The optional keeps "no answer yet" apart from an answer that is a failure, so the wait ends on
  // either of them.
  Outcome<std::string> ensureSession(CloudAccount& account) {
    std::optional<Outcome<std::string>> result;
    account.ensureSession([&](Outcome<std::string> r) { result = std::move(r); });
    runUntil([&] { return result.has_value(); });
    return *result;
  }

  // Takes the keychain's place. A test can delay its answer with `holding` and `answer()`, or make
  // reads fail with `unreadable`; both are set before the account is built, because the account
  // starts reading in its constructor.
  MemorySecretStore secrets;
};

TEST_F(CloudAccountTest, ClientNeedsAnHttpsBaseAddress) {
  // The prefix is compared with its case, so "HTTPS:" is turned down although URL schemes ignore
  // case; an address without a scheme is turned down as well.
  for (const char* base : {"http://cloud.example.com", "HTTPS://cloud.example.com", "cloud.example.com", ""}) {
    EXPECT_FALSE(CloudClient::create(session, base)) << base;
  }
  // A path in the base address is kept and extended: "/base" gains a slash and then "api/ai/v1".
  auto client = CloudClient::create(session, "https://cloud.example.com/base");
  ASSERT_TRUE(client);
  EXPECT_EQ(client->relayBaseURL(), "https://cloud.example.com/base/api/ai/v1");
}

TEST_F(CloudAccountTest, RelayAcceptsTwoTranscriptionModels) {
  // Walks the whole enum, so a model added later is checked here without an edit: only `accurate`
  // may map to the larger model, and the rest must end at the mini one.
  for (auto model : allCases<TranscriptionModel>()) {
    const auto expected = model == TranscriptionModel::accurate ? "gpt-4o-transcribe" : "gpt-4o-mini-transcribe";
    EXPECT_EQ(CloudClient::transcriptionModelID(model), expected);
  }
}

TEST_F(CloudAccountTest, RepliesAndFailuresDecode) {
  // The status decides before the body is looked at, so the text "gone" is dropped in favour of
  // the signed-out error.
  EXPECT_EQ(CloudClient::replyFailure(401, R"({"error":"gone"})"), ServiceError::signedOut());
  EXPECT_EQ(CloudClient::replyFailure(404, R"({"error":"No such plan"})").description(), "No such plan");
  // HTML is not a JSON object, so no message can be taken from it and the fixed sentence with the
  // status number is used.
  EXPECT_EQ(CloudClient::replyFailure(500, "<html></html>").description(),
            "Quillory Cloud didn't answer (500). Try again in a moment.");
  EXPECT_EQ(CloudClient::replyFailure(0, "").description(),
            "Quillory Cloud didn't answer (0). Try again in a moment.");
  EXPECT_TRUE(CloudClient::decodeDate("2027-01-01T00:00:00Z"));
  EXPECT_TRUE(CloudClient::decodeDate("2027-01-01T00:00:00.250+02:00"));
  EXPECT_EQ(CloudClient::decodeDate("2027-01-01").error().description(), "Not an ISO 8601 date: 2027-01-01");
  EXPECT_FALSE(CloudClient::decodeDate("1011-05-01T00:00:00Z"));  // beyond the clock

  // The null importSeconds and the absent importLimitSeconds are both accepted as "no value", and
  // the unknown key "extra" is ignored, so the service can add fields without breaking the app.
  auto account = CloudClient::decodeAccount(
      R"({"usage":{"audioSeconds":90,"audioLimitSeconds":600,"importSeconds":null,"rewrites":3,"rewriteLimit":100,"resetsAt":"2027-01-01T00:00:00Z","extra":1}})");
  ASSERT_TRUE(account);
  EXPECT_FALSE(account.value().usage.importSeconds);
  EXPECT_EQ(account.value().usage.rewrites, 3);
  // 3.5 is a number but not an integer. The whole account is refused; the count is not cut down to
  // 3.
  EXPECT_FALSE(CloudClient::decodeAccount(
      R"({"usage":{"audioSeconds":90,"audioLimitSeconds":600,"rewrites":3.5,"rewriteLimit":100,"resetsAt":"2027-01-01T00:00:00Z"}})"));
  EXPECT_EQ(CloudClient::decodeStatus("").error().kind(), ServiceError::Kind::decoding);
}

TEST_F(CloudAccountTest, WithoutAClientNothingIsSent) {
  // With no client both calls must still report back, or the waiting helpers would run into their
  // limit: the refresh just ends, and the session request ends with an error.
  CloudAccount account(std::nullopt, secrets);
  refresh(account);
  EXPECT_FALSE(account.status());
  const auto session = ensureSession(account);
  ASSERT_FALSE(session);
  EXPECT_EQ(session.error().description(), "This build has no Quillory Cloud server.");
  EXPECT_EQ(servers.http.requests().size(), 0);
}

TEST_F(CloudAccountTest, SignInStoresTheTokenAndFetchesTheAccount) {
  CloudAccount account(client(), secrets);
  int tokenChanges = 0;
  account.onTokenChange = [&] { ++tokenChanges; };
  refresh(account);
  ASSERT_TRUE(account.status());
  EXPECT_TRUE(account.status()->cloud);
  EXPECT_FALSE(account.account());
  // A refresh does not sign in by itself; only ensureSession may create a session.
  EXPECT_EQ(servers.http.requests().size(), 1);  // no token: status only

  const auto token = ensureSession(account);
  ASSERT_TRUE(token);
  EXPECT_EQ(token.value(), "session-1");
  EXPECT_EQ(secrets.stored(CloudAccount::kSessionAccount), "session-1");
  EXPECT_EQ(tokenChanges, 1);
  // No refresh was asked for after the sign-in. The account must already be there when
  // ensureSession reports, so the sign-in fetches it before it calls back.
  ASSERT_TRUE(account.account());
  EXPECT_EQ(account.account()->usage.audioSeconds, 90);

  const auto signIn = servers.http.requestsTo("/api/auth/sign-in/anonymous");
  ASSERT_EQ(signIn.size(), 1);
  EXPECT_EQ(signIn[0].body, "{}");
  EXPECT_EQ(signIn[0].header("content-type"), "application/json");
  // No token exists yet at sign-in, so the request must go out without the header; the account
  // request that follows is the first to carry one.
  EXPECT_TRUE(signIn[0].header("authorization").isEmpty());
  EXPECT_EQ(servers.http.requestsTo("/api/plans/me").at(0).header("authorization"), "Bearer session-1");

  // A held token is returned as it is; the status request never carries it.
  EXPECT_EQ(ensureSession(account).value(), "session-1");
  refresh(account);
  EXPECT_TRUE(servers.http.requestsTo("/api/ai/status").last().header("authorization").isEmpty());
  // Still one sign-in after the second ensureSession, which shows that the held token was used
  // without asking the service.
  EXPECT_EQ(servers.http.requestsTo("/api/auth/sign-in/anonymous").size(), 1);
}

TEST_F(CloudAccountTest, AnEndedSessionClearsTheDeadToken) {
  // This token is saved but never added to the mock's cloudTokens, so the account request made by
  // the refresh is turned down and the session counts as ended.
  secrets.saveSecret("stale", CloudAccount::kSessionAccount);
  CloudAccount account(client(), secrets);
  EXPECT_EQ(account.token(), "stale");  // held from the start, before any request
  refresh(account);
  EXPECT_EQ(account.token(), "");
  EXPECT_FALSE(account.account());
  // An ended session is not shown as a failure: the token and the account go, and the error stays
  // unset.
  EXPECT_FALSE(account.lastError());
  EXPECT_EQ(secrets.stored(CloudAccount::kSessionAccount), "");
  // The user can sign in again.
  EXPECT_EQ(ensureSession(account).value(), "session-1");
}

// A locked keyring answers late: the session asked for meanwhile is the stored one, not a new
// sign-in, and the refresh fetches its account once the token is known.
TEST_F(CloudAccountTest, RequestsBeforeTheKeyringAnswersWaitForTheStoredSession) {
  // Written straight into the store's items, and made known to the mock server below, so that
  // fetching this session's account succeeds without a sign-in.
  secrets.items[CloudAccount::kSessionAccount] = "session-1";
  servers.cloudTokens.insert("session-1");
  // Must come before the account is built, as its constructor already asks for the stored session;
  // from here the read stays open until `answer()`.
  secrets.holding = true;
  CloudAccount account(client(), secrets);
  EXPECT_FALSE(account.tokenLoaded());
  std::optional<Outcome<std::string>> session;
  account.ensureSession([&](Outcome<std::string> r) { session = std::move(r); });
  bool refreshed = false;
  account.refresh([&] { refreshed = true; });
  // The condition is never true, so this uses up its whole wait and gives a request sent too early
  // the time to reach the server.
  runUntil([&] { return false; }, 200);
  EXPECT_FALSE(session.has_value());
  EXPECT_TRUE(servers.http.requests().empty());

  secrets.answer();
  // One answer from the store must release both waiting calls, the session request and the
  // refresh.
  ASSERT_TRUE(runUntil([&] { return session.has_value() && refreshed; }));
  EXPECT_EQ(session->value(), "session-1");
  EXPECT_TRUE(account.account().has_value());
  EXPECT_TRUE(servers.http.requestsTo("/api/auth/sign-in/anonymous").empty());
}

// When the keyring cannot be read, a new session serves this run but the one the keyring may
// still hold is not written over.
TEST_F(CloudAccountTest, ASessionSignedInOverAnUnreadableKeyringIsNotStored) {
  secrets.items[CloudAccount::kSessionAccount] = "session-stored";
  secrets.unreadable = "The keyring is locked.";
  CloudAccount account(client(), secrets);
  // tokenLoaded means that the keyring has answered, not that it gave a token, so it turns true
  // after a failed read as well.
  ASSERT_TRUE(runUntil([&] { return account.tokenLoaded(); }));
  EXPECT_EQ(ensureSession(account).value(), "session-1");
  secrets.unreadable.reset();
  // Had the sign-in been saved, this would read "session-1".
  EXPECT_EQ(secrets.stored(CloudAccount::kSessionAccount), "session-stored");
}

TEST_F(CloudAccountTest, FailuresAreShownUntilARefreshCompletes) {
  CloudAccount account(client(), secrets);
  ASSERT_TRUE(ensureSession(account));
  // `once` replaces a single reply, so the refreshes after it get the mock's normal answer again.
  // The text is not a JSON object, hence the general sentence with 503.
  servers.http.once("GET", "/api/ai/status", MockReply::json(503, "Service Unavailable"));
  refresh(account);
  EXPECT_EQ(account.lastError(), "Quillory Cloud didn't answer (503). Try again in a moment.");
  EXPECT_TRUE(account.account());  // kept
  // This time the status request succeeds and the account reply is valid JSON without its
  // counters, so the failure comes from decoding. Only the start of the message is compared,
  // because a detail in parentheses follows it.
  servers.http.once("GET", "/api/plans/me", MockReply::json(200, R"({"usage":{}})"));
  refresh(account);
  EXPECT_THAT(account.lastError().value_or(""), ::testing::StartsWith("Quillory Cloud sent a reply"));
  // Both requests succeed now, and only such a complete refresh takes the earlier failure away.
  refresh(account);
  EXPECT_FALSE(account.lastError());
}

TEST_F(CloudAccountTest, TimesOutAfterTwentySeconds) {
  CloudAccount account(client(), secrets);
  MockReply hang;
  hang.hang = true;
  servers.http.once("GET", "/api/ai/status", hang);
  bool done = false;
  account.refresh([&] { done = true; });
  // The request has to be on its way before the clock is moved, otherwise its time limit might not
  // be running yet.
  ASSERT_TRUE(runUntil([&] { return servers.http.requests().size() == 1; }));
  // Time is moved by hand: 19.5 seconds stay below the limit of 20, and one more second makes 20.5
  // and passes it, without any real waiting.
  scheduler.advance(Seconds(19.5));
  EXPECT_FALSE(done);
  scheduler.advance(Seconds(1));
  EXPECT_TRUE(done);
  EXPECT_EQ(account.lastError(), "The request timed out.");
}

TEST_F(CloudAccountTest, RelayCarriesRequestsWithTheSessionToken) {
  CloudAccount account(client(), secrets);
  const auto token = ensureSession(account);
  OpenAIClient openAI(session, hosts());
  APITarget target;
  // The relay speaks the same protocol as OpenAI, so the ordinary client is pointed at it: the
  // session token goes where the API key would, and the relay address replaces the base URL, to
  // which "/chat/completions" is added.
  target.apiKey = token.value();
  target.baseURL = account.client()->relayBaseURL();
  target.model = "cleanup";
  std::optional<Outcome<std::string>> reply;
  auto op = openAI.chat("text", "system", target, [&](Outcome<std::string> r) { reply = std::move(r); });
  ASSERT_TRUE(runUntil([&] { return reply.has_value(); }));
  EXPECT_EQ(reply->value(), "A tidy reply.");
  EXPECT_EQ(servers.http.requestsTo("/api/ai/v1/chat/completions").at(0).header("authorization"),
            "Bearer session-1");
}

}  // namespace
}  // namespace quillory

namespace quillory {
namespace {

// The answers of the keychain's own thread, run when the test takes them, as the main thread would.
class AnswersToMain {
 public:
  // The returned function is called on the store's thread and only queues the work. It holds a
  // plain pointer to this object, so each test declares the queue before the store and thereby
  // destroys it after the store.
  std::function<void(std::function<void()>)> poster() {
    return [this](std::function<void()> work) {
      std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(work));
      arrived_.notify_all();
    };
  }
  // Runs the next answer; false when none arrives.
  bool runNext() {
    std::unique_lock lock(mutex_);
    // The condition covers an answer that was queued before the wait began as well as wake-ups
    // without cause; the ten seconds keep a missing answer from hanging the test run.
    if (!arrived_.wait_for(lock, std::chrono::seconds(10), [this] { return !waiting_.empty(); })) return false;
    auto work = std::move(waiting_.front());
    waiting_.pop_front();
    // The work runs without the lock. If it led to another post on this thread, locking the same
    // mutex again would deadlock, and the store's thread would be held up meanwhile.
    lock.unlock();
    work();
    return true;
  }
  // True only for the moment of the call while a store is running; it is conclusive when the store
  // is held or already gone.
  bool empty() {
    std::lock_guard lock(mutex_);
    return waiting_.empty();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> waiting_;
};

TEST(KeychainSecretStoreTest, AnswersInOrderAndReportsWhatCouldNotBeKept) {
  MemoryKeychain keychain;
  AnswersToMain main;
  KeychainSecretStore store(keychain, main.poster());
  std::vector<std::string> events;
  store.saveSecret("tok", CloudAccount::kSessionAccount,
                   [&](const std::optional<std::string>& problem) { events.push_back(problem.value_or("saved")); });
  store.readSecret(CloudAccount::kSessionAccount, SecretStore::Unlock::never,
                   [&](const std::string& value, const std::optional<SecretProblem>&) { events.push_back(value); });
  store.saveSecret("", CloudAccount::kSessionAccount);
  store.readSecret(CloudAccount::kSessionAccount, SecretStore::Unlock::never,
                   [&](const std::string& value, const std::optional<SecretProblem>&) { events.push_back("[" + value + "]"); });
  // Four calls but three answers: the save without a callback posts nothing. If it did, the third
  // run would be used up on it and the last read would be missing from the events.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(main.runNext());
  EXPECT_EQ(events, (std::vector<std::string>{"saved", "tok", "[]"}));
  EXPECT_EQ(keychain.read({"com.brindle.app", "quillory-cloud-session"}), std::nullopt);

  keychain.setAvailable(false);
  // Capturing starts before the failing save, so that whatever the failure logs can be searched
  // for the secret at the end.
  ScopedLogCapture capture;
  std::optional<std::string> problem;
  store.saveSecret("secret-value", CloudAccount::kSessionAccount,
                   [&](const std::optional<std::string>& p) { problem = p; });
  std::optional<SecretProblem> readProblem;
  store.readSecret(CloudAccount::kSessionAccount, SecretStore::Unlock::never,
                   [&](const std::string& value, std::optional<SecretProblem> p) {
    events.push_back("[" + value + "]");
    readProblem = std::move(p);
  });
  ASSERT_TRUE(main.runNext());
  ASSERT_TRUE(main.runNext());
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("No secret service is available"), std::string::npos);
  EXPECT_EQ(events.back(), "[]");
  ASSERT_TRUE(readProblem.has_value());
  EXPECT_NE(readProblem->message.find("No secret service is available"), std::string::npos);
  // A missing secret service is not a locked keyring, so asking the user to unlock it would not
  // help.
  EXPECT_FALSE(readProblem->locked);
  for (const auto& line : capture.sink().messages()) EXPECT_EQ(line.find("secret-value"), std::string::npos);
}

// A read that may not ask reads a locked keyring as locked and shows no prompt; one that may ask
// prompts once, and a dismissed prompt still reads as locked.
TEST(KeychainSecretStoreTest, OnlyAReadThatMayAskPromptsToUnlock) {
  MemoryKeychain keychain;
  // Saved directly in the keychain, not through the store, so no answer is queued that the first
  // read could take for its own.
  keychain.save({kSecretService, kOpenAIKeyAccount}, "sk-locked");
  AnswersToMain main;
  KeychainSecretStore store(keychain, main.poster());
  std::vector<std::string> reads;
  auto read = [&](SecretStore::Unlock unlock) {
    store.readSecret(kOpenAIKeyAccount, unlock, [&](const std::string& value, const std::optional<SecretProblem>& p) {
      reads.push_back(p ? (p->locked ? "locked" : "failed") : value);
    });
    // Each read is finished before the next begins, so the prompt counts checked in between belong
    // to the reads made so far.
    ASSERT_TRUE(main.runNext());
  };
  keychain.lock(/*accepted=*/false);
  read(SecretStore::Unlock::never);
  EXPECT_EQ(keychain.prompts(), 0);
  read(SecretStore::Unlock::ask);
  EXPECT_EQ(keychain.prompts(), 1);
  // Locked again, this time with a prompt that is accepted. The next read prompts and opens the
  // keyring, and the one after it finds it open, so the count goes from 1 to 2 and no further.
  keychain.lock(/*accepted=*/true);
  read(SecretStore::Unlock::ask);
  read(SecretStore::Unlock::never);
  EXPECT_EQ(keychain.prompts(), 2);
  EXPECT_EQ(reads, (std::vector<std::string>{"locked", "locked", "sk-locked", "sk-locked"}));
}

// A held store asks the keychain nothing until it is opened; one ended still held saves what was
// queued.
TEST(KeychainSecretStoreTest, AHeldStoreWaitsForItsOpening) {
  MemoryKeychain keychain;
  AnswersToMain main;
  {
    KeychainSecretStore store(keychain, main.poster(), KeychainSecretStore::Start::held);
    std::optional<std::string> saved;
    store.saveSecret("tok", CloudAccount::kSessionAccount,
                     [&](const std::optional<std::string>& problem) { saved = problem.value_or("saved"); });
    // No wait is needed before these checks: a held store has not started on its queue, so nothing
    // can change behind the test.
    EXPECT_EQ(keychain.itemCount(), 0u);
    EXPECT_TRUE(main.empty());
    store.open();
    // Opening a store that is already open must do no harm.
    store.open();
    ASSERT_TRUE(main.runNext());
    EXPECT_EQ(saved, "saved");
    EXPECT_EQ(keychain.itemCount(), 1u);
  }
  {
    // Never opened, so only the store's end can carry out the queued save. The keychain is shared
    // with the block above, whose one item shows whether it happened.
    KeychainSecretStore store(keychain, main.poster(), KeychainSecretStore::Start::held);
    store.saveSecret("", CloudAccount::kSessionAccount);
  }
  EXPECT_EQ(keychain.itemCount(), 0u);
}

// A keyring that never answers holds up neither the caller nor the end of the store; answers
// that arrive after the store has gone are dropped.
TEST(KeychainSecretStoreTest, AKeyringThatNeverAnswersHoldsUpNothing) {
  MemoryKeychain keychain;
  keychain.setAnswering(false);
  AnswersToMain main;
  // Declared outside the block because a callback that ran after the store's end would still write
  // to it.
  bool answered = false;
  {
    KeychainSecretStore store(keychain, main.poster());
    store.readSecret(kOpenAIKeyAccount, SecretStore::Unlock::never,
                     [&](const std::string&, const std::optional<SecretProblem>&) { answered = true; });
    store.saveSecret("sk-typed", kOpenAIKeyAccount, [&](const std::optional<std::string>&) { answered = true; });
  }
  while (!main.empty()) main.runNext();
  // The loop above has run everything the store posted, so a false here means the callbacks were
  // dropped, not that they are still queued.
  EXPECT_FALSE(answered);
}

// The end of the store waits a moment for a save the keyring has not made yet, but not for a read
// (its unlock prompt may stay open): with only reads waiting, the keyring is interrupted at once,
// before it answers again here.
TEST(KeychainSecretStoreTest, TheEndWaitsForASaveButNotForARead) {
  AnswersToMain main;
  for (const bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "a save waits" : "a read waits");
    MemoryKeychain keychain;
    keychain.setAnswering(false);
    // Lets the keyring answer after 200 ms, while the store is already ending; it is joined before
    // the checks because it uses this round's keychain.
    std::thread answers([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      keychain.setAnswering(true);
    });
    {
      KeychainSecretStore store(keychain, main.poster());
      store.readSecret(kOpenAIKeyAccount, SecretStore::Unlock::ask, {});
      // Queued behind the read, so the end of the store must let the read finish before it can
      // reach the save.
      if (saving) store.saveSecret("sk-kept", kOpenAIKeyAccount);
    }
    answers.join();
    if (saving) {
      EXPECT_EQ(keychain.read({kSecretService, kOpenAIKeyAccount}), "sk-kept");
    } else {
      // The interruption outlasts the keyring's return, so even a direct read throws. An item that
      // is merely missing would give nullopt instead.
      EXPECT_THROW(keychain.read({kSecretService, kOpenAIKeyAccount}), KeychainError);
    }
    while (!main.empty()) main.runNext();
  }
}

TEST(ServiceHostsTest, SettingsReplaceTheDefaults) {
  MemorySettingsStore settings;
  EXPECT_EQ(ServiceHosts::fromSettings(settings).openAIHost, "api.openai.com");
  settings.set("openAIHost", std::string("127.0.0.1:8443"));
  settings.set("QuilloryAPIBaseURL", std::string("https://cloud.example.com"));
  const auto hosts = ServiceHosts::fromSettings(settings);
  // The host name is the setting without its port.
  EXPECT_EQ(hosts.openAIHostName(), "127.0.0.1");
  EXPECT_EQ(hosts.openRouterHost, "openrouter.ai");
  EXPECT_EQ(hosts.cloudBaseURL, "https://cloud.example.com");
}

TEST(ServiceHostsTest, FollowReadsTheHostsAgainWhenEitherHostChanges) {
  MemorySettingsStore settings;
  std::vector<ServiceHosts> seen;
  Subscription watch = ServiceHosts::follow(settings, [&](const ServiceHosts& hosts) { seen.push_back(hosts); });
  // A new cloud address alone is not reported, and neither is the host set already present when
  // following begins. Its value still appears in the next report, since the hosts are read afresh
  // each time.
  settings.set("QuilloryAPIBaseURL", std::string("https://cloud.example.com"));
  settings.set("language", std::string("de"));
  EXPECT_TRUE(seen.empty());
  settings.set("openAIHost", std::string("127.0.0.1:8443"));
  settings.set("openRouterHost", std::string("127.0.0.1:9443"));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].openAIHost, "127.0.0.1:8443");
  EXPECT_EQ(seen[0].openRouterHost, "openrouter.ai");
  EXPECT_EQ(seen[1].openRouterHost, "127.0.0.1:9443");
  EXPECT_EQ(seen[1].cloudBaseURL, "https://cloud.example.com");
  settings.remove("openAIHost");  // back to the public host
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].openAIHost, "api.openai.com");
  // Replacing the subscription with an empty one ends the watch, so the change below goes
  // unreported.
  watch = Subscription();
  settings.set("openAIHost", std::string("elsewhere.example.com"));
  EXPECT_EQ(seen.size(), 3u);
}

TEST(ServiceHostsTest, OpenAIsPublicAddressFollowsTheHostSetting) {
  ServiceHosts hosts;
  hosts.openAIHost = "127.0.0.1:8443";
  // Only https with exactly the public host is redirected. The host is compared without regard to
  // case and the path is kept, while a host that merely begins with the public name stays as it
  // is, and so does a scheme in capitals.
  const std::pair<const char*, const char*> cases[] = {
      {"https://api.openai.com/v1", "https://127.0.0.1:8443/v1"},
      {"https://API.OpenAI.com", "https://127.0.0.1:8443"},
      {"https://relay.example.com/v1", "https://relay.example.com/v1"},
      {"https://api.openai.com.example.com/v1", "https://api.openai.com.example.com/v1"},
      {"http://api.openai.com/v1", "http://api.openai.com/v1"},  // refused later, never redirected
      {"HTTPS://api.openai.com/v1", "HTTPS://api.openai.com/v1"},
  };
  for (const auto& [configured, sent] : cases) EXPECT_EQ(hosts.openAIBaseURL(configured), sent) << configured;
  EXPECT_EQ(ServiceHosts().openAIBaseURL("https://api.openai.com/v1"), "https://api.openai.com/v1");
}

}  // namespace
}  // namespace quillory
