// An installed old copy updates itself from a feed on a local HTTPS server: the feed is checked,
// the archive downloaded and verified, the folders swapped once the old program has ended, and
// the new build starts. Broken releases are refused with their messages, the old copy untouched.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QNetworkAccessManager>
#include <functional>
#include <optional>

#include "app/updater/NetworkUpdateEngine.h"
#include "app/updater/UpdateError.h"
#include "app/updater/UpdateFeed.h"
#include "app/updater/UpdateStaging.h"
#include "app/updater/UpdateTestArchives.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/mock-servers/MockHttpServer.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;
using testing::MockReply;

// Each test gets a temporary folder with a copy of build 100 in apps/Quillory, a work folder for
// staging and a feed server. publish() puts a signed release on the server and update() takes it
// as far as a verified staged copy. The installed copy is untouched until install() is called,
// which is what the refusal tests check.
class UpdateEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::startNetworkTests(); }
  void SetUp() override {
    installed = dir.path() / "apps" / "Quillory";
    testing::writeCopy(installed, Updater::kIdentifier, 100, program("old"));
  }
  // A shell script that appends its name to the file `ran`, so that file tells which build was
  // started and how often.
  std::string program(const std::string& name) const {
    return "#!/bin/sh\necho " + name + " >> \"" + (dir.path() / "ran").string() + "\"\n";
  }
  Updater updater() const {
    return Updater{.feed = QUrl(QString::fromLatin1(server.origin() + "/feed")), .publicKey = key.publicKey,
                   .currentBuild = 100, .identifier = Updater::kIdentifier};
  }
  // Publishes `archive` as the release, signed by `signer`, with `edit` applied to the record.
  void publish(const std::string& archive, const testing::SigningKey& signer, std::int64_t build,
               const std::function<void(Release&)>& edit = nullptr) {
    Release release = signer.release(archive, build);
    // Runs after signing, so an edit can make the record disagree with the archive it describes.
    if (edit) edit(release);
    const MockReply feed = MockReply::json(200, QByteArray::fromStdString(release.toJson().dump()));
    const MockReply zip = MockReply::json(200, QByteArray::fromStdString(archive));
    // The reply is captured by value because the server calls the handler after publish() has
    // returned.
    server.on("GET", "/feed/latest.json", [feed](const testing::MockRequest&) { return feed; });
    server.on("GET", "/feed/Quillory.zip", [zip](const testing::MockRequest&) { return zip; });
  }
  // Check, download and verify; the failure's message, or empty with `staged` set.
  QString update() {
    UpdateFeed feed(updater(), network);
    std::optional<UpdateFeed::CheckResult> checked;
    feed.check([&](UpdateFeed::CheckResult r) { checked = std::move(r); });
    if (!testing::runUntil([&] { return checked.has_value(); })) return "no answer";
    if (auto* failed = std::get_if<UpdateFeed::Failure>(&*checked)) return failed->message;
    const Release release = std::get<Release>(*checked);
    // A lower build stops here, before anything is downloaded.
    if (!updater().isApplicable(release)) return "not applicable";
    std::optional<UpdateFeed::DownloadResult> downloaded;
    const fs::path archive = staging().newArchiveFile();
    feed.download(release, archive, nullptr, [&](UpdateFeed::DownloadResult r) { downloaded = std::move(r); });
    if (!testing::runUntil([&] { return downloaded.has_value(); })) return "no download";
    if (auto* failed = std::get_if<UpdateFeed::Failure>(&*downloaded)) return failed->message;
    try {
      // The download yields the signature that verify() takes along with the archive and the
      // release. A refusal arrives as an exception, whose text is passed on as the message.
      staged = staging().verify(archive, std::get<ArchiveSignature>(*downloaded), release);
    } catch (const UpdateError& error) {
      return QString::fromStdString(error.what());
    }
    return {};
  }
  UpdateStaging staging() const { return UpdateStaging(updater(), dir.path() / "work"); }

  files::PrivateTempDir dir{"quillory-update-e2e"};
  testing::SigningKey key;
  testing::MockHttpServer server;
  QNetworkAccessManager network;
  fs::path installed;
  std::optional<InstalledCopy> staged;
};

TEST_F(UpdateEndToEndTest, TheOldCopyChecksDownloadsVerifiesSwapsAndStartsTheNewBuild) {
  publish(testing::makeZip(testing::copyEntries(Updater::kIdentifier, 120, program("new"))), key, 120);
  ASSERT_EQ(update(), "");
  // The child plays the running old program: it sleeps until it is killed and never returns into
  // the test. The parent also has to reap it, as an ended child keeps its process id until then.
  const pid_t old = ::fork();
  if (old == 0) {
    ::pause();
    ::_exit(0);
  }
  // Called while the old program still runs. The swap is tied to its process id, and true asks for
  // the new build to be started afterwards.
  staging().install(*staged, *InstalledCopy::read(installed), old, true);
  ::kill(old, SIGTERM);
  ::waitpid(old, nullptr, 0);
  std::error_code error;
  // The swap and the new program run outside this process, so the file is polled, and until it
  // exists it reads as empty. Exactly one "new" line means that the new build started once and the
  // old one not at all.
  ASSERT_TRUE(testing::runUntil([&] { return files::readFile(dir.path() / "ran", error).value_or("") == "new\n"; }));
  EXPECT_EQ(InstalledCopy::read(installed)->build, 120);
}

TEST_F(UpdateEndToEndTest, BrokenReleasesAreRefusedAndTheOldCopyStays) {
  const std::string good = testing::makeZip(testing::copyEntries(Updater::kIdentifier, 120));
  // Signs with a key of its own, which is not the one the updater holds.
  testing::SigningKey stranger;
  auto malicious = testing::copyEntries(Updater::kIdentifier, 120);
  malicious.push_back({.path = "../../escaped", .content = "x"});
  const std::string signature = "The update's signature doesn't match. It was not installed.";
  struct Case {
    const char* what;
    std::string archive;
    const testing::SigningKey* signer;
    std::int64_t build;
    std::function<void(Release&)> edit;
    std::string message;
  };
  std::string tampered = good;
  // Flips a single bit and keeps the length, so a comparison of sizes alone would not notice.
  tampered[tampered.size() / 2] ^= 1;
  // publish() signs whatever it serves, so the tampered case puts the good archive's signature
  // back. A size that is 10 bytes off in either direction ends in the signature message too. The
  // archive with the escaping entry is properly signed, so it gets past the signature and is
  // refused at unpacking.
  const Case cases[] = {
      {"tampered", tampered, &key, 120, [&](Release& r) { r.signature = key.sign(good); }, signature},
      {"wrong key", good, &stranger, 120, nullptr, signature},
      {"short", good, &key, 120, [](Release& r) { r.size += 10; }, signature},
      {"oversized", good, &key, 120, [](Release& r) { r.size -= 10; }, signature},
      {"lower build", good, &key, 90, nullptr, "not applicable"},
      {"malicious entries", testing::makeZip(malicious), &key, 120, nullptr,
       "Couldn't unpack the update: the entry ../../escaped lies outside the update"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    publish(c.archive, *c.signer, c.build, c.edit);
    EXPECT_EQ(update().toStdString(), c.message);
    EXPECT_EQ(InstalledCopy::read(installed)->build, 100);
  }
  // From a folder directly inside `work`, the entry's ../../ leads to this path.
  EXPECT_FALSE(fs::exists(dir.path() / "escaped"));
}

TEST_F(UpdateEndToEndTest, TheProgramsEngineStagesOnItsWorkerAndReportsRefusals) {
  NetworkUpdateEngine engine(updater(), *InstalledCopy::read(installed), dir.path() / "work");
  // Runs one prepare to its end while the event loop turns. The progress must reach the full size
  // even when the release is refused, as the refusal comes after the download.
  auto prepare = [&](const Release& release) {
    std::optional<UpdateEngine::PrepareResult> result;
    qint64 reported = 0;
    engine.prepare(release, [&](qint64 received, qint64) { reported = received; },
                   [&](UpdateEngine::PrepareResult r) { result = std::move(r); });
    EXPECT_TRUE(testing::runUntil([&] { return result.has_value(); }));
    EXPECT_EQ(reported, release.size);
    return *result;
  };
  const std::string archive = testing::makeZip(testing::copyEntries(Updater::kIdentifier, 120));
  publish(archive, key, 120);
  std::optional<UpdateEngine::CheckResult> checked;
  engine.check([&](UpdateEngine::CheckResult r) { checked = std::move(r); });
  ASSERT_TRUE(testing::runUntil([&] { return checked.has_value(); }));
  const Release release = std::get<Release>(*checked);
  const auto staged = prepare(release);
  ASSERT_TRUE(std::holds_alternative<InstalledCopy>(staged));
  EXPECT_EQ(std::get<InstalledCopy>(staged).build, 120);
  // The staged copy lies two levels below the work folder, in a folder of its own.
  EXPECT_EQ(std::get<InstalledCopy>(staged).folder.parent_path().parent_path(), dir.path() / "work");

  Release wrongBuild = release;
  // The archive and its signature are unchanged, but the copy inside is build 120, so the refusal
  // comes from comparing the unpacked build with the record.
  wrongBuild.build = 130;
  const auto refused = prepare(wrongBuild);
  ASSERT_TRUE(std::holds_alternative<UpdateEngine::Failure>(refused));
  EXPECT_EQ(std::get<UpdateEngine::Failure>(refused).message, "The update isn't the Quillory build it claims to be.");
  // Not marked as cancelled, so the controller treats it as a failure with a message and not as
  // the user's own stop.
  EXPECT_FALSE(std::get<UpdateEngine::Failure>(refused).cancelled);
}

}  // namespace
}  // namespace quillory
