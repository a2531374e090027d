#pragma once
// An advisory lock (flock) on a file that a process holds while it writes it, so that another
// process can tell a file in use from one left behind. The system drops the lock when the holder
// ends, also when it is killed.
#include <filesystem>

namespace quillory::files {

class FileLock {
 public:
  // Opens (creating when missing, mode 0600) and locks `path` exclusively without waiting; holds
  // nothing when that fails.
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }

  // Whether some holder (this process included) locks `path` now.
  static bool isLocked(const std::filesystem::path& path);

 private:
  int fd_ = -1;
};

}  // namespace quillory::files
