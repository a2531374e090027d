// The controller's services on the real components, driven through the controller.
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include "app/audio/AudioError.h"
#include "app/audio/AudioTestSupport.h"
#include "app/audio/LocalTranscriber.h"
#include "app/cloud/NetworkSession.h"
#include "app/dictation/AppModelTestSupport.h"
#include "app/main/ProgramServices.h"
#include "platform/recognizer/FakeSpeechRecognizer.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory::testing {
namespace {

using Kind = Phase::Kind;

// A recorder's error reaches the dictation as what the take shows: a cancellation shows nothing, a
// take without speech is not kept for a retry, every other error is its message.
TEST(RecorderFailureTest, EachRecorderErrorBecomesTheFailureTheTakeShows) {
  struct Case {
    const char* what;
    AudioError error;
    Failure expected;
  };
  const Case cases[] = {
      {"cancelled", AudioError::cancelled(), {.message = "", .cancelled = true}},
      {"nothing recorded", AudioError::emptyRecording(), {.message = "No speech was recorded.", .nothingHeard = true}},
      {"microphone denied", AudioError::microphoneDenied(), {.message = "Microphone access is required."}},
      {"timed out", AudioError::timedOut(), {.message = "The request timed out."}},
      {"the sound server's own text", AudioError::server("The device was unplugged."),
       {.message = "The device was unplugged."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Failure failure = failureOf(c.error);
    EXPECT_EQ(failure.message, c.expected.message);
    EXPECT_EQ(failure.cancelled, c.expected.cancelled);
    EXPECT_EQ(failure.nothingHeard, c.expected.nothingHeard);
  }
}

// Without a model store only the system recogniser is there: no model counts as installed, and a
// take sent to one fails with the way to get it.
TEST(DeviceRecognizersTest, WithoutAModelStoreNoModelIsInstalledAndATakeForOneFails) {
  recognizer::FakeSpeechRecognizer fake;
  PostedWork work;
  LocalTranscriber system{fake, work.poster()};
  DeviceRecognizers recognizers{system, nullptr};
  EXPECT_FALSE(recognizers.isInstalled("whisper-base"));
  recognizers.prepareModel("whisper-base");
  std::optional<Result<std::string>> told;
  recognizers.transcribeWithModel("take.m4a", "whisper-base", "en", std::nullopt, 2.0,
                                  [&](Result<std::string> result) { told = std::move(result); });
  ASSERT_TRUE(told);
  ASSERT_TRUE(std::holds_alternative<Failure>(*told));
  EXPECT_EQ(std::get<Failure>(*told).message,
            "That model is not downloaded. Choose one in Settings \u203a On-device models.");
}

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
