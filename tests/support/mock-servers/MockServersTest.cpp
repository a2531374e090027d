/*
 * Drives the mock servers over real connections, with Qt's own network classes as the client, and
 * checks both default answers and refusals. HTTP cases go through post(), with multipart bodies
 * built by form(); websocket cases go through RealtimeClient, which stores the server's events in
 * order of arrival. Replies come in only while runUntil() turns the event loop, so the tests wait
 * for a state or an event count before they read anything. MockServers comes first in each test
 * because it makes the Qt application the clients need.
 */
#include "tests/support/mock-servers/MockServers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebSocket>

namespace quillory::testing {
namespace {

// The message handler captures `this`, so a client has to stay where it was made; the QWebSocket
// member already rules out copying and moving.
class RealtimeClient {
 public:
  // Only starts the connection: the handshake runs in the event loop, so wait for ConnectedState
  // before calling send().
  explicit RealtimeClient(const MockServers& servers) {
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
      // Text that is no JSON object still counts as an event, an empty one whose type is "".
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

// Only the transcription object varies between callers, so a refusal can be put down to its keys.
// "turn_detection" is sent as an explicit JSON null, not left out.
QJsonObject sessionUpdate(const QJsonObject& transcription) {
  return {{"type", "session.update"},
          {"session", QJsonObject{{"type", "transcription"},
                                  {"audio", QJsonObject{{"input", QJsonObject{{"format", QJsonObject{{"type", "audio/pcm"},
                                                                                                     {"rate", 24000}}},
                                                                              {"transcription", transcription},
                                                                              {"turn_detection", QJsonValue()}}}}}}}};
}

// Posts to the mock and answers the status and the "param" of an error body.
std::pair<int, QString> post(const MockServers& servers, const QByteArray& path, const QByteArray& type,
                             const QByteArray& body) {
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(QString::fromLatin1(servers.http.origin() + path)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, type);
  QNetworkReply* reply = manager.post(request, body);
  // The result is not looked at: if the limit passes first, the reply has no status attribute,
  // `status` becomes 0 and the caller's comparison fails.
  runUntil([&] { return reply->isFinished(); });
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // A body without an "error" object gives an empty param, which is what the accepted cases
  // expect.
  const auto error = QJsonDocument::fromJson(reply->readAll()).object().value("error").toObject();
  reply->deleteLater();
  return {status, error.value("param").toString()};
}

// The boundary is fixed to "b" and has to match the content type the test sends. The file part is
// the same for any name, typed audio/wav with the bytes "RIFF", so only its file name can set
// "a.aiff" apart from "a.wav".
QByteArray form(const QList<QPair<QByteArray, QByteArray>>& fields, const QByteArray& fileName) {
  QByteArray body;
  for (const auto& [name, value] : fields) {
    body += "--b\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
  }
  body += "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + fileName +
          "\"\r\nContent-Type: audio/wav\r\n\r\nRIFF\r\n--b--\r\n";
  return body;
}

TEST(MockServersTest, RefuseFieldsAndFormatsThePublishedDescriptionsDoNotAllow) {
  MockServers servers;
  const QByteArray multipart = "multipart/form-data; boundary=b";
  const QByteArray json = "application/json";
  const QByteArray chat = R"({"model":"m","messages":[{"role":"user","content":[{"type":"input_audio",)"
                          R"("input_audio":{"data":"AAA=","format":"%1"}}]}]%2})";
  const auto chatWith = [&](const char* format, const char* extra) {
    // replace() changes the array in place, hence the copy of the template. `extra` lands right
    // after the messages array, so it has to bring its own leading comma: ,"temprature":0.2 gives
    // ...}]}],"temprature":0.2}.
    return QByteArray(chat).replace("%1", format).replace("%2", extra);
  };
  struct Case {
    QByteArray path, type, body;
    int status;
    QString param;
  };
  // The misspelt keys are the input under test: spelt correctly, "language" is accepted, as the
  // first row shows. "purpose" is refused here because only the own cloud's relay takes it.
  const std::vector<Case> cases{
      {"/v1/audio/transcriptions", multipart, form({{"model", "gpt-transcribe"}, {"language", "en"}}, "a.wav"), 200, ""},
      {"/v1/audio/transcriptions", multipart, form({{"model", "gpt-transcribe"}, {"langauge", "en"}}, "a.wav"), 400,
       "langauge"},
      {"/v1/audio/transcriptions", multipart, form({{"model", "m"}, {"response_format", "xml"}}, "a.wav"), 400,
       "response_format"},
      {"/v1/audio/transcriptions", multipart, form({{"model", "m"}}, "a.aiff"), 400, "file"},
      {"/v1/audio/transcriptions", multipart, form({{"model", "m"}, {"purpose", "import"}}, "a.wav"), 400, "purpose"},
      {"/v1/chat/completions", json, chatWith("mp3", ""), 200, ""},
      {"/v1/chat/completions", json, chatWith("m4a", ""), 400, "messages.content.input_audio.format"},
      {"/v1/chat/completions", json, chatWith("wav", R"(,"temprature":0.2)"), 400, "temprature"},
  };
  for (const auto& c : cases) {
    const auto [status, param] = post(servers, c.path, c.type, c.body);
    EXPECT_EQ(status, c.status) << c.body.toStdString();
    EXPECT_EQ(param, c.param) << c.body.toStdString();
  }
}

TEST(MockRealtimeServerTest, SpeaksTheTranscriptionSessionOverTls) {
  MockServers servers;
  RealtimeClient client(servers);
  ASSERT_TRUE(runUntil([&] { return client.socket.state() == QAbstractSocket::ConnectedState; }));
  client.send(sessionUpdate({{"model", "gpt-live-transcribe"}, {"languages", QJsonArray{"en"}}}));
  // Two events: session.created, which comes without being asked for, and the answer to the
  // update.
  ASSERT_TRUE(runUntil([&] { return client.events.size() == 2; }));
  EXPECT_EQ(client.types(), (QStringList{"session.created", "session.updated"}));
  // 4800 zero bytes travel as 6400 base64 characters; the session's count of 4800 below is
  // therefore of decoded audio.
  client.send({{"type", "input_audio_buffer.append"}, {"audio", QString::fromLatin1(QByteArray(4800, '\0').toBase64())}});
  client.send({{"type", "input_audio_buffer.commit"}});
  // Waits for the type of the last event, not for a count, so the number of events between the
  // commit and the transcript does not matter.
  ASSERT_TRUE(runUntil([&] {
    return !client.events.isEmpty() &&
           client.events.last().value("type") == "conversation.item.input_audio_transcription.completed";
  }));
  EXPECT_EQ(client.types().at(2), "input_audio_buffer.committed");
  EXPECT_EQ(client.events.last().value("transcript").toString(), servers.realtime.transcript);
  auto* session = servers.realtime.lastSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->authorization, "Bearer sk-live");
  EXPECT_EQ(session->pathAndQuery, "/v1/realtime?intent=transcription");
  EXPECT_EQ(session->audioBytes, 4800);
}

TEST(MockRealtimeServerTest, ScriptsReplaceTheDefaultAnswers) {
  MockServers servers;
  // The script sees what the client sends; session.created still goes out on connecting, which
  // makes the scripted error events[1].
  servers.realtime.script = [&](MockRealtimeServer::Session& session, const QJsonObject& message) {
    if (message.value("type") == "session.update") {
      session.send({{"type", "error"}, {"error", QJsonObject{{"message", "Quota exceeded"}}}});
      session.close();
    }
  };
  RealtimeClient client(servers);
  ASSERT_TRUE(runUntil([&] { return client.socket.state() == QAbstractSocket::ConnectedState; }));
  client.send({{"type", "session.update"}});
  // Waiting for the disconnect covers close() as well, and the error sent before it has arrived by
  // then.
  ASSERT_TRUE(runUntil([&] { return client.socket.state() == QAbstractSocket::UnconnectedState; }));
  ASSERT_EQ(client.events.size(), 2);
  EXPECT_EQ(client.events[1].value("error").toObject().value("message").toString(), "Quota exceeded");
}

TEST(MockRealtimeServerTest, RefusesSetUpsThePublishedDescriptionDoesNotAllow) {
  MockServers servers;
  // The rows cover a field the model does not take, a value outside the allowed ones and an
  // unknown key.
  const std::vector<std::pair<QJsonObject, QString>> cases{
      {sessionUpdate({{"model", "gpt-live-transcribe"}, {"delay", "low"}}),
       "session.audio.input.transcription.delay"},
      {sessionUpdate({{"model", "gpt-realtime-whisper"}, {"delay", "soon"}}), "session.audio.input.transcription.delay"},
      {sessionUpdate({{"model", "gpt-realtime-whisper"}, {"keywords", QJsonArray{"a"}}}),
       "session.audio.input.transcription.keywords"},
      {sessionUpdate({{"model", "gpt-live-transcribe"}, {"langauges", QJsonArray{"en"}}}),
       "session.audio.input.transcription.langauges"},
  };
  for (const auto& [update, param] : cases) {
    // A new client for each row starts with an empty event list, so the count of 2 holds every
    // time.
    RealtimeClient client(servers);
    ASSERT_TRUE(runUntil([&] { return client.socket.state() == QAbstractSocket::ConnectedState; }));
    client.send(update);
    ASSERT_TRUE(runUntil([&] { return client.events.size() == 2; })) << param.toStdString();
    EXPECT_EQ(client.types().at(1), "error") << param.toStdString();
    EXPECT_EQ(client.events[1].value("error").toObject().value("param").toString(), param);
  }
  // The counterpart to the rows above: without it, a mock that refused every "delay" would pass.
  RealtimeClient valid(servers);
  ASSERT_TRUE(runUntil([&] { return valid.socket.state() == QAbstractSocket::ConnectedState; }));
  valid.send(sessionUpdate({{"model", "gpt-realtime-whisper"}, {"delay", "high"}}));
  ASSERT_TRUE(runUntil([&] { return valid.events.size() == 2; }));
  EXPECT_EQ(valid.types().at(1), "session.updated");
}

}  // namespace
}  // namespace quillory::testing
