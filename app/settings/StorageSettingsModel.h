#pragma once
// The storage page: what the application folder holds, measured off the main thread each time
// the page is shown and, while it shows, whenever the notes, the waiting takes or the downloaded
// models change (files change behind its back too: a hidden page measures nothing and
// measures afresh when shown again), and the actions that free space
// (recordings older than 30 days, takes not yet transcribed, all recordings, one note's
// recordings), each confirmed first. Freeing space never removes a note or its text, and nothing
// outside the application's own folders.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/audio/MainThread.h"
#include "app/notes-model/Calendar.h"
#include "app/settings/StorageReport.h"
#include "app/ui-kit/DeleteConfirmation.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/concurrency/WorkerPool.h"
#include "platform/json/Uuid.h"

namespace quillory {

class AudioStore;
class HistoryStore;

class StorageSettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool hasReport READ hasReport NOTIFY changed)
  // A measurement runs; `itemsMeasured` counts what it has looked at so far.
  Q_PROPERTY(bool measuring READ measuring NOTIFY progressChanged)
  Q_PROPERTY(qint64 itemsMeasured READ itemsMeasured NOTIFY progressChanged)
  // The folder's size ("–" before the first report), and in bytes (0 before it).
  Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
  Q_PROPERTY(double totalBytes READ totalBytes NOTIFY changed)
  // The usage bar's parts, largest first: {id, title, detail, sizeText, fraction}.
  Q_PROPERTY(QVariantList parts READ parts NOTIFY changed)
  // The rows of "Free up space": {id, title, subtitle, icon, tileColor, danger, value, page}, where
  // `page` names the settings page a row leads to (empty for the rows that free space).
  Q_PROPERTY(QVariantList freeUpRows READ freeUpRows NOTIFY changed)
  // At most six notes whose recordings take the most room: {id, title, subtitle, sizeText}.
  Q_PROPERTY(QVariantList largestRecordings READ largestRecordings NOTIFY changed)
  Q_PROPERTY(DeleteConfirmation* confirmation READ confirmation CONSTANT)

 public:
  // What the page asks of the rest of the program.
  struct Program {
    std::function<int()> pendingQueueLength;   // takes queued for transcription
    std::function<int()> installedModelCount;  // downloaded on-device models
    std::function<void()> discardPending;      // every waiting take, and the queue
    std::function<void()> discardStoredAudio;  // every kept recording, and the notes' lists
  };

  static constexpr int kOldRecordingDays = 30;
  static constexpr std::size_t kLargestShown = 6;

  // The calendar is made beside the first measurement, on its thread (making one costs
  // milliseconds), so neither a page built ahead nor its first showing waits for it.
  StorageSettingsModel(HistoryStore& history, AudioStore& audio, std::filesystem::path appFolder, Program program,
                       const Clock& clock, std::function<Calendar()> makeCalendar, PostToMain post,
                       QObject* parent = nullptr);

  bool hasReport() const { return report_.has_value(); }
  bool measuring() const { return running_ > 0; }
  qint64 itemsMeasured() const { return itemsMeasured_; }
  const std::optional<StorageReport>& report() const { return report_; }
  QString totalText() const;
  double totalBytes() const { return report_ ? double(report_->total) : 0; }
  // A byte count as the page writes sizes (for figures that count to their new value).
  Q_INVOKABLE QString sizeText(double bytes) const;
  QVariantList parts() const;
  QVariantList freeUpRows() const;
  QVariantList largestRecordings() const;
  DeleteConfirmation* confirmation() { return &confirmation_; }

  // Asks to confirm the action of a "Free up space" row ("old", "pending", "all").
  Q_INVOKABLE void askFreeUp(const QString& row);
  // Asks to confirm removing one note's recordings.
  Q_INVOKABLE void askRemoveRecording(const QString& noteId);

  // Told by the page when it comes on screen and when it leaves it: shown, it measures afresh.
  Q_INVOKABLE void setShown(bool shown);
  // Measures again, while shown, when what the measurement depends on changed (the notes'
  // revision, the waiting takes, the downloaded models, a free-up action).
  void inputsChanged();
  // Removes the recordings of the given notes and clears their lists; the notes and their
  // texts stay.
  void removeRecordings(const std::set<Uuid>& notes);

 signals:
  void changed();
  void progressChanged();

 private:
  struct Part {
    QString id, title, detail;
    std::int64_t bytes = 0;
  };
  std::vector<Part> buildParts() const;
  // The notes with recordings created before the cut-off, and their recordings' bytes.
  struct OldRecordings {
    std::set<Uuid> notes;
    std::int64_t bytes = 0;
  };
  OldRecordings oldRecordings() const;
  QString identity() const;
  void measure();
  const Calendar& calendar() const;

  HistoryStore& history_;
  AudioStore& audio_;
  std::filesystem::path appFolder_;
  Program program_;
  const Clock& clock_;
  std::function<Calendar()> makeCalendar_;
  mutable std::shared_ptr<const Calendar> calendar_;
  PostToMain post_;
  std::optional<StorageReport> report_;
  bool shown_ = false;
  int measuringGeneration_ = 0;  // bumped by the free-up actions that change no note
  QString measuredIdentity_;
  std::uint64_t runs_ = 0;
  std::uint64_t storedRun_ = 0;
  int running_ = 0;
  qint64 itemsMeasured_ = 0;
  std::stop_source currentRun_;
  DeleteConfirmation confirmation_;
  LifetimeGuard guard_;
  WorkerPool worker_{"storage-measure"};
};

}  // namespace quillory
