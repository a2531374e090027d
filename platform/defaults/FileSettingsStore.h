#pragma once
// The settings store kept in one JSON file ("settings.json" in the settings folder).
//
// Each key is a member of one JSON object. Booleans, integers, doubles, strings and string lists
// are plain JSON; the other types are one-member objects: {"$data": "<base64>"},
// {"$date": <seconds since 1970, to the microsecond>}, {"$dict": {"key": "text", ...}}. An entry of any other form
// reads as absent but is written back unchanged, so nothing a newer version stored is lost.
//
// Every change rewrites the file atomically. A file that cannot be read or parsed is moved aside
// ("settings.json.unreadable-<time>") and the store starts empty; should even that move fail,
// the store keeps changes in memory only and never writes over the file.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/defaults/SettingsStore.h"

namespace quillory {

class FileSettingsStore final : public SettingsStore {
 public:
  explicit FileSettingsStore(std::filesystem::path file);

  // <settings folder>/settings.json.
  static std::filesystem::path defaultPath();
  // The application's store at defaultPath(), created on first use.
  static FileSettingsStore& standard();

  const std::filesystem::path& path() const { return path_; }
  // Where an unreadable settings file was moved when this store was opened.
  std::optional<std::filesystem::path> keptAsidePath() const;
  // The last failure to write the file, cleared by the next successful write.
  std::optional<std::string> lastWriteError() const;

  std::optional<SettingsValue> value(std::string_view key) const override;

 protected:
  bool store(std::string_view key, std::optional<SettingsValue> value) override;

 private:
  void load();
  void persistLocked();

  std::filesystem::path path_;
  mutable std::mutex mutex_;
  std::map<std::string, SettingsValue, std::less<>> values_;
  // Entries of a form this version does not know, as JSON text, kept to be written back.
  std::map<std::string, std::string, std::less<>> foreign_;
  std::optional<std::filesystem::path> keptAside_;
  std::optional<std::string> writeError_;
  bool writable_ = true;
};

}  // namespace quillory
