#pragma once
// One measurement of what the application folder takes on disk, in allocated bytes: the speech
// models, each kept recording, the takes waiting to be transcribed, the notes file and the whole
// folder. Measuring only reads. Symbolic links are counted as the links they are and never
// followed, so nothing outside the folder is ever counted.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stop_token>
#include <string>

namespace quillory {

struct StorageReport {
  std::int64_t models = 0;
  // By file name, every item directly inside "Audio" (a folder with its recursive size).
  std::map<std::string, std::int64_t> recordings;
  // Every item directly inside "Pending", takes and their ".json" records alike.
  std::int64_t pending = 0;
  // The items of "Pending" whose extension is not exactly "json".
  int pendingCount = 0;
  std::int64_t notes = 0;
  std::int64_t total = 0;

  bool operator==(const StorageReport&) const = default;

  std::int64_t recordingBytes() const;
  // The bytes of the named recordings; a name without an entry counts 0.
  template <typename Names>
  std::int64_t bytesOf(const Names& names) const {
    std::int64_t sum = 0;
    for (const auto& name : names) {
      if (auto it = recordings.find(name); it != recordings.end()) sum += it->second;
    }
    return sum;
  }
  // What no category explains: never below 0.
  std::int64_t otherBytes() const;

  // Called now and then with the number of items looked at so far.
  using Progress = std::function<void(std::int64_t items)>;
  // Blocking; never on the main thread. A stop request ends the walk early with what was counted.
  static StorageReport measure(const std::filesystem::path& appFolder, std::stop_token stop = {},
                               const Progress& progress = {});
};

// The allocated bytes of a file, or of a folder's contents recursively (the folder's own entry
// left out). Anything unreadable counts 0; a link counts itself.
std::int64_t allocatedBytes(const std::filesystem::path& item);

}  // namespace quillory
