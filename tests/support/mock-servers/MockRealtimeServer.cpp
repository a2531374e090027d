/*
 * Plays a realtime transcription service over secure websockets on a free loopback port. Each
 * connection becomes a Session, which is greeted at once; its JSON messages are stored and then
 * handed to script or, when that is unset, to defaultAnswer. The default checks a session update
 * against the field rules of sessionUpdateProblem, adds up the appended audio and answers a commit
 * with a fixed transcript. Sessions stay in the list until the server is destroyed, so a test can
 * inspect one after its client has left.
 */
#include "tests/support/mock-servers/MockRealtimeServer.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QSet>
#include <QWebSocket>
#include <QWebSocketServer>
#include <cstdio>
#include <cstdlib>

#include "tests/support/mock-servers/TestCertificates.h"

namespace quillory::testing {
namespace {

// `unknown` is written only on failure. QJsonObject keeps its keys sorted, so of several unknown
// keys the first in that order is reported. A missing object arrives here as an empty one and
// passes.
bool onlyKeys(const QJsonObject& object, const QSet<QString>& allowed, QString* unknown) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!allowed.contains(it.key())) {
      *unknown = it.key();
      return false;
    }
  }
  return true;
}

// Why the service would refuse a "session.update" of a transcription session; empty when valid.
// Sets `param` to the path of the offending field.
QString sessionUpdateProblem(const QJsonObject& message, QString* param) {
  // The checks below go from the outer object inwards and stop at the first problem, so one update
  // yields at most one error.
  static const QSet<QString> models{"whisper-1",         "gpt-transcribe",         "gpt-live-transcribe",
                                    "gpt-4o-mini-transcribe", "gpt-4o-mini-transcribe-2025-12-15",
                                    "gpt-4o-transcribe", "gpt-4o-transcribe-diarize", "gpt-realtime-whisper"};
  static const QSet<QString> delays{"minimal", "low", "medium", "high", "xhigh"};
  QString unknown;
  // Reads `unknown` as the failed onlyKeys call just before left it: the path "session." and the
  // key "speed" give "session.speed".
  const auto unknownParameter = [&](const QString& path) {
    *param = path + unknown;
    return "Unknown parameter: '" + *param + "'.";
  };
  if (!onlyKeys(message, {"type", "event_id", "session"}, &unknown)) return unknownParameter("");
  const auto session = message.value("session").toObject();
  if (!onlyKeys(session, {"type", "audio", "include"}, &unknown)) return unknownParameter("session.");
  if (session.value("type").toString() != "transcription") {
    *param = "session.type";
    return "Invalid value: session.type must be 'transcription'.";
  }
  const auto audio = session.value("audio").toObject();
  if (!onlyKeys(audio, {"input"}, &unknown)) return unknownParameter("session.audio.");
  const auto input = audio.value("input").toObject();
  if (!onlyKeys(input, {"format", "transcription", "noise_reduction", "turn_detection"}, &unknown)) {
    return unknownParameter("session.audio.input.");
  }
  // The format may be left out, but once present it has to be complete.
  if (input.contains("format")) {
    const auto format = input.value("format").toObject();
    const QString type = format.value("type").toString();
    // A missing rate, or one sent as a string, reads as 0, so PCM has to state 24000 as a number.
    // The other two types are accepted whatever their rate.
    const bool pcm = type == "audio/pcm" && format.value("rate").toInt() == 24000;
    if (!pcm && type != "audio/pcmu" && type != "audio/pcma") {
      *param = "session.audio.input.format";
      return QStringLiteral("Invalid value for 'session.audio.input.format'.");
    }
  }
  const auto transcription = input.value("transcription").toObject();
  if (!onlyKeys(transcription, {"model", "language", "languages", "keywords", "prompt", "delay"}, &unknown)) {
    return unknownParameter("session.audio.input.transcription.");
  }
  const QString model = transcription.value("model").toString();
  const auto refuse = [&](const QString& field, const QString& why) {
    *param = "session.audio.input.transcription." + field;
    return why;
  };
  // An update without a transcription or a model gets here with an empty name, which is not in the
  // list, and is refused for "model".
  if (!models.contains(model)) return refuse("model", "Invalid value: '" + model + "'.");
  if (transcription.contains("delay")) {
    if (model != "gpt-realtime-whisper") return refuse("delay", "'delay' is only supported with 'gpt-realtime-whisper'.");
    if (!delays.contains(transcription.value("delay").toString())) return refuse("delay", "Invalid value for 'delay'.");
  }
  // Only these two models take the plural lists; the single "language" is accepted with every
  // listed model.
  const bool takesLists = model == "gpt-transcribe" || model == "gpt-live-transcribe";
  if (!takesLists && transcription.contains("languages")) return refuse("languages", "'languages' is not supported by " + model + ".");
  if (!takesLists && transcription.contains("keywords")) return refuse("keywords", "'keywords' is not supported by " + model + ".");
  if (model == "gpt-realtime-whisper" && transcription.contains("prompt")) {
    return refuse("prompt", "'prompt' is not supported by gpt-realtime-whisper.");
  }
  // An absent key reads as undefined, which is not null, so this model needs an explicit null;
  // leaving the field out is refused too.
  if (model == "gpt-realtime-whisper" && !input.value("turn_detection").isNull()) {
    *param = "session.audio.input.turn_detection";
    return QStringLiteral("'turn_detection' must be null for gpt-realtime-whisper.");
  }
  return {};
}

}  // namespace

void MockRealtimeServer::Session::send(const QJsonObject& event) const {
  sendText(QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
}

void MockRealtimeServer::Session::sendText(const QString& text) const {
  // Does nothing once the socket is gone, so a script may keep talking to a session whose client
  // has left.
  if (socket) socket->sendTextMessage(text);
}

void MockRealtimeServer::Session::sendBinary(const QByteArray& bytes) const {
  if (socket) socket->sendBinaryMessage(bytes);
}

void MockRealtimeServer::Session::close() const {
  if (socket) socket->close();
}

MockRealtimeServer::MockRealtimeServer(QObject* parent)
    : QObject(parent),
      server_(new QWebSocketServer(QStringLiteral("mock realtime"), QWebSocketServer::SecureMode, this)) {
  // The certificate is in place before listening, so the first handshake can already use it.
  server_->setSslConfiguration(TestCertificates::shared().serverConfiguration());
  connect(server_, &QWebSocketServer::newConnection, this, &MockRealtimeServer::accept);
  if (!server_->listen(QHostAddress::LocalHost, 0)) {
    std::fprintf(stderr, "mock realtime server cannot listen: %s\n", qPrintable(server_->errorString()));
    // A server that cannot listen would leave its tests waiting for a connection, so the process
    // ends here.
    std::abort();
  }
}

// The list owns its sessions and none is removed earlier, so pointers from sessions() hold as long
// as the server lives.
MockRealtimeServer::~MockRealtimeServer() { qDeleteAll(sessionList_); }

quint16 MockRealtimeServer::port() const { return server_->serverPort(); }

QByteArray MockRealtimeServer::origin() const { return "wss://127.0.0.1:" + QByteArray::number(port()); }

// Takes every waiting connection, since several may have queued up by the time the signal is
// handled.
void MockRealtimeServer::accept() {
  while (server_->hasPendingConnections()) {
    QWebSocket* socket = server_->nextPendingConnection();
    // Kept on the heap because the message handler holds this pointer while the list grows.
    auto* session = new Session;
    session->socket = socket;
    // These values are copied from the opening request now, as the socket may be deleted before a
    // test looks at them.
    session->authorization = socket->request().rawHeader("Authorization");
    session->pathAndQuery = socket->requestUrl().path() +
                            (socket->requestUrl().hasQuery() ? "?" + socket->requestUrl().query() : QString());
    session->betaHeader = !socket->request().rawHeader("OpenAI-Beta").isEmpty();
    sessionList_.append(session);
    // Sent without waiting for a message from the client, and also when a script is set.
    session->send({{"type", "session.created"},
                   {"event_id", "event_created"},
                   {"session", QJsonObject{{"type", "transcription"},
                                           {"id", "sess_mock"},
                                           {"object", "realtime.transcription_session"}}}});
    auto handle = [this, session](const QByteArray& bytes) {
      const auto document = QJsonDocument::fromJson(bytes);
      // Text that is not JSON, or is an array, is dropped without a trace in `received`.
      if (!document.isObject()) return;
      const QJsonObject message = document.object();
      session->received.append(message);
      // Looked up for each message, so a test can set or change the script in the middle of a
      // connection.
      if (script) {
        script(*session, message);
      } else {
        defaultAnswer(*session, message);
      }
    };
    connect(socket, &QWebSocket::textMessageReceived, this,
            [handle](const QString& text) { handle(text.toUtf8()); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, handle);
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
  }
}

// Types not named below get no answer. A script may call this for the messages it does not handle
// itself.
void MockRealtimeServer::defaultAnswer(Session& session, const QJsonObject& message) {
  const QString type = message.value("type").toString();
  const auto error = [&](const QString& code, const QString& text, const QString& param) {
    session.send({{"type", "error"},
                  {"event_id", "event_error"},
                  {"error", QJsonObject{{"type", "invalid_request_error"},
                                        {"code", code},
                                        {"message", text},
                                        {"param", param.isEmpty() ? QJsonValue() : QJsonValue(param)},
                                        {"event_id", message.value("event_id")}}}});
  };
  // Tested before anything else, so with the beta header the first message, whatever its type,
  // ends the connection.
  if (session.betaHeader || type == "transcription_session.update") {
    error("beta_api_shape_disabled", "The beta Realtime API shape is no longer supported.", {});
    // The cast is needed because 4000 lies in the range for private use and has no enumerator. The
    // error goes out before the close.
    if (session.socket) session.socket->close(static_cast<QWebSocketProtocol::CloseCode>(4000));
    return;
  }
  if (type == "session.update") {
    QString param;
    const QString problem = sessionUpdateProblem(message, &param);
    if (!problem.isEmpty()) return error("invalid_value", problem, param);
    if (!acknowledgement.isEmpty()) session.send({{"type", acknowledgement}});
  } else if (type == "input_audio_buffer.append") {
    // Counts decoded bytes, not Base64 characters: "AAAA" adds 3.
    session.audioBytes += QByteArray::fromBase64(message.value("audio").toString().toLatin1()).size();
  } else if (type == "input_audio_buffer.commit") {
    // Without the confirmation the transcript events below still follow.
    if (confirmCommit) session.send({{"type", "input_audio_buffer.committed"}});
    // Each delta ends with a space, so "hello from" gives "hello " and "from ". The joined deltas
    // are thus one space longer than the completed transcript. No audio is needed for this answer,
    // and a second commit gets it again.
    for (const QString& word : transcript.split(' ')) {
      session.send({{"type", "conversation.item.input_audio_transcription.delta"},
                    {"delta", word + ' '}});
    }
    session.send({{"type", "conversation.item.input_audio_transcription.completed"},
                  {"transcript", transcript}});
  }
}

}  // namespace quillory::testing
