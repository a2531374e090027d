#pragma once
// The files of a cache folder whose content matched the hash the hub published for them, so
// that each is hashed once: ".sonwick-verified" in the folder, one "<hash> <path>" line per file.
// A file downloaded and hashed on the way is added; a file found in the cache without a line is
// hashed before it is trusted. Safe to use from the workers of one folder download at once.
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "speech/models/RemoteFile.h"

namespace sonwick::ModelHub {

inline constexpr std::string_view verifiedRecordName = ".sonwick-verified";

class VerifiedFiles {
 public:
  explicit VerifiedFiles(std::filesystem::path folder);

  // Whether the folder was ever checked (the record exists).
  static bool recorded(const std::filesystem::path& folder);

  bool contains(const RemoteFile& file) const;
  // Records the file and writes the record; a failed write only costs a second check later.
  void add(const RemoteFile& file);
  // Writes the record, also when no file had a hash: the folder has been checked.
  void save() const;

  // The recorded files (by their recorded paths) whose bytes no longer hash to what was recorded:
  // changed or cut after their check. `onDisk` gives the file of a recorded path (throwing for a
  // path it refuses, which is skipped); a file that is gone is not listed, the cache check
  // fetches it anyway. Reads every recorded file: for after a load failed, not for every load.
  std::vector<std::string> changedFiles(const std::function<std::filesystem::path(const std::string&)>& onDisk) const;
  // Drops the files from the record and writes it, so that a download checks them again.
  void forget(const std::vector<std::string>& paths);

 private:
  static std::string line(const RemoteFile& file);

  std::filesystem::path record_;
  mutable std::mutex mutex_;
  std::set<std::string> lines_;
};

}  // namespace sonwick::ModelHub
