#pragma once
// The realtime transcription websocket on 127.0.0.1 over TLS. Like the real service it greets a
// new connection with "session.created", answers a set-up that holds a field or value the
// published description does not allow with an "error" event (and a beta-shaped client with
// close code 4000). By default it acknowledges a valid set-up, counts the appended audio, and
// answers a commit with the committed event, deltas of the transcript and the completed event.
// Tests change what it says through `script`.
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWebSocket;
class QWebSocketServer;

namespace quillory::testing {

class MockRealtimeServer : public QObject {
  Q_OBJECT
 public:
  explicit MockRealtimeServer(QObject* parent = nullptr);
  ~MockRealtimeServer() override;

  quint16 port() const;
  QByteArray origin() const;  // "wss://127.0.0.1:<port>"

  struct Session {
    QPointer<QWebSocket> socket;
    QByteArray authorization;  // the Authorization header of the opening request
    QString pathAndQuery;
    bool betaHeader = false;  // the opening request carried "OpenAI-Beta"
    QList<QJsonObject> received;  // every text or binary message that parsed as JSON
    qint64 audioBytes = 0;        // decoded bytes of all "input_audio_buffer.append" messages
    void send(const QJsonObject& event) const;
    void sendText(const QString& text) const;
    void sendBinary(const QByteArray& bytes) const;
    void close() const;
  };

  // What the server does by default.
  QString transcript = QStringLiteral("hello from the mock");
  QString acknowledgement = QStringLiteral("session.updated");  // empty: never acknowledge
  bool confirmCommit = true;

  // When set, called for every message instead of the default behaviour.
  std::function<void(Session&, const QJsonObject&)> script;

  const QList<Session*>& sessions() const { return sessionList_; }
  Session* lastSession() const { return sessionList_.isEmpty() ? nullptr : sessionList_.last(); }

  // The default answer to one message, for scripts that only change some events.
  void defaultAnswer(Session& session, const QJsonObject& message);

 private:
  void accept();
  QWebSocketServer* server_;
  QList<Session*> sessionList_;
};

}  // namespace quillory::testing
