/*
 * Runs a network session against a local HTTP server and checks what reaches the caller: an error
 * with its kind and text, a plain status, or calls to the stream handlers. The checks also cover
 * what must stay out, such as a secret in the log or a second request after a redirect. Each
 * scripted reply is registered before its request starts, and the test then waits until a handler
 * has stored something. Time limits are tried with a scheduler that the test moves forward itself.
 */
#include "app/cloud/NetworkSession.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include "app/cloud/CloudTestFixture.h"
#include "platform/log/Logger.h"

namespace quillory {
namespace {

using testing::MockReply;
using testing::runUntil;

class NetworkSessionTest : public testing::CloudTestFixture {
 protected:
  // Turns the callback into a return value. The handle stays in `call` while waiting, and `result`
  // is declared first so that it outlives the handle whose handler writes to it.
  Outcome<HttpResponse> fetch(NetworkSession& s, HttpRequest request) {
    std::optional<Outcome<HttpResponse>> result;
    auto call = s.fetch(std::move(request), [&](Outcome<HttpResponse> r) { result = std::move(r); });
    runUntil([&] { return result.has_value(); });
    return *result;
  }
  HttpRequest request(const QByteArray& path) const {
    HttpRequest r;
    r.url = QUrl(QString::fromLatin1(servers.http.origin() + path));
    r.headers.emplace_back("Authorization", "Bearer secret");
    return r;
  }
};

// Covers CR LF, a lone LF and a lone CR. The connection count is read after all three, so the
// refusal has to come before a connection is opened.
TEST_F(NetworkSessionTest, HeaderValuesWithLineBreaksAreNeverSent) {
  for (const QByteArray& value : {QByteArray("a\r\nX-Evil: 1"), QByteArray("a\nb"), QByteArray("a\rb")}) {
    auto r = request("/api/ai/status");
    r.headers.emplace_back("X-Value", value);
    const auto result = fetch(session, r);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description(), "A request header holds a line break, so the request was not sent.");
  }
  EXPECT_EQ(servers.http.connectionCount(), 0);
}

TEST_F(NetworkSessionTest, AHostNobodyAnswersIsUnreachableAndLogged) {
  auto sink = std::make_shared<CaptureSink>();
  auto previous = setLogSink(sink);
  // A port on this machine that nothing listens on: the connection is refused.
  quint16 closedPort = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    closedPort = probe.serverPort();
  }
  HttpRequest r;
  r.url = QUrl(QStringLiteral("http://127.0.0.1:%1/v1/audio/transcriptions?key=secret").arg(closedPort));
  const auto result = fetch(session, r);
  // Put back before the checks on the result, because a failing ASSERT leaves the test at once.
  setLogSink(previous);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), ServiceError::Kind::unreachable);
  EXPECT_EQ(result.error().description(), "127.0.0.1 could not be reached. Check the internet connection.");
  const auto lines = sink->messages();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().find("/v1/audio/transcriptions failed"), std::string::npos) << lines.front();
  EXPECT_EQ(lines.front().find("secret"), std::string::npos) << lines.front();
}

TEST_F(NetworkSessionTest, RedirectsAreNotFollowedWithCredentials) {
  MockReply redirect = MockReply::json(302, "");
  redirect.headers.append({"Location", servers.http.origin() + "/elsewhere"});
  servers.http.once("GET", "/api/ai/status", redirect);
  const auto result = fetch(session, request("/api/ai/status"));
  // A 302 is a successful outcome here: the session hands the status to its caller and does not
  // turn it into an error.
  ASSERT_TRUE(result);
  EXPECT_EQ(result.value().status, 302);
  EXPECT_TRUE(servers.http.requestsTo("/elsewhere").isEmpty());
}

TEST_F(NetworkSessionTest, OversizedRepliesFailClearly) {
  // A session of its own with small limits, so that a 5000-byte body is already too large.
  NetworkSession small(manager, scheduler, {1000, 100});
  servers.http.once("GET", "/big", MockReply::json(200, QByteArray(5000, 'x')));
  const auto whole = fetch(small, request("/big"));
  ASSERT_FALSE(whole);
  EXPECT_EQ(whole.error().description(), "The server sent a reply that is too large to read.");

  servers.http.once("GET", "/bigerror", MockReply::json(500, QByteArray(5000, 'x')));
  std::optional<ServiceError> failure;
  NetworkSession::StreamHandlers handlers;
  // Both failure handlers set `failure`, so the wait below ends whichever one runs.
  handlers.failedStatus = [&](HttpResponse) { failure = ServiceError::invalidResponse(); };
  handlers.line = [](std::string_view) { return true; };
  handlers.end = [] {};
  handlers.failed = [&](ServiceError e) { failure = e; };
  auto call = small.stream(request("/bigerror"), handlers);
  ASSERT_TRUE(runUntil([&] { return failure.has_value(); }));
  EXPECT_EQ(failure->description(), "The server sent a reply that is too large to read.");
}

TEST_F(NetworkSessionTest, IdleTimeOutRestartsWithEveryPieceOfData) {
  auto slow = MockReply::events({"1", "2", "3"});
  slow.chunkPauseMs = 30;
  servers.http.once("GET", "/slow", slow);
  int lines = 0;
  bool ended = false;
  NetworkSession::StreamHandlers handlers;
  handlers.failedStatus = [](HttpResponse) {};
  handlers.line = [&](std::string_view l) {
    // Blank lines separate events in an event stream; they must neither count nor move the clock.
    if (!l.empty()) {
      ++lines;
      scheduler.advance(Seconds(50));  // under the 60 s idle limit each time, 150 s in all
    }
    return true;
  };
  handlers.end = [&] { ended = true; };
  handlers.failed = [&](ServiceError) { ended = true; };
  auto call = session.stream(request("/slow"), handlers);
  ASSERT_TRUE(runUntil([&] { return ended; }));
  // `ended` is set by a failure too, so the count is what proves success: without a restart the
  // limit would pass at the second event, at 100 s.
  EXPECT_EQ(lines, 3);
}

}  // namespace
}  // namespace quillory
