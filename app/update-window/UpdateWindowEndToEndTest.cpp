// The Software Update window over the program's own engine and a feed on a local HTTPS server:
// a check by hand offers the newer build, Return downloads and verifies it until the window says
// it is ready to restart; a tampered archive ends on the failure screen with its message.
#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include "app/update-window/UpdateWindowController.h"
#include "app/updater/NetworkUpdateEngine.h"
#include "app/updater/UpdateTestArchives.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/mock-servers/MockHttpServer.h"
#include "tests/support/mock-servers/MockServers.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

using testing::MockReply;
using testing::OffscreenViews;
using Kind = UpdateController::Phase::Kind;

// Runs the real engine and window against a local server. An installed copy of build 100 lies in a
// temporary folder and the feed offers build 120, so a check has something newer to find.
class UpdateWindowEndToEndTest : public ::testing::Test {
 protected:
  UpdateWindowEndToEndTest() {
    testing::startNetworkTests();
    // Written before the engine is made, because the result of reading this copy is dereferenced
    // below without a check.
    testing::writeCopy(dir.path() / "Quillory", Updater::kIdentifier, 100);
    const Updater updater{.feed = QUrl(QString::fromLatin1(server.origin() + "/feed")),
                          .publicKey = key.publicKey,
                          .currentBuild = 100,
                          .identifier = Updater::kIdentifier};
    updates = std::make_unique<UpdateController>(UpdateController::Services{
        .defaults = defaults,
        .scheduler = clock,
        .engine = std::make_unique<NetworkUpdateEngine>(updater, *InstalledCopy::read(dir.path() / "Quillory"),
                                                        dir.path() / "work"),
        .unavailableReason = "",
        .currentBuild = 100,
        .currentVersion = "1.100",
        .feedHost = QString::fromLatin1(server.origin()),
        .terminate = nullptr,
    });
    window = std::make_unique<UpdateWindowController>(*updates, UpdateWindowController::Hooks{});
  }
  // The window goes first: its destructor still calls the update controller to take itself off.
  ~UpdateWindowEndToEndTest() override {
    window.reset();
    updates.reset();
  }
  // Serves `archive` but signs `signedBytes`. Passing the same bytes twice gives a valid release;
  // different ones give a signature that does not match the download.
  void publish(const std::string& archive, const std::string& signedBytes) {
    Release release = key.release(signedBytes, 120);
    // Set to the length of what is really served, so in the tampered case the size agrees with the
    // download and only the signature is wrong.
    release.size = std::int64_t(archive.size());
    release.notes = "- **Signed updates.** Every release is checked before it is installed.\n- Smaller fixes.";
    const MockReply feed = MockReply::json(200, QByteArray::fromStdString(release.toJson().dump()));
    const MockReply zip = MockReply::json(200, QByteArray::fromStdString(archive));
    // The handlers capture their replies by value, since they run long after this function has
    // returned.
    server.on("GET", "/feed/latest.json", [feed](const testing::MockRequest&) { return feed; });
    server.on("GET", "/feed/Quillory.zip", [zip](const testing::MockRequest&) { return zip; });
  }
  // Waits for the phase instead of assuming it, as the real engine answers over the network; false
  // when the limit runs out first.
  bool reaches(Kind kind) {
    return testing::runUntil([&] { return updates->phase().kind == kind; }, 20000);
  }
  // Needs an open window, because the controller holds none before the first show or after a
  // close.
  QQuickItem* find(const char* name) {
    return OffscreenViews::findItem(window->window()->rootObject(), QString::fromUtf8(name));
  }

  // Members are destroyed in reverse order, so the views, folder and server declared here outlast
  // the controllers below.
  OffscreenViews views{QStringLiteral("update-window")};
  files::PrivateTempDir dir{"quillory-update-window-e2e"};
  testing::SigningKey key;
  testing::MockHttpServer server;
  VirtualScheduler clock;
  MemorySettingsStore defaults;
  std::unique_ptr<UpdateController> updates;
  std::unique_ptr<UpdateWindowController> window;
};

TEST_F(UpdateWindowEndToEndTest, ACheckByHandOffersDownloadsAndVerifiesTheNewBuild) {
  const std::string archive = testing::makeZip(testing::copyEntries(Updater::kIdentifier, 120));
  publish(archive, archive);
  updates->check(true);
  // The window is up as soon as the check starts, before the feed's answer has been awaited.
  ASSERT_TRUE(window->isVisible());
  ASSERT_TRUE(reaches(Kind::available));
  OffscreenViews::settle(100);
  ASSERT_NE(find("updateNow"), nullptr);
  EXPECT_TRUE(find("updateNow")->isVisible());
  // The lead comes from the bold opening of the first note, with its full stop turned into a
  // comma.
  EXPECT_EQ(window->model()->headlineLead(), "Signed updates, ");

  // Return is "Update Now".
  QTest::keyClick(window->window(), Qt::Key_Return);
  // This one wait spans both download and verification.
  ASSERT_TRUE(reaches(Kind::ready));
  OffscreenViews::settle(100);
  EXPECT_TRUE(find("restartButton")->isVisible());
  EXPECT_TRUE(find("readyBanner")->isVisible());
  const QString folder = QDir::currentPath() + "/test-output/update-window";
  // Saving an image does not create missing folders.
  QDir().mkpath(folder);
  EXPECT_TRUE(window->window()->grabWindow().save(folder + "/end-to-end-ready.png"));
}

TEST_F(UpdateWindowEndToEndTest, ATamperedArchiveEndsOnTheFailureScreenWithItsMessage) {
  const std::string archive = testing::makeZip(testing::copyEntries(Updater::kIdentifier, 120));
  // The extra bytes are only in what is signed, so the archive served is a well-formed zip that
  // fails verification.
  publish(archive, archive + "tampered");
  updates->check(true);
  ASSERT_TRUE(reaches(Kind::available));
  // Goes through the model directly; the other test covers the key.
  window->model()->updateNow();
  ASSERT_TRUE(reaches(Kind::failed));
  OffscreenViews::settle(100);
  EXPECT_TRUE(find("tryAgain")->isVisible());
  EXPECT_EQ(find("statusDetail")->property("text").toString(), updates->phase().message);
  // Without this, the comparison above would also pass with two empty texts.
  EXPECT_FALSE(updates->phase().message.isEmpty());
  // The installed copy is untouched.
  EXPECT_EQ(InstalledCopy::read(dir.path() / "Quillory")->build, 100);
}

}  // namespace
}  // namespace quillory
