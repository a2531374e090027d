#include "app/updater/UpdateFeed.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

#include "app/cloud/TrustedAuthorities.h"
#include "app/i18n/Localized.h"
#include "app/updater/UpdateError.h"

namespace quillory {

namespace {

QNetworkRequest request(const QUrl& url, int timeoutMs) {
  QNetworkRequest made(url);
  made.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  made.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  made.setTransferTimeout(timeoutMs);
  return made;
}

// The HTTP status of a finished reply; none for a reply that is not HTTP (a file feed).
std::optional<int> httpStatus(QNetworkReply& reply) {
  const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return std::nullopt;
  return status.toInt();
}

UpdateFeed::Failure failureOf(QNetworkReply& reply, const QString& action) {
  if (reply.error() == QNetworkReply::OperationCanceledError) return {reply.errorString(), true};
  if (const auto status = httpStatus(reply)) {
    try {
      Updater::checkHttpStatus(*status, action);
    } catch (const UpdateError& error) {
      return {QString::fromStdString(error.what()), false};
    }
  }
  return {reply.errorString(), false};
}

QString signatureMessage() { return localizedQ("The update's signature doesn't match. It was not installed."); }

}  // namespace

UpdateFeed::UpdateFeed(Updater updater, QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), updater_(std::move(updater)), network_(network) {}

UpdateFeed::~UpdateFeed() {
  for (QNetworkReply* reply : {checkReply_.data(), downloadReply_.data()}) {
    if (reply == nullptr) continue;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
}

void UpdateFeed::check(std::function<void(CheckResult)> done) {
  if (checkReply_) return;
  trustAuthoritiesBeforeFirstConnection();
  QNetworkRequest made = request(updater_.latestUrl(), kCheckTimeoutMs);
  made.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quillory/%1").arg(updater_.currentBuild));
  QNetworkReply* reply = network_.get(made);
  checkReply_ = reply;
  connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
    reply->deleteLater();
    checkReply_.clear();
    if (reply->error() != QNetworkReply::NoError) {
      done(failureOf(*reply, localizedQ("check for updates")));
      return;
    }
    const auto parsed = json::parse(reply->readAll().toStdString());
    try {
      if (!parsed) throw json::DecodeError("not JSON");
      done(Release::fromJson(*parsed));
    } catch (const json::DecodeError&) {
      done(Failure{unreadableFeedMessage(), false});
    }
  });
}

void UpdateFeed::download(const Release& release, Progress progress, std::function<void(DownloadResult)> done) {
  if (downloadReply_) return;
  QUrl url;
  try {
    url = updater_.downloadUrl(release);
  } catch (const UpdateError& error) {
    done(Failure{QString::fromStdString(error.what()), false});
    return;
  }
  trustAuthoritiesBeforeFirstConnection();
  QNetworkReply* reply = network_.get(request(url, kDownloadTimeoutMs));
  downloadReply_ = reply;
  // At most the announced size is kept; one byte more ends the download.
  auto bytes = std::make_shared<QByteArray>();
  auto tooLong = std::make_shared<bool>(false);
  const qint64 size = release.size;
  // An error page is not the archive: its length says nothing, and its bytes are not kept.
  auto isArchive = [reply] {
    const auto status = httpStatus(*reply);
    return !status || (*status >= 200 && *status <= 299);
  };
  auto refuseWhenLonger = [reply, tooLong, size](qint64 length) {
    if (length <= size || *tooLong) return;
    *tooLong = true;
    reply->abort();
  };
  connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refuseWhenLonger, isArchive] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && isArchive()) refuseWhenLonger(length.toLongLong());
  });
  connect(reply, &QNetworkReply::readyRead, this, [reply, bytes, refuseWhenLonger, isArchive, size, tooLong] {
    if (*tooLong) return;
    if (!isArchive()) {
      reply->readAll();
      return;
    }
    const qint64 room = size - bytes->size();
    bytes->append(reply->read(std::max<qint64>(0, room)));
    if (reply->bytesAvailable() > 0) refuseWhenLonger(size + 1);
  });
  connect(reply, &QNetworkReply::downloadProgress, this, [reply, progress, size](qint64 received, qint64 total) {
    // A server that gives no length: the release's size is the total throughout.
    const bool known = reply->header(QNetworkRequest::ContentLengthHeader).isValid() && total >= 1;
    if (progress) progress(received, known ? total : size);
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply, bytes, tooLong, done = std::move(done)] {
    reply->deleteLater();
    downloadReply_.clear();
    if (*tooLong) {
      done(Failure{signatureMessage(), false});
      return;
    }
    if (reply->error() != QNetworkReply::NoError) {
      done(failureOf(*reply, localizedQ("download the update")));
      return;
    }
    done(std::move(*bytes));
  });
}

void UpdateFeed::cancelCheck() {
  if (checkReply_) checkReply_->abort();
}

void UpdateFeed::cancelDownload() {
  if (downloadReply_) downloadReply_->abort();
}

}  // namespace quillory
