// The memory an update's download holds: a 256 MiB archive, a hundred times a usual release, is
// downloaded from a file feed into the work file with its signature check taken on the way,
// against the least the download cannot avoid, reading the same reply piece by piece and dropping
// each piece. The goal holds the download's added peak to the bare read's and a few pieces more,
// whatever the size (the download used to hold the archive whole, twice over at its peak).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>
#include <fstream>
#include <optional>
#include <random>

#include "app/updater/UpdateFeed.h"
#include "bench/support/CoreApplication.h"
#include "bench/support/PeakMemory.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

constexpr qint64 kArchiveBytes = qint64(256) << 20;

// The feed folder, with an archive of random bytes, written once per process.
const files::PrivateTempDir& feedFolder() {
  static files::PrivateTempDir folder("quillory-download-bench");
  static const bool written = [] {
    std::ofstream out(folder.path() / "Quillory.zip", std::ios::binary);
    std::mt19937_64 random(3);
    std::vector<std::uint64_t> block(1 << 17);
    for (qint64 done = 0; done < kArchiveBytes; done += qint64(block.size() * sizeof(std::uint64_t))) {
      for (auto& word : block) word = random();
      out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * sizeof(std::uint64_t)));
    }
    return true;
  }();
  (void)written;
  return folder;
}

QUrl feedUrl() { return QUrl::fromLocalFile(QString::fromStdString(feedFolder().path().string()) + "/"); }

// Reads the archive's reply and drops each piece: the bytes must at least arrive.
double bareReadPeak() {
  QNetworkAccessManager network;
  const bench::PeakMemory memory;
  QNetworkReply* reply = network.get(QNetworkRequest(feedUrl().resolved(QUrl("Quillory.zip"))));
  reply->setReadBufferSize(256 * 1024);
  qint64 received = 0;
  auto drain = [&] {
    while (reply->bytesAvailable() > 0) received += reply->read(256 * 1024).size();
  };
  QObject::connect(reply, &QNetworkReply::readyRead, drain);
  while (!reply->isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  drain();
  reply->deleteLater();
  if (received != kArchiveBytes) throw std::runtime_error("the bare read came short");
  return memory.addedPeakMegabytes();
}

double downloadPeak() {
  QNetworkAccessManager network;
  UpdateFeed feed(Updater{.feed = feedUrl(), .publicKey = {}, .currentBuild = 1, .identifier = Updater::kIdentifier},
                  network);
  Release release;
  release.version = "2";
  release.build = 2;
  release.url = "Quillory.zip";
  release.size = kArchiveBytes;
  release.signature = std::string(86, 'A') + "==";  // 64 bytes: the check runs over every piece
  const std::filesystem::path file = feedFolder().path() / "download.zip";
  std::filesystem::remove(file);
  const bench::PeakMemory memory;
  std::optional<UpdateFeed::DownloadResult> result;
  feed.download(release, file, nullptr, [&](UpdateFeed::DownloadResult r) { result = std::move(r); });
  while (!result) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  const double peak = memory.addedPeakMegabytes();
  const auto* signature = std::get_if<ArchiveSignature>(&*result);
  if (signature == nullptr || signature->received() != kArchiveBytes) throw std::runtime_error("the download failed");
  std::filesystem::remove(file);
  return peak;
}

void BM_DownloadMemoryAgainstBareRead(benchmark::State& state) {
  bench::coreApplication();
  feedFolder();
  double bare = 0;
  double download = 0;
  for (auto _ : state) {
    // Once unmeasured, so that neither pays for what a first run loads (libsodium, Qt's file
    // reply), then measured.
    bareReadPeak();
    downloadPeak();
    bare = bareReadPeak();
    download = downloadPeak();
  }
  state.counters["bare_MB"] = bare;
  state.counters["download_MB"] = download;
  std::printf("GOAL a 256 MiB update download adds no more to the peak than a bare read of it (+4 MB): %.2fx of the "
              "allowance (%.1f MB added against %.1f MB for the bare read)\n",
              (download - bare) / 4.0, download, bare);
  std::fflush(stdout);
}
BENCHMARK(BM_DownloadMemoryAgainstBareRead)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory

BENCHMARK_MAIN();
