#pragma once
// The one notes store of the process: every note in memory, newest first, kept in the notes file
// by a background writer, with tombstones of deleted notes for sync. Main thread only.
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/notes-model/HistoryWriter.h"
#include "app/notes-model/SyncedHistory.h"
#include "platform/clock/Clock.h"

namespace quillory {

class HistoryStore final : public QObject {
  Q_OBJECT
  Q_PROPERTY(qint64 revision READ revision NOTIFY revisionChanged)
  Q_PROPERTY(int count READ count NOTIFY itemsChanged)
  Q_PROPERTY(bool unreadableFileKeptAside READ unreadableFileKeptAside NOTIFY storageStateChanged)
  Q_PROPERTY(QString keptAsidePath READ keptAsidePathText NOTIFY storageStateChanged)
  Q_PROPERTY(QString storageError READ storageError NOTIFY storageStateChanged)

 public:
  static constexpr std::size_t kItemLimit = 5000;

  struct Options {
    std::filesystem::path file;            // empty: the notes file in the application folder
    const Clock* clock = nullptr;          // null: the system clock
    HistoryWriter::WriteFunction write;    // empty: atomic file writes
  };

  explicit HistoryStore(QObject* parent = nullptr);
  explicit HistoryStore(Options options, QObject* parent = nullptr);
  ~HistoryStore() override;

  const std::vector<Transcript>& items() const { return items_; }
  // For in-place edits; call recordChange() afterwards.
  std::vector<Transcript>& mutableItems() { return items_; }
  const std::vector<Uuid>& deleted() const { return deleted_; }
  Date updatedAt() const { return updatedAt_; }
  qint64 revision() const { return revision_; }
  int count() const { return static_cast<int>(items_.size()); }
  const std::filesystem::path& file() const { return file_; }
  SyncedHistory snapshot() const { return SyncedHistory{items_, deleted_, updatedAt_}; }

  std::optional<Transcript> find(const Uuid& id) const;
  void replace(const Transcript& note);
  void add(Transcript note);
  void recordChange();
  void setStarred(const Uuid& id, bool starred);
  void remove(const Uuid& id);
  void removeAll();
  // Takes in a notes value from another device; never calls onLocalChange.
  void merge(const SyncedHistory& remote);
  // Blocks until every change so far is on disk (or failed). Called at quit and on SIGTERM.
  void flush();

  // The notes file existed but could not be read; it was moved to keptAsidePath() and the store
  // started empty.
  bool unreadableFileKeptAside() const { return keptAside_.has_value(); }
  std::optional<std::filesystem::path> keptAsidePath() const { return keptAside_; }
  // Why the notes are not being saved (a failed write, or an unreadable file that could not be
  // moved aside); empty while saving works.
  const QString& storageError() const { return storageError_; }

  std::function<void(const SyncedHistory&)> onLocalChange;
  std::function<void(const std::vector<Transcript>&)> onDeleted;

 signals:
  void itemsChanged();
  void revisionChanged();
  void storageStateChanged();

 private:
  void load();
  void scheduleWrite();
  void setWriteResult(std::optional<std::string> error);
  QString keptAsidePathText() const;
  Date now() const;

  std::vector<Transcript> items_;
  std::vector<Uuid> deleted_;
  Date updatedAt_ = distantPast();
  qint64 revision_ = 0;
  std::filesystem::path file_;
  const Clock* clock_;
  std::optional<std::filesystem::path> keptAside_;
  QString storageError_;
  bool writesBlocked_ = false;  // the unreadable file is still in place: never write over it
  std::unique_ptr<HistoryWriter> writer_;
};

}  // namespace quillory
