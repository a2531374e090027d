/*
 * Builds small folder trees in private temporary directories, measures them through StorageReport
 * and compares the result with what lstat gives for single entries. Expected sizes are computed
 * from allocated blocks rather than from the lengths written, because the space a file takes
 * depends on the file system. The cases cover sorting entries into categories, absent folders,
 * symbolic links, progress calls and an early stop.
 */
#include "app/settings/StorageReport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "app/settings/SettingsFixtures.h"
#include "platform/files/PrivateTempDir.h"

namespace fs = std::filesystem;

namespace quillory {
namespace {

using testing::write;

// The allocated bytes of one entry by itself.
std::int64_t blocks(const fs::path& item) {
  // A failed lstat gives -1, which a real entry cannot have, so a mistyped path is not mistaken
  // for an empty file.
  struct stat info {};
  return ::lstat(item.c_str(), &info) == 0 ? std::int64_t(info.st_blocks) * 512 : -1;
}

TEST(StorageReportTest, MeasuresEachCategoryByAllocatedSize) {
  files::PrivateTempDir dir;
  const fs::path app = dir.path() / "Brindle";
  write(app / "history.json", 3000);
  write(app / "Models" / "parakeet" / "Encoder.mlmodelc" / "model.onnx", 70000);
  write(app / "Audio" / "a-1.m4a", 20000);
  write(app / "Audio" / ".hidden.m4a", 5000);              // hidden: its own entry
  write(app / "Audio" / "import" / "part.wav", 9000);       // a folder: one entry, its recursive size
  write(app / "Pending" / "t1.wav", 8000);
  write(app / "Pending" / "t1.json", 200);
  write(app / "Pending" / "t2.wav", 8000);
  write(app / "Pending" / "t2.json", 200);
  // The extension comparison is case-sensitive, so this counts as a take: with the two .wav files
  // pendingCount becomes 3, while the two .json records add only bytes.
  write(app / "Pending" / "t3.JSON", 200);                  // not "json": a waiting take
  write(app / "settings-cache.bin", 4000);

  const StorageReport report = StorageReport::measure(app);
  // The model file and the two folders inside "Models" (not "Models" itself).
  const fs::path model = app / "Models" / "parakeet" / "Encoder.mlmodelc";
  EXPECT_EQ(report.models, blocks(model.parent_path()) + blocks(model) + blocks(model / "model.onnx"));
  EXPECT_EQ(report.recordings.size(), 3u);
  EXPECT_EQ(report.recordings.at(".hidden.m4a"), allocatedBytes(app / "Audio" / ".hidden.m4a"));
  // The folder's own entry is left out of its recording, so "import" equals its single file.
  EXPECT_EQ(report.recordings.at("import"), allocatedBytes(app / "Audio" / "import" / "part.wav"));
  EXPECT_EQ(report.pendingCount, 3);
  std::int64_t pending = 0;
  for (const char* name : {"t1.wav", "t1.json", "t2.wav", "t2.json", "t3.JSON"}) {
    pending += allocatedBytes(app / "Pending" / name);
  }
  EXPECT_EQ(report.pending, pending);
  EXPECT_EQ(report.notes, allocatedBytes(app / "history.json"));
  // Both sides of the comparison above would be 0 if the file could not be read; this rules that
  // out.
  EXPECT_GT(report.notes, 0);
  // The whole folder holds more than the categories: the cache, and the folders' own entries.
  EXPECT_EQ(report.total, allocatedBytes(app));
  EXPECT_GE(report.total, report.models + report.recordingBytes() + report.pending + report.notes +
                              allocatedBytes(app / "settings-cache.bin"));
  // The remainder is not negative here, so the clamp in otherBytes() has no effect and plain
  // subtraction must agree.
  EXPECT_EQ(report.otherBytes(),
            report.total - report.models - report.recordingBytes() - report.pending - report.notes);
}

TEST(StorageReportTest, MissingFoldersMeasureZero) {
  files::PrivateTempDir dir;
  // The path cannot be resolved or read, so measure() returns before walking and the report keeps
  // its defaults.
  EXPECT_EQ(StorageReport::measure(dir.path() / "absent"), StorageReport{});
  write(dir.path() / "history.json", 100);
  const StorageReport onlyNotes = StorageReport::measure(dir.path());
  EXPECT_EQ(onlyNotes.models, 0);
  EXPECT_TRUE(onlyNotes.recordings.empty());
  EXPECT_EQ(onlyNotes.pendingCount, 0);
  // The walk does not count the root's own entry, so a folder with one file totals exactly that
  // file.
  EXPECT_EQ(onlyNotes.notes, onlyNotes.total);
  // Other categories larger than the total (the folder changed meanwhile): no negative remainder.
  StorageReport odd;
  // 10 - 20 gives -10, which otherBytes() raises to 0.
  odd.total = 10;
  odd.notes = 20;
  EXPECT_EQ(odd.otherBytes(), 0);
}

TEST(StorageReportTest, LinksAreCountedAsLinksAndNeverFollowedOutOfTheFolder) {
  files::PrivateTempDir dir;
  const fs::path outside = dir.path() / "outside";
  // Much larger than the limits checked below, so that following a link would show in the figures.
  write(outside / "big.bin", 2'000'000);
  const fs::path app = dir.path() / "Brindle";
  write(app / "history.json", 100);
  fs::create_directories(app / "Audio");
  fs::create_symlink(outside / "big.bin", app / "Audio" / "linked.m4a");
  fs::create_directory_symlink(outside, app / "Audio" / "linked-folder");
  fs::create_directory_symlink(outside, app / "Models");
  fs::create_directory_symlink(outside, app / "Pending");

  const StorageReport report = StorageReport::measure(app);
  EXPECT_LT(report.recordings.at("linked.m4a"), 100'000);
  EXPECT_LT(report.recordings.at("linked-folder"), 100'000);
  EXPECT_LT(report.models, 100'000);
  EXPECT_EQ(report.pendingCount, 0);  // a link is not the folder of waiting takes
  EXPECT_LT(report.total, 1'000'000);

  // The application folder itself may be a link: measured where it points.
  fs::create_directory_symlink(app, dir.path() / "moved");
  // measure() resolves the given path before it walks; the links found inside stay unresolved.
  EXPECT_EQ(StorageReport::measure(dir.path() / "moved").notes, report.notes);
}

TEST(StorageReportTest, ReportsProgressAndStopsWhenAsked) {
  files::PrivateTempDir dir;
  // The root, "Models" and 600 files make 602 items. With one call per 256 items, progress arrives
  // at 256 and 512, hence the two calls expected below.
  for (int i = 0; i < 600; ++i) write(dir.path() / "Models" / ("f" + std::to_string(i)), 10);
  std::vector<std::int64_t> seen;
  StorageReport::measure(dir.path(), {}, [&](std::int64_t items) { seen.push_back(items); });
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  std::stop_source stop;
  stop.request_stop();
  const StorageReport stopped = StorageReport::measure(dir.path(), stop.get_token());
  // The stop is seen before the first entry is added, and the root's own entry is not part of the
  // total, so nothing has been counted.
  EXPECT_EQ(stopped.total, 0);
}

}  // namespace
}  // namespace quillory
