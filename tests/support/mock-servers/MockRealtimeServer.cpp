#include "tests/support/mock-servers/MockRealtimeServer.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QWebSocket>
#include <QWebSocketServer>
#include <cstdio>
#include <cstdlib>

#include "tests/support/mock-servers/TestCertificates.h"

namespace quillory::testing {

void MockRealtimeServer::Session::send(const QJsonObject& event) const {
  sendText(QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
}

void MockRealtimeServer::Session::sendText(const QString& text) const {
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
  server_->setSslConfiguration(TestCertificates::shared().serverConfiguration());
  connect(server_, &QWebSocketServer::newConnection, this, &MockRealtimeServer::accept);
  if (!server_->listen(QHostAddress::LocalHost, 0)) {
    std::fprintf(stderr, "mock realtime server cannot listen: %s\n", qPrintable(server_->errorString()));
    std::abort();
  }
}

MockRealtimeServer::~MockRealtimeServer() { qDeleteAll(sessionList_); }

quint16 MockRealtimeServer::port() const { return server_->serverPort(); }

QByteArray MockRealtimeServer::origin() const { return "wss://127.0.0.1:" + QByteArray::number(port()); }

void MockRealtimeServer::accept() {
  while (server_->hasPendingConnections()) {
    QWebSocket* socket = server_->nextPendingConnection();
    auto* session = new Session;
    session->socket = socket;
    session->authorization = socket->request().rawHeader("Authorization");
    session->pathAndQuery = socket->requestUrl().path() +
                            (socket->requestUrl().hasQuery() ? "?" + socket->requestUrl().query() : QString());
    sessionList_.append(session);
    auto handle = [this, session](const QByteArray& bytes) {
      const auto document = QJsonDocument::fromJson(bytes);
      if (!document.isObject()) return;
      const QJsonObject message = document.object();
      session->received.append(message);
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

void MockRealtimeServer::defaultAnswer(Session& session, const QJsonObject& message) {
  const QString type = message.value("type").toString();
  if (type == "session.update") {
    if (!acknowledgement.isEmpty()) session.send({{"type", acknowledgement}});
  } else if (type == "input_audio_buffer.append") {
    session.audioBytes += QByteArray::fromBase64(message.value("audio").toString().toLatin1()).size();
  } else if (type == "input_audio_buffer.commit") {
    if (confirmCommit) session.send({{"type", "input_audio_buffer.committed"}});
    for (const QString& word : transcript.split(' ')) {
      session.send({{"type", "conversation.item.input_audio_transcription.delta"},
                    {"delta", word + ' '}});
    }
    session.send({{"type", "conversation.item.input_audio_transcription.completed"},
                  {"transcript", transcript}});
  }
}

}  // namespace quillory::testing
