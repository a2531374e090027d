// With the own cloud service in use, every request goes to it: transcriptions (also of imported
// pieces, marked as such), the command models by their service names, and no live session.
#include <QNetworkAccessManager>

#include "app/cloud/CloudAccount.h"
#include "app/cloud/NetworkSession.h"
#include "app/dictation/AppModelTestSupport.h"
#include "app/dictation/ModelImportHost.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory::testing {
namespace {

class OwnCloud : public ControllerTest {
 protected:
  void SetUp() override {
    servers.cloudTokens.insert("session-1");
    keychain.items[CloudAccount::kSessionAccount] = "session-1";
    account = std::make_unique<CloudAccount>(CloudClient::create(session, servers.http.origin().toStdString()),
                                             keychain);
    bool refreshed = false;
    account->refresh([&] { refreshed = true; });
    ASSERT_TRUE(runUntil([&] { return refreshed; }));
    cloudAccount = account.get();
    defaults.set("useCloud", true);
    ASSERT_TRUE(model().isCloudActive());
  }

  MockServers servers;
  QNetworkAccessManager manager;
  NetworkSession session{manager, scheduler};
  std::unique_ptr<CloudAccount> account;
};

TEST_F(OwnCloud, RequestsGoToTheServiceWhateverTheProviderSettings) {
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
  model().setApiKey("sk-live");
  dictate();
  EXPECT_TRUE(live.made.empty());
  EXPECT_EQ(history->items().size(), 1u);
  EXPECT_EQ(cloud.calls.front().target.baseURL, servers.http.origin().toStdString() + "/api/ai/v1");
}

TEST_F(OwnCloud, AnImportedPieceIsMarkedAsAnImport) {
  ModelImportHost host(model(), *history, *audio);
  bool answered = false;
  host.transcribeFile(dir.path() / "piece.m4a", 480, [&](ImportHost::Transcribed) { answered = true; });
  scheduler.runAll();
  EXPECT_TRUE(answered);
  ASSERT_EQ(cloud.calls.size(), 1u);
  EXPECT_EQ(cloud.calls[0].target.purpose, std::optional<std::string>("import"));
  EXPECT_EQ(cloud.calls[0].target.audioDuration, 480);
}

}  // namespace
}  // namespace quillory::testing
