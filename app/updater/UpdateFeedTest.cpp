#include "app/updater/UpdateFeed.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include "app/updater/UpdateTestArchives.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/mock-servers/MockHttpServer.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

using testing::MockReply;
using testing::runUntil;

// A signature of the right length (64 zero bytes), which only the check at the end refuses.
const std::string kSixtyFourBytes = std::string(86, 'A') + "==";

class UpdateFeedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::startNetworkTests(); }
  UpdateFeed& feed() {
    if (!feed_) {
      feed_ = std::make_unique<UpdateFeed>(
          Updater{.feed = QUrl(QString::fromLatin1(server.origin() + "/feed")), .currentBuild = 100}, network);
    }
    return *feed_;
  }
  UpdateFeed::CheckResult check() {
    std::optional<UpdateFeed::CheckResult> result;
    feed().check([&](UpdateFeed::CheckResult r) { result = std::move(r); });
    EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
    return *result;
  }
  UpdateFeed::DownloadResult download(const Release& release) {
    std::optional<UpdateFeed::DownloadResult> result;
    std::filesystem::remove(archive);
    feed().download(release, archive, [&](qint64 received, qint64 total) { progress.emplace_back(received, total); },
                    [&](UpdateFeed::DownloadResult r) { result = std::move(r); });
    EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
    return *result;
  }
  // What the download wrote, or none.
  std::optional<std::string> saved() const {
    std::error_code error;
    return files::readFile(archive, error);
  }
  static bool downloaded(const UpdateFeed::DownloadResult& result) {
    return std::holds_alternative<ArchiveSignature>(result);
  }
  static QString failure(const auto& result) {
    const auto* failed = std::get_if<UpdateFeed::Failure>(&result);
    return failed ? failed->message : QString();
  }
  static Release release(std::int64_t size) {
    Release made;
    made.version = "1.2";
    made.build = 120;
    made.url = "Quillory-1.2.zip";
    made.size = size;
    made.signature = kSixtyFourBytes;
    return made;
  }

  files::PrivateTempDir dir{"quillory-feed-test"};
  std::filesystem::path archive = dir.path() / "download.zip";
  testing::MockHttpServer server;
  QNetworkAccessManager network;
  std::vector<std::pair<qint64, qint64>> progress;
  std::unique_ptr<UpdateFeed> feed_;
};

TEST_F(UpdateFeedTest, CheckReadsTheReleaseAndNamesTheRunningBuild) {
  server.once("GET", "/feed/latest.json",
              MockReply::json(200, R"({"version": "1.2", "build": 120, "url": "Quillory-1.2.zip", "size": 5,
                                       "signature": "c2ln", "future": true})"));
  const auto result = check();
  ASSERT_TRUE(std::holds_alternative<Release>(result));
  EXPECT_EQ(std::get<Release>(result).build, 120);
  ASSERT_EQ(server.requestsTo("/feed/latest.json").size(), 1);
  EXPECT_EQ(server.requestsTo("/feed/latest.json").front().header("User-Agent"), "Quillory/100");
}

TEST_F(UpdateFeedTest, CheckFailuresSayWhatHappened) {
  server.once("GET", "/feed/latest.json", MockReply::json(200, R"({"version": "1.2", "build": 120})"));
  EXPECT_EQ(failure(check()), "The update server sent something Quillory can't read.");
  server.once("GET", "/feed/latest.json", MockReply::json(200, "<html>"));
  EXPECT_EQ(failure(check()), "The update server sent something Quillory can't read.");
  server.once("GET", "/feed/latest.json", MockReply::json(404, "{}"));
  EXPECT_EQ(failure(check()), "Couldn't check for updates: the server answered 404.");
}

TEST_F(UpdateFeedTest, CheckReadsNoMoreThanTheFeedLimit) {
  const QByteArray record = R"({"version": "1.2", "build": 120, "url": "Quillory-1.2.zip", "size": 5, "signature": "c2ln"})";
  const auto padded = [&](qint64 length) { return record + QByteArray(length - record.size(), ' '); };
  // At the limit the feed is read, with or without a length; one byte more is refused either way.
  server.once("GET", "/feed/latest.json", MockReply::json(200, padded(UpdateFeed::kMaxFeedBytes)));
  EXPECT_TRUE(std::holds_alternative<Release>(check()));
  server.once("GET", "/feed/latest.json", MockReply::json(200, padded(UpdateFeed::kMaxFeedBytes + 1)));
  EXPECT_EQ(failure(check()), "The update server sent something Quillory can't read.");

  // A feed that never ends, sent without a length.
  MockReply endless = MockReply::json(200, "");
  endless.chunks = {record};
  for (int i = 0; i < 40; ++i) endless.chunks.append(QByteArray(64 * 1024, ' '));
  server.once("GET", "/feed/latest.json", endless);
  EXPECT_EQ(failure(check()), "The update server sent something Quillory can't read.");
}

TEST_F(UpdateFeedTest, DownloadOfAHugeDeclaredSizeIsRefusedBeforeItStarts) {
  EXPECT_EQ(failure(download(release(42949672960))), "The update is larger than 2 GB and was not downloaded.");
  EXPECT_TRUE(server.requestsTo("/feed/Quillory-1.2.zip").isEmpty());
  // The ceiling itself is still downloaded (and refused by its length, as any short archive).
  server.once("GET", "/feed/Quillory-1.2.zip", MockReply::json(200, "12345"));
  EXPECT_TRUE(downloaded(download(release(UpdateFeed::kMaxDownloadBytes))));
}

// A signature that cannot be one is refused before a byte of the archive is asked for.
TEST_F(UpdateFeedTest, DownloadOfAnUnreadableSignatureIsRefusedBeforeItStarts) {
  const std::string sixtyThreeBytes(84, 'A'), sixtyFiveBytes = std::string(87, 'A') + "=";
  for (const std::string& signature : {std::string(), std::string("c2ln"), std::string("%%%"), sixtyThreeBytes,
                                       sixtyFiveBytes, std::string(85, 'A') + "=!"}) {
    SCOPED_TRACE(signature);
    server.once("GET", "/feed/Quillory-1.2.zip", MockReply::json(200, "12345"));
    Release announced = release(5);
    announced.signature = signature;
    EXPECT_EQ(failure(download(announced)), "The update's signature doesn't match. It was not installed.");
    EXPECT_TRUE(server.requestsTo("/feed/Quillory-1.2.zip").isEmpty());
    EXPECT_FALSE(saved());
  }
  // 64 bytes are downloaded (and the archive checked once it is whole).
  EXPECT_TRUE(downloaded(download(release(5))));
  EXPECT_EQ(server.requestsTo("/feed/Quillory-1.2.zip").size(), 1);
}

TEST_F(UpdateFeedTest, DownloadHoldsAtMostTheAnnouncedSize) {
  server.once("GET", "/feed/Quillory-1.2.zip", MockReply::json(200, "12345"));
  const auto exact = download(release(5));
  ASSERT_TRUE(downloaded(exact));
  EXPECT_EQ(saved(), "12345");
  EXPECT_EQ(std::get<ArchiveSignature>(exact).received(), 5);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), (std::pair<qint64, qint64>{5, 5}));

  // Announced longer than the release's size: refused before the body is read.
  server.once("GET", "/feed/Quillory-1.2.zip", MockReply::json(200, QByteArray(100000, 'x')));
  EXPECT_EQ(failure(download(release(5))), "The update's signature doesn't match. It was not installed.");
  EXPECT_FALSE(saved());

  // Sent without a length, in chunks, and longer than announced: no more than announced is
  // written, and the file goes.
  MockReply chunked = MockReply::json(200, "");
  chunked.chunks = {"123", "456", "789"};
  server.once("GET", "/feed/Quillory-1.2.zip", chunked);
  EXPECT_EQ(failure(download(release(5))), "The update's signature doesn't match. It was not installed.");
  EXPECT_FALSE(saved());

  // Shorter than announced comes back whole: the signature check refuses it by its length.
  progress.clear();
  chunked.chunks = {"12", "3"};
  server.once("GET", "/feed/Quillory-1.2.zip", chunked);
  const auto shorter = download(release(5));
  ASSERT_TRUE(downloaded(shorter));
  EXPECT_EQ(saved(), "123");
  EXPECT_EQ(progress.back().second, 5);  // no length from the server: the release's size
}

TEST_F(UpdateFeedTest, DownloadFailuresAndCancelling) {
  server.once("GET", "/feed/Quillory-1.2.zip", MockReply::json(404, "not here"));
  EXPECT_EQ(failure(download(release(5))), "Couldn't download the update: the server answered 404.");

  Release plain = release(5);
  plain.url = "http://127.0.0.1:1/Quillory.zip";
  EXPECT_EQ(failure(download(plain)), "The update has an invalid download URL: http://127.0.0.1:1/Quillory.zip");

  MockReply slow = MockReply::json(200, "");
  slow.chunks = {"1", "2", "3"};
  slow.chunkPauseMs = 2000;
  server.once("GET", "/feed/Quillory-1.2.zip", slow);
  std::optional<UpdateFeed::DownloadResult> result;
  std::filesystem::remove(archive);
  feed().download(release(3), archive, nullptr, [&](UpdateFeed::DownloadResult r) { result = std::move(r); });
  runUntil([&] { return !server.requestsTo("/feed/Quillory-1.2.zip").isEmpty(); });
  feed().cancelDownload();
  ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
  ASSERT_TRUE(std::holds_alternative<UpdateFeed::Failure>(*result));
  EXPECT_TRUE(std::get<UpdateFeed::Failure>(*result).cancelled);
  EXPECT_FALSE(saved());

  // A file in the way is never written over.
  files::writeAtomically(archive, "kept");
  result.reset();
  feed().download(release(3), archive, nullptr, [&](UpdateFeed::DownloadResult r) { result = std::move(r); });
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(failure(*result).startsWith("Couldn't save the update: ")) << failure(*result).toStdString();
  EXPECT_EQ(saved(), "kept");
}

// The archive goes to its file and to the signature check piece by piece as it arrives: the first
// pieces are on the disk while the last is still on its way, and nothing but the check is handed
// back, so the program never holds the archive whole.
TEST_F(UpdateFeedTest, DownloadWritesEachPieceAsItArrives) {
  const std::string bytes = testing::makeZip(testing::copyEntries(Updater::kIdentifier, 120));
  testing::SigningKey key;
  Release signed_ = key.release(bytes, 120);
  signed_.url = "Quillory-1.2.zip";
  MockReply slow = MockReply::json(200, "");
  const std::size_t half = bytes.size() / 2;
  slow.chunks = {QByteArray::fromStdString(bytes.substr(0, half)), QByteArray::fromStdString(bytes.substr(half))};
  slow.chunkPauseMs = 1000;
  server.once("GET", "/feed/Quillory-1.2.zip", slow);
  feed_ = std::make_unique<UpdateFeed>(Updater{.feed = QUrl(QString::fromLatin1(server.origin() + "/feed")),
                                               .publicKey = key.publicKey, .currentBuild = 100},
                                       network);
  std::optional<UpdateFeed::DownloadResult> result;
  feed().download(signed_, archive, nullptr, [&](UpdateFeed::DownloadResult r) { result = std::move(r); });
  ASSERT_TRUE(runUntil([&] { return result.has_value() || saved().value_or("").size() >= half; }));
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(saved(), bytes.substr(0, half));
  ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
  ASSERT_TRUE(downloaded(*result));
  EXPECT_EQ(saved(), bytes);
  EXPECT_NO_THROW(std::get<ArchiveSignature>(*result).check());
}

}  // namespace
}  // namespace quillory
