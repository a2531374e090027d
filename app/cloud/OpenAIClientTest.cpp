/*
 * Checks how OpenAIClient builds its requests, refuses settings it cannot use, reads replies and
 * errors, and reports usage for requests that are not streamed. Functions such as makeRequest,
 * multipartBody, errorMessage and recordUsage are called directly and judged by what they return
 * or report at once. Full calls go to the mock server and come back through a callback that stores
 * an outcome, which wait pumps for, so the operation has to stay in scope until then. The time-out
 * test moves the fixture's scheduler instead of really waiting.
 */
#include "app/cloud/OpenAIClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cloud/CloudTestFixture.h"
#include "app/cloud/ServiceReply.h"

namespace quillory {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using testing::MockReply;

class OpenAIClientTest : public testing::CloudTestFixture {
 protected:
  OpenAIClient client{session, hosts()};

  // The provider is left at the default of APITarget, which the tests treat as OpenAI; tests for
  // OpenRouter set it themselves.
  APITarget target(std::string model = "gpt-4o-mini-transcribe") const {
    APITarget t;
    t.apiKey = "sk-test";
    t.baseURL = openAIBase();
    t.model = std::move(model);
    return t;
  }
};

// The base address is tidied but the key is not. Blanks and closing slashes around the address go,
// so joining the path gives a single slash, while the key " sk-spaced " is sent as it is and
// leaves two blanks after "Bearer".
TEST_F(OpenAIClientTest, MakeRequestBuildsTheAddressCredentialAndTimeOut) {
  auto t = target();
  t.baseURL = "  " + openAIBase() + "//\n";
  t.apiKey = " sk-spaced ";
  auto request = client.makeRequest("/chat/completions", t);
  ASSERT_TRUE(request);
  EXPECT_EQ(request.value().url.toString().toStdString(), openAIBase() + "/chat/completions");
  EXPECT_EQ(request.value().method, "POST");
  EXPECT_EQ(request.value().timeoutSeconds, 45);
  ASSERT_EQ(request.value().headers.size(), 1u);
  EXPECT_EQ(request.value().headers[0].second, "Bearer  sk-spaced ");
  // The same target with another provider gets 120 seconds instead of 45, so the time-out depends
  // on the provider and not on the path.
  t.provider = AIProvider::openRouter;
  EXPECT_EQ(client.makeRequest("/chat/completions", t).value().timeoutSeconds, 120);
}

// The public address in the target is replaced by the host from the client's settings, which is
// why the mock receives the request. The target still counts as an OpenAI endpoint.
TEST_F(OpenAIClientTest, TheDefaultBaseURLGoesToTheOpenAIHostSetting) {
  auto t = target();
  t.baseURL = "https://api.openai.com/v1";
  std::optional<Outcome<std::string>> chat;
  auto op = client.chat("u", "s", t, [&](Outcome<std::string> r) { chat = std::move(r); });
  ASSERT_TRUE(wait(chat));
  EXPECT_TRUE(*chat) << chat->error().description();
  EXPECT_EQ(servers.http.requestsTo("/v1/chat/completions").size(), 1);
  EXPECT_TRUE(client.isOpenAIEndpoint(t));
}

// Hosts are looked up when a request is made, so a change takes effect with the next one and needs
// no new client. Only the address is built here; nothing is sent to port 1.
TEST_F(OpenAIClientTest, ChangedHostsTakeTheNextRequestElsewhere) {
  auto t = target();
  t.baseURL = "https://api.openai.com/v1";
  ServiceHosts moved = client.hosts();
  moved.openAIHost = "127.0.0.1:1";
  client.setHosts(moved);
  EXPECT_EQ(client.makeRequest("/chat/completions", t).value().url.toString().toStdString(),
            "https://127.0.0.1:1/v1/chat/completions");
  EXPECT_TRUE(client.isOpenAIEndpoint(t));
  // Default hosts bring back the public address, which shows that setHosts replaces the earlier
  // setting as a whole.
  client.setHosts(ServiceHosts{});
  EXPECT_EQ(client.makeRequest("/chat/completions", t).value().url.toString().toStdString(),
            "https://api.openai.com/v1/chat/completions");
}

// Each refusal comes as an error value from makeRequest, so no request exists that could be sent
// by mistake. A line break in the key is refused because it would end the Authorization header and
// start another one.
TEST_F(OpenAIClientTest, MakeRequestRefusesWhatCannotBeSentSafely) {
  struct Case {
    std::string key, model, base;
    ServiceError expected;
  };
  const auto badBase = ServiceError::server("Enter a valid HTTPS API base URL.");
  const std::vector<Case> cases{
      {"", "", "https://x/v1", ServiceError::noAPIKey(AIProvider::openAI)},
      {"k", "   ", "https://x/v1", ServiceError::noModel(AIProvider::openAI)},
      {"k", "m", "http://api.example.com/v1", badBase},
      {"k", "m", "HTTPS://api.example.com/v1", badBase},
      {"k", "m", "api.example.com/v1", badBase},
      {"k\r\nX-Injected: 1", "m", "https://x/v1",
       ServiceError::server("The API key holds a line break. Enter it again in Settings.")},
  };
  for (const auto& c : cases) {
    APITarget t;
    t.apiKey = c.key;
    t.model = c.model;
    t.baseURL = c.base;
    auto request = client.makeRequest("/chat/completions", t);
    ASSERT_FALSE(request) << c.base;
    EXPECT_EQ(request.error(), c.expected) << c.key << " " << c.base;
  }
  EXPECT_EQ(ServiceError::noAPIKey(AIProvider::openRouter).description(),
            "Add your OpenRouter API key in Settings.");
  EXPECT_EQ(ServiceError::noModel(AIProvider::openAI).description(), "Choose a OpenAI model in Settings.");
}

// The message is looked for in the error object, then in an error that is itself a string, then at
// the top level of a body marked as an error. A body that is not JSON, or an error object with
// just a code, gives the general sentence with provider and status.
TEST_F(OpenAIClientTest, ErrorMessagePrefersTheServicesOwnText) {
  EXPECT_EQ(OpenAIClient::errorMessage(401, R"({"error":{"message":"Bad key"}})", AIProvider::openAI),
            "Bad key");
  EXPECT_EQ(OpenAIClient::errorMessage(400, R"({"error":"Plain text"})", AIProvider::openAI),
            "Plain text");
  EXPECT_EQ(OpenAIClient::errorMessage(400, R"({"error":{"message":""}})", AIProvider::openAI), "");
  EXPECT_EQ(OpenAIClient::errorMessage(502, "<html>Bad gateway</html>", AIProvider::openRouter),
            "OpenRouter request failed (502).");
  EXPECT_EQ(OpenAIClient::errorMessage(500, R"({"error":{"code":1}})", AIProvider::openAI),
            "OpenAI request failed (500).");
  EXPECT_EQ(OpenAIClient::errorMessage(400, R"({"object":"error","message":"Model not loaded","code":400})",
                                       AIProvider::openAI),
            "Model not loaded");
}

// A reply that is no HTTP response says so; a status the service sent is its message, and a
// refusal for load or a failing server carries its wait.
TEST(ServiceReplyTest, AFailingStatusIsTheServicesMessageUnlessThereIsNone) {
  // The same Retry-After header goes with every status below, so any difference in the result
  // comes from the status alone.
  const std::vector<std::pair<QByteArray, QByteArray>> wait{{"Retry-After", "7"}};
  // Status 0 means that there was no HTTP response, so the error is an invalid response even
  // though the body holds a message that could be read.
  const ServiceError none = failedStatusError(HttpResponse{0, R"({"error":{"message":"Bad key"}})", wait}, AIProvider::openAI);
  EXPECT_EQ(none.kind(), ServiceError::Kind::invalidResponse);
  // The rows sit at the edges of the rule: 429 and 500 keep the 7 seconds, while their neighbours
  // 428 and 499 drop them but still give the service's message.
  struct Case {
    int status;
    ServiceError::Kind kind;
    std::optional<double> retryAfter;
  } cases[] = {
      {1, ServiceError::Kind::server, std::nullopt},
      {401, ServiceError::Kind::server, std::nullopt},
      {428, ServiceError::Kind::server, std::nullopt},
      {429, ServiceError::Kind::server, 7},
      {499, ServiceError::Kind::server, std::nullopt},
      {500, ServiceError::Kind::server, 7},
  };
  for (const auto& c : cases) {
    const ServiceError error = failedStatusError(HttpResponse{c.status, R"({"error":{"message":"Bad key"}})", wait}, AIProvider::openAI);
    EXPECT_EQ(error.kind(), c.kind) << c.status;
    EXPECT_EQ(error.message(), "Bad key") << c.status;
    EXPECT_EQ(error.retryAfterSeconds(), c.retryAfter) << c.status;
  }
}

// A status of 200 is not enough to count as success. The body is checked for an error in both of
// its forms, and for chats as well as uploads, so the caller sees the service's words and not a
// complaint about missing text.
TEST_F(OpenAIClientTest, ASuccessfulStatusWithAnErrorBodyGivesTheServicesMessage) {
  servers.http.once("POST", "/v1/chat/completions", MockReply::json(200, R"({"error":{"message":"Rate limited"}})"));
  std::optional<Outcome<std::string>> chat;
  auto op = client.chat("u", "s", target("gpt-x"), [&](Outcome<std::string> r) { chat = std::move(r); });
  ASSERT_TRUE(wait(chat));
  ASSERT_FALSE(*chat);
  EXPECT_EQ(chat->error().description(), "Rate limited");

  servers.http.once("POST", "/v1/audio/transcriptions",
                    MockReply::json(200, R"({"object":"error","message":"Model not loaded"})"));
  std::optional<Outcome<std::string>> heard;
  auto upload = client.transcribe(recording("take.wav"), target(), std::nullopt, std::nullopt,
                                  [&](Outcome<std::string> r) { heard = std::move(r); });
  ASSERT_TRUE(wait(heard));
  ASSERT_FALSE(*heard);
  EXPECT_EQ(heard->error().description(), "Model not loaded");
}

TEST_F(OpenAIClientTest, RecordUsagePricesOnlyTranscriptionsOnOpenAIsOwnHost) {
  ServiceHosts publicHosts;
  // This client uses the public hosts, so the real address counts as OpenAI's own. No request is
  // sent, because recordUsage is called directly.
  OpenAIClient realHosts{session, publicHosts};
  std::vector<APIRequestReport> reports;
  realHosts.reportUsage = [&](const APIRequestReport& r) { reports.push_back(r); };
  auto t = target("gpt-4o-transcribe");
  // The mixed case must not matter, since host names are compared without regard to case;
  // otherwise this target would get no estimate.
  t.baseURL = "https://API.OpenAI.com/v1";
  t.audioDuration = 90;
  EXPECT_TRUE(realHosts.isOpenAIEndpoint(t));
  // The first flag says whether the request succeeded, the second whether it was a transcription,
  // as the fields of reports[1] and reports[2] show. Swapping them would compile.
  realHosts.recordUsage(t, true, true);
  realHosts.recordUsage(t, true, false);
  auto other = t;
  other.baseURL = "https://relay.example.com/v1";
  realHosts.recordUsage(other, false, true);
  auto router = t;
  router.provider = AIProvider::openRouter;
  EXPECT_FALSE(realHosts.isOpenAIEndpoint(router));
  realHosts.recordUsage(router, true, true);
  // Refused before sending (no key): nothing to count.
  auto keyless = t;
  keyless.apiKey.clear();
  realHosts.recordUsage(keyless, false, true);

  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0].provider, "OpenAI");
  // 90 seconds are 1.5 minutes, so an estimate of 0.009 means 0.006 per minute.
  EXPECT_NEAR(*reports[0].estimatedUSD, 0.009, 1e-12);
  EXPECT_EQ(reports[0].seconds, 90);
  // Puts the compared fields into a tuple, so that one comparison covers them all and a difference
  // in any of them fails the test.
  auto fields = [](const APIRequestReport& r) {
    return std::tuple(r.provider, r.model, r.seconds, r.succeeded, r.transcription, r.estimatedUSD);
  };
  // The target still says 90 seconds, but a request that is no transcription reports 0 and no
  // price.
  EXPECT_EQ(fields(reports[1]), fields({"OpenAI", "gpt-4o-transcribe", 0, true, false, std::nullopt}));
  // On another host the report still names OpenAI as provider and keeps the 90 seconds; just the
  // estimate is missing, because the price of that server is not known.
  EXPECT_EQ(fields(reports[2]), fields({"OpenAI", "gpt-4o-transcribe", 90, false, true, std::nullopt}));
  EXPECT_EQ(reports[3].provider, "OpenRouter");
  EXPECT_FALSE(reports[3].estimatedUSD);
}

// --- transcription upload

TEST_F(OpenAIClientTest, TranscribeSendsTheFormAndReportsConfidence) {
  // The average is taken over entries that have a logprob: (-0.1 - 0.3) / 2 = -0.2. Counting the
  // empty third entry would give about -0.13 and make the reply look more certain than it is.
  servers.http.once("POST", "/v1/audio/transcriptions",
                    MockReply::json(200, R"({"text":"  Hello there. \n","logprobs":[{"logprob":-0.1},{"logprob":-0.3},{}]})"));
  // The outer optional tells whether the hook ran, the inner one whether it was given a number.
  std::optional<std::optional<double>> confidence;
  client.reportConfidence = [&](std::optional<double> c) { confidence = c; };
  auto t = target("gpt-transcribe");
  t.baseURL = "https://127.0.0.1:" + std::to_string(servers.http.port()) + "/v1";
  t.vocabulary = "Anna, Bob";
  t.purpose = "import";
  std::optional<Outcome<std::string>> result;
  // The language list is split at the commas, trimmed and put into lower case, and "auto" is
  // dropped, so " EN, auto , de " becomes the two fields en and de.
  auto op = client.transcribe(recording("take.WAV", "wavbytes"), t, " EN, auto , de ", "Context",
                              [&](Outcome<std::string> r) { result = std::move(r); });
  ASSERT_TRUE(wait(result));
  ASSERT_TRUE(*result) << result->error().description();
  EXPECT_EQ(result->value(), "Hello there.");
  ASSERT_TRUE(confidence && *confidence);
  EXPECT_NEAR(**confidence, -0.2, 1e-12);

  const auto sent = servers.http.requestsTo("/v1/audio/transcriptions");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].header("authorization"), "Bearer sk-test");
  EXPECT_TRUE(sent[0].header("content-type").startsWith("multipart/form-data; boundary=Boundary-"));
  // The mock's host is the configured OpenAI host, so automatic chunking is sent too.
  EXPECT_THAT(sent[0].formFields(),
              ElementsAre(Pair("model", "gpt-transcribe"), Pair("response_format", "json"),
                          Pair("languages[]", "en"), Pair("languages[]", "de"),
                          Pair("prompt", "Context"), Pair("keywords[]", "Anna"),
                          Pair("keywords[]", "Bob"), Pair("chunking_strategy", "auto"),
                          Pair("purpose", "import")));
  const auto file = sent[0].filePart();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->name, "file");
  // The part gets a fixed name with the ending in lower case, so the name of the file on the
  // user's disk is not sent.
  EXPECT_EQ(file->fileName, "recording.wav");
  EXPECT_EQ(file->contentType, "audio/wav");
  EXPECT_EQ(file->bytes, "wavbytes");
}

// The form depends on the model, the host and the options together, so each target below changes
// one or more of them and lists the exact fields in order.
TEST_F(OpenAIClientTest, MultipartFormFollowsTheModel) {
  auto t = target("gpt-4o-mini-transcribe");
  t.options.chunking = AudioChunking::custom;
  // These values lie outside the ranges that are sent and must come out at the nearest limit: 1.7
  // becomes 1.0, -20 becomes 0, 40 becomes 100 and the temperature -0.5 becomes 0.0.
  t.options.threshold = 1.7;
  t.options.prefixPaddingMS = -20;
  t.options.silenceDurationMS = 40;
  t.options.temperature = -0.5;
  const auto audio = recording("take.m4a");
  // Reads the body back with the mock's own form parser. The boundary in the header must be the
  // "B" given to multipartBody, or the parser would find no parts.
  auto fieldsOf = [&](const APITarget& target, bool stream) {
    auto body = client.multipartBody("B", audio, target, std::nullopt, std::nullopt, stream);
    testing::MockRequest request;
    request.headers["content-type"] = "multipart/form-data; boundary=B";
    request.body = body.value();
    return request.formFields();
  };
  EXPECT_THAT(fieldsOf(t, true),
              ElementsAre(Pair("model", "gpt-4o-mini-transcribe"), Pair("response_format", "json"),
                          Pair("temperature", "0.0"), Pair("stream", "true"),
                          Pair("chunking_strategy[type]", "server_vad"),
                          Pair("chunking_strategy[threshold]", "1.0"),
                          Pair("chunking_strategy[prefix_padding_ms]", "0"),
                          Pair("chunking_strategy[silence_duration_ms]", "100")));
  auto elsewhere = t;
  elsewhere.baseURL = "https://relay.example.com/v1";
  // The three fields are model, response_format and temperature; stream was not asked for.
  EXPECT_EQ(fieldsOf(elsewhere, false).size(), 3);  // no chunking away from OpenAI's host

  auto whisper = target("whisper-1");
  // A stream is asked for, but whisper-1 gets no stream field, so its reply has to be read as a
  // whole.
  EXPECT_THAT(fieldsOf(whisper, true),
              ElementsAre(Pair("model", "whisper-1"), Pair("response_format", "json"),
                          Pair("temperature", "0.0")));
  // An unknown model name is sent unchanged, with its blanks, and without a temperature. Setting
  // purpose is enough to add its field; the targets above leave it unset and have none.
  auto custom = target(" my-model ");
  custom.purpose = "";
  EXPECT_THAT(fieldsOf(custom, true),
              ElementsAre(Pair("model", " my-model "), Pair("response_format", "json"),
                          Pair("stream", "true"), Pair("purpose", "")));

  auto body = client.multipartBody("B", audio, t, std::nullopt, std::nullopt, false);
  // The file is the last part, so its bytes are followed directly by the closing boundary. A field
  // added after it would change this ending.
  EXPECT_TRUE(body.value().endsWith("RIFFaudio\r\n--B--\r\n"));
  EXPECT_TRUE(body.value().contains("filename=\"recording.m4a\"\r\nContent-Type: audio/mp4\r\n\r\n"));
}

TEST_F(OpenAIClientTest, TranscribeRefusesBeforeSending) {
  const auto big = folder.path() / "big.m4a";
  { std::ofstream(big, std::ios::binary); }
  // resize_file needs an existing file, which is why an empty one is created just before. It sets
  // the length without the test having to write 25 MB, here one byte over the limit.
  std::filesystem::resize_file(big, OpenAIClient::kUploadLimitBytes + 1);
  struct Case {
    std::filesystem::path file;
    std::string vocabulary;
    std::string expected;
  };
  const std::vector<Case> cases{
      {big, "", "This recording exceeds the 25 MB upload limit. Use a shorter recording."},
      {recording("a.m4a"), "fine, <bad>", "Vocabulary entries cannot contain < or >."},
      {folder.path() / "missing.m4a", "", "The recording could not be read"},
  };
  // A refusal reaches the caller through the callback like any other failure, and it comes after
  // the call has returned, so a caller can store the operation first.
  for (const auto& c : cases) {
    auto t = target("gpt-transcribe");
    t.vocabulary = c.vocabulary;
    std::optional<Outcome<std::string>> result;
    auto op = client.transcribe(c.file, t, std::nullopt, std::nullopt,
                                [&](Outcome<std::string> r) { result = std::move(r); });
    EXPECT_FALSE(result);  // never before the call has returned
    ASSERT_TRUE(wait(result));
    ASSERT_FALSE(*result);
    EXPECT_THAT(result->error().description(), ::testing::StartsWith(c.expected));
  }
  EXPECT_EQ(servers.http.requests().size(), 0);
  // Exactly the limit passes the size check.
  std::filesystem::resize_file(big, OpenAIClient::kUploadLimitBytes);
  EXPECT_TRUE(client.multipartBody("B", big, target(), std::nullopt, std::nullopt, false));
}

// A body that cannot be read as a transcript must become an error and not a transcript without
// words. The exception is a text of one blank, which succeeds and is trimmed; in a stream, a blank
// final text fails.
TEST_F(OpenAIClientTest, TranscribeReadsRepliesStrictly) {
  struct Case {
    MockReply reply;
    std::optional<std::string> text;
    std::string error;
  };
  // A reply cut off inside its body: the connection closes before Content-Length bytes came.
  MockReply truncated;
  // The header promises 100 bytes and 12 follow. The connection then closes, so the client has to
  // notice the missing rest before it tries to read the JSON.
  truncated.raw = QByteArray(
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"text\":\"par");
  const std::vector<Case> cases{
      {MockReply::json(200, R"({"text":" "})"), "", ""},
      {MockReply::json(200, R"({"text":""})"), std::nullopt, "The model returned an unreadable response."},
      {MockReply::json(200, R"({"txt":"x"})"), std::nullopt, "The model returned an unreadable response."},
      {MockReply::json(200, R"({"text":"trunc)"), std::nullopt, "The model returned an unreadable response."},
      {MockReply::json(401, R"({"error":{"message":"Incorrect API key"}})"), std::nullopt, "Incorrect API key"},
      {MockReply::json(503, "<html>down</html>"), std::nullopt, "OpenAI request failed (503)."},
  };
  for (const auto& c : cases) {
    servers.http.once("POST", "/v1/audio/transcriptions", c.reply);
    std::optional<Outcome<std::string>> result;
    auto op = client.transcribe(recording("a.m4a"), target(), std::nullopt, std::nullopt,
                                [&](Outcome<std::string> r) { result = std::move(r); });
    ASSERT_TRUE(wait(result)) << servers.http.requests().size() << " conn " << servers.http.connectionCount();
    if (c.text) {
      ASSERT_TRUE(*result) << result->error().description();
      EXPECT_EQ(result->value(), *c.text);
    } else {
      ASSERT_FALSE(*result);
      EXPECT_EQ(result->error().description(), c.error);
    }
  }
  servers.http.on("POST", "/v1/audio/transcriptions", [truncated](const auto&) { return truncated; });
  std::optional<Outcome<std::string>> result;
  auto op = client.transcribe(recording("a.m4a"), target(), std::nullopt, std::nullopt,
                              [&](Outcome<std::string> r) { result = std::move(r); });
  ASSERT_TRUE(wait(result)) << servers.http.requests().size() << " " << servers.http.connectionCount();
  ASSERT_FALSE(*result) << result->value();
  // The kind is transport and not invalid response: the loss is blamed on the connection, although
  // the partial JSON could not have been read either.
  EXPECT_EQ(result->error().kind(), ServiceError::Kind::transport);
}

TEST_F(OpenAIClientTest, RequestsTimeOutInVirtualTime) {
  MockReply hang;
  hang.hang = true;
  servers.http.on("POST", "/v1/audio/transcriptions", [hang](const auto&) { return hang; });
  servers.http.on("POST", "/v1/chat/completions", [hang](const auto&) { return hang; });
  std::optional<Outcome<std::string>> transcription, messages;
  auto op1 = client.transcribe(recording("a.m4a"), target(), std::nullopt, std::nullopt,
                               [&](Outcome<std::string> r) { transcription = std::move(r); });
  auto op2 = client.chatMessages({{"user", "hi"}}, target("gpt-x"), false,
                                 [&](Outcome<std::string> r) { messages = std::move(r); });
  // Both requests must have reached the server before the clock moves, or the time would pass
  // before their time-outs had begun.
  ASSERT_TRUE(testing::runUntil([&] { return servers.http.requests().size() == 2; }));
  // The steps bracket both limits: 44.5 seconds is short of 45, one more makes 45.5, and 75 more
  // make 120.5, just past the 120 of the message list.
  scheduler.advance(Seconds(44.5));
  // Lets a callback that came too early run, so that the check below would see it.
  testing::runUntil([] { return false; }, 50);
  EXPECT_FALSE(transcription);
  scheduler.advance(Seconds(1));
  // Checked straight after the step without pumping, so the time-out has to call back while the
  // scheduler advances.
  ASSERT_TRUE(transcription);
  EXPECT_EQ(transcription->error().kind(), ServiceError::Kind::timedOut);
  EXPECT_FALSE(messages);  // a message-list chat waits at least 120 s
  scheduler.advance(Seconds(75));
  ASSERT_TRUE(messages);
  EXPECT_EQ(messages->error().kind(), ServiceError::Kind::timedOut);
}

}  // namespace
}  // namespace quillory
