// The controller's services on the real components, driven through the controller.
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include "app/cloud/NetworkSession.h"
#include "app/dictation/AppModelTestSupport.h"
#include "app/main/ProgramServices.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory::testing {
namespace {

using Kind = Phase::Kind;

// The program's sessions on the realtime socket of the mock servers, through a whole take.
class LiveOverTheSocket : public LiveTakeTest {
 protected:
  static ServiceHosts realtimeHosts(const MockServers& servers) {
    ServiceHosts hosts;
    hosts.openAIHost = "127.0.0.1:" + std::to_string(servers.realtime.port());
    return hosts;
  }
  void SetUp() override {
    cloud.host = "127.0.0.1";
    liveSessions = &sessions;
    LiveTakeTest::SetUp();
    model().setBaseURL(servers.openAIBase().toStdString());
  }
  MockServers servers;
  QNetworkAccessManager manager;
  NetworkSession network{manager, scheduler};
  OpenAIClient client{network, realtimeHosts(servers)};
  RealtimeSessions sessions{client, scheduler};
};

TEST_F(LiveOverTheSocket, ATakeIsTranscribedByTheRealtimeService) {
  start();
  ASSERT_EQ(model().phase().kind, Kind::recording);
  ASSERT_TRUE(runUntil([&] { return servers.realtime.lastSession() != nullptr; }));
  auto* peer = servers.realtime.lastSession();
  for (int i = 0; i < 5; ++i) speak(0.1);
  ASSERT_TRUE(runUntil([&] { return peer->audioBytes == 24000; }));
  EXPECT_EQ(peer->authorization, "Bearer sk-live");
  const auto transcription =
      peer->received[0]["session"].toObject()["audio"].toObject()["input"].toObject()["transcription"].toObject();
  EXPECT_EQ(transcription["model"].toString(), "gpt-live-transcribe");
  EXPECT_EQ(transcription["languages"].toArray(), QJsonArray{"de"});

  stop();
  ASSERT_TRUE(runUntil([&] { return !model().phase().is(Kind::transcribing) || model().liveResult(); }));
  scheduler.runAll();
  ASSERT_EQ(history->items().size(), 1u) << model().phase().message;
  EXPECT_EQ(history->items().front().text, servers.realtime.transcript.toStdString());
  EXPECT_EQ(history->items().front().model, "gpt-live-transcribe");
  EXPECT_TRUE(cloud.calls.empty());
  EXPECT_DOUBLE_EQ(liveUsage().submittedSeconds, 0.5);
  EXPECT_EQ(liveUsage().successes, 1);
}

}  // namespace
}  // namespace quillory::testing
