/*
 * Accepts TLS connections on a free loopback port, buffers each until one whole HTTP request has
 * arrived, records it and answers with a queued reply, a handler's reply or a 404. Control runs
 * from accept through readFrom and answer to send and, for streamed bodies, sendChunks. All of it
 * is driven by signals and timers, so nothing moves unless the Qt event loop runs. A shared
 * Connection carries the state of one socket through these steps and serves a single request.
 * Multipart bodies are parsed on demand from the recorded request.
 */
#include "tests/support/mock-servers/MockHttpServer.h"

#include <QHostAddress>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "tests/support/mock-servers/TestCertificates.h"

namespace quillory::testing {

// Held by the readyRead lambda and by pending reply timers. The socket deletes itself after
// disconnecting, so a delayed reply may find the pointer null.
struct MockHttpServer::Connection {
  QPointer<QSslSocket> socket;
  QByteArray buffer;
  // Set once a complete request was taken; further bytes on the connection are then ignored.
  bool answered = false;
};

namespace {

// Clients go by the number; a status outside the list gets a placeholder phrase so the status line
// keeps its form.
QByteArray reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Takes everything after "boundary=" (9 characters) to the end of the header, so the parameter has
// to come last and stand without quotes.
QByteArray boundaryOf(const MockRequest& request) {
  const QByteArray type = request.header("content-type");
  const int at = type.indexOf("boundary=");
  return at < 0 ? QByteArray() : type.mid(at + 9).trimmed();
}

struct Part {
  QByteArray disposition, contentType, bytes;
};

// Walks the body from delimiter to delimiter. A part without a blank line after its headers or
// without a following delimiter ends the walk, and the parts found before it are still returned.
QList<Part> parts(const MockRequest& request) {
  QList<Part> result;
  const QByteArray boundary = boundaryOf(request);
  if (boundary.isEmpty()) return result;
  const QByteArray delimiter = "--" + boundary;
  int at = request.body.indexOf(delimiter);
  while (at >= 0) {
    at += delimiter.size();
    // Two dashes right after the delimiter mark the end of the whole body.
    if (request.body.mid(at, 2) == "--") break;
    at += 2;  // CR LF
    const int headEnd = request.body.indexOf("\r\n\r\n", at);
    if (headEnd < 0) break;
    Part part;
    // Splitting at LF leaves a CR at the end of each line, which trimmed() removes.
    for (const QByteArray& line : request.body.mid(at, headEnd - at).split('\n')) {
      const QByteArray trimmed = line.trimmed();
      if (trimmed.toLower().startsWith("content-disposition:")) part.disposition = trimmed;
      if (trimmed.toLower().startsWith("content-type:")) part.contentType = trimmed.mid(13).trimmed();
    }
    // The CR LF before a delimiter belongs to the delimiter, not to the content, so binary content
    // keeps its exact length.
    const int next = request.body.indexOf("\r\n" + delimiter, headEnd + 4);
    if (next < 0) break;
    // With headEnd at 50 and next at 60 this takes the 6 bytes from 54 on.
    part.bytes = request.body.mid(headEnd + 4, next - headEnd - 4);
    result.append(part);
    // Steps over the CR LF so that the next pass starts on the delimiter itself.
    at = next + 2;
  }
  return result;
}

QByteArray attribute(const QByteArray& disposition, const QByteArray& name) {
  // The leading "; " keeps a search for name from matching inside filename.
  const QByteArray key = "; " + name + "=\"";
  const int at = disposition.indexOf(key);
  if (at < 0) return {};
  const int start = at + key.size();
  return disposition.mid(start, disposition.indexOf('"', start) - start);
}

}  // namespace

// Repeated names such as "languages[]" stay separate entries.
QList<QPair<QByteArray, QByteArray>> MockRequest::formFields() const {
  QList<QPair<QByteArray, QByteArray>> fields;
  for (const Part& part : parts(*this)) {
    if (part.disposition.contains("filename=")) continue;
    fields.append({attribute(part.disposition, "name"), part.bytes});
  }
  return fields;
}

// Gives the first value of that name; a missing field and an empty one look the same.
QByteArray MockRequest::formValue(const QByteArray& name) const {
  for (const auto& [key, value] : formFields()) {
    if (key == name) return value;
  }
  return {};
}

std::optional<MockRequest::FilePart> MockRequest::filePart() const {
  for (const Part& part : parts(*this)) {
    if (!part.disposition.contains("filename=")) continue;
    return FilePart{attribute(part.disposition, "name"), attribute(part.disposition, "filename"),
                    part.contentType, part.bytes};
  }
  return std::nullopt;
}

MockReply MockReply::json(int status, QByteArray body) {
  MockReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

MockReply MockReply::events(const QList<QByteArray>& payloads) {
  MockReply reply;
  reply.contentType = "text/event-stream";
  // The blank line ends an event. An empty list leaves no chunks, so the reply goes out with a
  // Content-Length of 0 instead of chunked.
  for (const QByteArray& payload : payloads) reply.chunks.append("data: " + payload + "\n\n");
  return reply;
}

MockHttpServer::MockHttpServer(QObject* parent) : QObject(parent), server_(new QSslServer(this)) {
  server_->setSslConfiguration(TestCertificates::shared().serverConfiguration());
  // QSslServer queues a socket only after its handshake, and this signal tells of the queued
  // socket.
  connect(server_, &QTcpServer::pendingConnectionAvailable, this, &MockHttpServer::accept);
  // Port 0 lets the system choose a free port, so several servers can run side by side; port()
  // tells which one it was.
  if (!server_->listen(QHostAddress::LocalHost, 0)) {
    std::fprintf(stderr, "mock server cannot listen: %s\n", qPrintable(server_->errorString()));
    std::abort();
  }
}

MockHttpServer::~MockHttpServer() = default;

quint16 MockHttpServer::port() const { return server_->serverPort(); }

QByteArray MockHttpServer::origin() const { return "https://127.0.0.1:" + QByteArray::number(port()); }

void MockHttpServer::on(const QByteArray& method, const QByteArray& path, Handler handler) {
  handlers_[{method, path}] = std::move(handler);
}

void MockHttpServer::once(const QByteArray& method, const QByteArray& path, MockReply reply) {
  queued_[{method, path}].append(std::move(reply));
}

// Compares the path alone, so requests of different methods are returned together in order of
// arrival.
QList<MockRequest> MockHttpServer::requestsTo(const QByteArray& path) const {
  QList<MockRequest> result;
  for (const auto& request : requests_) {
    if (request.path == path) result.append(request);
  }
  return result;
}

void MockHttpServer::accept() {
  while (server_->hasPendingConnections()) {
    auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection());
    if (socket == nullptr) continue;
    ++connections_;
    // Small writes leave at once, so the pauses between chunks are visible to the client.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    connect(socket, &QSslSocket::readyRead, this, [this, connection] { readFrom(connection); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes that came before the connect above raise no new signal and have to be read here.
    if (socket->bytesAvailable() > 0) readFrom(connection);
  }
}

// Runs for every arrival of data and parses the buffer from its start again until head and body
// are complete.
void MockHttpServer::readFrom(const std::shared_ptr<Connection>& connection) {
  if (!connection->socket || connection->answered) return;
  // Tested before appending, so onFirstBytes is called once per connection.
  const bool firstBytes = connection->buffer.isEmpty();
  connection->buffer.append(connection->socket->readAll());
  if (firstBytes && !connection->buffer.isEmpty() && onFirstBytes) onFirstBytes();
  const int headEnd = connection->buffer.indexOf("\r\n\r\n");
  if (headEnd < 0) return;
  MockRequest request;
  const QList<QByteArray> lines = connection->buffer.left(headEnd).split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  request.method = first.value(0);
  const QByteArray target = first.value(1);
  const int question = target.indexOf('?');
  request.path = question < 0 ? target : target.left(question);
  request.query = question < 0 ? QByteArray() : target.mid(question + 1);
  for (int i = 1; i < lines.size(); ++i) {
    const int colon = lines[i].indexOf(':');
    if (colon > 0) request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
  }
  const qsizetype length = request.headers.value("content-length", "0").toLongLong();
  // The 4 is the blank line: with headEnd at 100 and a length of 20, the buffer needs 124 bytes. A
  // missing length counts as 0.
  if (connection->buffer.size() - headEnd - 4 < length) return;
  request.body = connection->buffer.mid(headEnd + 4, length);
  connection->answered = true;
  // Recorded before answering, so a request whose reply hangs or is delayed can be seen too.
  requests_.append(request);
  answer(connection, request);
}

void MockHttpServer::answer(const std::shared_ptr<Connection>& connection,
                            const MockRequest& request) {
  const QPair<QByteArray, QByteArray> key{request.method, request.path};
  MockReply reply;
  // A used-up queue stays in the map as an empty list, hence the second test; the handler then
  // takes over.
  if (auto queued = queued_.find(key); queued != queued_.end() && !queued->isEmpty()) {
    reply = queued->takeFirst();
  } else if (auto handler = handlers_.find(key); handler != handlers_.end()) {
    reply = (*handler)(request);
  } else {
    reply = MockReply::json(404, R"({"error":"no such endpoint"})");
  }
  if (reply.hang) return;
  if (reply.delayMs > 0) {
    QTimer::singleShot(reply.delayMs, this, [this, connection, reply] { send(connection, reply); });
  } else {
    send(connection, reply);
  }
}

void MockHttpServer::send(const std::shared_ptr<Connection>& connection, const MockReply& reply) {
  QSslSocket* socket = connection->socket;
  if (socket == nullptr) return;
  if (reply.raw) {
    socket->write(*reply.raw);
    // Closes only after the pending bytes were written.
    socket->disconnectFromHost();
    return;
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " " + reason(reply.status) + "\r\n";
  head += "Content-Type: " + reply.contentType + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  head += "Connection: close\r\n";
  // Chunks win over body when a reply has both.
  if (reply.chunks.isEmpty()) {
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    socket->write(head + reply.body);
    socket->disconnectFromHost();
    return;
  }
  head += "Transfer-Encoding: chunked\r\n\r\n";
  socket->write(head);
  sendChunks(connection, reply, 0);
}

void MockHttpServer::sendChunks(const std::shared_ptr<Connection>& connection,
                                const MockReply& reply, int index) {
  QSslSocket* socket = connection->socket;
  if (socket == nullptr) return;
  if (index >= reply.chunks.size()) {
    if (reply.cutOff) {
      // Closes after what was written, without the final chunk: the body is incomplete.
      socket->disconnectFromHost();
      return;
    }
    socket->write("0\r\n\r\n");
    socket->disconnectFromHost();
    return;
  }
  const QByteArray& chunk = reply.chunks[index];
  // The size is hexadecimal: a chunk of 26 bytes is announced as "1a".
  socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
  socket->flush();
  auto next = [this, connection, reply, index] { sendChunks(connection, reply, index + 1); };
  if (reply.chunkPauseMs > 0) {
    QTimer::singleShot(reply.chunkPauseMs, this, next);
  } else {
    // Even without a pause the next chunk waits for the event loop, so a client in the same thread
    // can read or give up in between.
    QTimer::singleShot(0, this, next);
  }
}

}  // namespace quillory::testing
