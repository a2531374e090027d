#pragma once
// HTTP for the cloud clients over the application's one QNetworkAccessManager.
//
// Each call carries an idle time-out measured on the injectable scheduler (so tests run it in
// virtual time), a bound on what a reply may bring, and refuses header values that hold a line
// break before anything is sent. Redirects are not followed unless the request asks for it, so
// a credential never travels to a second address. Destroying the returned call aborts the
// transfer; its callbacks are never called after that.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cloud/EventLineSplitter.h"
#include "app/cloud/Outcome.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace quillory {

struct HttpRequest {
  QUrl url;
  QByteArray method = "GET";
  std::vector<std::pair<QByteArray, QByteArray>> headers;
  QByteArray body;
  double timeoutSeconds = 60;
  bool followRedirects = false;
};

struct HttpResponse {
  int status = 0;  // 0 when the reply is not an HTTP response
  QByteArray body;
  std::vector<std::pair<QByteArray, QByteArray>> headers;

  // The value of the first header of that name (compared without case), empty when none.
  QByteArray header(const QByteArray& name) const;
};

// The seconds of a "Retry-After" header in delay-seconds form; none when absent or unreadable.
std::optional<double> retryAfterSeconds(const HttpResponse& response);

// True when the value can go into a header: no CR, LF or NUL.
bool isSafeHeaderValue(std::string_view value);

class HttpCall;

struct HttpLimits {
  // Whole replies (and error bodies of streams) larger than this fail.
  std::size_t maxBodyBytes = 32 * 1024 * 1024;
  // A streamed line longer than this fails the stream.
  std::size_t maxLineBytes = 4 * 1024 * 1024;
};

class NetworkSession {
 public:
  using Limits = HttpLimits;

  NetworkSession(QNetworkAccessManager& manager, Scheduler& scheduler, Limits limits = {})
      : manager_(&manager), scheduler_(&scheduler), limits_(limits) {}

  Scheduler& scheduler() const { return *scheduler_; }

  // Sends the request and hands on the whole reply, whatever its status.
  std::unique_ptr<HttpCall> fetch(HttpRequest request,
                                  std::function<void(Outcome<HttpResponse>)> done);

  struct StreamHandlers {
    // A status outside 200 to 299: the whole error body, read to its end.
    std::function<void(HttpResponse)> failedStatus;
    // Each line of a successful reply; return false to stop reading (the call then ends quietly).
    std::function<bool(std::string_view)> line;
    // The successful reply ended normally.
    std::function<void()> end;
    // Transport failure, time-out, oversized line.
    std::function<void(ServiceError)> failed;
  };
  std::unique_ptr<HttpCall> stream(HttpRequest request, StreamHandlers handlers);

 private:
  QNetworkAccessManager* manager_;
  Scheduler* scheduler_;
  Limits limits_;
};

class HttpCall : public QObject {
  Q_OBJECT
 public:
  ~HttpCall() override;
  // Stops the transfer; no callback follows.
  void abort();

 private:
  friend class NetworkSession;
  enum class Mode { whole, lines };
  HttpCall(Scheduler& scheduler, Mode mode, double timeoutSeconds, NetworkSession::Limits limits);
  void start(QNetworkAccessManager& manager, const HttpRequest& request);
  void failLater(ServiceError error);
  void onReadyRead();
  void onFinished();
  void onTimeout();
  void armTimer();
  void finishWith(std::function<void()> callback);
  // Finishes with a failure, handed to the whole-reply callback or the stream's handlers.
  void failWith(const ServiceError& error);
  int statusCode() const;
  bool statusKnown() const;
  void stopReply();

  Scheduler& scheduler_;
  Mode mode_;
  double timeoutSeconds_;
  NetworkSession::Limits limits_;
  QPointer<QNetworkReply> reply_;
  ScheduledTask timer_;
  QByteArray body_;
  // Shared so that a line handler that destroys this call leaves the splitter it runs in intact.
  std::shared_ptr<EventLineSplitter> splitter_;
  bool headSeen_ = false;
  bool streamingLines_ = false;
  bool done_ = false;
  std::function<void(Outcome<HttpResponse>)> wholeDone_;
  std::shared_ptr<NetworkSession::StreamHandlers> handlers_;
  LifetimeGuard guard_;
};

}  // namespace quillory
