#include "app/notes-model/HistoryStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <unordered_set>

#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryMerge.h"
#include "app/notes-model/NotesFile.h"
#include "platform/files/AtomicFile.h"

namespace quillory {

HistoryStore::HistoryStore(QObject* parent) : HistoryStore(Options{}, parent) {}

HistoryStore::HistoryStore(Options options, QObject* parent)
    : QObject(parent),
      file_(options.file.empty() ? notesfile::defaultPath() : std::move(options.file)),
      clock_(options.clock != nullptr ? options.clock : &SystemClock::instance()) {
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  // The writer reports on its own thread; the result is posted to the main thread. The writer
  // thread ends in the destructor, before this object is gone, and Qt drops events still posted
  // to a destroyed object.
  writer_ = std::make_unique<HistoryWriter>(
      file_,
      [this](std::optional<std::string> error) {
        QMetaObject::invokeMethod(
            this, [this, error = std::move(error)]() mutable { setWriteResult(std::move(error)); },
            Qt::QueuedConnection);
      },
      std::move(options.write));
  load();
  if (auto* app = QCoreApplication::instance()) {
    connect(app, &QCoreApplication::aboutToQuit, this, &HistoryStore::flush);
  }
}

HistoryStore::~HistoryStore() { writer_.reset(); }

Date HistoryStore::now() const { return clock_->wallNow(); }

void HistoryStore::load() {
  std::error_code error;
  auto bytes = files::readFile(file_, error);
  if (!bytes && error == std::errc::no_such_file_or_directory) return;  // a first start
  if (bytes) {
    if (auto history = notesfile::decode(*bytes)) {
      items_ = std::move(history->items);
      deleted_ = std::move(history->deleted);
      updatedAt_ = history->updatedAt;
      return;
    }
  }
  // A file that exists but cannot be read or decoded is never written over: move it aside
  // and start empty, and say so.
  keptAside_ = files::keepAside(file_);
  if (!keptAside_) {
    writesBlocked_ = true;
    storageError_ = localizedQ("The notes file %1 could not be read or moved aside; new notes are not saved.")
                        .arg(QString::fromStdString(file_.string()));
  }
}

std::optional<Transcript> HistoryStore::find(const Uuid& id) const {
  for (const auto& note : items_) {
    if (note.id == id) return note;
  }
  return std::nullopt;
}

void HistoryStore::replace(const Transcript& note) {
  for (auto& existing : items_) {
    if (existing.id != note.id) continue;
    if (existing == note) return;
    existing = note;
    emit itemsChanged();
    recordChange();
    return;
  }
}

void HistoryStore::add(Transcript note) {
  items_.insert(items_.begin(), std::move(note));
  if (items_.size() > kItemLimit) items_.resize(kItemLimit);
  emit itemsChanged();
  recordChange();
}

void HistoryStore::recordChange() {
  updatedAt_ = now();
  ++revision_;
  emit revisionChanged();
  scheduleWrite();
  if (onLocalChange) onLocalChange(snapshot());
}

void HistoryStore::setStarred(const Uuid& id, bool starred) {
  for (auto& note : items_) {
    if (note.id != id) continue;
    if (note.isStarred == starred) return;
    note.isStarred = starred;
    note.starredAt = now();
    emit itemsChanged();
    recordChange();
    return;
  }
}

void HistoryStore::remove(const Uuid& id) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->id != id) continue;
    std::vector<Transcript> removed{std::move(*it)};
    items_.erase(it);
    deleted_.push_back(id);
    emit itemsChanged();
    if (onDeleted) onDeleted(removed);
    recordChange();
    return;
  }
}

void HistoryStore::removeAll() {
  for (const auto& note : items_) deleted_.push_back(note.id);
  std::vector<Transcript> removed = std::move(items_);
  items_.clear();
  emit itemsChanged();
  if (onDeleted) onDeleted(removed);
  recordChange();
}

void HistoryStore::merge(const SyncedHistory& remote) {
  // The local store keeps every tombstone, so that no deleted note returns from another device.
  SyncedHistory merged = mergeHistories(snapshot(), remote, kItemLimit, std::nullopt);
  if (merged.items == items_ && merged.deleted == deleted_) return;
  std::unordered_set<Uuid> kept;
  for (const auto& note : merged.items) kept.insert(note.id);
  std::vector<Transcript> removed;
  for (const auto& note : items_) {
    if (kept.count(note.id) == 0) removed.push_back(note);
  }
  items_ = std::move(merged.items);
  deleted_ = std::move(merged.deleted);
  updatedAt_ = merged.updatedAt;
  ++revision_;
  emit itemsChanged();
  emit revisionChanged();
  if (!removed.empty() && onDeleted) onDeleted(removed);
  scheduleWrite();
}

void HistoryStore::flush() { writer_->flush(); }

void HistoryStore::scheduleWrite() {
  if (writesBlocked_) return;
  writer_->schedule(snapshot());
}

void HistoryStore::setWriteResult(std::optional<std::string> error) {
  const QString next =
      error ? localizedQ("The notes could not be saved: %1").arg(QString::fromStdString(*error)) : QString();
  if (next == storageError_) return;
  storageError_ = std::move(next);
  emit storageStateChanged();
}

QString HistoryStore::keptAsidePathText() const {
  return keptAside_ ? QString::fromStdString(keptAside_->string()) : QString();
}


}  // namespace quillory
