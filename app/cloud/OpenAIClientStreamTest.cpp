/*
 * Runs OpenAIClient against a mock HTTP server and checks what streamed transcriptions, streamed
 * chats and whole-reply requests hand back. A test queues replies with servers.http.once, starts a
 * call, and pumps the event loop until the finished handler has filled an optional; then it
 * compares the text, the request the server saw and the usage reports. The operation a call
 * returns keeps that call alive, so a test that still expects an answer must hold on to it. Waits
 * asked for by the service run on the fixture's scheduler, which tests advance by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cloud/CloudTestFixture.h"
#include "app/cloud/OpenAIClient.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/json/Json.h"

namespace quillory {
namespace {

using ::testing::ElementsAre;
using testing::MockReply;
using testing::runUntil;

// Gathers the client's usage reports for the test that is running. GoogleTest builds a new fixture
// for each test, so reports starts empty, but a test that loops over cases must clear it itself
// before counting.
class OpenAIClientStreamTest : public testing::CloudTestFixture {
 protected:
  OpenAIClientStreamTest() {
    client.reportUsage = [this](const APIRequestReport& r) { reports.push_back(r); };
  }

  // The duration of 12 is what a transcription's report must show as seconds. Chats use the same
  // target and must report 0 instead, which shows that the client decides by the kind of request
  // and not by the target.
  APITarget target(AIProvider provider = AIProvider::openAI, std::string model = "gpt-4o-transcribe") const {
    APITarget t;
    t.provider = provider;
    t.apiKey = "sk-test";
    t.baseURL = openAIBase();
    t.model = std::move(model);
    t.audioDuration = 12;
    return t;
  }

  // The two layers of result answer different questions: an empty optional means finished has not
  // run, while a filled one holds either the text or the error. Tests therefore check the optional
  // before they look at the outcome.
  struct Transcription {
    std::vector<std::string> deltas;
    std::optional<Outcome<std::string>> result;
  };
  // Turns the callback interface into a plain call by pumping the loop until finished has stored a
  // result. The handlers write into the local by reference, so the operation has to be alive
  // during the pumping and must not call back later.
  Transcription streamTranscription(const APITarget& t, std::unique_ptr<CloudOperation>* keep = nullptr) {
    Transcription out;
    OpenAIClient::TranscriptionHandlers handlers;
    handlers.delta = [&](const std::string& d) { out.deltas.push_back(d); };
    handlers.finished = [&](Outcome<std::string> r) { out.result = std::move(r); };
    auto op = client.streamTranscription(recording("take.wav"), t, "en", std::nullopt, handlers);
    // If the loop gives up before an answer comes, result simply stays empty; the callers assert
    // on it, so that shows up as a failed test.
    runUntil([&] { return out.result.has_value(); });
    if (keep) *keep = std::move(op);
    return out;
  }

  // A chat's outcome carries only Done, so the text can be read from the snapshots alone; the last
  // one is the complete reply.
  struct Chat {
    std::vector<std::string> snapshots;
    std::optional<Outcome<Done>> result;
  };
  // Works like streamTranscription, but its handler receives the whole text so far on each call,
  // where a transcription's delta handler receives just the new piece.
  Chat streamChat(const APITarget& t) {
    Chat out;
    OpenAIClient::ChatStreamHandlers handlers;
    handlers.snapshot = [&](const std::string& s) { out.snapshots.push_back(s); };
    handlers.finished = [&](Outcome<Done> r) { out.result = std::move(r); };
    auto op = client.streamChat(t, "system", "user", handlers);
    runUntil([&] { return out.result.has_value(); });
    return out;
  }

  // The content is pasted into the JSON without escaping, so callers must pass it already escaped.
  // chunk("\\n") puts a backslash and an n into the JSON, which the parser turns into one line
  // break; a raw quote would break the event.
  static QByteArray chunk(const std::string& content) {
    return QByteArray::fromStdString(R"({"choices":[{"delta":{"content":")" + content + R"("}}]})");
  }

  OpenAIClient client{session, hosts()};
  std::vector<APIRequestReport> reports;
};

// Shows that the closing event decides the text: the deltas "Hel" and " lo" would join to "Hel
// lo", yet the result is "Hello", the trimmed text of transcript.text.done. Empty deltas, unknown
// types and events without a type reach no handler, and the error queued after the done event is
// not acted on.
TEST_F(OpenAIClientStreamTest, UploadStreamDeliversDeltasThenTheFinalText) {
  std::vector<std::optional<double>> confidences;
  client.reportConfidence = [&](std::optional<double> c) { confidences.push_back(c); };
  auto reply = MockReply::events({R"({"type":"transcript.text.delta","delta":"Hel"})",
                                  R"({"type":"transcript.text.delta","delta":""})",
                                  R"({"type":"transcript.text.delta","delta":" lo"})",
                                  R"({"type":"something.else"})",
                                  R"({"no":"type"})",
                                  R"({"type":"transcript.text.done","text":" Hello \n","logprobs":[{"logprob":-0.5}]})",
                                  R"({"type":"error","message":"never read"})"});
  // Lines that are not data lines, split across chunks and with CR LF breaks, are ignored.
  reply.chunks.prepend(": comment\r\nevent: delta\r\nid: 1\r\ndata:   \r\n\r\n");
  // The pause spaces out the chunks, so the client has to carry its parsing state from one arrival
  // to the next.
  reply.chunkPauseMs = 5;
  servers.http.once("POST", "/v1/audio/transcriptions", reply);
  const auto out = streamTranscription(target());
  ASSERT_TRUE(out.result && *out.result) << out.result->error().description();
  EXPECT_EQ(out.result->value(), "Hello");
  EXPECT_THAT(out.deltas, ElementsAre("Hel", " lo"));
  // The single logprob of -0.5 is its own average. ElementsAre with one entry also proves that the
  // hook ran exactly once for the stream.
  EXPECT_THAT(confidences, ElementsAre(std::optional<double>(-0.5)));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].succeeded);
  EXPECT_TRUE(reports[0].transcription);
  EXPECT_EQ(reports[0].seconds, 12);
  const auto sent = servers.http.requestsTo("/v1/audio/transcriptions");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].header("accept"), "text/event-stream");
  EXPECT_EQ(sent[0].formValue("stream"), "true");
}

// A stream of transcript.text events succeeds only through a done event with text in it. In each
// case here the result must be an error and the one report must say failed, even when deltas such
// as "Half" had already been delivered; otherwise a caller could take a fragment for the full
// transcript.
TEST_F(OpenAIClientStreamTest, UploadStreamNeverPresentsPartialTextAsWhole) {
  const std::string unreadable = "The model returned an unreadable response.";
  struct Case {
    const char* what;
    MockReply reply;
    std::string error;  // prefix of the description
  };
  auto cutOff = MockReply::events({R"({"type":"transcript.text.delta","delta":"Half a sen"})"});
  cutOff.cutOff = true;
  auto tooLong = MockReply::events({});
  // The x bytes alone exceed the default line limit by 10 and no line break follows. The client
  // has to stop because of the length, since waiting for the end of the line would let its buffer
  // keep growing.
  tooLong.chunks.append("data: " + QByteArray(NetworkSession::Limits{}.maxLineBytes + 10, 'x'));
  const std::vector<Case> cases{
      {"body ends early", MockReply::events({R"({"type":"transcript.text.delta","delta":"Half"})"}), unreadable},
      {"[DONE] before done", MockReply::events({"[DONE]"}), unreadable},
      {"blank final text", MockReply::events({R"({"type":"transcript.text.done","text":"  "})"}), unreadable},
      {"error event", MockReply::events({R"({"type":"error","message":"Audio too short"})"}), "Audio too short"},
      {"error event without message", MockReply::events({R"({"type":"error"})"}), unreadable},
      {"error object wins over the type",
       MockReply::events({R"({"type":"transcript.text.delta","delta":"x","error":{"message":"Quota"}})"}), "Quota"},
      {"payload not JSON", MockReply::events({"{not json"}), "The service sent an event that could not be read."},
      {"error status", MockReply::json(429, R"({"error":{"message":"Slow down"}})"), "Slow down"},
      {"connection cut mid-stream", cutOff, ""},
      {"line without end", tooLong, "The server sent a reply that is too large to read."},
  };
  for (const auto& c : cases) {
    // The reports are shared by all cases, so without this the size check of 1 below would fail
    // from the second case on.
    reports.clear();
    servers.http.once("POST", "/v1/audio/transcriptions", c.reply);
    const auto out = streamTranscription(target());
    ASSERT_TRUE(out.result) << c.what;
    ASSERT_FALSE(*out.result) << c.what << ": " << out.result->value();
    // A cut connection is recognised by its kind, transport; the other cases are compared by the
    // start of their description.
    if (c.error.empty()) {
      EXPECT_EQ(out.result->error().kind(), ServiceError::Kind::transport) << c.what;
    } else {
      EXPECT_THAT(out.result->error().description(), ::testing::StartsWith(c.error)) << c.what;
    }
    ASSERT_EQ(reports.size(), 1u) << c.what;
    EXPECT_FALSE(reports[0].succeeded) << c.what;
  }
}

// Resetting the operation must end the request without calling finished, yet still leave one
// failed report. A dropped chat stream differs: CancellingAChatStreamRecordsNothing expects no
// report at all.
TEST_F(OpenAIClientStreamTest, DroppingAStreamStopsItAndRecordsAFailedRequest) {
  auto slow = MockReply::events({R"({"type":"transcript.text.delta","delta":"one"})",
                                 R"({"type":"transcript.text.delta","delta":"two"})"});
  // A pause of a minute keeps the second delta away, so the stream is certainly still open when
  // the operation is dropped after the first one.
  slow.chunkPauseMs = 60000;
  servers.http.once("POST", "/v1/audio/transcriptions", slow);
  std::vector<std::string> deltas;
  bool finished = false;
  OpenAIClient::TranscriptionHandlers handlers;
  handlers.delta = [&](const std::string& d) { deltas.push_back(d); };
  handlers.finished = [&](Outcome<std::string>) { finished = true; };
  auto op = client.streamTranscription(recording("take.m4a"), target(), std::nullopt, std::nullopt, handlers);
  ASSERT_TRUE(runUntil([&] { return !deltas.empty(); }));
  // Nothing pumps the loop between this and the checks below, so the report has to be made during
  // the reset itself and not in a later callback.
  op.reset();
  EXPECT_FALSE(finished);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].succeeded);
}

// With OpenRouter as provider the audio goes to the chat endpoint, and the looser rules of chat
// streams apply: an event that is not JSON is skipped and a body that ends without [DONE] is
// accepted. In an upload stream both of these are failures.
TEST_F(OpenAIClientStreamTest, OpenRouterTranscriptionStreamsFromAChatModel) {
  servers.http.once("POST", "/v1/chat/completions",
                    MockReply::events({chunk("```text\\n"), chunk(""), "not json", R"({"choices":[]})",
                                       chunk("Hallo Welt"), chunk("\\n```")}));  // ends without [DONE]
  const auto out = streamTranscription(target(AIProvider::openRouter, "google/gemini"));
  ASSERT_TRUE(out.result && *out.result) << out.result->error().description();
  EXPECT_EQ(out.result->value(), "Hallo Welt");
  // Deltas are passed on as they arrive, code fence included, because the client cannot clean a
  // fence before it has seen the whole reply. Just the final value has the fence removed.
  EXPECT_THAT(out.deltas, ElementsAre("```text\n", "Hallo Welt", "\n```"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].provider, "OpenRouter");
  EXPECT_TRUE(reports[0].succeeded);

  const auto sent = servers.http.requestsTo("/v1/chat/completions");
  ASSERT_EQ(sent.size(), 1);
  const auto body = json::Json::parse(sent[0].body.toStdString());
  EXPECT_EQ(body["stream"], true);
  EXPECT_EQ(body["temperature"], 0);
  // Without a context text the audio is the second part, after the instruction. A context would be
  // placed first and move the audio to index 2, as in
  // TranscribeWithChatSendsTheAudioAndCleansTheReply.
  EXPECT_EQ(body["messages"][1]["content"][1]["input_audio"]["format"], "wav");

  // A reply that is nothing but a fence has no words left after cleaning, so it must fail as an
  // invalid response although text did arrive and the stream ended properly.
  servers.http.once("POST", "/v1/chat/completions", MockReply::events({chunk("```"), "[DONE]"}));
  reports.clear();
  const auto empty = streamTranscription(target(AIProvider::openRouter, "google/gemini"));
  ASSERT_TRUE(empty.result && !*empty.result);
  EXPECT_EQ(empty.result->error().kind(), ServiceError::Kind::invalidResponse);
  EXPECT_FALSE(reports.at(0).succeeded);
}

// Each snapshot is the previous one plus the new delta, and a delta of a single space still counts
// as text. An event with an empty delta object adds no snapshot, and [DONE] ends the reading, so
// the chunk after it is never seen.
TEST_F(OpenAIClientStreamTest, StreamChatYieldsGrowingSnapshots) {
  // The literal is split before "D" because D is a hexadecimal digit: written together, the
  // compiler would read it as part of the \xA8 escape.
  servers.http.once("POST", "/v1/chat/completions",
                    MockReply::events({chunk("A"), R"({"choices":[{"delta":{}}]})", chunk("B"), chunk(" "),
                                       chunk("C\xE2\x80\xA8" "D"), "[DONE]", chunk("never")}));
  const auto out = streamChat(target(AIProvider::openAI, "gpt-x"));
  ASSERT_TRUE(out.result && *out.result);
  // A line separator inside a delta is text, not a line break.
  EXPECT_THAT(out.snapshots, ElementsAre("A", "AB", "AB ", "AB C\xE2\x80\xA8" "D"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].succeeded);
  EXPECT_FALSE(reports[0].transcription);
  // The target's duration is 12, but a chat sends no audio and therefore reports no seconds.
  EXPECT_EQ(reports[0].seconds, 0);
  const auto body = json::Json::parse(servers.http.requests().at(0).body.toStdString());
  EXPECT_EQ(body["temperature"], 0.3);
  EXPECT_EQ(body["stream"], true);
}

// When a stream fails before any text came, the client asks once more without streaming and
// delivers that reply as one snapshot. The outcome is the second request's, so its error replaces
// the first one, and the two requests together make a single usage report.
TEST_F(OpenAIClientStreamTest, StreamChatFallsBackWhenNothingArrived) {
  struct Case {
    const char* what;
    MockReply streamed;
    std::optional<MockReply> fallback;  // the default whole reply when absent
    std::vector<std::string> snapshots;
    std::string error;
  };
  // In the second case the first answer is a valid chat reply but not an event stream; its "x"
  // must not show up. The third snapshot list is empty because both requests fail. Fall-back text
  // keeps its outer blanks, unlike the text from chat(), which is trimmed.
  const std::vector<Case> cases{
      {"error status", MockReply::json(500, "oops"), std::nullopt, {"A tidy reply."}, ""},
      {"ordinary JSON body", MockReply::json(200, R"({"choices":[{"message":{"content":"x"}}]})"),
       MockReply::json(200, R"({"choices":[{"message":{"content":"  kept as sent \n"}}]})"),
       {"  kept as sent \n"}, ""},
      {"fall-back fails too", MockReply::json(500, R"({"error":"first"})"),
       MockReply::json(503, R"({"error":"second"})"), {}, "second"},
  };
  for (const auto& c : cases) {
    reports.clear();
    servers.http.clearRequests();
    servers.http.once("POST", "/v1/chat/completions", c.streamed);
    // Queued replies are used in the order they were added, so this one must come after the
    // streamed reply to answer the second request. With nothing queued the mock gives its own "A
    // tidy reply.".
    if (c.fallback) servers.http.once("POST", "/v1/chat/completions", *c.fallback);
    const auto out = streamChat(target(AIProvider::openAI, "gpt-x"));
    ASSERT_TRUE(out.result) << c.what;
    EXPECT_EQ(out.snapshots, c.snapshots) << c.what;
    EXPECT_EQ(out.result->ok(), c.error.empty()) << c.what;
    if (!c.error.empty()) {
      EXPECT_EQ(out.result->error().description(), c.error) << c.what;
    }
    ASSERT_EQ(servers.http.requests().size(), 2) << c.what;
    const auto second = json::Json::parse(servers.http.requests()[1].body.toStdString());
    // The missing "stream" field is what shows that the second request is the fall-back and not a
    // second attempt to stream.
    EXPECT_FALSE(second.contains("stream")) << c.what;
    ASSERT_EQ(reports.size(), 1u) << c.what;
    EXPECT_EQ(reports[0].succeeded, c.error.empty()) << c.what;
  }
}

// Once a snapshot may have been shown, a second request could produce a different text after it,
// so the failure is final. Blanks count as arrived text: " " and a line break prevent the
// fall-back although they make no usable reply.
TEST_F(OpenAIClientStreamTest, StreamChatFailsWithoutFallBackOnceTextArrived) {
  servers.http.once("POST", "/v1/chat/completions", MockReply::events({chunk(" "), chunk("\\n"), "[DONE]"}));
  auto blank = streamChat(target(AIProvider::openAI, "gpt-x"));
  ASSERT_TRUE(blank.result && !*blank.result);
  EXPECT_EQ(blank.result->error().kind(), ServiceError::Kind::invalidResponse);

  auto cut = MockReply::events({chunk("Part")});
  // The connection breaks after "Part", so the error is of the transport kind, whereas the blank
  // stream above ended in order and is an invalid response.
  cut.cutOff = true;
  servers.http.once("POST", "/v1/chat/completions", cut);
  auto partial = streamChat(target(AIProvider::openAI, "gpt-x"));
  ASSERT_TRUE(partial.result && !*partial.result);
  EXPECT_EQ(partial.result->error().kind(), ServiceError::Kind::transport);
  EXPECT_THAT(partial.snapshots, ElementsAre("Part"));

  EXPECT_EQ(servers.http.requests().size(), 2);  // no second request for either
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FALSE(reports[0].succeeded);
  EXPECT_FALSE(reports[1].succeeded);
}

TEST_F(OpenAIClientStreamTest, AnErrorInsideAStreamFailsItWithTheServicesMessage) {
  // OpenRouter keeps the status 200 and sends a last chunk with a top-level error; OpenAI sends
  // an error object alone.
  const std::vector<std::pair<QByteArray, std::string>> errors{
      {R"({"id":"g","object":"chat.completion.chunk","error":{"code":502,"message":"Provider down"},)"
       R"("choices":[{"index":0,"delta":{"content":""},"finish_reason":"error"}]})",
       "Provider down"},
      {R"({"error":{"message":"Quota","type":"server_error","param":null,"code":null}})", "Quota"},
      {R"({"choices":[{"index":0,"delta":{},"finish_reason":"error"}]})", "The model returned an unreadable response."},
  };
  for (const auto& [error, message] : errors) {
    servers.http.clearRequests();
    // The [DONE] after the error makes the stream look properly finished. The client must let the
    // error win, or "Half a" would pass as the whole answer.
    servers.http.once("POST", "/v1/chat/completions", MockReply::events({chunk("Half a"), error, "[DONE]"}));
    const auto chat = streamChat(target(AIProvider::openRouter, "openai/gpt-x"));
    ASSERT_TRUE(chat.result && !*chat.result) << message;
    EXPECT_EQ(chat.result->error().description(), message);
    EXPECT_THAT(chat.snapshots, ElementsAre("Half a"));
    // "Half a" had already been delivered, so the fall-back is ruled out and one request is all
    // the server sees.
    EXPECT_EQ(servers.http.requests().size(), 1);

    // The same events must fail a transcription made through a chat model too, with the same
    // message, so both ways of reading a chat stream are covered.
    servers.http.once("POST", "/v1/chat/completions", MockReply::events({chunk("Half a"), error, "[DONE]"}));
    const auto heard = streamTranscription(target(AIProvider::openRouter, "openai/gpt-audio"));
    ASSERT_TRUE(heard.result && !*heard.result) << message;
    EXPECT_EQ(heard.result->error().description(), message);
  }
}

// These servers send no closing event with the full text, so the client joins the deltas and trims
// the sum: "Hel" and "lo " give "Hello ", then "Hello". The handlers still get the untrimmed
// pieces.
TEST_F(OpenAIClientStreamTest, TranscriptionChunksOfCompatibleServersAreDeltas) {
  const QByteArray hel = R"({"type":"transcription.chunk","choices":[{"delta":{"content":"Hel"}}]})";
  const QByteArray lo = R"({"type":"transcription.chunk","choices":[{"delta":{"content":"lo "},"finish_reason":null}]})";
  // Both endings must work, with [DONE] and with the body just ending, because here neither
  // carries any text that could be missed.
  for (bool done : {true, false}) {
    servers.http.once("POST", "/v1/audio/transcriptions",
                      MockReply::events(done ? QList<QByteArray>{hel, lo, "[DONE]"} : QList<QByteArray>{hel, lo}));
    const auto out = streamTranscription(target());
    ASSERT_TRUE(out.result && *out.result) << out.result->error().description();
    EXPECT_EQ(out.result->value(), "Hello");
    EXPECT_THAT(out.deltas, ElementsAre("Hel", "lo "));
  }
  servers.http.once("POST", "/v1/audio/transcriptions",
                    MockReply::events({R"({"type":"transcription.chunk","choices":[{"delta":{}}]})", "[DONE]"}));
  const auto empty = streamTranscription(target());
  ASSERT_TRUE(empty.result && !*empty.result);
  EXPECT_EQ(empty.result->error().kind(), ServiceError::Kind::invalidResponse);
}

// A model that refuses the temperature field costs one extra request the first time; after that
// the client knows and leaves the field out from the start.
TEST_F(OpenAIClientStreamTest, ModelsThatRefuseTemperatureAreAskedAgainWithoutIt) {
  servers.modelsWithoutTemperature = {"o3", "o4"};
  // Gives one flag per request since the last clearRequests, in the order sent. ElementsAre(true,
  // false) thus means a first request with a temperature and a second without it.
  auto temperatures = [&] {
    std::vector<bool> sent;
    for (const auto& r : servers.http.requests()) sent.push_back(json::Json::parse(r.body.toStdString()).contains("temperature"));
    return sent;
  };
  std::optional<Outcome<std::string>> first;
  auto op = client.chat("u", "s", target(AIProvider::openAI, "o3"), [&](Outcome<std::string> r) { first = std::move(r); });
  ASSERT_TRUE(wait(first));
  ASSERT_TRUE(*first) << first->error().description();
  EXPECT_EQ(first->value(), "A tidy reply.");
  EXPECT_THAT(temperatures(), ElementsAre(true, false));

  // Remembered for the model: the next request leaves it out at once, other models keep it.
  servers.http.clearRequests();
  const auto again = streamChat(target(AIProvider::openAI, "o3"));
  ASSERT_TRUE(again.result && *again.result);
  EXPECT_TRUE(streamChat(target(AIProvider::openAI, "gpt-x")).result->ok());
  EXPECT_THAT(temperatures(), ElementsAre(false, true));

  // A stream refused for the same reason is opened once more as a stream.
  servers.http.clearRequests();
  const auto streamed = streamChat(target(AIProvider::openAI, "o4"));
  ASSERT_TRUE(streamed.result && *streamed.result);
  // Three growing snapshots prove that the repeated request was really streamed; the fall-back
  // would have delivered the reply in one piece.
  EXPECT_THAT(streamed.snapshots, ElementsAre("A", "A tidy", "A tidy reply."));
  EXPECT_THAT(temperatures(), ElementsAre(true, false));
  EXPECT_EQ(json::Json::parse(servers.http.requests().at(1).body.toStdString())["stream"], true);
}

// Covers what the client does with a Retry-After header: wait and then ask again, stop when
// dropped during the wait, give up when the wait is too long, and hold back a failed upload's
// result. The parts share waits, so its expected size grows from one part to the next.
TEST_F(OpenAIClientStreamTest, RetryAfterIsWaitedBeforeTheNextRequest) {
  std::vector<double> waits;
  client.reportWait = [&](double seconds) { waits.push_back(seconds); };
  auto busy = [](int status, const char* seconds) {
    auto reply = MockReply::json(status, R"({"error":{"message":"Slow down"}})");
    reply.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray(seconds)));
    return reply;
  };
  // The chat's fall-back request waits the seconds the service asked for.
  servers.http.once("POST", "/v1/chat/completions", busy(429, "7"));
  // The streamChat helper pumps until the end and would never get there, since the wait passes
  // only when the test advances the scheduler. The handlers are therefore wired up by hand.
  Chat chat;
  OpenAIClient::ChatStreamHandlers handlers;
  handlers.snapshot = [&](const std::string& s) { chat.snapshots.push_back(s); };
  handlers.finished = [&](Outcome<Done> r) { chat.result = std::move(r); };
  auto op = client.streamChat(target(AIProvider::openAI, "gpt-x"), "s", "u", handlers);
  ASSERT_TRUE(runUntil([&] { return !waits.empty(); }));
  ASSERT_THAT(waits, ElementsAre(7));
  // The steps 6.9 and 0.1 add up to the 7 seconds asked for, so the request must still be absent
  // just before the end of the wait and follow right after it.
  scheduler.advance(Seconds(6.9));
  // Pumps for a short real time with a condition that never holds, which gives a request sent too
  // early the chance to reach the server and be counted.
  runUntil([] { return false; }, 50);
  EXPECT_EQ(servers.http.requests().size(), 1);
  scheduler.advance(Seconds(0.1));
  ASSERT_TRUE(runUntil([&] { return chat.result.has_value(); }));
  ASSERT_TRUE(*chat.result);
  EXPECT_THAT(chat.snapshots, ElementsAre("A tidy reply."));
  EXPECT_EQ(servers.http.requests().size(), 2);

  // Dropping the call during the wait sends nothing more.
  servers.http.clearRequests();
  servers.http.once("POST", "/v1/chat/completions", busy(503, "5"));
  auto dropped = client.streamChat(target(AIProvider::openAI, "gpt-x"), "s", "u", handlers);
  ASSERT_TRUE(runUntil([&] { return waits.size() == 2; }));
  dropped.reset();
  // Ten seconds are well past the 5 asked for; a timer that outlived the dropped operation would
  // fire here and raise the request count to 2.
  scheduler.advance(Seconds(10));
  runUntil([] { return false; }, 50);
  EXPECT_EQ(servers.http.requests().size(), 1);

  // A longer wait than a client makes fails with the service's message, without a second request.
  servers.http.clearRequests();
  servers.http.once("POST", "/v1/chat/completions", busy(429, "120"));
  const auto refused = streamChat(target(AIProvider::openAI, "gpt-x"));
  ASSERT_TRUE(refused.result && !*refused.result);
  EXPECT_EQ(refused.result->error().description(), "Slow down");
  EXPECT_EQ(servers.http.requests().size(), 1);
  // The size is still 2, so the refused wait of 120 seconds was not even announced through
  // reportWait.
  ASSERT_EQ(waits.size(), 2u);

  // A failed transcription stream is told only after the wait, so a second upload cannot follow at once.
  servers.http.once("POST", "/v1/audio/transcriptions", busy(503, "3"));
  Transcription heard;
  OpenAIClient::TranscriptionHandlers listen;
  listen.delta = [&](const std::string& d) { heard.deltas.push_back(d); };
  listen.finished = [&](Outcome<std::string> r) { heard.result = std::move(r); };
  auto upload = client.streamTranscription(recording("take.wav"), target(), "en", std::nullopt, listen);
  ASSERT_TRUE(runUntil([&] { return waits.size() == 3; }));
  EXPECT_EQ(waits.back(), 3);
  // The wait has been announced but the failure has not been told yet. Whoever repeats an upload
  // as soon as it fails is held back in this way.
  EXPECT_FALSE(heard.result);
  scheduler.advance(Seconds(3));
  ASSERT_TRUE(runUntil([&] { return heard.result.has_value(); }));
  EXPECT_EQ(heard.result->error().description(), "Slow down");
  // The error keeps its 3 seconds even though they have already passed, so a reader of this value
  // must not take it for time still to wait.
  EXPECT_EQ(heard.result->error().retryAfterSeconds(), 3);
}

TEST_F(OpenAIClientStreamTest, CancellingAChatStreamRecordsNothing) {
  auto slow = MockReply::events({chunk("A"), chunk("B")});
  slow.chunkPauseMs = 60000;
  servers.http.once("POST", "/v1/chat/completions", slow);
  std::vector<std::string> snapshots;
  bool finished = false;
  OpenAIClient::ChatStreamHandlers handlers;
  handlers.snapshot = [&](const std::string& s) { snapshots.push_back(s); };
  handlers.finished = [&](Outcome<Done>) { finished = true; };
  auto op = client.streamChat(target(AIProvider::openAI, "gpt-x"), "s", "u", handlers);
  ASSERT_TRUE(runUntil([&] { return !snapshots.empty(); }));
  op.reset();
  // A late callback or a fall-back request would need the loop to run, so it is pumped once more
  // before the checks that nothing happened.
  runUntil([] { return false; }, 50);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(servers.http.requests().size(), 1);
}

TEST_F(OpenAIClientStreamTest, ChatAndMessageListsReadTheWholeReply) {
  servers.http.once("POST", "/v1/chat/completions",
                    MockReply::json(200, R"({"choices":[{"message":{"content":"  Clean. \n"}}]})"));
  std::optional<Outcome<std::string>> chat;
  // chat() takes the user text before the system text, while the message list it sends starts with
  // the system message. Both are strings, so swapping them would compile; the check of messages[0]
  // below catches it.
  auto op = client.chat("user", "system", target(AIProvider::openAI, "gpt-x"),
                        [&](Outcome<std::string> r) { chat = std::move(r); });
  ASSERT_TRUE(wait(chat));
  EXPECT_EQ(chat->value(), "Clean.");
  auto body = json::Json::parse(servers.http.requests().at(0).body.toStdString());
  EXPECT_EQ(body["temperature"], 0.2);
  EXPECT_EQ(body["messages"][0], (json::Json{{"role", "system"}, {"content", "system"}}));

  // Blank content, null content and a missing choice must all end as an invalid response and not
  // as a success without words.
  for (const char* reply : {R"({"choices":[{"message":{"content":" \n "}}]})",
                            R"({"choices":[{"message":{"content":null}}]})", R"({"choices":[]})"}) {
    servers.http.once("POST", "/v1/chat/completions", MockReply::json(200, reply));
    std::optional<Outcome<std::string>> r;
    auto o = client.chatMessages({{"user", "u"}}, target(AIProvider::openAI, "gpt-x"), false,
                                 [&](Outcome<std::string> x) { r = std::move(x); });
    ASSERT_TRUE(wait(r));
    ASSERT_FALSE(*r) << reply;
    EXPECT_EQ(r->error().kind(), ServiceError::Kind::invalidResponse) << reply;
  }
}

// When the service refuses JSON mode, the client repeats the same messages once without
// response_format, and the caller sees just the second answer.
TEST_F(OpenAIClientStreamTest, JsonModeIsDroppedOnceWhenRefused) {
  servers.rejectJsonMode = true;
  std::optional<Outcome<std::string>> result;
  auto op = client.chatMessages({{"system", "s"}, {"assistant", "a"}, {"user", "u"}},
                                target(AIProvider::openAI, "gpt-x"), true,
                                [&](Outcome<std::string> r) { result = std::move(r); });
  ASSERT_TRUE(wait(result));
  ASSERT_TRUE(*result) << result->error().description();
  EXPECT_EQ(result->value(), "A tidy reply.");
  const auto sent = servers.http.requests();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(json::Json::parse(sent[0].body.toStdString())["response_format"],
            (json::Json{{"type", "json_object"}}));
  EXPECT_FALSE(json::Json::parse(sent[1].body.toStdString()).contains("response_format"));

  // Without JSON mode a 400 fails at once.
  servers.http.once("POST", "/v1/chat/completions", MockReply::json(400, R"({"error":"bad"})"));
  std::optional<Outcome<std::string>> plain;
  auto op2 = client.chatMessages({{"user", "u"}}, target(AIProvider::openAI, "gpt-x"), false,
                                 [&](Outcome<std::string> r) { plain = std::move(r); });
  ASSERT_TRUE(wait(plain));
  EXPECT_EQ(plain->error().description(), "bad");
  // The log was not cleared, so this is the two requests from above plus one: the 400 was not
  // followed by a retry.
  EXPECT_EQ(servers.http.requests().size(), 3);
}

TEST_F(OpenAIClientStreamTest, TranscribeWithChatSendsTheAudioAndCleansTheReply) {
  servers.http.once("POST", "/v1/chat/completions",
                    MockReply::json(200, R"({"choices":[{"message":{"content":"```text\nThe words\n```"}}]})"));
  // A compressed take goes out as MP3, one of the two formats the strict mock (like OpenAI) takes.
  const auto take = folder.path() / "take.m4a";
  // 44100 samples at 44100 per second in one channel make one second of sound, which is the
  // duration expected of the sent MP3 below.
  audio::writeAudioFile(take, audio::EncoderSettings::compressedTake(),
                        audio::DecodedAudio{44100, 1, std::vector<float>(44100, 0.1f)});
  std::optional<Outcome<std::string>> result;
  auto op = client.transcribeWithChat(take, target(AIProvider::openRouter, "m"),
                                      "en, de", "Names: Quillory",
                                      [&](Outcome<std::string> r) { result = std::move(r); });
  ASSERT_TRUE(wait(result));
  ASSERT_TRUE(*result) << result->error().description();
  EXPECT_EQ(result->value(), "The words");
  const auto body = json::Json::parse(servers.http.requests().at(0).body.toStdString());
  EXPECT_FALSE(body.contains("stream"));
  // The order of the parts matters: the context with its warning not to transcribe it, then the
  // instruction, then the audio.
  const auto& parts = body["messages"][1]["content"];
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0]["text"],
            "Context for spelling only \xE2\x80\x94 do not transcribe this text, do not reply to it:\nNames: Quillory");
  EXPECT_EQ(parts[1], (json::Json{{"type", "text"}, {"text", "Transcribe the following audio."}}));
  EXPECT_EQ(parts[2]["input_audio"]["format"], "mp3");
  const auto mp3 = folder.path() / "sent.mp3";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // probeAudioFile opens the file.
  std::ofstream(mp3, std::ios::binary)
      << QByteArray::fromBase64(QByteArray::fromStdString(parts[2]["input_audio"]["data"].get<std::string>()))
             .toStdString();
  const auto info = audio::probeAudioFile(mp3);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->codec, "mp3");
  // An MP3 holds whole frames and encoder padding, so its length is close to one second but not
  // exact.
  EXPECT_NEAR(info->duration, 1.0, 0.1);

  // A take that cannot be decoded fails before anything is sent.
  servers.http.clearRequests();
  std::optional<Outcome<std::string>> broken;
  // The three bytes "abc" are no audio despite the file's ending. The take has to be converted
  // first, so the error is about the file and the server sees no request.
  auto failed = client.transcribeWithChat(recording("broken.m4a", "abc"), target(AIProvider::openRouter, "m"),
                                          std::nullopt, std::nullopt,
                                          [&](Outcome<std::string> r) { broken = std::move(r); });
  ASSERT_TRUE(wait(broken));
  ASSERT_FALSE(*broken);
  EXPECT_EQ(broken->error().kind(), ServiceError::Kind::file);
  EXPECT_TRUE(servers.http.requests().isEmpty());
  // body was parsed into its own value before the requests were cleared, so it can still be read
  // here. The language list "en, de" has become a sentence that names both languages at the end of
  // the system message.
  EXPECT_THAT(body["messages"][0]["content"].get<std::string>(),
              ::testing::EndsWith(" The speaker switches between English and German, sometimes "
                                  "mid-sentence. Write each part in the language it is spoken in; do "
                                  "not translate."));
}

}  // namespace
}  // namespace quillory
