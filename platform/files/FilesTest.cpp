#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileLock.h"
#include "platform/files/MappedFile.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/files/SafePath.h"
#include "tests/support/SmallFileSystem.h"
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
  const mode_t umaskBefore = ::umask(0);
  PrivateTempDir dir;
  const auto file = dir.path() / "nested/folder/notes.json";
  writeAtomically(file, "first");
  writeAtomically(file, "second");
  std::error_code ec;
  EXPECT_EQ(readFile(file, ec), "second");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The folders it made are the owner's alone, whatever the umask.
  for (const auto& folder : {dir.path() / "nested", dir.path() / "nested/folder"}) {
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  ::umask(umaskBefore);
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
  // A folder in the file's place is an error, not an empty file.
  EXPECT_FALSE(readFile(dir.path(), ec));
  EXPECT_EQ(ec, std::errc::is_a_directory);
}

TEST(MappedFile, MapsBytesEmptyFilesAndReportsWhatCannotBeMapped) {
  PrivateTempDir dir;
  writeAtomically(dir.path() / "data", std::string("ab\0c", 4));
  MappedFile mapped(dir.path() / "data");
  ASSERT_EQ(mapped.size(), 4u);
  EXPECT_EQ(std::string(mapped.bytes().begin(), mapped.bytes().end()), std::string("ab\0c", 4));
  // Moving hands the mapping over; the source is left empty.
  MappedFile moved(std::move(mapped));
  EXPECT_EQ(moved.bytes()[3], 'c');
  EXPECT_EQ(mapped.size(), 0u);

  writeAtomically(dir.path() / "empty", "");
  EXPECT_EQ(MappedFile(dir.path() / "empty").size(), 0u);
  const auto errorOf = [](const fs::path& path) {
    try {
      MappedFile file(path);
    } catch (const std::system_error& error) {
      return error.code();
    }
    return std::error_code();
  };
  EXPECT_EQ(errorOf(dir.path() / "absent"), std::errc::no_such_file_or_directory);
  EXPECT_EQ(errorOf(dir.path()), std::errc::is_a_directory);
}

TEST(AtomicFile, StaleTemporariesOfGoneWritersAreRemoved) {
  PrivateTempDir dir;
  // A process id that no process has any more: a child that has ended.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const auto hex = [](pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(pid));
    return std::string(text);
  };
  const auto now = fs::file_time_type::clock::now();
  struct sysinfo system {};
  ASSERT_EQ(::sysinfo(&system), 0);
  struct Case {
    std::string name;
    fs::file_time_type modified;
    bool removed;
  } cases[] = {
      {".history.json.tmp-" + hex(child) + "-1f2e3d4c5b6a7988", now - std::chrono::minutes(5), true},
      {".settings.json.tmp-" + hex(child) + "-0", now - std::chrono::hours(30), true},
      // Its writer may still be at it (a second instance, or one in another process namespace).
      {".history.json.tmp-" + hex(child) + "-abc", now, false},
      // A running writer, unless the file predates the last boot.
      {".history.json.tmp-" + hex(::getpid()) + "-abc", now - std::chrono::minutes(5), false},
      {".history.json.tmp-" + hex(::getpid()) + "-def",
       now - std::chrono::seconds(system.uptime) - std::chrono::hours(1), true},
      // Not ours.
      {"history.json", now - std::chrono::hours(30), false},
      {"history.json.tmp-" + hex(child) + "-abc", now - std::chrono::hours(30), false},
      {".history.json.tmp-xyz-abc", now - std::chrono::hours(30), false},
      {".history.json.tmp-" + hex(child) + "-", now - std::chrono::hours(30), false},
  };
  for (const auto& c : cases) {
    writeAtomically(dir.path() / c.name, "x");
    fs::last_write_time(dir.path() / c.name, c.modified);
  }
  // A link is never one of our temporaries.
  fs::create_symlink(dir.path() / "history.json", dir.path() / (".link.tmp-" + hex(child) + "-1"));
  EXPECT_EQ(removeStaleTemporaries(dir.path()), 3);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_symlink(dir.path() / (".link.tmp-" + hex(child) + "-1")));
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

// A copy kept aside leaves the file in place, is made once for the same file however often it is
// asked for, and once more for a file written since.
TEST(AtomicFile, KeepCopyAsideLeavesTheFileAndKeepsOneCopyOfIt) {
  PrivateTempDir dir;
  const auto file = dir.path() / "history.json";
  writeAtomically(file, "broken 1");
  const auto first = keepCopyAside(file);
  ASSERT_TRUE(first);
  EXPECT_EQ(keepCopyAside(file), first);
  std::error_code ec;
  EXPECT_EQ(readFile(file, ec), "broken 1");
  EXPECT_EQ(readFile(*first, ec), "broken 1");
  writeAtomically(file, "broken 2");
  const auto second = keepCopyAside(file);
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *first);
  EXPECT_EQ(readFile(*first, ec), "broken 1");
  EXPECT_EQ(readFile(*second, ec), "broken 2");
  EXPECT_FALSE(keepCopyAside(dir.path() / "absent.json"));
}

// Kept aside on a file system with hard links (a tmpfs) and on one without (FAT through FUSE,
// where link() fails with EPERM): a link or a copy, one per file however often it is asked for,
// the file moved or left as asked, and on a full disk a link still, where a copy cannot be made
// and leaves nothing behind.
TEST(AtomicFile, KeptAsideWithOrWithoutHardLinks) {
  using testing::SmallFileSystem;
  for (const auto kind : {SmallFileSystem::Kind::tmpfs, SmallFileSystem::Kind::fat}) {
    const bool fat = kind == SmallFileSystem::Kind::fat;
    SCOPED_TRACE(fat ? "FAT" : "tmpfs");
    SmallFileSystem disk(kind, 2 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
    const auto folder = disk.path() / "Brindle";
    fs::create_directory(folder);
    const auto file = folder / "history.json";
    const std::string damaged(3000, 'd');
    writeAtomically(file, damaged);
    std::error_code ec;

    const auto copy = keepCopyAside(file);
    ASSERT_TRUE(copy);
    EXPECT_EQ(keepCopyAside(file), copy);
    EXPECT_EQ(readFile(file, ec), damaged);
    EXPECT_EQ(readFile(*copy, ec), damaged);
    writeAtomically(file, "other");
    const auto second = keepCopyAside(file);
    ASSERT_TRUE(second);
    EXPECT_NE(second, copy);
    EXPECT_EQ(readFile(*second, ec), "other");

    const auto moved = keepAside(file);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readFile(*moved, ec), "other");

    // A full disk: a link takes no room, a copy does.
    writeAtomically(file, std::string(3000, 'e'));
    const auto before = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    EXPECT_EQ(disk.leaveFree(0), 0u);
    const auto onFullDisk = keepCopyAside(file);
    EXPECT_EQ(onFullDisk.has_value(), !fat);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), before + (fat ? 0 : 1));
    EXPECT_EQ(keepAside(file).has_value(), !fat);
    EXPECT_EQ(fs::exists(file), fat);
  }
}

TEST(AtomicFile, RegularFilesOnlyAreReadAsOwn) {
  PrivateTempDir dir;
  writeAtomically(dir.path() / "marker", "abc");
  fs::create_symlink(dir.path() / "marker", dir.path() / "link");
  std::error_code ec;
  EXPECT_EQ(readRegularFile(dir.path() / "marker", ec), "abc");
  EXPECT_FALSE(readRegularFile(dir.path() / "link", ec));
  EXPECT_EQ(ec, std::errc::too_many_symbolic_link_levels);
  EXPECT_FALSE(readRegularFile(dir.path(), ec));
  EXPECT_EQ(ec, std::errc::invalid_argument);
  EXPECT_FALSE(readRegularFile(dir.path() / "absent", ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST(FileLock, HeldUntilTheHolderEndsEvenWhenKilled) {
  PrivateTempDir dir;
  const auto path = dir.path() / "take.aac";
  EXPECT_FALSE(FileLock::isLocked(path));  // no file
  {
    FileLock lock(path);
    ASSERT_TRUE(lock.held());
    EXPECT_TRUE(FileLock::isLocked(path));
    EXPECT_FALSE(FileLock(path).held());
  }
  EXPECT_FALSE(FileLock::isLocked(path));

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLock lock(path);
    const char held = lock.held() ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_TRUE(FileLock::isLocked(path));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(FileLock::isLocked(path));
  ::close(ready[0]);
  ::close(ready[1]);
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
