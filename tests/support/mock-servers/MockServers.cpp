#include "tests/support/mock-servers/MockServers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "tests/support/mock-servers/TestCertificates.h"

namespace quillory::testing {
namespace {

QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

bool sendsAudio(const QJsonObject& body) {
  for (const auto& message : body.value("messages").toArray()) {
    for (const auto& part : message.toObject().value("content").toArray()) {
      if (part.toObject().value("type").toString() == "input_audio") return true;
    }
  }
  return false;
}

}  // namespace

void ensureQtApplication() {
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "quillory-tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
  }
  trustTestAuthority();
}

bool runUntil(const std::function<bool()>& done, int limitMs) {
  QDeadlineTimer deadline(limitMs);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return done();
}

MockServers::MockServers() {
  auto transcriptionHandler = [this](const MockRequest& request) { return transcription(request); };
  auto chatHandler = [this](const MockRequest& request) { return chatCompletion(request); };
  http.on("POST", "/v1/audio/transcriptions", transcriptionHandler);
  http.on("POST", "/v1/chat/completions", chatHandler);

  http.on("GET", "/api/ai/status", [this](const MockRequest&) {
    return MockReply::json(200, compact({{"cloud", cloudAvailable}}));
  });
  http.on("POST", "/api/auth/sign-in/anonymous", [this](const MockRequest&) {
    const QByteArray token = "session-" + QByteArray::number(++signIns_);
    cloudTokens.insert(token);
    return MockReply::json(200, compact({{"token", QString::fromLatin1(token)}}));
  });
  http.on("GET", "/api/plans/me", [this](const MockRequest& request) {
    if (!authorizedForCloud(request)) return MockReply::json(401, R"({"error":"Session ended"})");
    return MockReply::json(200, cloudUsage);
  });
  http.on("POST", "/api/ai/v1/audio/transcriptions", [this](const MockRequest& request) {
    if (!authorizedForCloud(request)) return MockReply::json(401, R"({"error":"Session ended"})");
    return transcription(request);
  });
  http.on("POST", "/api/ai/v1/chat/completions", [this](const MockRequest& request) {
    if (!authorizedForCloud(request)) return MockReply::json(401, R"({"error":"Session ended"})");
    return chatCompletion(request);
  });
  http.on("GET", "/api/v1/models", [this](const MockRequest&) {
    return MockReply::json(200, compact({{"data", openRouterModels}}));
  });
}

bool MockServers::authorizedForCloud(const MockRequest& request) const {
  const QByteArray header = request.header("authorization");
  return header.startsWith("Bearer ") && cloudTokens.contains(header.mid(7));
}

MockReply MockServers::transcription(const MockRequest& request) const {
  if (!request.filePart()) return MockReply::json(400, R"({"error":{"message":"No file was sent."}})");
  if (request.formValue("stream") != "true") {
    return MockReply::json(200, compact({{"text", transcript}}));
  }
  QList<QByteArray> events;
  const QStringList words = transcript.split(' ');
  for (int i = 0; i < words.size(); ++i) {
    events.append(compact({{"type", "transcript.text.delta"}, {"delta", (i > 0 ? " " : "") + words[i]}}));
  }
  events.append(compact({{"type", "transcript.text.done"}, {"text", transcript}}));
  return MockReply::events(events);
}

MockReply MockServers::chatCompletion(const MockRequest& request) const {
  const QJsonObject body = QJsonDocument::fromJson(request.body).object();
  if (body.contains("response_format") && rejectJsonMode) {
    return MockReply::json(400, R"({"error":{"message":"JSON mode is not supported."}})");
  }
  const QString reply = sendsAudio(body) ? transcript : chatReply;
  if (!body.value("stream").toBool()) {
    return MockReply::json(
        200, compact({{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", reply}}}}}}}));
  }
  QList<QByteArray> events;
  const QStringList words = reply.split(' ');
  for (int i = 0; i < words.size(); ++i) {
    const QString piece = (i > 0 ? " " : "") + words[i];
    events.append(compact({{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", piece}}}}}}}));
  }
  events.append("[DONE]");
  return MockReply::events(events);
}

}  // namespace quillory::testing
