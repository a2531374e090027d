#include "tests/support/mock-servers/MockServers.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QWebSocket>

namespace quillory::testing {
namespace {

class RealtimeClient {
 public:
  explicit RealtimeClient(const MockServers& servers) {
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
      events.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QNetworkRequest request(QUrl(QString::fromLatin1(servers.realtime.origin() + "/v1/realtime?intent=transcription")));
    request.setRawHeader("Authorization", "Bearer sk-live");
    socket.open(request);
  }
  void send(const QJsonObject& message) {
    socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
  }
  QStringList types() const {
    QStringList list;
    for (const auto& e : events) list.append(e.value("type").toString());
    return list;
  }
  QWebSocket socket;
  QList<QJsonObject> events;
};

TEST(MockRealtimeServerTest, SpeaksTheTranscriptionSessionOverTls) {
  MockServers servers;
  RealtimeClient client(servers);
  ASSERT_TRUE(runUntil([&] { return client.socket.state() == QAbstractSocket::ConnectedState; }));
  client.send({{"type", "session.update"}});
  ASSERT_TRUE(runUntil([&] { return client.events.size() == 1; }));
  EXPECT_EQ(client.types(), QStringList{"session.updated"});
  client.send({{"type", "input_audio_buffer.append"}, {"audio", QString::fromLatin1(QByteArray(4800, '\0').toBase64())}});
  client.send({{"type", "input_audio_buffer.commit"}});
  ASSERT_TRUE(runUntil([&] {
    return !client.events.isEmpty() &&
           client.events.last().value("type") == "conversation.item.input_audio_transcription.completed";
  }));
  EXPECT_EQ(client.types().at(1), "input_audio_buffer.committed");
  EXPECT_EQ(client.events.last().value("transcript").toString(), servers.realtime.transcript);
  auto* session = servers.realtime.lastSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->authorization, "Bearer sk-live");
  EXPECT_EQ(session->pathAndQuery, "/v1/realtime?intent=transcription");
  EXPECT_EQ(session->audioBytes, 4800);
}

TEST(MockRealtimeServerTest, ScriptsReplaceTheDefaultAnswers) {
  MockServers servers;
  servers.realtime.script = [&](MockRealtimeServer::Session& session, const QJsonObject& message) {
    if (message.value("type") == "session.update") {
      session.send({{"type", "error"}, {"error", QJsonObject{{"message", "Quota exceeded"}}}});
      session.close();
    }
  };
  RealtimeClient client(servers);
  ASSERT_TRUE(runUntil([&] { return client.socket.state() == QAbstractSocket::ConnectedState; }));
  client.send({{"type", "session.update"}});
  ASSERT_TRUE(runUntil([&] { return client.socket.state() == QAbstractSocket::UnconnectedState; }));
  ASSERT_EQ(client.events.size(), 1);
  EXPECT_EQ(client.events[0].value("error").toObject().value("message").toString(), "Quota exceeded");
}

}  // namespace
}  // namespace quillory::testing
