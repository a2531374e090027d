// With the own cloud service in use, every request goes to it: transcriptions (also of imported
// pieces, marked as such), the command models by their service names, and no live session. A take
// waits for the keyring's answer for the session, but not for ever.
#include <QNetworkAccessManager>

#include "app/cloud/CloudAccount.h"
#include "app/cloud/NetworkSession.h"
#include "app/dictation/AppModelTestSupport.h"
#include "app/dictation/ModelImportHost.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory::testing {
namespace {

// The service's session "session-1" is stored in the keyring; the own cloud service is on.
class OwnCloudRig : public ControllerTest {
 protected:
  // Puts the same session on both sides, accepted by the server and stored in the keyring. Both
  // fixtures call it before the first model(), so the controller is built with the account and the
  // setting in place.
  void makeAccount() {
    servers.cloudTokens.insert("session-1");
    keychain.items[CloudAccount::kSessionAccount] = "session-1";
    account = std::make_unique<CloudAccount>(CloudClient::create(session, servers.http.origin().toStdString()),
                                             keychain);
    // A plain pointer to what `account` owns: a controller that uses it must be gone before the
    // account is replaced.
    cloudAccount = account.get();
    defaults.set("useCloud", true);
  }

  MockServers servers;
  QNetworkAccessManager manager;
  // Built from the manager above it, so it has to be declared after it; the account comes last and
  // is destroyed before the session it uses.
  NetworkSession session{manager, scheduler};
  std::unique_ptr<CloudAccount> account;
};

class OwnCloud : public OwnCloudRig {
 protected:
  void SetUp() override {
    makeAccount();
    bool refreshed = false;
    // The refresh reports through a callback, so the setup waits for it. Without the check that
    // the service is active, the tests could run against the ordinary provider settings unnoticed.
    account->refresh([&] { refreshed = true; });
    ASSERT_TRUE(runUntil([&] { return refreshed; }));
    ASSERT_TRUE(model().isCloudActive());
  }
};

TEST_F(OwnCloud, RequestsGoToTheServiceWhateverTheProviderSettings) {
  // Both settings would change the target if they were consulted. The service's target is tried
  // first, so "gpt-x" and the other provider never come into it.
  model().setCleanupProvider(AIProvider::openRouter);
  model().setCommandModel("gpt-x");
  const std::string base = servers.http.origin().toStdString() + "/api/ai/v1";
  EXPECT_EQ(model().transcriptionTarget().baseURL, base);
  EXPECT_EQ(model().transcriptionTarget().apiKey, "session-1");
  EXPECT_EQ(model().commandTarget().model, "command");
  EXPECT_EQ(model().commandRetryTarget().model, "command-retry");
  EXPECT_EQ(model().commandTarget().baseURL, base);
}

TEST_F(OwnCloud, LiveDeliveryRecordsAndUploadsAsUsual) {
  TranscriptionSettings options;
  options.delivery = TranscriptDelivery::live;
  model().setTranscriptionSettings(options);
  // With a key and live delivery set, only the active service stands between this take and a live
  // session.
  model().setApiKey("sk-live");
  dictate();
  EXPECT_TRUE(live.made.empty());
  EXPECT_EQ(history->items().size(), 1u);
  ASSERT_FALSE(cloud.calls.empty());
  EXPECT_EQ(cloud.calls.front().target.baseURL, servers.http.origin().toStdString() + "/api/ai/v1");
}

TEST_F(OwnCloud, AnImportedPieceIsMarkedAsAnImport) {
  ModelImportHost host(model(), *history, *audio);
  bool answered = false;
  // The 480 handed in here must reach the request unchanged as its audio duration.
  host.transcribeFile(dir.path() / "piece.m4a", 480, [&](ImportHost::Transcribed) { answered = true; });
  scheduler.runAll();
  EXPECT_TRUE(answered);
  ASSERT_EQ(cloud.calls.size(), 1u);
  EXPECT_EQ(cloud.calls[0].target.purpose, std::optional<std::string>("import"));
  EXPECT_EQ(cloud.calls[0].target.audioDuration, 480);
}

// The stored session is still in the keyring when the take ends.
class OwnCloudBeforeTheKeyring : public OwnCloudRig {
 protected:
  void SetUp() override {
    // Set before the account exists, so that a read of the session is held from the start. This
    // setup does not wait for a refresh, which could not finish.
    keychain.holding = true;
    makeAccount();
  }
  void endTake() {
    model().toggleDictation();
    scheduler.advance(Seconds(3));
    model().toggleDictation();
  }
};

TEST_F(OwnCloudBeforeTheKeyring, TheTakeWaitsForTheSessionAndThenGoesToTheService) {
  endTake();
  // Still within the time a take waits for the keyring, so nothing may have been sent, not even to
  // another provider.
  scheduler.advance(Seconds(5));
  EXPECT_TRUE(cloud.calls.empty());
  keychain.answer();
  ASSERT_TRUE(runUntil([&] { return !cloud.calls.empty(); }));
  EXPECT_EQ(cloud.calls.front().target.apiKey, "session-1");
  EXPECT_EQ(cloud.calls.front().target.baseURL, servers.http.origin().toStdString() + "/api/ai/v1");
}

TEST_F(OwnCloudBeforeTheKeyring, ASilentOrFailingKeyringFailsTheTakeAndKeepsIt) {
  // Each case is one way for the keyring to withhold the session, with the exact failure text and
  // the number of unlock prompts it should cause.
  struct Case {
    const char* name;
    std::function<void(OwnCloudBeforeTheKeyring&)> keyring;
    std::string message;
    int prompts = 0;
  };
  const std::vector<Case> cases = {
      {"never answers", [](auto& t) { t.scheduler.advance(Seconds(AppModel::kKeyringWaitSeconds)); },
       "The keyring did not answer, so Quillory Cloud could not be used. Unlock the keyring, then transcribe the "
       "recording again."},
      {"fails", [](auto& t) {
         t.keychain.unreadable = "The keyring is locked.";
         t.keychain.answer();
       },
       "The keyring could not give the Quillory Cloud session (The keyring is locked.). Unlock the keyring, then "
       "transcribe the recording again."},
      // Asked once the take is over, and dismissed.
      {"stays locked", [](auto& t) {
         t.keychain.locked = true;
         t.keychain.unlockAccepted = false;
         t.keychain.answer();
       },
       "The keyring is locked, so your Quillory Cloud session can't be read. Unlock it to transcribe the recording: "
       "it is kept.",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The controller goes first because makeAccount() replaces the account it points to. The
    // keyring is then put back to holding, readable and unlocked, so nothing from the case before
    // decides this one.
    model_.reset();
    keychain.holding = true;
    keychain.unreadable.reset();
    keychain.locked = false;
    keychain.prompts = 0;
    makeAccount();
    endTake();
    // Lets the take reach its wait before the keyring acts; the second after it gives the failure
    // time to show.
    scheduler.advance(Seconds(1));
    c.keyring(*this);
    scheduler.advance(Seconds(1));
    EXPECT_EQ(model().phase(), Phase::failure(c.message));
    EXPECT_EQ(keychain.prompts, c.prompts);
    EXPECT_TRUE(cloud.calls.empty());
    EXPECT_EQ(audio->loadAllPending().size(), 1u);
    // A take left here would be restored by the next case's controller and make its count two
    // instead of one.
    for (const auto& take : audio->loadAllPending()) audio->removePending(take);
  }
}

}  // namespace
}  // namespace quillory::testing
