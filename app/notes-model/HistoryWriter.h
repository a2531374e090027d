#pragma once
// Writes the notes file on a background thread. Only the newest snapshot waits: snapshots that
// arrive faster than the disk replace the one pending, so a burst of changes costs one write.
// Each write replaces the file atomically, so an interrupted write leaves the previous file. Notes
// unchanged since the last write are not encoded again.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/notes-model/NotesFile.h"
#include "app/notes-model/SyncedHistory.h"

namespace quillory {

class HistoryWriter {
 public:
  // Writes bytes to the file; throws on failure. The default writes atomically.
  using WriteFunction = std::function<void(const std::filesystem::path&, std::string_view)>;
  // Told on the writer thread after every write: nullopt on success, else what went wrong (for a
  // system error, its reason alone: the caller names the file).
  using ResultHandler = std::function<void(std::optional<std::string> error)>;

  explicit HistoryWriter(std::filesystem::path file, ResultHandler onResult = {}, WriteFunction write = {});
  // Writes what is still pending, then stops the thread.
  ~HistoryWriter();
  HistoryWriter(const HistoryWriter&) = delete;
  HistoryWriter& operator=(const HistoryWriter&) = delete;

  // Returns at once; callable from any thread. The snapshot is encoded on the writer's thread.
  void schedule(HistorySnapshot snapshot);
  // Returns when every snapshot scheduled before the call is written or has failed. Must not be
  // called from the result handler.
  void flush();

  const std::filesystem::path& file() const { return file_; }

  // What the file holds as far as this writer knows: the snapshot of the last write that
  // succeeded (or the one named by onDisk), and whether the newest write failed. Any thread.
  struct Outcome {
    std::optional<HistorySnapshot> written;
    bool failed = false;
    std::string failure;  // why the newest write failed, as the result handler was told
  };
  Outcome outcome() const;
  // The file already holds these notes (as read at the start).
  void onDisk(HistorySnapshot snapshot);

 private:
  void run();

  std::filesystem::path file_;
  ResultHandler onResult_;
  notesfile::NoteEncodings encodings_;  // writer thread only
  WriteFunction write_;

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::optional<HistorySnapshot> pending_;
  std::uint64_t scheduled_ = 0;  // sequence number of the newest scheduled snapshot
  std::uint64_t done_ = 0;       // sequence number of the newest snapshot written or failed
  Outcome outcome_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace quillory
