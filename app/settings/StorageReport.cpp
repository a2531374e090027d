#include "app/settings/StorageReport.h"

#include <sys/stat.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace quillory {
namespace {

constexpr std::int64_t kProgressEvery = 256;

// Walks one measurement: counts the items it looks at and stops when asked.
struct Walk {
  std::stop_token stop;
  const StorageReport::Progress& progress;
  std::int64_t items = 0;

  void looked() {
    if (++items % kProgressEvery == 0 && progress) progress(items);
  }

  // lstat: a link is measured as itself, never as what it points to.
  static bool status(const fs::path& item, struct stat& info) { return ::lstat(item.c_str(), &info) == 0; }
  static std::int64_t allocated(const struct stat& info) { return std::int64_t(info.st_blocks) * 512; }

  std::int64_t bytes(const fs::path& item) {
    struct stat info {};
    if (!status(item, info)) return 0;
    looked();
    if (!S_ISDIR(info.st_mode)) return allocated(info);
    std::error_code error;
    // Without follow_directory_symlink the walk stays inside the folder.
    fs::recursive_directory_iterator it(item, fs::directory_options::skip_permission_denied, error);
    if (error) return 0;
    std::int64_t sum = 0;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
      if (error || stop.stop_requested()) break;
      struct stat entry {};
      if (status(it->path(), entry)) sum += allocated(entry);
      looked();
    }
    return sum;
  }
};

}  // namespace

std::int64_t StorageReport::recordingBytes() const {
  std::int64_t sum = 0;
  for (const auto& [name, bytes] : recordings) sum += bytes;
  return sum;
}

std::int64_t StorageReport::otherBytes() const {
  return std::max<std::int64_t>(0, total - models - recordingBytes() - pending - notes);
}

std::int64_t allocatedBytes(const fs::path& item) {
  const StorageReport::Progress none;
  return Walk{{}, none}.bytes(item);
}

StorageReport StorageReport::measure(const fs::path& given, std::stop_token stop, const Progress& progress) {
  // The folder itself may be a link (moved to another disk); everything inside it is measured
  // without following links.
  std::error_code error;
  fs::path appFolder = fs::canonical(given, error);
  if (error) appFolder = given;
  Walk walk{stop, progress};
  StorageReport report;
  struct stat info {};
  if (!Walk::status(appFolder, info)) return report;
  walk.looked();
  if (!S_ISDIR(info.st_mode)) {
    report.total = Walk::allocated(info);
    return report;
  }
  // One walk: every entry counts toward the total, and toward the part its place names. "Models"
  // and the notes file are one part each, every item directly inside "Audio" a recording of its
  // own and every item directly inside "Pending" a waiting take or its record. A folder's own
  // entry counts only in the total; what it holds counts in its part. Without
  // follow_directory_symlink the walk stays inside the folder, so a part that is a link counts
  // as the link.
  fs::recursive_directory_iterator it(appFolder, fs::directory_options::skip_permission_denied, error);
  if (error) return report;
  std::string top, item;
  for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
    if (error || stop.stop_requested()) break;
    const int depth = it.depth();
    const fs::path& path = it->path();
    if (depth == 0) top = path.filename().string();
    const bool inAudio = top == "Audio" && depth >= 1;
    const bool inPending = top == "Pending" && depth >= 1;
    if (depth == 1 && (inAudio || inPending)) {
      item = path.filename().string();
      if (inAudio) report.recordings.try_emplace(item, 0);
      if (inPending && path.extension() != ".json") ++report.pendingCount;
    }
    walk.looked();
    struct stat entry {};
    if (!Walk::status(path, entry)) continue;
    const std::int64_t bytes = Walk::allocated(entry);
    report.total += bytes;
    // The folder that makes the part (depth 0, or 1 for an item of "Audio" or "Pending") is left out.
    const int partDepth = inAudio || inPending ? 1 : 0;
    if (depth == partDepth && S_ISDIR(entry.st_mode)) continue;
    if (inAudio) {
      report.recordings[item] += bytes;
    } else if (inPending) {
      report.pending += bytes;
    } else if (top == "Models") {
      report.models += bytes;
    } else if (top == "history.json") {
      report.notes += bytes;
    }
  }
  return report;
}

}  // namespace quillory
