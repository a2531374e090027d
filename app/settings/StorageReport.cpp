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

  // The items directly inside a folder that is really one (not a link to one elsewhere).
  std::vector<fs::path> listing(const fs::path& folder) {
    std::vector<fs::path> items;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error))) return items;
    fs::directory_iterator it(folder, error);
    if (error) return items;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
      if (error) break;
      items.push_back(it->path());
    }
    return items;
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
  report.models = walk.bytes(appFolder / "Models");
  for (const fs::path& item : walk.listing(appFolder / "Audio")) {
    if (stop.stop_requested()) return report;
    report.recordings[item.filename().string()] = walk.bytes(item);
  }
  for (const fs::path& item : walk.listing(appFolder / "Pending")) {
    if (stop.stop_requested()) return report;
    report.pending += walk.bytes(item);
    if (item.extension() != ".json") ++report.pendingCount;
  }
  report.notes = walk.bytes(appFolder / "history.json");
  report.total = walk.bytes(appFolder);
  return report;
}

}  // namespace quillory
