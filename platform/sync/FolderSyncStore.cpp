/*
 * Keeps each sync value in a file named after its key and reports the changes that others make in
 * the folder. Reads and writes look the folder up in the setting each time, while watch_, watched_
 * and ownPending_ describe the folder that inotify follows and are guarded by watchLock_. setData
 * counts the rename event that its write will cause; processNotifications uses up that count and
 * passes the other changed keys on. Observers are told after the lock is released.
 */
#include "platform/sync/FolderSyncStore.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/files/InotifyEvents.h"

namespace quillory {
namespace {

// A close after writing covers files written in place, a move covers files renamed into position,
// and the two SELF events tell that the folder itself went away. Queue overflow and IN_IGNORED
// arrive without being asked for.
constexpr std::uint32_t kWatchedEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM |
                                         IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

// The checks are made on the open descriptor, so the file examined is the file read. O_NOFOLLOW
// makes opening a link fail, which counts as unreadable, and O_NONBLOCK keeps a FIFO without a
// writer from blocking the open.
SyncValue readKeyFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {errno == ENOENT ? SyncValue::State::absent : SyncValue::State::unreadable, {}};
  SyncValue result{SyncValue::State::unreadable, {}};
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::size_t>(info.st_size) <= FolderSyncStore::kMaxValueBytes) {
    std::string bytes;
    char buffer[65536];
    bool failed = false;
    while (true) {
      const ssize_t count = ::read(fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) failed = true;
      if (count <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(count));
      // Checked again while reading, because the file may have grown since fstat.
      if (bytes.size() > FolderSyncStore::kMaxValueBytes) {
        failed = true;
        break;
      }
    }
    if (!failed) result = {SyncValue::State::present, std::move(bytes)};
  }
  ::close(fd);
  return result;
}

// Sorted because a directory is listed in no particular order. A folder that cannot be opened
// gives no keys.
std::vector<std::string> keysIn(const std::filesystem::path& folder) {
  std::vector<std::string> keys;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    auto name = entry.path().filename().string();
    if (isValidSyncKey(name) && entry.is_regular_file(error)) keys.push_back(std::move(name));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace

FolderSyncStore::FolderSyncStore(SettingsStore& settings)
    : settings_(settings), inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  // Keys are reported only when the watched folder really became another one; clearing the setting
  // leaves watched_ empty and reports nothing.
  settingObservation_ = settings_.observe([this](const std::string& key) {
    if (key == kFolderSetting && watchCurrentFolder() && !watched_.empty()) {
      notifyExternalChanges(keysIn(watched_));
    }
  });
  // The first watch is set up silently: files already in the folder are not announced as changes.
  watchCurrentFolder();
}

// The settings observer goes first, since its callback uses the watch members. Closing the
// descriptor also removes its watch.
FolderSyncStore::~FolderSyncStore() {
  settingObservation_.reset();
  if (inotify_ >= 0) ::close(inotify_);
}

std::optional<std::filesystem::path> FolderSyncStore::folder() const {
  const auto setting = settings_.stringValue(kFolderSetting);
  if (!setting || setting->empty()) return std::nullopt;
  std::filesystem::path path(*setting);
  std::error_code error;
  if (!path.is_absolute() || !std::filesystem::is_directory(path, error)) return std::nullopt;
  return path.lexically_normal();
}

// The counts go with the watch: events of an old watch are skipped in processNotifications, so
// nothing would use them up, and they would hide changes in the next folder.
void FolderSyncStore::unwatch() {
  if (watch_ >= 0 && inotify_ >= 0) ::inotify_rm_watch(inotify_, watch_);
  watch_ = -1;
  watched_.clear();
  ownPending_.clear();
}

bool FolderSyncStore::watchCurrentFolder() {
  const auto current = folder();
  std::lock_guard lock(watchLock_);
  // While watch_ is -1 the same path is gone through again, so a watch that could not be added
  // gets another try.
  if (current && *current == watched_ && watch_ >= 0) return false;
  if (!current && watched_.empty()) return false;
  unwatch();
  if (!current) return true;
  watched_ = *current;
  if (inotify_ >= 0) watch_ = ::inotify_add_watch(inotify_, watched_.c_str(), kWatchedEvents);
  return true;
}

bool FolderSyncStore::isConfigured() const {
  const auto setting = settings_.stringValue(kFolderSetting);
  return setting && !setting->empty();
}

// Looking at the folder again here picks up one that was created after the setting was made.
bool FolderSyncStore::synchronize() {
  watchCurrentFolder();
  const auto current = folder();
  return current && ::access(current->c_str(), R_OK | W_OK | X_OK) == 0;
}

SyncValue FolderSyncStore::value(std::string_view key) const {
  if (!isValidSyncKey(key)) return {};
  const auto current = folder();
  if (!current) return {};
  return readKeyFile(*current / std::string(key));
}

std::string FolderSyncStore::location(std::string_view key) const {
  const auto current = folder();
  return current ? (*current / std::string(key)).string() : std::string(key);
}

bool FolderSyncStore::setData(std::string_view key, std::string_view bytes) {
  if (!isValidSyncKey(key)) return false;
  const auto current = folder();
  if (!current) return false;
  // The rename over the key file comes back as one event; it is not somebody else's change.
  // Counted before the write, so that a notification read meanwhile already knows it.
  const std::string name(key);
  bool counted = false;
  {
    std::lock_guard lock(watchLock_);
    // Counted only when the target is the watched folder. Otherwise no event would use up the
    // count, and a later change by someone else would be swallowed.
    if (watch_ >= 0 && *current == watched_) {
      ++ownPending_[name];
      counted = true;
    }
  }
  try {
    files::writeAtomically(*current / name, bytes);
  } catch (const std::system_error&) {
    if (counted) {
      std::lock_guard lock(watchLock_);
      // The entry is looked up anew because an overflow or a change of folder may have cleared the
      // counts during the write.
      if (auto own = ownPending_.find(name); own != ownPending_.end() && --own->second == 0) ownPending_.erase(own);
    }
    return false;
  }
  return true;
}

void FolderSyncStore::processNotifications() {
  if (inotify_ < 0) return;
  std::vector<std::string> changed;
  bool everything = false;
  bool folderGone = false;
  std::unique_lock lock(watchLock_);
  files::readInotifyEvents(inotify_, [&](const inotify_event& event) {
    // Events were lost, so any key may have changed. This comes before the watch comparison
    // because an overflow event carries -1 as its watch.
    if (event.mask & IN_Q_OVERFLOW) {
      everything = true;
      return;
    }
    if (event.wd != watch_) return;  // left over from a folder no longer watched
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
      folderGone = true;
      return;
    }
    if (event.len == 0) return;
    const std::string name(event.name);
    if (!isValidSyncKey(name)) return;
    if (event.mask & IN_MOVED_TO) {
      // Events are matched by number, not by origin. If another process and then this store rename
      // over one key, the count of 1 absorbs the first event and the second is reported, so the
      // key is still announced once.
      if (auto own = ownPending_.find(name); own != ownPending_.end() && own->second > 0) {
        if (--own->second == 0) ownPending_.erase(own);
        return;
      }
    }
    if (std::find(changed.begin(), changed.end(), name) == changed.end()) {
      changed.push_back(name);
    }
  });
  if (everything && !watched_.empty()) {
    changed = keysIn(watched_);
    ownPending_.clear();
  }
  // Done after the loop, so that the events behind this one are still compared with the right
  // watch, and after keysIn, which needs watched_.
  if (folderGone) unwatch();
  // Observers may call setData, which takes this same non-recursive lock.
  lock.unlock();
  notifyExternalChanges(changed);
}

}  // namespace quillory
