/*
 * Runs HTTP transfers for callers that want either the whole reply or its lines as they arrive.
 * The session creates a call, stores the callbacks in it and starts it; the caller owns the
 * returned call and must keep it alive to get an answer. Arriving data goes to the body buffer or
 * through the line splitter, and signs of progress restart the idle timer. A callback may destroy
 * the call that runs it, so what is needed afterwards is held in locals and the lifetime token is
 * checked before members are touched again.
 */
#include "app/cloud/NetworkSession.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "app/cloud/TrustedAuthorities.h"
#include "app/i18n/Localized.h"
#include "platform/log/Logger.h"

namespace quillory {
namespace {

bool isSuccess(int status) { return status >= 200 && status <= 299; }

const Logger& log() {
  static const Logger logger("com.brindle", "network");
  return logger;
}

// The network gave no way to the host at all: no connection, no name, or nobody listening.
bool unreachable(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::UnknownNetworkError: return true;
    default: return false;
  }
}

ServiceError tooLarge() {
  return ServiceError::server(localized("The server sent a reply that is too large to read."));
}

}  // namespace

QByteArray HttpResponse::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

std::optional<double> retryAfterSeconds(const HttpResponse& response) {
  const QByteArray value = response.header("Retry-After").trimmed();
  // At most nine digits are taken, so "120" gives 120 and the result stays below one billion; a
  // date, a sign or a fraction gives none.
  if (value.isEmpty() || value.size() > 9) return std::nullopt;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return value.toDouble();
}

bool isSafeHeaderValue(std::string_view value) {
  // The length is given because a view made from the plain literal would end before the NUL and
  // not search for it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::unique_ptr<HttpCall> NetworkSession::fetch(HttpRequest request,
                                                std::function<void(Outcome<HttpResponse>)> done) {
  std::unique_ptr<HttpCall> call(new HttpCall(*scheduler_, HttpCall::Mode::whole, request.timeoutSeconds, limits_));
  call->wholeDone_ = std::move(done);
  call->start(*manager_, request);
  return call;
}

std::unique_ptr<HttpCall> NetworkSession::stream(HttpRequest request, StreamHandlers handlers) {
  std::unique_ptr<HttpCall> call(new HttpCall(*scheduler_, HttpCall::Mode::lines, request.timeoutSeconds, limits_));
  call->handlers_ = std::make_shared<StreamHandlers>(std::move(handlers));
  call->start(*manager_, request);
  return call;
}

HttpCall::HttpCall(Scheduler& scheduler, Mode mode, double timeoutSeconds,
                   NetworkSession::Limits limits)
    : scheduler_(scheduler),
      mode_(mode),
      timeoutSeconds_(timeoutSeconds),
      limits_(limits),
      splitter_(std::make_shared<EventLineSplitter>(limits.maxLineBytes)) {}

HttpCall::~HttpCall() {
  guard_.revoke();
  timer_.reset();
  stopReply();
}

void HttpCall::abort() {
  done_ = true;
  timer_.reset();
  stopReply();
}

void HttpCall::start(QNetworkAccessManager& manager, const HttpRequest& request) {
  for (const auto& [name, value] : request.headers) {
    if (!isSafeHeaderValue(std::string_view(value.constData(), value.size())) ||
        !isSafeHeaderValue(std::string_view(name.constData(), name.size()))) {
      // Reported through the event loop, so the caller already holds the returned call when its
      // callback runs.
      failLater(ServiceError::server(
          localized("A request header holds a line break, so the request was not sent.")));
      return;
    }
  }
  trustAuthoritiesBeforeFirstConnection();
  QNetworkRequest qrequest(request.url);
  for (const auto& [name, value] : request.headers) qrequest.setRawHeader(name, value);
  // Under the manual policy a 3xx reply counts as an answer: a fetch gets it with its headers, a
  // stream gets it through failedStatus.
  qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                : QNetworkRequest::ManualRedirectPolicy);
  qrequest.setTransferTimeout(0);  // the idle time-out below runs on the injectable scheduler
  if (request.method == "GET" && request.body.isEmpty()) {
    reply_ = manager.get(qrequest);
  } else {
    reply_ = manager.sendCustomRequest(qrequest, request.method, request.body);
  }
  connect(reply_, &QNetworkReply::readyRead, this, &HttpCall::onReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &HttpCall::onFinished);
  connect(reply_, &QNetworkReply::uploadProgress, this, [this] { armTimer(); });
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this] { armTimer(); });
  armTimer();
}

void HttpCall::armTimer() {
  if (done_) return;
  // The new task takes the place of the pending one, so the limit is on silence and not on the
  // whole transfer: with 60 seconds, a reply that brings something every 50 seconds does not time
  // out.
  timer_ = ScheduledTask(scheduler_, Seconds(timeoutSeconds_), [this] { onTimeout(); });
}

void HttpCall::onTimeout() {
  if (done_) return;
  failWith(ServiceError::timedOut());
}

void HttpCall::failLater(ServiceError error) {
  // Qt drops the queued event if this call is destroyed first, and the check of done_ covers an
  // abort in between.
  QMetaObject::invokeMethod(
      this,
      [this, error] {
        if (done_) return;
        failWith(error);
      },
      Qt::QueuedConnection);
}

void HttpCall::stopReply() {
  if (reply_) {
    // Disconnected first, because aborting a running reply emits finished at once and would lead
    // back into onFinished. The reply is deleted later since this may run inside one of its own
    // signals.
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
    reply_ = nullptr;
  }
}

void HttpCall::failWith(const ServiceError& error) {
  finishWith([this, error] {
    if (mode_ == Mode::whole) {
      // Moved to a local, since the callback may destroy this call, and the member with it, while
      // it is still running.
      auto done = std::move(wholeDone_);
      done(error);
    } else {
      auto handlers = handlers_;
      handlers->failed(error);
    }
  });
}

void HttpCall::finishWith(std::function<void()> callback) {
  // The call is closed before the callback runs. The reply is gone by then, so its status and
  // headers must be read before coming here.
  done_ = true;
  timer_.reset();
  stopReply();
  callback();  // may destroy this call: nothing touches it afterwards
}

int HttpCall::statusCode() const {
  if (!reply_) return 0;
  const auto value = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  return value.isValid() ? value.toInt() : 0;
}

bool HttpCall::statusKnown() const {
  return reply_ && reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

void HttpCall::onReadyRead() {
  if (done_ || !reply_) return;
  armTimer();
  // The mode is settled once: an error reply to a stream is collected like a whole body instead of
  // being split into lines.
  if (!headSeen_) {
    headSeen_ = true;
    streamingLines_ = mode_ == Mode::lines && isSuccess(statusCode());
  }
  const QByteArray data = reply_->readAll();
  if (!streamingLines_) {
    // Checked before appending, so the stored body stays within the limit.
    if (static_cast<std::size_t>(body_.size()) + data.size() > limits_.maxBodyBytes) {
      const auto error = tooLarge();
      failWith(error);
      return;
    }
    body_.append(data);
    return;
  }
  AliveToken alive = guard_.token();
  auto handlers = handlers_;
  auto splitter = splitter_;
  const bool fits = splitter->feed(std::string_view(data.constData(), data.size()),
                                   [&](std::string_view line) {
                                     // The token is tested first, because done_ no longer exists
                                     // once a handler has destroyed the call. A handler that
                                     // aborts the call also keeps the remaining lines from being
                                     // handed on.
                                     if (!alive || done_) return false;
                                     return handlers->line(line);
                                   });
  if (!alive) return;
  // The reading was stopped from the handler's side, so neither end nor failed is called.
  if (splitter->stopped()) {
    abort();
    return;
  }
  if (!fits) {
    finishWith([handlers] { handlers->failed(tooLarge()); });
  }
}

void HttpCall::onFinished() {
  if (done_ || !reply_) return;
  AliveToken alive = guard_.token();
  // A reply without a body may not have run onReadyRead, so it runs here with no data to settle
  // the mode; otherwise an empty 200 reply to a stream would go to failedStatus instead of end.
  if (reply_->bytesAvailable() > 0 || !headSeen_) onReadyRead();
  if (!alive || done_ || !reply_) return;
  // The numbers compared below are Qt's own error codes, not HTTP statuses: a 404 comes as 203, a
  // 500 as 401, and a 400 as ProtocolInvalidOperationError.
  const auto error = reply_->error();
  // Qt reports error statuses as errors too; those are answers, not transport failures. A body
  // that broke off (connection closed, bad framing) stays a transport failure.
  const bool httpLevel =
      statusKnown() && (error == QNetworkReply::NoError || (error >= 201 && error <= 299) ||
                        (error >= 401 && error <= 499) ||
                        error == QNetworkReply::ProtocolInvalidOperationError ||
                        error == QNetworkReply::ProxyAuthenticationRequiredError);
  if (!httpLevel) {
    const QUrl url = reply_->url();
    log().error("request to " +
                url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toStdString() +
                " failed: " + reply_->errorString().toStdString());
    const auto failure = unreachable(error) ? ServiceError::unreachable(url.host().toStdString())
                                            : ServiceError::transport(reply_->errorString().toStdString());
    failWith(failure);
    return;
  }
  HttpResponse response{statusCode(), body_, {}};
  for (const auto& [name, value] : reply_->rawHeaderPairs()) response.headers.emplace_back(name, value);
  if (mode_ == Mode::whole) {
    finishWith([this, response] {
      auto done = std::move(wholeDone_);
      done(response);
    });
    return;
  }
  auto handlers = handlers_;
  if (!streamingLines_) {
    finishWith([handlers, response] { handlers->failedStatus(response); });
    return;
  }
  auto splitter = splitter_;
  // Hands on a last line that came without a break; when the handler returns false for it, the
  // call finishes without calling end.
  splitter->finish([&](std::string_view line) {
    if (!alive) return false;
    return handlers->line(line);
  });
  if (!alive) return;
  if (splitter->stopped()) {
    abort();
    return;
  }
  finishWith([handlers] { handlers->end(); });
}

}  // namespace quillory
