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
//
// Other processes (an editor, a settings tool) may change the file while the store is open. Each
// change first reads the file again and takes over what others wrote, so that no stale value is
// written over theirs; a key changed here whose write failed (a full disk) keeps the value held. Their changes are also seen through inotify: wait for
// notificationHandle() to become readable (a SettingsFileNotifier does that on the Qt event loop)
// and call processNotifications(), which tells observers the keys that changed. A file that
// another process left unparseable is kept aside before the next write; a removed file is
// written anew with the values held.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/defaults/SettingsStore.h"

namespace quillory {

class FileSettingsStore final : public SettingsStore {
 public:
  explicit FileSettingsStore(std::filesystem::path file);
  ~FileSettingsStore() override;
  FileSettingsStore(const FileSettingsStore&) = delete;
  FileSettingsStore& operator=(const FileSettingsStore&) = delete;

  // <settings folder>/settings.json.
  static std::filesystem::path defaultPath();
  // The application's store at defaultPath(), created on first use.
  static FileSettingsStore& standard();

  const std::filesystem::path& path() const { return path_; }
  // Where an unreadable settings file was moved when this store was opened.
  std::optional<std::filesystem::path> keptAsidePath() const;
  // The last failure to write the file, naming it and why (a full disk: "No space left on
  // device"), cleared by the next successful write. The values stay in memory meanwhile, and each
  // change tries the write again.
  std::optional<std::string> lastWriteError() const;
  // After a failed write: reads the file again as a change does, then writes the values held,
  // without a change. Returns whether the file now holds them (true when nothing failed).
  bool saveAgain();

  std::optional<SettingsValue> value(std::string_view key) const override;
  bool holdsEntry(std::string_view key) const override;

  // A descriptor that becomes readable when the settings folder changed; the same for the
  // store's life. -1 when change notification is not possible.
  int notificationHandle() const { return inotify_; }
  // Reads the pending change events without waiting and, when the file changed, reads it and
  // tells observers the keys whose values others changed.
  void processNotifications();

 protected:
  bool store(std::string_view key, std::optional<SettingsValue> value) override;

 private:
  void load();
  void watchFolder();
  // Takes over what another process wrote to the file since this store last read or wrote it,
  // adding the keys whose values changed to `changed`.
  void refreshLocked(std::vector<std::string>& changed);
  void persistLocked();

  std::filesystem::path path_;
  mutable std::mutex mutex_;
  std::map<std::string, SettingsValue, std::less<>> values_;
  // Entries of a form this version does not know, as JSON text, kept to be written back.
  std::map<std::string, std::string, std::less<>> foreign_;
  // The file's text as this store last read or wrote it.
  std::optional<std::string> diskText_;
  // The keys changed here since the last write that succeeded: what another process writes
  // meanwhile is taken over for every other key, and these keep the value held.
  std::set<std::string, std::less<>> unsaved_;
  // Another process left the file unparseable: it is kept aside before the next write.
  bool diskUnreadable_ = false;
  int inotify_ = -1;
  int watch_ = -1;
  std::optional<std::filesystem::path> keptAside_;
  std::optional<std::string> writeError_;
  bool writable_ = true;
};

}  // namespace quillory
