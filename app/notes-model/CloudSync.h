#pragma once
// Keeps the user's settings and notes in step between computers through the key-value sync
// store: "settings.v1" holds one SyncedSettings, "history.v1" one SyncedHistory of at most 300
// notes. A sync pass pulls both keys (handing them to onSettings and onHistory), then pushes the
// local state, each merged with what the store holds. A change made elsewhere triggers a pull.
// Offers the sync switch, "sync now" with short-lived feedback, and a status with three texts.
//
// A stored value that is there but cannot be read or understood (a copy cut short, a file
// nobody may read) is never written over: pushes leave it alone, it is listed in keptValues
// for the program to tell the user, and the next push or external change tries it again.
//
// Main thread only, except that the notes are pushed on a thread of its own: a push takes the
// notes store's shared snapshot as it is, and the copy, the merge with the stored value and the
// write happen there. Pushes that arrive while one runs replace each other, so a burst of changes
// costs one more push; the outcome comes back to the main thread. Nothing here logs or shows
// errors; the status and keptValues are its only reports.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "app/notes-model/SyncedHistory.h"
#include "app/notes-model/SyncedSettings.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/SerialQueue.h"
#include "platform/defaults/ObserverList.h"
#include "platform/sync/SyncStore.h"

namespace quillory {

class SettingsStore;

// The same notes with every to-do plan's conversation and undo history removed.
SyncedHistory compactedForSync(SyncedHistory history);

class CloudSync final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
  Q_PROPERTY(bool syncing READ isSyncing NOTIFY syncingChanged)
  Q_PROPERTY(QString lastOutcome READ lastOutcomeText NOTIFY lastOutcomeChanged)
  Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY statusChanged)
  Q_PROPERTY(QString statusSummary READ statusSummary NOTIFY statusChanged)
  Q_PROPERTY(QString statusDetail READ statusDetail NOTIFY statusChanged)
  Q_PROPERTY(int unreadableRecordCount READ unreadableRecordCount NOTIFY unreadableRecordCountChanged)
  Q_PROPERTY(QStringList keptValues READ keptValues NOTIFY keptValuesChanged)

 public:
  static constexpr std::string_view kSettingsKey = "settings.v1";
  static constexpr std::string_view kHistoryKey = "history.v1";
  static constexpr std::string_view kEnabledDefault = "iCloudSyncEnabled";
  static constexpr std::string_view kLastSyncedDefault = "iCloudLastSynced";
  static constexpr std::size_t kHistoryItemLimit = 300;

  struct Status {
    // notSetUp: on, but no place to sync with has been chosen; it reads as off.
    enum class Kind { synced, off, notSetUp, unavailable };
    Kind kind = Kind::off;
    std::optional<Date> time;  // synced only: the last successful pull or write
    int keptValues = 0;        // synced only: stored values left alone because they could not be read
    bool operator==(const Status&) const = default;

    QString title() const;
    QString summary() const;
    QString detail() const;
    // The symbol of the status: a cloud with a check mark, struck through, or with a warning.
    QString symbol() const;
  };
  enum class Outcome { upToDate, unavailable };

  struct LocalState {
    SyncedSettings settings;
    HistorySnapshot history;
  };

  // Reads the switch ("iCloudSyncEnabled", on unless it holds false) and the last sync time;
  // touches the sync store only from the first sync pass on.
  CloudSync(SyncStore& store, SettingsStore& defaults, Scheduler& scheduler, QObject* parent = nullptr);
  ~CloudSync() override;

  const Status& status() const { return status_; }
  bool isSyncing() const { return isSyncing_; }
  std::optional<Outcome> lastOutcome() const { return lastOutcome_; }
  bool isEnabled() const { return isEnabled_; }
  std::optional<Date> lastSynced() const { return lastSynced_; }
  // Notes and tombstones of the synced notes value that could not be read at the last read of it
  // and were left out (the rest was taken in).
  int unreadableRecordCount() const { return unreadableRecords_; }
  // Where the stored values that could not be read at the last read of them are (as the sync
  // store names them); pushes leave these values alone.
  QStringList keptValues() const;
  // Persists the switch and starts (a sync pass) or stops syncing; nothing when unchanged.
  void setEnabled(bool enabled);

  // Called synchronously with the values read from the store.
  std::function<void(const SyncedSettings&)> onSettings;
  std::function<void(const SyncedHistory&)> onHistory;
  // Asked for what a sync pass pushes.
  std::function<LocalState()> localState;

  // Pull, then push the local state.
  void sync();
  // A sync pass asked for by the user: `syncing` for at least 0.65 s, then the outcome for 3 s.
  void syncNow();
  void pullRemote();
  void pushSettings(SyncedSettings settings);
  // Returns at once: the newest 300 notes are merged into the stored value and written on the
  // push thread.
  void pushHistory(HistorySnapshot notes);
  // Waits for the notes pushes handed over so far and takes in their outcome (status, kept
  // values) at once instead of on the event loop.
  void finishPushes();

  // The merge of two notes values that a push and the notes store use.
  static SyncedHistory merge(const SyncedHistory& local, const SyncedHistory& remote, std::size_t limit);

  QString statusTitle() const { return status_.title(); }
  QString statusSummary() const { return status_.summary(); }
  QString statusDetail() const { return status_.detail(); }
  QString lastOutcomeText() const;

 signals:
  void enabledChanged();
  void syncingChanged();
  void lastOutcomeChanged();
  void statusChanged();
  void unreadableRecordCountChanged();
  void keptValuesChanged();

 private:
  void stop();
  // A stored value: none when the key holds nothing or what it holds cannot be used, which
  // `kept` then tells.
  template <typename T>
  struct Stored {
    std::optional<T> value;
    bool kept = false;
  };
  Stored<SyncedSettings> readSettings();
  // The notes value as read, on any thread: notes and tombstones that cannot be read are left
  // out and counted.
  struct HistoryRead {
    SyncValue::State state = SyncValue::State::absent;
    std::optional<SyncedHistory> value;  // none: absent or unusable
    std::size_t unreadableRecords = 0;
    bool kept = false;  // there, but unusable: never written over
  };
  static HistoryRead readStoredHistory(const SyncStore& store);
  // Takes in what a read of the notes value found (kept, unreadable records); returns `kept`.
  bool noteHistoryRead(const HistoryRead& read);
  Stored<SyncedHistory> readHistory();
  // What a push of the notes did, told to the main thread.
  struct HistoryPush {
    HistoryRead read;  // without the value
    enum class Write { none, written, failed } write = Write::none;
  };
  static HistoryPush pushHistoryTo(SyncStore& store, const HistorySnapshot& notes, Date at);
  void runHistoryPush();  // on the push thread
  void takeHistoryPush(const HistoryPush& push);
  // Records whether the value of a key is kept because it could not be used; returns `kept`.
  bool setKept(std::string_view key, bool kept);
  void write(std::string_view key, const std::optional<std::string>& encoded);
  void markSynced();
  void storeChangedExternally();
  void setStatus(Status status);
  void setSyncing(bool syncing);
  void setLastOutcome(std::optional<Outcome> outcome);
  // After the syncing time, the outcome the status then gives.
  void showOutcome();

  SyncStore& store_;
  SettingsStore& defaults_;
  Scheduler& scheduler_;
  Status status_;
  bool isSyncing_ = false;
  std::optional<Outcome> lastOutcome_;
  bool isEnabled_ = true;
  std::optional<Date> lastSynced_;
  int unreadableRecords_ = 0;
  std::vector<std::string> keptKeys_;
  Subscription observer_;
  ScheduledTask feedback_;
  ScheduledTask pendingPull_;

  struct PendingPush {
    HistorySnapshot notes;
    Date at;
  };
  std::mutex pushLock_;
  std::optional<PendingPush> pendingPush_;  // guarded by pushLock_
  // Made at the first push; ends after running what is queued, so a push handed over is written.
  std::unique_ptr<SerialQueue> pushQueue_;
};

}  // namespace quillory
