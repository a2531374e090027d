#pragma once
// The one notes store of the process: every note in memory, newest first, kept in the notes file
// by a background writer, with tombstones of deleted notes for sync. Main thread only.
//
// The notes are held as an immutable shared snapshot: a change builds a new list of pointers
// (sharing every note it does not change), and the writer and sync take the snapshot as it is, so
// no change copies the whole list of notes.
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "app/notes-model/HistoryWriter.h"
#include "app/notes-model/NoteSearch.h"
#include "app/notes-model/SyncedHistory.h"
#include "platform/clock/Clock.h"

namespace quillory {

// The notes of a snapshot as a read-only sequence of notes; cheap to copy, and unchanged by later
// changes of the store.
class NoteSequence {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Transcript;
    using difference_type = std::ptrdiff_t;
    using pointer = const Transcript*;
    using reference = const Transcript&;

    const_iterator() = default;
    explicit const_iterator(HistorySnapshot::Notes::const_iterator at) : at_(at) {}
    reference operator*() const { return **at_; }
    pointer operator->() const { return at_->get(); }
    reference operator[](difference_type n) const { return *at_[n]; }
    const_iterator& operator++() { ++at_; return *this; }
    const_iterator operator++(int) { auto was = *this; ++at_; return was; }
    const_iterator& operator--() { --at_; return *this; }
    const_iterator operator--(int) { auto was = *this; --at_; return was; }
    const_iterator& operator+=(difference_type n) { at_ += n; return *this; }
    const_iterator& operator-=(difference_type n) { at_ -= n; return *this; }
    const_iterator operator+(difference_type n) const { return const_iterator(at_ + n); }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it + n; }
    const_iterator operator-(difference_type n) const { return const_iterator(at_ - n); }
    difference_type operator-(const const_iterator& other) const { return at_ - other.at_; }
    auto operator<=>(const const_iterator&) const = default;

   private:
    HistorySnapshot::Notes::const_iterator at_;
  };
  using iterator = const_iterator;
  using value_type = Transcript;
  using size_type = std::size_t;

  explicit NoteSequence(std::shared_ptr<const HistorySnapshot::Notes> notes) : notes_(std::move(notes)) {}

  const_iterator begin() const { return const_iterator(notes_->begin()); }
  const_iterator end() const { return const_iterator(notes_->end()); }
  std::size_t size() const { return notes_->size(); }
  bool empty() const { return notes_->empty(); }
  const Transcript& operator[](std::size_t i) const { return *(*notes_)[i]; }
  const Transcript& front() const { return *notes_->front(); }
  const Transcript& back() const { return *notes_->back(); }

 private:
  std::shared_ptr<const HistorySnapshot::Notes> notes_;
};

class HistoryStore final : public QObject {
  Q_OBJECT
  Q_PROPERTY(qint64 revision READ revision NOTIFY revisionChanged)
  Q_PROPERTY(int count READ count NOTIFY itemsChanged)
  Q_PROPERTY(bool unreadableFileKeptAside READ unreadableFileKeptAside NOTIFY storageStateChanged)
  Q_PROPERTY(QString keptAsidePath READ keptAsidePathText NOTIFY storageStateChanged)
  Q_PROPERTY(int unreadableRecordCount READ unreadableRecordCount NOTIFY storageStateChanged)
  Q_PROPERTY(QString loadNotice READ loadNotice NOTIFY storageStateChanged)
  Q_PROPERTY(QString storageError READ storageError NOTIFY storageStateChanged)

 public:
  static constexpr std::size_t kItemLimit = 5000;

  struct Options {
    std::filesystem::path file;            // empty: the notes file in the application folder
    const Clock* clock = nullptr;          // null: the system clock
    HistoryWriter::WriteFunction write;    // empty: atomic file writes
    Scheduler* retries = nullptr;          // where a failed write is tried again; null: the main thread's
  };

  explicit HistoryStore(QObject* parent = nullptr);
  explicit HistoryStore(Options options, QObject* parent = nullptr);
  ~HistoryStore() override;

  NoteSequence items() const { return NoteSequence(state_.items); }
  const std::vector<Uuid>& deleted() const { return *state_.deleted; }
  Date updatedAt() const { return state_.updatedAt; }
  qint64 revision() const { return revision_; }
  int count() const { return static_cast<int>(state_.items->size()); }
  const std::filesystem::path& file() const { return file_; }
  // The notes as they stand, shared (no copy).
  const HistorySnapshot& shared() const { return state_; }
  // The notes as they stand, as values (a copy of every note).
  SyncedHistory snapshot() const { return state_.copy(); }

  // The folded search texts of the notes, kept for every search of the process (main thread).
  NoteHaystacks& searchHaystacks() const { return haystacks_; }

  std::optional<Transcript> find(const Uuid& id) const;
  void replace(const Transcript& note);
  void add(Transcript note);
  // Changes every note that `matches` with `change`, then records one change if any matched.
  void updateWhere(const std::function<bool(const Transcript&)>& matches,
                   const std::function<void(Transcript&)>& change);
  void setStarred(const Uuid& id, bool starred);
  void remove(const Uuid& id);
  void removeAll();
  // Takes in a notes value from another device; never calls onLocalChange.
  void merge(const SyncedHistory& remote);
  // Blocks until every change so far is on disk (or failed). Called at quit and on SIGTERM.
  void flush();

  // The notes file existed but could not be read, or held notes or tombstones that could not be
  // read; a copy was kept at keptAsidePath(). The store started with the notes that could be read,
  // which replace the file once written back.
  bool unreadableFileKeptAside() const { return keptAside_.has_value(); }
  std::optional<std::filesystem::path> keptAsidePath() const { return keptAside_; }
  // Notes and tombstones of the file that could not be read and were left out.
  int unreadableRecordCount() const { return unreadableRecords_; }
  // What to tell the user once about a file kept aside, or left in place because it could not be
  // read at all (no permission, an I/O error), the notes file or the pending file; empty when all
  // was read.
  QString loadNotice() const;
  // Where the notes made while the notes file cannot be read are kept: beside it, until it can be
  // read again, when they are merged into it. Notes found there at start are shown, and merged
  // as soon as the notes file reads; one that holds notes that cannot be read is read as the
  // notes file is, and replaced only once a copy of it is kept aside.
  std::filesystem::path pendingFile() const;
  // Why the notes are not being saved to the notes file (a failed write, or an unreadable file
  // that could not be moved aside, whose notes go to pendingFile()); empty while saving works.
  const QString& storageError() const { return storageError_; }
  // After flush() at quit: the notes (or deletions) that are in neither the notes file nor the
  // pending file, as what to tell the user, naming the file and why; empty when all are on disk.
  QString unsavedNotice() const;

  std::function<void(const HistorySnapshot&)> onLocalChange;
  std::function<void(const std::vector<Transcript>&)> onDeleted;

 signals:
  void itemsChanged();
  void revisionChanged();
  void storageStateChanged();

 private:
  void load();
  // Adds the notes of the pending file, when there is one that reads, to those in memory.
  void takeInPendingNotes();
  // While the notes file cannot be read: whether it now reads (or is gone), and if so, its notes
  // merged with those in memory and the notes file used again.
  bool notesFileReadsAgain();
  // Takes the new notes, tells listeners and records the change.
  void changeItems(HistorySnapshot::Notes notes);
  void recordChange();
  void scheduleWrite();
  void setWriteResult(std::optional<std::string> error, bool toNotesFile);
  // After a failed write of the notes file: the notes and tombstones it lacks go to the pending
  // file (merged back at the next start), so that they outlast a quit before the next good write.
  void keepUnsavedNotes();
  // The notes and tombstones held that none of the snapshots on disk has.
  HistorySnapshot unsavedSince(std::initializer_list<const HistorySnapshot*> onDisk) const;
  std::unique_ptr<HistoryWriter> makeWriter(const std::filesystem::path& file, bool toNotesFile);
  QString keptAsidePathText() const;
  Date now() const;
  // The index of the first note with the id, or none.
  std::optional<std::size_t> indexOf(const Uuid& id) const;

  HistorySnapshot state_;
  qint64 revision_ = 0;
  std::filesystem::path file_;
  const Clock* clock_;
  std::optional<std::filesystem::path> keptAside_;
  int unreadableRecords_ = 0;
  QString storageError_;
  QString blockedNotice_;  // why the notes file is not written, and where new notes are kept
  bool writesBlocked_ = false;  // the unreadable file is still in place: never write over it
  // The pending file holds notes that could not be read and no copy of it could be kept aside (or
  // it cannot be read at all): it is never replaced nor removed.
  bool pendingHeld_ = false;
  QString pendingNotice_;  // what could not be read of the pending file, and where it was kept
  HistorySnapshot pendingAtStart_;  // the notes of the pending file that could be read at the start
  // The pending file's notes are in memory (read at the start, or kept there after a failed write
  // of the notes file): it goes once the notes file is written.
  bool pendingMerged_ = false;
  mutable NoteHaystacks haystacks_;
  HistoryWriter::WriteFunction write_;
  std::unique_ptr<HistoryWriter> writer_;
  std::unique_ptr<HistoryWriter> pendingWriter_;  // made while writes to the notes file are blocked
  std::unique_ptr<Scheduler> ownRetries_;
  Scheduler* retries_;
  ScheduledTask retry_;  // the next try of a write of the notes file that failed
};

}  // namespace quillory
