/*
 * Gives a test a real mount of limited size that can be filled down to a chosen amount of free
 * space. The constructor either mounts it or records a reason to skip, and the destructor unmounts
 * only what was mounted. Filling and freeing work through one filler file inside the mount,
 * steered by the free space the system reports.
 */
#include "tests/support/SmallFileSystem.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace quillory::testing {
namespace {

// Runs a program found on PATH with its output discarded; its exit status, or -1 when it could
// not be started.
int run(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, which must stay unchanged until the spawn.
  for (auto& each : arguments) argv.push_back(each.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit status and counts as -1 too.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

SmallFileSystem::SmallFileSystem(Kind kind, std::uint64_t bytes) : mountPoint_(folder_.path() / "mount") {
  std::filesystem::create_directory(mountPoint_);
  filler_ = mountPoint_ / ".filler";
  if (kind == Kind::tmpfs) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      skipReason_ = std::string("a tmpfs could not be mounted (needs root): ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
    return;
  }
  const auto image = folder_.path() / "fat.img";
  const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // The image's length sets the size of the file system, and ftruncate sets it without writing any
  // data.
  const bool sized = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(bytes)) == 0;
  if (fd >= 0) ::close(fd);
  if (!sized || run({"mkfs.vfat", image.string()}) != 0) {
    skipReason_ = "no FAT image could be made (mkfs.vfat from dosfstools is missing)";
    return;
  }
  if (run({"fusefat", "-o", "rw+", image.string(), mountPoint_.string()}) != 0) {
    skipReason_ = "the FAT image could not be mounted (fusefat is missing, or FUSE needs root)";
    return;
  }
  mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
  if (!mounted_) return;
  // A plain unmount fails while something in the mount is still in use; the lazy one detaches it
  // from the folder at once.
  if (::umount2(mountPoint_.c_str(), 0) != 0) ::umount2(mountPoint_.c_str(), MNT_DETACH);
}

std::uint64_t SmallFileSystem::available() const {
  struct statvfs info {};
  if (::statvfs(mountPoint_.c_str(), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

std::uint64_t SmallFileSystem::leaveFree(std::uint64_t bytes) {
  const int fd = ::open(filler_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return available();
  // Large blocks while there is room for them, then smaller ones, down to single bytes when
  // nothing is to be left.
  std::vector<char> block(1 << 16, 'x');
  // To leave 8192 of 204800 bytes, the first size, 65536, is written three times (139264, 73728,
  // 8192 left), and no smaller size fits after that. A failed write only moves on to the next
  // size.
  for (std::size_t size = block.size(); size > 0; size /= 2) {
    while (available() >= bytes + size) {
      if (::write(fd, block.data(), size) < 0) break;
    }
  }
  // No free blocks can still mean room in the filler's last block, so single bytes go in until a
  // write fails.
  while (bytes == 0 && ::write(fd, block.data(), 1) == 1) {
  }
  ::fsync(fd);
  ::close(fd);
  // Space goes in whole blocks, so less than `bytes` may remain: with 4096-byte blocks, 8192 free
  // and 5000 asked for, 4096 are left.
  return available();
}

void SmallFileSystem::freeRoom() { ::unlink(filler_.c_str()); }

}  // namespace quillory::testing
