/*
 * Runs the coordinator against real directories in a temporary folder, with the download, and in
 * some tests the move, replaced by lambdas that write bundles, record calls or throw. A bundle is
 * reduced to a directory with a short text as its graph, so comparing that text tells whether the
 * old or the new copy is in place. The tests cover detection, replacement, rollback after a
 * failure at each stage, recovery of leftovers and the wait between two calls for one folder. Most
 * end by checking both the live bundle and the absence of its backup.
 */
#include "speech/tts/kokoro/KokoroAneModelCacheMigrationCoordinator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using Coordinator = KokoroAneModelCacheMigrationCoordinator;
using ::testing::Contains;
using ::testing::ElementsAre;

// Sorted, these come as Albert, Noise, Tail. The coordinator walks its names in that order, and
// the expected sequences below rely on it.
constexpr const char* kAlbert = "KokoroAlbert.mlmodelc";
constexpr const char* kTail = "KokoroTail_v2.mlmodelc";
constexpr const char* kNoise = "KokoroNoise_v2.mlmodelc";

void writeBundle(const fs::path& bundle, const std::string& graph) {
  fs::create_directories(bundle);
  std::ofstream(bundle / "model.onnx", std::ios::binary) << graph;
}
// The marker sits between other text, so a check that compared the whole file or only its start
// would fail.
const std::string kCurrent = "head [FlexibleShapeInformation] tail";
const std::string kLegacy = "an old graph";

// A missing graph reads as an empty string, which equals neither of the two texts above.
std::string graphOf(const fs::path& bundle) {
  std::ifstream in(bundle / "model.onnx", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class KokoroAneMigrationTest : public ::testing::Test {
 protected:
  fs::path bundle(const std::string& name) const { return repo_ / name; }
  fs::path backup(const std::string& name) const { return repo_ / (name + ".pre-flexible-shape-migration"); }
  // A download that writes the named bundles, current unless listed in `stillLegacy`.
  Coordinator::Download writes(std::vector<std::string> names, std::vector<std::string> stillLegacy = {}) {
    // The lists are captured by copy because the returned function outlives this call inside the
    // coordinator. The fixture is captured by pointer, so it must outlive the coordinator, which
    // each test creates locally.
    return [this, names, stillLegacy](Repo repo, const fs::path& root, const ProgressHandler&) {
      ++downloads_;
      EXPECT_EQ(repo, Repo::kokoroAne);
      EXPECT_EQ(root, root_.path());
      for (const auto& name : names) {
        const bool legacy = std::find(stillLegacy.begin(), stillLegacy.end(), name) != stillLegacy.end();
        writeBundle(bundle(name), legacy ? kLegacy : kCurrent);
      }
    };
  }
  void migrate(Coordinator& coordinator) { coordinator.migrateIfNeeded(Repo::kokoroAne, root_.path(), repo_); }

  quillory::files::PrivateTempDir root_{"kokoro-migration-test"};
  // Initialised from root_, so it must stay declared after it.
  fs::path repo_ = root_.path() / "kokoro-82m-coreml/ANE";
  int downloads_ = 0;
  quillory::ScopedLogCapture log_;
};

TEST_F(KokoroAneMigrationTest, CurrentOrEmptyCacheDoesNothing) {
  // This download writes nothing but still counts its calls, so an unwanted one shows up in
  // downloads_.
  Coordinator coordinator(writes({}));
  fs::create_directories(repo_);
  migrate(coordinator);
  writeBundle(bundle(kAlbert), kCurrent);
  migrate(coordinator);
  EXPECT_EQ(downloads_, 0);
  // Even the completion message must be missing: with no legacy bundle the run returns before it
  // logs anything.
  EXPECT_TRUE(log_.sink().messages().empty());
}

TEST_F(KokoroAneMigrationTest, DetectsLegacyBundlesByTheMarker) {
  writeBundle(bundle(kAlbert), kCurrent);
  writeBundle(bundle(kTail), kLegacy);
  fs::create_directories(bundle(kNoise));  // no graph: legacy
  // Tail was written before Noise, yet Noise is expected first: the result follows the sorted
  // names and not the order of creation. Albert is present but carries the marker, so it is left
  // out.
  EXPECT_THAT(Coordinator::legacyBundleNames(repo_, ModelNames::KokoroAne::requiredCoreMLModels()),
              ElementsAre(kNoise, kTail));
  EXPECT_FALSE(Coordinator::isLegacyBundle("KokoroAlignment.mlmodelc", repo_));  // absent
}

TEST_F(KokoroAneMigrationTest, ReplacesLegacyBundlesInOrderAndRemovesBackups) {
  // Written in reverse order, so the sorted list in the expected warning can't come from the order
  // of creation.
  writeBundle(bundle(kTail), kLegacy);
  writeBundle(bundle(kAlbert), kLegacy);
  Coordinator coordinator(writes({kAlbert, kTail}));
  migrate(coordinator);
  EXPECT_EQ(downloads_, 1);
  EXPECT_EQ(graphOf(bundle(kAlbert)), kCurrent);
  EXPECT_FALSE(fs::exists(backup(kAlbert)));
  EXPECT_FALSE(fs::exists(backup(kTail)));
  EXPECT_THAT(log_.sink().messages(),
              Contains("Replacing legacy Kokoro ANE bundles without OS 27 flexible-shape metadata: "
                       "KokoroAlbert.mlmodelc, KokoroTail_v2.mlmodelc"));
  EXPECT_THAT(log_.sink().messages(), Contains("Kokoro ANE flexible-shape cache migration completed"));
}

TEST_F(KokoroAneMigrationTest, FailedDownloadRollsBackLastMovedFirst) {
  writeBundle(bundle(kTail), kLegacy);
  writeBundle(bundle(kAlbert), kLegacy);
  std::vector<std::string> seenDuringDownload;
  Coordinator coordinator([&](Repo, const fs::path&, const ProgressHandler&) {
    for (const auto* name : {kAlbert, kTail}) {
      // Records a name only if its bundle has been set aside and nothing live is left, which shows
      // that all the moves come before the download.
      if (fs::exists(backup(name)) && !fs::exists(bundle(name))) seenDuringDownload.push_back(name);
    }
    writeBundle(bundle(kAlbert), "half");  // a partial download the rollback must replace
    throw std::runtime_error("offline");
  });
  EXPECT_THROW(migrate(coordinator), std::runtime_error);
  EXPECT_THAT(seenDuringDownload, ElementsAre(kAlbert, kTail));
  EXPECT_EQ(graphOf(bundle(kAlbert)), kLegacy);
  // Tail had no live copy when the download failed, while Albert had a half-written one. Both must
  // end with their old graph.
  EXPECT_EQ(graphOf(bundle(kTail)), kLegacy);
  EXPECT_FALSE(fs::exists(backup(kAlbert)));
  EXPECT_FALSE(fs::exists(backup(kTail)));
}

TEST_F(KokoroAneMigrationTest, AFailedMoveAsideRollsBackTheMovesBeforeIt) {
  for (const auto* name : {kAlbert, kNoise, kTail}) writeBundle(bundle(name), kLegacy);
  std::vector<std::string> moves;
  Coordinator coordinator(writes({kAlbert, kNoise, kTail}), [&](const fs::path& from, const fs::path& to) {
    // Recorded before the failure below, so the attempt that throws appears in the list as well.
    moves.push_back(from.filename().string() + " -> " + to.filename().string());
    // Matches only the move away from the live Noise bundle. Restoring Albert starts from its
    // backup path and therefore goes through.
    if (from == bundle(kNoise)) throw fs::filesystem_error("disk full", from, to, std::make_error_code(std::errc::no_space_on_device));
    fs::rename(from, to);
  });
  EXPECT_THROW(migrate(coordinator), fs::filesystem_error);
  // The second of three moves failed: the first is put back, the third never made, nothing fetched.
  EXPECT_THAT(moves, ElementsAre(std::string(kAlbert) + " -> " + backup(kAlbert).filename().string(),
                                 std::string(kNoise) + " -> " + backup(kNoise).filename().string(),
                                 backup(kAlbert).filename().string() + " -> " + kAlbert));
  EXPECT_EQ(downloads_, 0);
  for (const auto* name : {kAlbert, kNoise, kTail}) {
    EXPECT_EQ(graphOf(bundle(name)), kLegacy) << name;
    EXPECT_FALSE(fs::exists(backup(name))) << name;
  }
}

TEST_F(KokoroAneMigrationTest, ARestoreThatFailsInTheRollBackLeavesItsBackupAndRestoresTheRest) {
  for (const auto* name : {kAlbert, kNoise, kTail}) writeBundle(bundle(name), kLegacy);
  // Captured by reference in the move below, so it can be changed after the coordinator has been
  // built.
  bool restoreFails = true;
  Coordinator coordinator(
      [&](Repo, const fs::path&, const ProgressHandler&) { throw std::runtime_error("offline"); },
      [&](const fs::path& from, const fs::path& to) {
        // The rollback goes Tail, Noise, Albert. Failing on the middle one shows that a restore
        // before it and a restore after it both take effect.
        if (restoreFails && from == backup(kNoise)) {
          throw fs::filesystem_error("busy", from, to, std::make_error_code(std::errc::device_or_resource_busy));
        }
        fs::rename(from, to);
      });
  // The download's error is the one reported; the restores before and after the failing one run.
  try {
    migrate(coordinator);
    ADD_FAILURE() << "migrated offline";
  } catch (const std::runtime_error& e) {  // a filesystem_error is one too
    EXPECT_STREQ(e.what(), "offline");
  }
  EXPECT_EQ(graphOf(bundle(kAlbert)), kLegacy);
  EXPECT_EQ(graphOf(bundle(kTail)), kLegacy);
  EXPECT_FALSE(fs::exists(bundle(kNoise)));
  // The old graph survives under the backup name, which is what the next run recovers from.
  EXPECT_EQ(graphOf(backup(kNoise)), kLegacy);
  // The next run puts the left backup back before it looks for legacy bundles.
  restoreFails = false;
  Coordinator next(writes({kAlbert, kNoise, kTail}));
  // Recovery first renames the Noise backup to its live name. Detection then finds all three
  // bundles legacy, and a single download replaces them.
  migrate(next);
  for (const auto* name : {kAlbert, kNoise, kTail}) {
    EXPECT_EQ(graphOf(bundle(name)), kCurrent) << name;
    EXPECT_FALSE(fs::exists(backup(name))) << name;
  }
}

TEST_F(KokoroAneMigrationTest, StillLegacyReplacementFailsNamingOnlyThatBundle) {
  writeBundle(bundle(kTail), kLegacy);
  writeBundle(bundle(kAlbert), kLegacy);
  // Writes both bundles but leaves Tail without the marker, so verification fails for one of two.
  Coordinator coordinator(writes({kAlbert, kTail}, {kTail}));
  try {
    migrate(coordinator);
    ADD_FAILURE();
  } catch (const KokoroAneError& error) {
    EXPECT_EQ(error.kind(), KokoroAneError::Kind::downloadFailed);
    EXPECT_EQ(error.errorDescription(),
              "KokoroAne download failed: Replacement bundles still lack FlexibleShapeInformation: "
              "KokoroTail_v2.mlmodelc");
  }
  EXPECT_EQ(graphOf(bundle(kAlbert)), kLegacy);  // every moved bundle is put back
  EXPECT_EQ(graphOf(bundle(kTail)), kLegacy);
}

// Sets up three different leftovers in one folder, so that a single run has to tell them apart.
TEST_F(KokoroAneMigrationTest, RecoveryAfterEachInterruptionPoint) {
  // Downloaded but not cleaned up: the stale backup goes, no download.
  writeBundle(bundle(kAlbert), kCurrent);
  writeBundle(backup(kAlbert), kLegacy);
  // Set aside, download never finished: the backup comes back and is migrated again.
  writeBundle(backup(kTail), kLegacy);
  // Set aside with a half-written live bundle: replaced by its backup the same way.
  writeBundle(bundle(kNoise), "half");
  writeBundle(backup(kNoise), kLegacy);
  // Albert is not in the list: its live bundle is already current, so it must stay as it is. Noise
  // and Tail become legacy again once recovered, and one download serves both.
  Coordinator coordinator(writes({kNoise, kTail}));
  migrate(coordinator);
  EXPECT_EQ(downloads_, 1);
  EXPECT_THAT(log_.sink().messages(), Contains("Recovered interrupted Kokoro ANE cache migration for KokoroTail_v2.mlmodelc"));
  EXPECT_THAT(log_.sink().messages(), Contains("Recovered interrupted Kokoro ANE cache migration for KokoroNoise_v2.mlmodelc"));
  for (const auto* name : {kAlbert, kNoise, kTail}) {
    EXPECT_EQ(graphOf(bundle(name)), kCurrent) << name;
    EXPECT_FALSE(fs::exists(backup(name))) << name;
  }
}

// Two promises hold the first call inside its download: one reports that it has got there, the
// other lets it go on.
TEST_F(KokoroAneMigrationTest, SecondCallForTheSameFolderWaitsForTheFirst) {
  writeBundle(bundle(kAlbert), kLegacy);
  std::promise<void> inDownload;
  std::promise<void> release;
  auto released = release.get_future().share();
  Coordinator coordinator([&](Repo, const fs::path&, const ProgressHandler&) {
    ++downloads_;
    // A second download would set this promise again, which throws, so a repeated fetch would also
    // surface through the futures below.
    inDownload.set_value();
    released.wait();
    writeBundle(bundle(kAlbert), kCurrent);
  });
  // The async policy is needed: a deferred task would not start until get() and the wait below
  // would never end.
  auto first = std::async(std::launch::async, [&] { migrate(coordinator); });
  inDownload.get_future().wait();
  auto second = std::async(std::launch::async, [&] { migrate(coordinator); });
  // While the first call downloads, the second must not run its recovery over the first's backup.
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  EXPECT_TRUE(fs::exists(backup(kAlbert)));
  EXPECT_FALSE(fs::exists(bundle(kAlbert)));
  release.set_value();
  first.get();
  second.get();
  // The second call enters once the first has finished, finds the bundle current and returns
  // without a download.
  EXPECT_EQ(downloads_, 1);
  EXPECT_EQ(graphOf(bundle(kAlbert)), kCurrent);
  EXPECT_FALSE(fs::exists(backup(kAlbert)));
}

}  // namespace
}  // namespace sonwick
