/*
 * Replaces, reads and sets aside whole files. A write fills a uniquely named temporary, flushes it
 * and renames it over the target; the writer's process id in that name later lets the sweep tell
 * abandoned temporaries from live ones. Reads collect a descriptor into one string. Files to be
 * kept get a timestamped second name, by hard link first and by copy where linking fails. Writes
 * report failure by exception, reads and folder creation through an error code, and the keeping
 * functions by an empty result.
 */
#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <random>
#include <sstream>

namespace quillory::files {
namespace {

[[noreturn]] void fail(const std::string& what) {
  // Reads errno at the throw, so callers restore it after any cleanup that may have changed it.
  throw std::system_error(errno, std::generic_category(), what);
}

// The process id keeps a forked child (whose generator state is a copy of its parent's) from
// choosing the names its parent chooses.
std::string randomSuffix() {
  // One engine per thread, so concurrent writers need no lock here.
  static thread_local std::mt19937_64 engine{std::random_device{}()};
  std::ostringstream out;
  out << std::hex << ::getpid() << '-' << engine();
  return out.str();
}

constexpr std::string_view kTemporaryMark = ".tmp-";

// The writer's process id in a temporary's name, when the name is one of ours.
std::optional<pid_t> temporaryWriter(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return std::nullopt;
  const auto mark = name.rfind(kTemporaryMark);
  // At least one character must stand between the leading dot and the mark: in ".a.tmp-1f-ab" the
  // mark is at 2. The search runs from the end because the target's own name may contain the mark
  // too.
  if (mark == std::string_view::npos || mark < 2) return std::nullopt;
  const auto rest = name.substr(mark + kTemporaryMark.size());
  const auto dash = rest.find('-');
  // Eight hex digits hold a 32-bit process id and sixteen the 64-bit random number. The first
  // limit also keeps std::stoul below from going out of range.
  if (dash == std::string_view::npos || dash == 0 || dash > 8 || dash + 1 == rest.size() || rest.size() - dash - 1 > 16) {
    return std::nullopt;
  }
  const auto isHex = [](std::string_view s) {
    return s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
  };
  if (!isHex(rest.substr(0, dash)) || !isHex(rest.substr(dash + 1))) return std::nullopt;
  const auto pid = std::stoul(std::string(rest.substr(0, dash)), nullptr, 16);
  // kill takes 0 as the caller's process group and negative numbers as groups too, so neither may
  // come out of a file name.
  if (pid == 0 || pid > 0x7fffffff) return std::nullopt;
  return static_cast<pid_t>(pid);
}

void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the new name is already in place, so a folder that cannot be opened is no failure
  // of the write.
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

void createPrivateFolders(const std::filesystem::path& folder, std::error_code& error) {
  error.clear();
  if (folder.empty()) return;
  if (std::filesystem::is_directory(folder, error)) return;
  // A missing folder is the expected case here, so the probe's error is dropped; mkdir reports a
  // real obstacle.
  error.clear();
  // Parents are made first. The root is its own parent, which ends the recursion.
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    createPrivateFolders(folder.parent_path(), error);
    if (error) return;
  }
  // mkdir's mode passes through the umask, which never adds rights: 0700 stays 0700 or less,
  // so the owner's rights are set again.
  if (::mkdir(folder.c_str(), 0700) != 0) {
    // Another process may have made the folder since the check above, which counts as success.
    if (errno == EEXIST && std::filesystem::is_directory(folder, error)) return;
    error = std::error_code(errno, std::generic_category());
    return;
  }
  if (::chmod(folder.c_str(), 0700) != 0) error = std::error_code(errno, std::generic_category());
}

void restrictToOwner(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return;
  // The mask includes the setuid, setgid and sticky bits, so a file with mode 04600 is changed as
  // well. A link matches neither type, since lstat describes the link itself.
  if (S_ISREG(info.st_mode) && (info.st_mode & 07777) != 0600) ::chmod(path.c_str(), 0600);
  if (S_ISDIR(info.st_mode) && (info.st_mode & 07777) != 0700) ::chmod(path.c_str(), 0700);
}

void writeAtomically(const std::filesystem::path& path, std::string_view bytes,
                     std::filesystem::perms mode) {
  // A bare file name has an empty parent; "." gives the temporary and the folder sync a real
  // folder.
  const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  std::error_code ec;
  if (createPrivateFolders(folder, ec); ec) {
    throw std::system_error(ec, "cannot create folder " + folder.string());
  }
  std::filesystem::path temporary;
  int fd = -1;
  // O_EXCL refuses a name that exists, and only that failure is worth another random name. Any
  // other one ends the loop with errno kept for fail.
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = folder / ("." + path.filename().string() + ".tmp-" + randomSuffix());
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) fail("cannot create " + temporary.string());
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  // write may take fewer bytes than asked: of 10 bytes it may take 4, and the next round offers
  // the other 6.
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      errno = saved;
      fail("cannot write " + temporary.string());
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    fail("cannot flush " + temporary.string());
  }
  // Has to follow the fsync: renamed earlier, the target could name a file whose bytes a crash had
  // lost.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    fail("cannot replace " + path.string());
  }
  // Flushes the folder entry, so that the rename itself lasts through a crash.
  syncFolder(folder);
}

int removeStaleTemporaries(const std::filesystem::path& folder) {
  using Clock = std::filesystem::file_time_type::clock;
  const auto now = Clock::now();
  struct sysinfo system {};
  // Process ids are reused after a boot, so a running process may carry a dead writer's id. With
  // an uptime of one hour, a temporary two hours old is stale whatever its id says. If sysinfo
  // fails, the minimum time leaves the process check alone to decide.
  const auto bootTime = ::sysinfo(&system) == 0 ? now - std::chrono::seconds(system.uptime) : Clock::time_point::min();
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename().string();
    const auto writer = temporaryWriter(name);
    if (!writer) continue;
    std::error_code statError;
    if (!std::filesystem::is_regular_file(it->symlink_status(statError))) continue;
    const auto modified = std::filesystem::last_write_time(it->path(), statError);
    // A modification time in the future gives a negative age and is skipped too.
    if (statError || now - modified < std::chrono::minutes(1)) continue;
    // Signal 0 only asks whether the process exists. EPERM means it runs under another user, so
    // ESRCH alone counts as gone.
    const bool writerGone = (::kill(*writer, 0) != 0 && errno == ESRCH) || modified < bootTime;
    if (writerGone && ::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

namespace {

// Reads what is left of an open descriptor and closes it; `error` tells a failed read.
std::optional<std::string> readAndClose(int fd, std::error_code& error) {
  std::string contents;
  char buffer[1 << 16];
  // Ends at a read of 0 bytes: a file of 70000 bytes usually comes as 65536, 4464 and 0. The
  // caller passes `error` cleared, because any value in it discards the contents below.
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = std::error_code(errno, std::generic_category());
    if (got <= 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (error) return std::nullopt;
  return contents;
}

}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& path, std::error_code& error) {
  error.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::error_code(errno, std::generic_category());
    return std::nullopt;
  }
  return readAndClose(fd, error);
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::error_code& error) {
  error.clear();
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO. The type is then
  // checked on the descriptor, so the file checked is the file read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::error_code(errno, std::generic_category());
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = std::error_code(errno, std::generic_category());
  } else if (!S_ISREG(info.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
  }
  if (error) {
    ::close(fd);
    return std::nullopt;
  }
  return readAndClose(fd, error);
}

namespace {

constexpr std::string_view kUnreadableMark = ".unreadable-";

// Copies the file to `target`, which must not exist yet. Returns 0, or the errno of the failure
// (EEXIST: the name is taken); a copy that fails half way is removed.
int copyTo(const std::filesystem::path& path, const std::filesystem::path& target) {
  const int in = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int saved = errno;
    ::close(in);
    return saved;
  }
  int failure = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failure = errno;
    if (got <= 0) break;
    // Writes out the whole block despite short writes; `done` counts the bytes already taken.
    for (ssize_t done = 0; failure == 0 && done < got;) {
      const ssize_t written = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) failure = errno;
      else done += written;
    }
    if (failure != 0) break;
  }
  if (failure == 0 && ::fsync(out) != 0) failure = errno;
  // close can report a late write error, but an earlier failure keeps its own errno.
  if (::close(out) != 0 && failure == 0) failure = errno;
  ::close(in);
  if (failure != 0) {
    ::unlink(target.c_str());
    return failure;
  }
  syncFolder(target.parent_path());
  return 0;
}

// Gives the file a second name "<name>.unreadable-<UTC time>[-n]" beside it; link never replaces
// an existing file, unlike rename. Where the file system has no hard links (FAT, exFAT, many FUSE
// mounts) or refuses this one, the file is copied to that name instead.
std::optional<std::filesystem::path> linkAside(const std::filesystem::path& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = path.filename().string() + std::string(kUnreadableMark) + stamp;
  bool copying = false;
  // The first try uses the bare stamp, later ones add "-1" to "-99". A taken name moves on to the
  // next number. Any other link failure switches to copying for good, starting with the same name.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto target = path.parent_path() / (attempt == 0 ? base : base + "-" + std::to_string(attempt));
    if (!copying) {
      if (::link(path.c_str(), target.c_str()) == 0) return target;
      if (errno == EEXIST) continue;
      copying = true;
    }
    const int failure = copyTo(path, target);
    if (failure == 0) return target;
    if (failure != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Whether the two files hold the same bytes.
bool sameContent(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  const auto first = readRegularFile(a, error);
  // A file that cannot be read counts as different, which costs at most another kept name.
  if (!first) return false;
  const auto second = readRegularFile(b, error);
  return second && *first == *second;
}

}  // namespace

std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path) {
  auto target = linkAside(path);
  // The old name goes only once the second one exists, so the content has a name throughout.
  if (target) ::unlink(path.c_str());
  return target;
}

std::optional<std::filesystem::path> keepCopyAside(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + std::string(kUnreadableMark);
  struct stat original {};
  if (::lstat(path.c_str(), &original) != 0) return std::nullopt;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    struct stat other {};
    if (!it->path().filename().string().starts_with(prefix) || ::lstat(it->path().c_str(), &other) != 0) continue;
    // The same device and inode mean a hard link to this very file. An atomic rewrite gives the
    // path a new inode, so a name kept for the earlier content no longer matches here.
    if (other.st_dev == original.st_dev && other.st_ino == original.st_ino) return it->path();
    // A copy made where no link could be: the same bytes are the same file kept.
    if (S_ISREG(other.st_mode) && other.st_size == original.st_size && sameContent(path, it->path())) {
      return it->path();
    }
  }
  // Also reached when the folder cannot be listed, so a new name is then tried without looking for
  // an earlier one.
  return linkAside(path);
}

}  // namespace quillory::files
