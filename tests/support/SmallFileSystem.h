#pragma once
// A small file system of a test's own, mounted for the life of the object: a tmpfs of a given
// size, or a FAT image mounted through FUSE (fusefat, a file system without hard links, where
// link() fails with EPERM as on FAT, exFAT and many FUSE mounts). Mounting needs root and, for
// FAT, mkfs.vfat and fusefat; where it cannot be made, mounted() is false and skipReason() says
// why, for GTEST_SKIP.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/files/PrivateTempDir.h"

namespace quillory::testing {

class SmallFileSystem {
 public:
  enum class Kind { tmpfs, fat };

  SmallFileSystem(Kind kind, std::uint64_t bytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& skipReason() const { return skipReason_; }
  // The mounted folder (mode 0700 where the file system keeps modes).
  const std::filesystem::path& path() const { return mountPoint_; }

  // Fills the file system with a file of its own until at most `bytes` are left (0: a write of
  // one more byte fails with ENOSPC). Returns the bytes then free.
  std::uint64_t leaveFree(std::uint64_t bytes);
  // Removes what leaveFree() wrote.
  void freeRoom();
  std::uint64_t available() const;

 private:
  files::PrivateTempDir folder_{"quillory-small-fs"};
  std::filesystem::path mountPoint_;
  std::filesystem::path filler_;
  bool mounted_ = false;
  std::string skipReason_;
};

}  // namespace quillory::testing
