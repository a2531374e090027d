#pragma once
// The two folders of recordings on disk: "Pending" (takes not yet turned into a delivered note,
// each with a JSON side record named by the take's id) and "Audio" (recordings kept with their
// notes). Used on the main thread; no operation reports an error: each has its fallback.
//
// Side records are written and removed by the store's own worker thread, in the order the calls
// came, each write atomic and flushed to disk as before; the main thread never waits for the
// disk on them. What was saved or removed in this run is answered from memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/concurrency/WorkerPool.h"
#include "platform/json/Dates.h"
#include "platform/json/Uuid.h"

namespace quillory {

class AudioStore {
 public:
  struct Pending {
    enum class Purpose { PlanCorrection };

    Uuid id;
    // A plain file name inside Pending; the recorder hands a take over with the path of its
    // recording here, until the controller moves it into Pending.
    std::string file;
    double duration = 0;
    std::optional<Uuid> target;
    Date recordedAt;
    std::optional<std::string> transcript;
    std::optional<std::string> transcriptionModel;
    std::optional<Purpose> purpose;
    // Recorded as the first-run window's practice: never delivered into another application.
    // Written only when set, as a key of its own: older builds skip keys they do not know and
    // read the record as an ordinary take (an unknown `purpose` value would make it unreadable).
    bool practice = false;

    bool operator==(const Pending&) const = default;
    // Compact JSON: absent fields left out, dates as seconds since 1970 with their fraction.
    std::string encode() const;
    // Nullopt for a record that lacks a required key, has a wrong type, an unknown purpose, or a
    // `file` that is not a plain file name. A record without `practice` is an ordinary take.
    static std::optional<Pending> decode(const std::string& text);
  };

  // Writes a side record; throws on failure. The default writes atomically.
  using WriteFunction = std::function<void(const std::filesystem::path&, std::string_view)>;

  // Root: the given folder, else the application's folder; creates "Pending" and "Audio", and
  // clears what interrupted writes left in Pending.
  explicit AudioStore(std::optional<std::filesystem::path> root = std::nullopt, WriteFunction write = {});
  // Writes and removes what is still queued first.
  ~AudioStore();
  AudioStore(const AudioStore&) = delete;
  AudioStore& operator=(const AudioStore&) = delete;

  // A take of this length or shorter holds nothing worth transcribing.
  static constexpr double kMinimumTake = 0.5;

  // The file name of a new take's recording, with the extension of its container. A practice
  // take's name says so, so that one interrupted before its side record was written is
  // recovered as practice.
  static std::string newTakeName(std::string_view extension, bool practice);

  const std::filesystem::path& pendingFolder() const { return pendingFolder_; }

  // Takes are recorded into Pending, so that a program killed mid-take leaves them where the next
  // start looks. Call once at start, before takes are recorded and before loadAllPending(): what
  // no side record names and no running take holds (a compressed take's ".pcm" sample journal,
  // completed into a ".wav" that replaces its ".aac" journal and ".m4a"; else its ".aac" journal,
  // completed into its ".m4a"; a live take's ".wav", its header completed; a finished take whose
  // record was never written) becomes a pending take again, dated by when it was last written, and
  // practice when its name says so. Files too
  // short to be a take are removed, unreadable ones left alone. Returns the recovered takes.
  std::vector<Pending> recoverInterruptedTakes();
  const std::filesystem::path& audioFolder() const { return audioFolder_; }

  // Moves a finished take into Pending under its own name (copying when a move is not possible)
  // and returns that name. A take that cannot be stored there (a full disk: one the recorder kept
  // in memory) is left where it is and known by that name for the rest of the run (fileOf());
  // nullopt when there is no such file or its name is not a plain file name.
  std::optional<std::string> adoptTake(const std::filesystem::path& take);
  // Where the recording of a pending take is: in Pending, or where a take that could not be stored
  // was left.
  std::filesystem::path fileOf(const Pending& record) const;
  // Queues the side record's write and returns at once.
  void savePending(const Pending& record);
  std::vector<Pending> loadAllPending();
  std::optional<std::pair<std::string, std::string>> savedTranscript(const Uuid& id);
  void removePending(const Pending& record);
  void removeAllPending();

  // Copies the take's audio into Audio as "<note id>-<suffix>.<extension>" and returns the name.
  // The copy is complete or absent: it is written beside and renamed into place.
  std::optional<std::string> keepRecording(const Pending& record, const Uuid& noteId,
                                           const std::string& suffix);
  std::optional<std::string> keepImportedMedia(const std::filesystem::path& source, const Uuid& noteId);
  // Ends a delivered take: keeps its recording when `keepForNote` is given, and removes the
  // pending take only when nothing is to be kept or the recording was kept. Returns the kept
  // name; `removed` tells whether the pending take is gone.
  struct Finished {
    std::optional<std::string> keptName;
    bool removed = false;
  };
  Finished finishPending(const Pending& record, const std::optional<Uuid>& keepForNote,
                         const std::string& suffix);

  // The file of a kept recording by its name; nullopt for a name that is not a plain file name.
  std::optional<std::filesystem::path> keptFile(const std::string& name) const;
  // Removes one kept recording by its plain name (a link is removed, never what it points to).
  void removeKeptRecording(const std::string& name);
  void removeAllKeptAudio();
  std::int64_t keptAudioBytes();
  // Forget the measured size (after a client deleted files of Audio).
  void invalidateSize() { cachedBytes_.reset(); }

  // Returns once every side record saved or removed before the call is on disk or gone.
  void flush();

 private:
  std::optional<std::string> copyInto(const std::filesystem::path& source, const std::string& name);
  // Gives the recording folders and what is in them to the owner alone.
  void restrictRecordings() const;
  std::filesystem::path recordFile(const Uuid& id) const;
  std::filesystem::path pendingFolder_;
  std::filesystem::path audioFolder_;
  std::optional<std::int64_t> cachedBytes_;
  WriteFunction write_;
  // Side records saved (a value) or removed (nullopt) in this run, or loaded from disk.
  std::unordered_map<Uuid, std::optional<Pending>> known_;
  // Takes of this run that could not be stored in Pending, by name: where they are.
  std::unordered_map<std::string, std::filesystem::path> outside_;
  WorkerPool worker_{"audio-store"};
};

}  // namespace quillory
