#include "app/notes-model/HistoryStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryMerge.h"
#include "app/notes-model/NotesFile.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/files/AtomicFile.h"

namespace quillory {
namespace {

// How long after a failed write of the notes file it is tried again, changed or not.
constexpr Seconds kRetryDelay{60};

std::shared_ptr<const Transcript> sharedNote(Transcript note) {
  return std::make_shared<const Transcript>(std::move(note));
}

}  // namespace

HistoryStore::HistoryStore(QObject* parent) : HistoryStore(Options{}, parent) {}

HistoryStore::HistoryStore(Options options, QObject* parent)
    : QObject(parent),
      file_(options.file.empty() ? notesfile::defaultPath() : std::move(options.file)),
      clock_(options.clock != nullptr ? options.clock : &SystemClock::instance()),
      write_(std::move(options.write)),
      ownRetries_(options.retries != nullptr ? nullptr : std::make_unique<QtScheduler>()),
      retries_(options.retries != nullptr ? options.retries : ownRetries_.get()) {
  std::error_code ignored;
  files::createPrivateFolders(file_.parent_path(), ignored);
  writer_ = makeWriter(file_, true);
  load();
  if (auto* app = QCoreApplication::instance()) {
    connect(app, &QCoreApplication::aboutToQuit, this, &HistoryStore::flush);
  }
}

HistoryStore::~HistoryStore() {
  retry_.reset();
  pendingWriter_.reset();
  writer_.reset();
}

// The writer reports on its own thread; the result is posted to the main thread. The writer
// thread ends in the destructor, before this object is gone, and Qt drops events still posted to
// a destroyed object.
std::unique_ptr<HistoryWriter> HistoryStore::makeWriter(const std::filesystem::path& file, bool toNotesFile) {
  return std::make_unique<HistoryWriter>(
      file,
      [this, toNotesFile](std::optional<std::string> error) {
        QMetaObject::invokeMethod(
            this, [this, toNotesFile, error = std::move(error)]() mutable { setWriteResult(std::move(error), toNotesFile); },
            Qt::QueuedConnection);
      },
      write_);
}

Date HistoryStore::now() const { return clock_->wallNow(); }

std::filesystem::path HistoryStore::pendingFile() const {
  return file_.parent_path() / (file_.stem().string() + ".pending" + file_.extension().string());
}

void HistoryStore::load() {
  std::error_code error;
  auto bytes = files::readFile(file_, error);
  if (!bytes && error == std::errc::no_such_file_or_directory) {  // a first start
    takeInPendingNotes();
    return;
  }
  const QString shownPending = QString::fromStdString(pendingFile().string());
  if (!bytes) {
    // Permission, a failing disk, something else in the file's place: nothing says the notes
    // are damaged. The file stays where it is and nothing is written over it; new notes go to
    // the pending file, and all come together once it can be read.
    writesBlocked_ = true;
    blockedNotice_ = localizedQ("The notes file %1 could not be read (%2). It was left as it is, and new notes are "
                                "kept in %3 until it can be read.")
                         .arg(QString::fromStdString(file_.string()), QString::fromStdString(error.message()),
                              shownPending);
    storageError_ = blockedNotice_;
    takeInPendingNotes();
    return;
  }
  {
    HistorySnapshot::Notes notes;
    HistorySink sink;
    sink.note = [&notes](Transcript&& note) { notes.push_back(sharedNote(std::move(note))); };
    const bool readable = notesfile::decode(*bytes, sink);
    bytes.reset();
    if (readable) {
      state_.items = std::make_shared<const HistorySnapshot::Notes>(std::move(notes));
      state_.deleted = std::make_shared<const std::vector<Uuid>>(std::move(sink.deleted));
      state_.updatedAt = sink.updatedAt;
      unreadableRecords_ = static_cast<int>(sink.unreadableRecords);
      if (unreadableRecords_ == 0) {
        writer_->onDisk(state_);
        takeInPendingNotes();
        return;
      }
    }
  }
  // A file that exists but cannot be read, or holds records that cannot be read, is never written
  // over before a copy of it is kept aside under another name (starting with what could be read),
  // and the store says so. The file itself stays the notes file until the notes that could be read
  // are written back in its place (at once), so a start whose write-back fails (a full disk) costs
  // the next start nothing.
  writer_->onDisk(state_);
  keptAside_ = files::keepCopyAside(file_);
  if (!keptAside_) {
    writesBlocked_ = true;
    blockedNotice_ = localizedQ("The notes file %1 could not be read or moved aside; new notes are kept in %2 until it "
                                "can be read.")
                         .arg(QString::fromStdString(file_.string()), shownPending);
    storageError_ = blockedNotice_;
  } else {
    writer_->schedule(state_);
  }
  takeInPendingNotes();
}

void HistoryStore::takeInPendingNotes() {
  std::error_code error;
  const auto bytes = files::readFile(pendingFile(), error);
  if (!bytes && error == std::errc::no_such_file_or_directory) return;
  const QString shownPending = QString::fromStdString(pendingFile().string());
  if (!bytes) {
    // Nothing says its notes are damaged: left as it is, never written over nor removed.
    pendingHeld_ = true;
    pendingNotice_ = localizedQ("The notes kept in %1 could not be read (%2). The file is left as it is.")
                         .arg(shownPending, QString::fromStdString(error.message()));
    return;
  }
  const auto decoded = notesfile::decode(*bytes);
  if (!decoded || decoded->unreadableRecords > 0) {
    // As for the notes file: what reads is taken in, and a copy of the file as it was is kept
    // aside before anything replaces it. Without a copy, nothing ever replaces or removes it.
    const auto keptAside = files::keepCopyAside(pendingFile());
    pendingHeld_ = !keptAside;
    const QString where = keptAside ? localizedQ("The file was kept at %1.").arg(QString::fromStdString(keptAside->string()))
                                    : localizedQ("It could not be copied aside, so it is left as it is and not written over.");
    pendingNotice_ =
        (decoded ? localizedN("%n note kept in %1 could not be read and was left out.",
                              "%n notes kept in %1 could not be read and were left out.", int(decoded->unreadableRecords))
                 : localizedQ("The notes kept in %1 could not be read."))
            .arg(shownPending) +
        QLatin1Char(' ') + where;
    if (!decoded) return;
  }
  pendingAtStart_ = HistorySnapshot::from(decoded->history);
  state_ = HistorySnapshot::from(mergeHistories(state_.copy(), decoded->history, kItemLimit, std::nullopt));
  pendingMerged_ = true;
  if (!writesBlocked_) writer_->schedule(state_);
}

bool HistoryStore::notesFileReadsAgain() {
  std::error_code error;
  const auto bytes = files::readFile(file_, error);
  std::optional<DecodedHistory> decoded;
  if (bytes) {
    decoded = notesfile::decode(*bytes);
    if (!decoded || decoded->unreadableRecords > 0) return false;
  } else if (error != std::errc::no_such_file_or_directory) {
    return false;
  }
  // What the pending file holds is in memory; its last write ends before the notes file is used.
  if (pendingWriter_) pendingWriter_->flush();
  pendingWriter_.reset();
  writesBlocked_ = false;
  pendingMerged_ = true;
  blockedNotice_.clear();
  storageError_.clear();
  if (decoded) {
    HistorySnapshot merged =
        HistorySnapshot::from(mergeHistories(state_.copy(), decoded->history, kItemLimit, std::nullopt));
    state_.items = std::move(merged.items);
    state_.deleted = std::move(merged.deleted);
    emit itemsChanged();
  }
  emit storageStateChanged();
  return true;
}

QString HistoryStore::loadNotice() const {
  QString notice = blockedNotice_;
  if (keptAside_) {
    const QString path = QString::fromStdString(keptAside_->string());
    notice = unreadableRecords_ == 0
                 ? localizedQ("The notes file could not be read. It was kept at %1.").arg(path)
                 : localizedN("%n note could not be read and was left out. The notes file was kept at %1.",
                              "%n notes could not be read and were left out. The notes file was kept at %1.",
                              int(unreadableRecords_))
                       .arg(path);
  }
  if (pendingNotice_.isEmpty()) return notice;
  return notice.isEmpty() ? pendingNotice_ : notice + QLatin1Char(' ') + pendingNotice_;
}

std::optional<std::size_t> HistoryStore::indexOf(const Uuid& id) const {
  const auto& notes = *state_.items;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (notes[i]->id == id) return i;
  }
  return std::nullopt;
}

std::optional<Transcript> HistoryStore::find(const Uuid& id) const {
  if (auto index = indexOf(id)) return *(*state_.items)[*index];
  return std::nullopt;
}

void HistoryStore::changeItems(HistorySnapshot::Notes notes) {
  state_.items = std::make_shared<const HistorySnapshot::Notes>(std::move(notes));
  emit itemsChanged();
}

void HistoryStore::replace(const Transcript& note) {
  const auto index = indexOf(note.id);
  if (!index || *(*state_.items)[*index] == note) return;
  HistorySnapshot::Notes notes = *state_.items;
  notes[*index] = sharedNote(note);
  changeItems(std::move(notes));
  recordChange();
}

void HistoryStore::add(Transcript note) {
  const auto& old = *state_.items;
  HistorySnapshot::Notes notes;
  notes.reserve(std::min(old.size() + 1, kItemLimit));
  notes.push_back(sharedNote(std::move(note)));
  for (std::size_t i = 0; i < old.size() && notes.size() < kItemLimit; ++i) notes.push_back(old[i]);
  changeItems(std::move(notes));
  recordChange();
}

void HistoryStore::updateWhere(const std::function<bool(const Transcript&)>& matches,
                               const std::function<void(Transcript&)>& change) {
  HistorySnapshot::Notes notes = *state_.items;
  bool changed = false;
  for (auto& note : notes) {
    if (!matches(*note)) continue;
    Transcript edited = *note;
    change(edited);
    note = sharedNote(std::move(edited));
    changed = true;
  }
  if (!changed) return;
  changeItems(std::move(notes));
  recordChange();
}

void HistoryStore::recordChange() {
  state_.updatedAt = now();
  ++revision_;
  emit revisionChanged();
  scheduleWrite();
  if (onLocalChange) onLocalChange(state_);
}

void HistoryStore::setStarred(const Uuid& id, bool starred) {
  const auto index = indexOf(id);
  if (!index || (*state_.items)[*index]->isStarred == starred) return;
  Transcript note = *(*state_.items)[*index];
  note.isStarred = starred;
  note.starredAt = now();
  HistorySnapshot::Notes notes = *state_.items;
  notes[*index] = sharedNote(std::move(note));
  changeItems(std::move(notes));
  recordChange();
}

void HistoryStore::remove(const Uuid& id) {
  const auto index = indexOf(id);
  if (!index) return;
  HistorySnapshot::Notes notes = *state_.items;
  std::vector<Transcript> removed{*notes[*index]};
  notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(*index));
  auto deleted = *state_.deleted;
  deleted.push_back(id);
  state_.deleted = std::make_shared<const std::vector<Uuid>>(std::move(deleted));
  changeItems(std::move(notes));
  if (onDeleted) onDeleted(removed);
  recordChange();
}

void HistoryStore::removeAll() {
  auto deleted = *state_.deleted;
  std::vector<Transcript> removed;
  removed.reserve(state_.items->size());
  for (const auto& note : *state_.items) {
    deleted.push_back(note->id);
    removed.push_back(*note);
  }
  state_.deleted = std::make_shared<const std::vector<Uuid>>(std::move(deleted));
  changeItems({});
  if (onDeleted) onDeleted(removed);
  recordChange();
}

void HistoryStore::merge(const SyncedHistory& remote) {
  // The local store keeps every tombstone, so that no deleted note returns from another device.
  SyncedHistory merged = mergeHistories(snapshot(), remote, kItemLimit, std::nullopt);
  const auto& notes = *state_.items;
  const bool sameNotes = std::equal(merged.items.begin(), merged.items.end(), notes.begin(), notes.end(),
                                    [](const Transcript& a, const std::shared_ptr<const Transcript>& b) { return a == *b; });
  if (sameNotes && merged.deleted == *state_.deleted) return;
  std::unordered_set<Uuid> kept;
  for (const auto& note : merged.items) kept.insert(note.id);
  std::vector<Transcript> removed;
  for (const auto& note : notes) {
    if (kept.count(note->id) == 0) removed.push_back(*note);
  }
  HistorySnapshot next = HistorySnapshot::from(std::move(merged));
  state_.items = std::move(next.items);
  state_.deleted = std::move(next.deleted);
  state_.updatedAt = next.updatedAt;
  ++revision_;
  emit itemsChanged();
  emit revisionChanged();
  if (!removed.empty() && onDeleted) onDeleted(removed);
  scheduleWrite();
}

void HistoryStore::flush() {
  writer_->flush();
  if (!writesBlocked_ && writer_->outcome().failed) {
    // The program may end before a later change writes them: once more, and else the notes the
    // notes file lacks go to the pending file, which is far smaller and read back at the next start.
    writer_->schedule(state_);
    writer_->flush();
    keepUnsavedNotes();
  }
  if (pendingWriter_) pendingWriter_->flush();
}

HistorySnapshot HistoryStore::unsavedSince(std::initializer_list<const HistorySnapshot*> onDisk) const {
  // By id and content: a merge makes new copies of notes it leaves as they were.
  std::unordered_map<Uuid, std::vector<const Transcript*>> writtenNotes;
  std::unordered_set<Uuid> writtenTombstones;
  for (const HistorySnapshot* written : onDisk) {
    for (const auto& note : *written->items) writtenNotes[note->id].push_back(note.get());
    writtenTombstones.insert(written->deleted->begin(), written->deleted->end());
  }
  HistorySnapshot::Notes notes;
  for (const auto& note : *state_.items) {
    const auto found = writtenNotes.find(note->id);
    const bool written = found != writtenNotes.end() &&
                         std::any_of(found->second.begin(), found->second.end(), [&](const Transcript* kept) {
                           return kept == note.get() || *kept == *note;
                         });
    if (!written) notes.push_back(note);
  }
  std::vector<Uuid> deleted;
  for (const auto& id : *state_.deleted) {
    if (!writtenTombstones.contains(id)) deleted.push_back(id);
  }
  HistorySnapshot unsaved;
  unsaved.updatedAt = state_.updatedAt;
  unsaved.items = std::make_shared<const HistorySnapshot::Notes>(std::move(notes));
  unsaved.deleted = std::make_shared<const std::vector<Uuid>>(std::move(deleted));
  return unsaved;
}

void HistoryStore::keepUnsavedNotes() {
  const auto outcome = writer_->outcome();
  if (!outcome.failed) return;
  const HistorySnapshot written = outcome.written.value_or(HistorySnapshot{});
  HistorySnapshot unsaved = unsavedSince({&written});
  if (unsaved.items->empty() && unsaved.deleted->empty()) return;
  if (pendingHeld_) return;  // it holds notes that are nowhere else
  if (!pendingWriter_) pendingWriter_ = makeWriter(pendingFile(), false);
  pendingWriter_->schedule(std::move(unsaved));
  pendingMerged_ = true;
}

QString HistoryStore::unsavedNotice() const {
  const auto notesFile = writer_->outcome();
  if (!writesBlocked_ && !notesFile.failed) return {};
  std::optional<HistoryWriter::Outcome> pending;
  if (pendingWriter_) pending = pendingWriter_->outcome();
  // The pending file holds what the notes file lacks (all of the notes while the notes file cannot
  // be read).
  if (pending && !pending->failed) return {};
  // A notes file left in place (it could not be read, or not copied aside) still holds what was
  // read from it.
  const HistorySnapshot inNotesFile = notesFile.written.value_or(HistorySnapshot{});
  const HistorySnapshot inPendingFile =
      pending && pending->written ? *pending->written : (pendingHeld_ ? pendingAtStart_ : HistorySnapshot{});
  const HistorySnapshot unsaved = unsavedSince({&inNotesFile, &inPendingFile});
  if (unsaved.items->empty() && unsaved.deleted->empty()) return {};
  // Here the notes file's write failed (unless it is blocked), and so did the pending file's, if any.
  const QString failedFile = QString::fromStdString((writesBlocked_ ? pendingFile() : file_).string());
  const std::string& reason = pending ? pending->failure : notesFile.failure;
  const QString why = reason.empty() ? failedFile : failedFile + QStringLiteral(": ") + QString::fromStdString(reason);
  if (unsaved.items->empty()) {
    return localizedQ("Quillory quit without saving the notes you deleted (%1); they come back at the next start.")
        .arg(why);
  }
  return localizedN("Quillory quit without saving %n note (%1); it is lost.",
                    "Quillory quit without saving %n notes (%1); they are lost.", int(unsaved.items->size()))
      .arg(why);
}

void HistoryStore::scheduleWrite() {
  if (writesBlocked_ && !notesFileReadsAgain()) {
    if (pendingHeld_) return;  // kept in memory only: the pending file holds notes that are nowhere else
    if (!pendingWriter_) pendingWriter_ = makeWriter(pendingFile(), false);
    pendingWriter_->schedule(state_);
    return;
  }
  writer_->schedule(state_);
}

void HistoryStore::setWriteResult(std::optional<std::string> error, bool toNotesFile) {
  if (toNotesFile && error && !writesBlocked_) {
    keepUnsavedNotes();
    retry_ = ScheduledTask(*retries_, kRetryDelay, [this] { writer_->schedule(state_); });
  }
  if (!toNotesFile && writesBlocked_) {
    // The pending file holds every note while the notes file is blocked: tried again as it is.
    if (error) {
      retry_ = ScheduledTask(*retries_, kRetryDelay, [this] { scheduleWrite(); });
    } else {
      retry_.reset();
    }
  }
  if (toNotesFile && !error) retry_.reset();
  if (toNotesFile && !error && pendingMerged_ && !writer_->outcome().failed) {
    // Its notes are in the notes file now; a write of it still under way ends first.
    if (pendingWriter_) pendingWriter_->flush();
    pendingWriter_.reset();
    std::error_code ignored;
    if (!pendingHeld_) std::filesystem::remove(pendingFile(), ignored);
    pendingMerged_ = false;
  }
  // While the notes file is blocked, a good write of the pending file leaves the notice standing;
  // while it fails, the pending file only holds what it lacks, and its failure stays the one told.
  if (!toNotesFile && !writesBlocked_) return;
  const QString failedFile = QString::fromStdString((toNotesFile ? file_ : pendingFile()).string());
  const QString next =
      error ? localizedQ("The notes could not be saved to %1: %2. They are kept, and saved again in a minute or at the next change.")
                  .arg(failedFile, QString::fromStdString(*error))
            : (toNotesFile ? QString() : blockedNotice_);
  if (next == storageError_) return;
  storageError_ = std::move(next);
  emit storageStateChanged();
}

QString HistoryStore::keptAsidePathText() const {
  return keptAside_ ? QString::fromStdString(keptAside_->string()) : QString();
}

}  // namespace quillory
