#pragma once
// Talks to the update feed: fetches "latest.json" and decodes the release it announces, and
// downloads a release's archive into a file with progress, taking the archive's signature check
// piece by piece as it arrives, so the program holds one piece of it at a time whatever its size.
// Neither reply can make the program hold or write more than it expects: the feed is read up to
// 1 MiB (its release notes included), a release that declares more than 2 GiB is refused before
// its download starts, and a download stops and fails as soon as the server announces or sends
// more bytes than the release's size. Answers arrive on the main thread; one request of each kind
// at a time. Main thread.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>
#include <variant>

#include "app/updater/ArchiveSignature.h"
#include "app/updater/UpdateEngine.h"
#include "app/updater/Updater.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace quillory {

class UpdateFeed final : public QObject {
  Q_OBJECT
 public:
  // A failure's message as the user sees it: the updater's own, or the network's.
  using Failure = UpdateEngine::Failure;
  using CheckResult = UpdateEngine::CheckResult;
  // A download's bytes are in its file; the signature check has read them all.
  using DownloadResult = std::variant<ArchiveSignature, Failure>;
  // Bytes received so far, and the total (the server's length, else the release's size).
  using Progress = UpdateEngine::Progress;

  static constexpr int kCheckTimeoutMs = 30000;
  static constexpr int kDownloadTimeoutMs = 60000;
  static constexpr qint64 kMaxFeedBytes = qint64(1) << 20;
  static constexpr qint64 kMaxDownloadBytes = qint64(2) << 30;

  UpdateFeed(Updater updater, QNetworkAccessManager& network, QObject* parent = nullptr);
  ~UpdateFeed() override;

  void check(std::function<void(CheckResult)> done);
  // Writes the archive into `file`, made anew (it must not exist); the file is removed again when
  // the download fails.
  void download(const Release& release, const std::filesystem::path& file, Progress progress,
                std::function<void(DownloadResult)> done);
  // Ends a running check or download; its answer is a cancelled failure.
  void cancelCheck();
  void cancelDownload();

 private:
  Updater updater_;
  QNetworkAccessManager& network_;
  QPointer<QNetworkReply> checkReply_;
  QPointer<QNetworkReply> downloadReply_;
};

}  // namespace quillory
