/*
 * Runs live transcription sessions against a WebSocket server on the loopback interface, with the
 * test playing the service. A session follows one order: start, the set-up message, the service's
 * acknowledgement, audio appends, a commit once the stream is finished, then transcript events
 * that settle finish(). The fixture records what the client sent and which callbacks ran, and
 * tests compare those lists after pumping the Qt event loop. Deadlines use a virtual clock that
 * moves when a test advances it, while socket traffic needs real event processing. The last two
 * tests work without the fixture, one over TLS and one on the set-up JSON alone.
 */
#include "app/audio/LiveTranscriber.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "app/audio/LiveSessionSetup.h"
#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenAIClient.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/json/Json.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

using json::Json;

// A realtime service on 127.0.0.1 whose answers the test sends.
class LiveTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, which endpoint() reads back. The connection handler
  // overwrites peer and authorization, so when a test opens several sessions they belong to the
  // newest connection, while messages collects from all of them.
  void SetUp() override {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
      peer = server.nextPendingConnection();
      peer->setParent(&server);
      authorization = peer->request().rawHeader("Authorization").toStdString();
      QObject::connect(peer, &QWebSocket::textMessageReceived,
                       [this](const QString& m) { messages.push_back(m.toStdString()); });
    });
  }
  QUrl endpoint() const {
    return QUrl(QString("ws://127.0.0.1:%1/v1/realtime?intent=transcription").arg(server.serverPort()));
  }
  // The limit is 500 rounds, not a fixed time: a round handles pending events for up to 10 ms and
  // returns sooner when there are none. A condition that is always false turns this into "let
  // whatever is under way arrive".
  bool spin(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }
  // Starts a session and waits until the service has its set-up message.
  void open(LiveTranscriber& live, LiveSessionOptions options = defaultOptions()) {
    // start() returns an optional error, so false means the session was accepted. An ASSERT in
    // this helper leaves only open(), not the test that called it.
    ASSERT_FALSE(live.start(options, stream, [this](const std::string& t) { texts.push_back(t); },
                            [this] { ++failures; }));
    // Any message ends this wait, so a test that opens a second session has to clear messages
    // first, or the old ones would satisfy it at once.
    ASSERT_TRUE(spin([&] { return !messages.empty(); }));
  }
  void reply(const std::string& text) { peer->sendTextMessage(QString::fromStdString(text)); }
  void acknowledge() { reply(R"({"type":"session.updated"})"); }
  // If the callback does not run within the spin limit, the EXPECT records the failure and the
  // cancelled error stands in for the result, so the caller can still go on comparing.
  LiveTranscriber::Finished finishAndWait(LiveTranscriber& live) {
    std::optional<LiveTranscriber::Finished> result;
    live.finish([&](LiveTranscriber::Finished r) { result = std::move(r); });
    EXPECT_TRUE(spin([&] { return result.has_value(); }));
    return result.value_or(AudioError::cancelled());
  }
  // The smallest set of options that start() accepts: an OpenAI target and a key that is not
  // empty. Tests change one field from here.
  static LiveSessionOptions defaultOptions() {
    LiveSessionOptions options;
    options.targetIsOpenAI = true;
    options.apiKey = "sk-test";
    return options;
  }
  // The "text: " prefix keeps a transcript from being mistaken for an error description with the
  // same words, so one string comparison covers both outcomes.
  static std::string messageOf(const LiveTranscriber::Finished& r) {
    return std::holds_alternative<AudioError>(r) ? std::get<AudioError>(r).description()
                                                 : "text: " + std::get<std::string>(r);
  }

  testing::QtApplicationGuard app;
  QWebSocketServer server{"realtime", QWebSocketServer::NonSecureMode};
  QWebSocket* peer = nullptr;
  std::string authorization;
  std::vector<std::string> messages;
  std::vector<std::string> texts;
  int failures = 0;
  VirtualScheduler scheduler;
  // A finished stream is not used for a further session; tests that run several put a new one here
  // before calling open(), which hands over whatever this member holds.
  std::shared_ptr<LiveAudioStream> stream = std::make_shared<LiveAudioStream>();
};

TEST_F(LiveTest, StreamsTheTakeAndReturnsTheFinalText) {
  LiveTranscriber live("gpt-4o-transcribe", scheduler, endpoint());
  // Chunks that arrive before the acknowledgement wait in the stream.
  stream->push(LiveAudioStream::Chunk(2000, 1));
  open(live);
  // The key from the options must appear as a bearer token in the request that opened the socket,
  // not in a message.
  EXPECT_EQ(authorization, "Bearer sk-test");
  EXPECT_EQ(Json::parse(messages[0])["type"], "session.update");
  acknowledge();
  stream->push(LiveAudioStream::Chunk(2000, 2));
  stream->push(LiveAudioStream::Chunk(1000, 3));
  stream->finish();
  // Five messages: the set-up, three appends and the commit. The appends are at indexes 1 to 3,
  // one for each pushed chunk, in the order they were pushed.
  ASSERT_TRUE(spin([&] { return messages.size() == 5; }));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Json::parse(messages[i])["type"], "input_audio_buffer.append");
  // Audio travels as base64 inside JSON. Decoding the last append must give back the third chunk,
  // 1000 bytes of value 3, which also shows that chunks are not merged.
  EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(Json::parse(messages[3])["audio"])),
            QByteArray(1000, 3));
  EXPECT_EQ(messages[4], R"({"type":"input_audio_buffer.commit"})");

  // The service confirms the commit before it sends a final text; without this reply the completed
  // event further down would end the session as unreadable.
  reply(R"({"type":"input_audio_buffer.committed"})");
  reply(R"({"type":"conversation.item.input_audio_transcription.delta","delta":"Hel"})");
  reply(R"({"type":"conversation.item.input_audio_transcription.delta"})");
  reply(R"({"type":"something.else","delta":"ignored"})");
  // A JSON event in a binary frame counts like one in a text frame, so this adds "lo" to the "Hel"
  // received so far.
  peer->sendBinaryMessage(R"({"type":"conversation.item.input_audio_transcription.delta","delta":"lo"})");
  reply(R"({"type":"conversation.item.input_audio_transcription.completed","transcript":" Hello \n","extra":1})");
  EXPECT_EQ(messageOf(finishAndWait(live)), "text: Hello");
  // Each entry is the whole text so far, not the new piece. The first delta gives "Hel", the delta
  // without a text repeats it, the unknown event causes no call, the binary frame gives "Hello",
  // and the completed event gives the trimmed final text once more.
  EXPECT_EQ(texts, (std::vector<std::string>{"Hel", "Hel", "Hello", "Hello"}));
  EXPECT_EQ(failures, 0);
  // close() returns the number of audio bytes sent: 2000 + 2000 + 1000.
  EXPECT_EQ(live.close(), 5000);
}

TEST_F(LiveTest, ServerAnswersThatEndTheSession) {
  struct Case {
    const char* name;
    // Whether the service confirms the commit before it sends the event. Only the first case
    // leaves this out, which makes an otherwise good final text unacceptable.
    bool commit;
    std::string event;
    std::string expected;
  } cases[] = {
      {"completed before the commit", false,
       R"({"type":"conversation.item.input_audio_transcription.completed","transcript":"Hi"})",
       "The model returned an unreadable response."},
      {"blank transcript", true,
       R"({"type":"conversation.item.input_audio_transcription.completed","transcript":"   "})",
       "The model returned an unreadable response."},
      {"error with a message", true, R"({"type":"error","error":{"message":"Quota exceeded"}})", "Quota exceeded"},
      {"failed without an error", true, R"({"type":"conversation.item.input_audio_transcription.failed"})",
       "Live transcription failed. The recording can be retried."},
      {"error without a message", true, R"({"type":"error","error":{"code":"x"}})",
       "The live transcription service sent a message that could not be read."},
      {"no type", true, R"({"delta":"x"})", "The live transcription service sent a message that could not be read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The session below waits for message counts that start from zero, and the failure check needs
    // its own count, so both are reset for each case.
    messages.clear();
    failures = 0;
    stream = std::make_shared<LiveAudioStream>();
    LiveTranscriber live("gpt-4o-transcribe", scheduler, endpoint());
    open(live);
    // This older-style event name is accepted as an acknowledgement just like session.updated; if
    // it were not, the append and the commit awaited below would not be sent.
    reply(R"({"type":"transcription_session.updated"})");
    // 4800 bytes is the smallest amount that gets committed; the next test stays one byte below
    // it.
    stream->push(LiveAudioStream::Chunk(4800, 0));
    stream->finish();
    ASSERT_TRUE(spin([&] { return messages.size() == 3; }));
    if (c.commit) reply(R"({"type":"input_audio_buffer.committed"})");
    reply(c.event);
    EXPECT_EQ(messageOf(finishAndWait(live)), c.expected);
    // A lower bound only: the test requires that the failure callback ran, not how often.
    EXPECT_GE(failures, 1);
    live.close();
  }
}

TEST_F(LiveTest, TooLittleAudioIsNotCommitted) {
  LiveTranscriber live("gpt-4o-transcribe", scheduler, endpoint());
  open(live);
  acknowledge();
  // One byte short of the 4800 that the previous test commits, so the two tests together fix the
  // limit from both sides.
  stream->push(LiveAudioStream::Chunk(4799, 0));
  stream->finish();
  EXPECT_EQ(messageOf(finishAndWait(live)), "No speech was recorded.");
  // Gives a wrongly sent commit time to reach the server; without this pause the count below could
  // pass before it arrived.
  spin([] { return false; });
  EXPECT_EQ(messages.size(), 2u);  // set-up and one append, no commit
}

TEST_F(LiveTest, DeadlinesRunInVirtualTime) {
  // No acknowledgement within 20 s.
  LiveTranscriber live("gpt-4o-transcribe", scheduler, endpoint());
  open(live);
  // 19.9 s and then 0.1 s bracket the limit: nothing may fail just before 20 s, and exactly one
  // failure must be reported on reaching it.
  scheduler.advance(Seconds(19.9));
  EXPECT_EQ(failures, 0);
  scheduler.advance(Seconds(0.1));
  EXPECT_EQ(failures, 1);
  // The session failed before finish() was called, so the error has to be kept and handed to the
  // late caller.
  EXPECT_EQ(std::get<AudioError>(finishAndWait(live)), AudioError::timedOut());

  // No final text within 45 s of finish.
  messages.clear();
  stream = std::make_shared<LiveAudioStream>();
  LiveTranscriber second("gpt-4o-transcribe", scheduler, endpoint());
  open(second);
  acknowledge();
  // If the acknowledgement were still unread, its 20 s limit would expire during the 44.9 s
  // advance below and end the session too early.
  spin([] { return false; });  // let the acknowledgement arrive
  std::optional<LiveTranscriber::Finished> result;
  second.finish([&](LiveTranscriber::Finished r) { result = r; });
  // The 45 s count from finish(), because virtual time stands still between that call and this
  // line.
  scheduler.advance(Seconds(44.9));
  EXPECT_FALSE(result);
  scheduler.advance(Seconds(0.1));
  ASSERT_TRUE(result);
  EXPECT_EQ(std::get<AudioError>(*result), AudioError::timedOut());
}

TEST_F(LiveTest, FallingBehindAndClosingEndTheWaitAtOnce) {
  LiveTranscriber live("gpt-4o-transcribe", scheduler, endpoint());
  open(live);
  // Reports the failure from outside, with no server event involved; finish() must then deliver
  // this particular message.
  live.failFallingBehind();
  EXPECT_EQ(messageOf(finishAndWait(live)),
            "Live connection could not keep up. The full recording can be retried.");

  LiveTranscriber closed("gpt-4o-transcribe", scheduler, endpoint());
  std::optional<LiveTranscriber::Finished> result;
  // This session was never started, so finish() has nothing to wait for from the service and stays
  // open until close() ends it.
  closed.finish([&](LiveTranscriber::Finished r) { result = r; });
  EXPECT_EQ(closed.close(), 0);
  // There is no spin in between: the callback must have run by the time close() returned. The 0
  // above says that no audio was sent.
  ASSERT_TRUE(result);
  EXPECT_EQ(std::get<AudioError>(*result), AudioError::cancelled());
}

TEST_F(LiveTest, StartRefusesWithoutKeyOrWithABadVocabulary) {
  LiveTranscriber live("gpt-live-transcribe", scheduler, endpoint());
  LiveSessionOptions options = defaultOptions();
  // The key is still set here. A key alone is not enough when the target is not OpenAI, and the
  // error is the same as for a missing key.
  options.targetIsOpenAI = false;
  EXPECT_EQ(live.start(options, stream, nullptr, nullptr), AudioError::noOpenAIKey());
  options = defaultOptions();
  options.apiKey.clear();
  EXPECT_EQ(live.start(options, stream, nullptr, nullptr), AudioError::noOpenAIKey());
  options = defaultOptions();
  // keywords holds either a list or the error found while reading the vocabulary; start() passes
  // that error on unchanged.
  options.keywords = AudioError::server("Vocabulary entries cannot contain < or >.");
  EXPECT_EQ(live.start(options, stream, nullptr, nullptr)->description(), "Vocabulary entries cannot contain < or >.");
  spin([] { return false; });
  // A peer would have been set by the connection handler, so null after the spin proves that a
  // refused start opens no socket.
  EXPECT_EQ(peer, nullptr);
}

// The production path: options from the cloud client's target, the socket address from its
// hosts, TLS to the realtime mock.
TEST(LiveSessionWithTheMock, TranscribesOverTls) {
  testing::MockServers servers;
  QNetworkAccessManager manager;
  VirtualScheduler scheduler;
  NetworkSession session(manager, scheduler);
  ServiceHosts hosts;
  // Both the client's hosts and the socket address come from this one value, which points them at
  // the mock's port.
  hosts.openAIHost = "127.0.0.1:" + std::to_string(servers.realtime.port());
  OpenAIClient client(session, hosts);
  APITarget target;
  target.apiKey = "sk-live";
  target.baseURL = servers.openAIBase().toStdString();
  target.vocabulary = "Brindle, Quillory";
  target.options.liveModel = "gpt-live-transcribe";
  target.options.liveDelay = "low";

  // The language list is split at the comma, trimmed and put in lower case: "en, DE" must reach
  // the service as "en" and "de".
  auto options = liveSessionOptions(client, target, std::string("en, DE"), "");
  EXPECT_TRUE(options.targetIsOpenAI);
  auto stream = std::make_shared<LiveAudioStream>();
  LiveTranscriber live(target.options.liveModel, scheduler, realtimeEndpoint(hosts));
  ASSERT_FALSE(live.start(options, stream, nullptr, nullptr));
  // Ten chunks of 960 bytes make 9600, above the 4800 needed for a commit. They are pushed and the
  // stream is finished before any event runs, so all of them wait for the acknowledgement.
  for (int i = 0; i < 10; ++i) stream->push(LiveAudioStream::Chunk(960, 0));
  stream->finish();
  std::optional<LiveTranscriber::Finished> result;
  live.finish([&](LiveTranscriber::Finished r) { result = std::move(r); });
  ASSERT_TRUE(testing::runUntil([&] { return result.has_value(); }));
  ASSERT_TRUE(std::holds_alternative<std::string>(*result)) << std::get<AudioError>(*result).description();
  EXPECT_EQ(std::get<std::string>(*result), servers.realtime.transcript.toStdString());

  auto* peer = servers.realtime.lastSession();
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(peer->authorization, "Bearer sk-live");
  EXPECT_EQ(peer->pathAndQuery, "/v1/realtime?intent=transcription");
  EXPECT_EQ(peer->audioBytes, 9600);
  // The first message received is the set-up, where the languages and keywords must already be.
  auto transcription = peer->received[0]["session"].toObject()["audio"].toObject()["input"].toObject()["transcription"].toObject();
  EXPECT_EQ(transcription["languages"].toArray(), (QJsonArray{"en", "de"}));
  EXPECT_EQ(transcription["keywords"].toArray(), (QJsonArray{"Brindle", "Quillory"}));
  // The strict mock refuses "delay" with this model; the session got through without it.
  EXPECT_FALSE(transcription.contains("delay"));
  EXPECT_EQ(live.close(), 9600);

  // A vocabulary the service cannot take stops the session before anything is opened.
  target.vocabulary = "<tag>";
  LiveTranscriber refused(target.options.liveModel, scheduler, realtimeEndpoint(hosts));
  // The used stream can be passed again because start() gives back the vocabulary error before any
  // audio matters.
  auto error = refused.start(liveSessionOptions(client, target, std::nullopt, ""), stream, nullptr, nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description(), "Vocabulary entries cannot contain < or >.");
}

TEST(LiveSessionUpdate, EachModelGetsOnlyTheOptionsItTakes) {
  LiveSessionOptions options;
  options.liveDelay = "";
  // sessionUpdate() returns the JSON text or an error; std::get throws on an error, which fails
  // the test.
  auto live = Json::parse(std::get<std::string>(LiveTranscriber::sessionUpdate("gpt-live-transcribe", options)));
  auto input = live["session"]["audio"]["input"];
  EXPECT_EQ(live["session"]["type"], "transcription");
  EXPECT_EQ(input["format"], (Json{{"type", "audio/pcm"}, {"rate", 24000}}));
  EXPECT_TRUE(input["turn_detection"].is_null());
  // The whole object is compared, so options left empty must be absent, not sent as empty fields.
  EXPECT_EQ(input["transcription"], (Json{{"model", "gpt-live-transcribe"}}));

  options.liveDelay = "low";
  options.languages = {"en", "de"};
  options.prompt = "Names: Quillory";
  options.keywords = std::vector<std::string>{"Brindle"};
  // Captures options by reference, so the changes to liveDelay in the loop below take effect in
  // later calls.
  auto transcription = [&](const char* model) {
    return Json::parse(std::get<std::string>(LiveTranscriber::sessionUpdate(model, options)))["session"]["audio"]
                                                                                            ["input"]["transcription"];
  };
  // "delay" goes only to gpt-realtime-whisper, languages, prompt and keywords only to gpt-live-transcribe.
  EXPECT_EQ(transcription("gpt-live-transcribe"),
            (Json{{"model", "gpt-live-transcribe"}, {"languages", {"en", "de"}},
                  {"prompt", "Names: Quillory"}, {"keywords", {"Brindle"}}}));
  EXPECT_EQ(transcription("gpt-realtime-whisper"), (Json{{"model", "gpt-realtime-whisper"}, {"delay", "low"}}));
  EXPECT_EQ(transcription("gpt-4o-transcribe"), (Json{{"model", "gpt-4o-transcribe"}}));
  // An empty or unknown delay is dropped and the update is still built; it does not become an
  // error.
  for (const char* outside : {"", "eventually"}) {
    options.liveDelay = outside;
    EXPECT_EQ(transcription("gpt-realtime-whisper"), (Json{{"model", "gpt-realtime-whisper"}})) << outside;
  }
}

}  // namespace
}  // namespace quillory
