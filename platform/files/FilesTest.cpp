#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/files/SafePath.h"
#include "tests/support/TestEnvironment.h"

namespace quillory::files {
namespace {

namespace fs = std::filesystem;

TEST(Paths, FollowXdgVariablesAndFallBackBelowHome) {
  testing::ScopedHome home;
  EXPECT_EQ(paths::appDataDir(), home.path() / ".local/share/Brindle");
  EXPECT_EQ(paths::appConfigDir(), home.path() / ".config/Quillory");
  testing::ScopedEnv unset("XDG_CACHE_HOME", std::nullopt);
  EXPECT_EQ(paths::cacheHome(), home.path() / ".cache");
  testing::ScopedEnv relative("XDG_DATA_HOME", "relative/path");
  EXPECT_EQ(paths::dataHome(), home.path() / ".local/share");
}

TEST(AtomicFile, WritesReplacesAndReads) {
  PrivateTempDir dir;
  const auto file = dir.path() / "nested/folder/notes.json";
  writeAtomically(file, "first");
  writeAtomically(file, "second");
  std::error_code ec;
  EXPECT_EQ(readFile(file, ec), "second");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(AtomicFile, MissingFileAndFailedWrite) {
  PrivateTempDir dir;
  std::error_code ec;
  EXPECT_FALSE(readFile(dir.path() / "absent", ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  // A file where a folder should be makes the write fail and keeps the old content.
  writeAtomically(dir.path() / "blocker", "keep");
  EXPECT_THROW(writeAtomically(dir.path() / "blocker/inside", "x"), std::system_error);
  EXPECT_EQ(readFile(dir.path() / "blocker", ec), "keep");
}

TEST(AtomicFile, KeepAsideNeverOverwrites) {
  PrivateTempDir dir;
  const auto file = dir.path() / "history.json";
  writeAtomically(file, "broken 1");
  auto first = keepAside(file);
  writeAtomically(file, "broken 2");
  auto second = keepAside(file);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_FALSE(fs::exists(file));
  std::error_code ec;
  EXPECT_EQ(readFile(*first, ec), "broken 1");
  EXPECT_EQ(readFile(*second, ec), "broken 2");
}

TEST(SafePath, PlainNamesAndContainedPaths) {
  for (const char* good : {"take.m4a", "A B.wav", "..hidden"}) EXPECT_TRUE(isPlainFileName(good)) << good;
  for (const char* bad : {"", ".", "..", "a/b", "/etc/passwd"}) EXPECT_FALSE(isPlainFileName(bad)) << bad;

  PrivateTempDir dir;
  EXPECT_EQ(resolveInside(dir.path(), "models/a.bin"), dir.path() / "models/a.bin");
  for (const char* bad : {"../x", "a/../../x", "/abs", "", "."}) {
    EXPECT_FALSE(resolveInside(dir.path(), bad)) << bad;
  }
  // A link on disk that leads out of the folder is refused too.
  fs::create_directory_symlink("/tmp", dir.path() / "out");
  EXPECT_FALSE(resolveInside(dir.path(), "out/x"));
}

TEST(PrivateTempDir, IsPrivateAndRemovedAfterUse) {
  fs::path kept;
  {
    PrivateTempDir dir;
    kept = dir.path();
    struct stat info {};
    ASSERT_EQ(::stat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const auto file = dir.createFile(".wav");
    EXPECT_EQ(file.extension(), ".wav");
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
}  // namespace quillory::files
