#pragma once
// A small HTTP/1.1 server over TLS on 127.0.0.1, answering each request through a handler chosen
// by method and path. Replies can be delayed, withheld, streamed in chunks with pauses, cut off
// before their end, or be bytes that are not HTTP at all.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QSslServer;
class QSslSocket;

namespace quillory::testing {

struct MockRequest {
  QByteArray method;
  QByteArray path;   // without the query
  QByteArray query;  // after "?", empty when none
  QMap<QByteArray, QByteArray> headers;  // names in lower case
  QByteArray body;

  QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
  // The text fields of a multipart/form-data body, in order.
  QList<QPair<QByteArray, QByteArray>> formFields() const;
  QByteArray formValue(const QByteArray& name) const;
  // The file part of a multipart body: its filename, content type and bytes.
  struct FilePart {
    QByteArray name, fileName, contentType, bytes;
  };
  std::optional<FilePart> filePart() const;
};

struct MockReply {
  int status = 200;
  QByteArray contentType = "application/json";
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  // When not empty, the body is sent with chunked transfer encoding, one chunk per entry, with
  // `chunkPauseMs` between them; `cutOff` closes the connection before the final chunk.
  QList<QByteArray> chunks;
  int chunkPauseMs = 0;
  bool cutOff = false;
  // Wait this long before answering at all.
  int delayMs = 0;
  // Never answer (the connection stays open until the client gives up).
  bool hang = false;
  // When set, these bytes are written instead of an HTTP reply.
  std::optional<QByteArray> raw;

  static MockReply json(int status, QByteArray body);
  // A server-sent event stream: one "data: <payload>" event per entry, each in its own chunk.
  static MockReply events(const QList<QByteArray>& payloads);
};

class MockHttpServer : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<MockReply(const MockRequest&)>;

  explicit MockHttpServer(QObject* parent = nullptr);
  ~MockHttpServer() override;

  quint16 port() const;
  QByteArray origin() const;  // "https://127.0.0.1:<port>"

  // Replaces the handler of one method and path. Unknown paths get 404.
  void on(const QByteArray& method, const QByteArray& path, Handler handler);
  // Answers the next request to the path with this reply, once, before its handler.
  void once(const QByteArray& method, const QByteArray& path, MockReply reply);

  const QList<MockRequest>& requests() const { return requests_; }
  QList<MockRequest> requestsTo(const QByteArray& path) const;
  void clearRequests() { requests_.clear(); }
  // Connections accepted so far (a request that never completed still counts).
  int connectionCount() const { return connections_; }
  // Called when the first bytes of a request arrive on a connection (for timing clients).
  std::function<void()> onFirstBytes;

 private:
  struct Connection;
  void accept();
  void readFrom(const std::shared_ptr<Connection>& connection);
  void answer(const std::shared_ptr<Connection>& connection, const MockRequest& request);
  void send(const std::shared_ptr<Connection>& connection, const MockReply& reply);
  void sendChunks(const std::shared_ptr<Connection>& connection, const MockReply& reply, int index);

  QSslServer* server_;
  QMap<QPair<QByteArray, QByteArray>, Handler> handlers_;
  QMap<QPair<QByteArray, QByteArray>, QList<MockReply>> queued_;
  QList<MockRequest> requests_;
  int connections_ = 0;
};

}  // namespace quillory::testing
