#include "app/updater/UpdateFeed.h"

#include <QFile>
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

// Whether a reply is the body asked for: an error page is not, its length says nothing and its
// bytes are not kept. A reply that is not HTTP (a file feed) always is.
bool isSuccessBody(QNetworkReply& reply) {
  const auto status = httpStatus(reply);
  return !status || (*status >= 200 && *status <= 299);
}

// The body of a reply, of at most `limit` bytes: a length announced above it, or one byte more
// than it, aborts the reply. Qt buffers no more than one piece ahead, and each piece is read as
// it comes, so nothing the server declares or sends sets aside more than `limit`. Each piece is
// kept, or handed to a sink that takes it away (false from it aborts the reply).
class BoundedBody {
 public:
  using Sink = std::function<bool(const QByteArray& piece)>;

  static std::shared_ptr<BoundedBody> collect(QNetworkReply* reply, qint64 limit, QObject* context, Sink sink = {}) {
    auto body = std::make_shared<BoundedBody>(limit, std::move(sink));
    reply->setReadBufferSize(kPiece);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, context, [reply, body] {
      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
      if (length.isValid() && isSuccessBody(*reply) && length.toLongLong() > body->limit_) body->refuse(*reply);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, context, [reply, body] { body->readFrom(*reply); });
    return body;
  }

  BoundedBody(qint64 limit, Sink sink) : limit_(limit), sink_(std::move(sink)) {}

  // Takes what the reply holds; called as bytes arrive and once more when it has finished.
  void readFrom(QNetworkReply& reply) {
    const bool kept = isSuccessBody(reply);
    while (!tooLong_ && !sinkFailed_ && reply.bytesAvailable() > 0) {
      const qint64 room = kept ? limit_ - received_ : kPiece;
      if (room <= 0) {
        refuse(reply);
        return;
      }
      const QByteArray piece = reply.read(std::min({room, reply.bytesAvailable(), kPiece}));
      if (piece.isEmpty()) return;
      if (!kept) continue;
      received_ += piece.size();
      if (!sink_) {
        bytes_.append(piece);
      } else if (!sink_(piece)) {
        sinkFailed_ = true;
        reply.abort();
      }
    }
  }

  bool tooLong() const { return tooLong_; }
  bool sinkFailed() const { return sinkFailed_; }
  QByteArray take() { return std::move(bytes_); }

 private:
  static constexpr qint64 kPiece = 256 * 1024;

  void refuse(QNetworkReply& reply) {
    if (tooLong_) return;
    tooLong_ = true;
    reply.abort();
  }

  qint64 limit_;
  Sink sink_;
  qint64 received_ = 0;
  QByteArray bytes_;
  bool tooLong_ = false;
  bool sinkFailed_ = false;
};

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
  auto body = BoundedBody::collect(reply, kMaxFeedBytes, this);
  connect(reply, &QNetworkReply::finished, this, [this, reply, body, done = std::move(done)] {
    reply->deleteLater();
    checkReply_.clear();
    body->readFrom(*reply);
    if (body->tooLong()) {
      done(Failure{unreadableFeedMessage(), false});
      return;
    }
    if (reply->error() != QNetworkReply::NoError) {
      done(failureOf(*reply, localizedQ("check for updates")));
      return;
    }
    const auto parsed = json::parse(body->take().toStdString());
    try {
      if (!parsed) throw json::DecodeError("not JSON");
      done(Release::fromJson(*parsed));
    } catch (const json::DecodeError&) {
      done(Failure{unreadableFeedMessage(), false});
    }
  });
}

void UpdateFeed::download(const Release& release, const std::filesystem::path& file, Progress progress,
                          std::function<void(DownloadResult)> done) {
  if (downloadReply_) return;
  QUrl url;
  try {
    url = updater_.downloadUrl(release);
  } catch (const UpdateError& error) {
    done(Failure{QString::fromStdString(error.what()), false});
    return;
  }
  if (release.size > kMaxDownloadBytes) {
    done(Failure{localizedQ("The update is larger than %1 GB and was not downloaded.").arg(kMaxDownloadBytes >> 30),
                 false});
    return;
  }
  std::shared_ptr<ArchiveSignature> signature;
  try {
    signature = std::make_shared<ArchiveSignature>(updater_.publicKey, release);
  } catch (const std::exception& error) {
    done(Failure{QString::fromLocal8Bit(error.what()), false});
    return;
  }
  if (!signature->wellFormed()) {
    done(Failure{signatureMismatchMessage(), false});
    return;
  }
  auto saved = std::make_shared<QFile>(QString::fromStdString(file.string()));
  if (!saved->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
    done(Failure{localizedQ("Couldn't save the update: %1").arg(saved->errorString()), false});
    return;
  }
  trustAuthoritiesBeforeFirstConnection();
  QNetworkReply* reply = network_.get(request(url, kDownloadTimeoutMs));
  downloadReply_ = reply;
  // At most the announced size is written; one byte more ends the download. Each piece goes to
  // the file and the signature check as it arrives.
  const qint64 size = release.size;
  auto body = BoundedBody::collect(reply, std::max<qint64>(0, size), this, [saved, signature](const QByteArray& piece) {
    signature->add(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size())));
    return saved->write(piece) == piece.size();
  });
  connect(reply, &QNetworkReply::downloadProgress, this, [reply, progress, size](qint64 received, qint64 total) {
    // A server that gives no length: the release's size is the total throughout.
    const bool known = reply->header(QNetworkRequest::ContentLengthHeader).isValid() && total >= 1;
    if (progress) progress(received, known ? total : size);
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply, body, saved, signature, done = std::move(done)] {
    reply->deleteLater();
    downloadReply_.clear();
    body->readFrom(*reply);
    const bool written = !body->sinkFailed() && saved->flush();
    const QString writeError = saved->errorString();
    saved->close();
    std::optional<Failure> failure;
    if (body->tooLong()) {
      failure = Failure{signatureMismatchMessage(), false};
    } else if (!written) {
      failure = Failure{localizedQ("Couldn't save the update: %1").arg(writeError), false};
    } else if (reply->error() != QNetworkReply::NoError) {
      failure = failureOf(*reply, localizedQ("download the update"));
    }
    if (failure) {
      saved->remove();
      done(*failure);
      return;
    }
    done(*signature);
  });
}

void UpdateFeed::cancelCheck() {
  if (checkReply_) checkReply_->abort();
}

void UpdateFeed::cancelDownload() {
  if (downloadReply_) downloadReply_->abort();
}

}  // namespace quillory
