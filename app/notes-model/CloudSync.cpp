/*
 * Moves values between the store, the two callbacks and localState, and turns what happened into a
 * Status. Settings are read, merged and written on the calling thread. A notes push takes three
 * steps: pushHistory parks a snapshot in pendingPush_, runHistoryPush does the store work on the
 * queue's thread, and takeHistoryPush applies the result on this object's thread. keptKeys_ ties
 * the paths together: reads update it, a kept key blocks its write, and a pull that shortens the
 * list pushes the local state again. Values behind signals are compared before they are assigned,
 * so a signal means a real change.
 */
#include "app/notes-model/CloudSync.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QThread>
#include <algorithm>

#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryMerge.h"
#include "platform/defaults/SettingsStore.h"
#include "platform/sync/SyncStore.h"

namespace quillory {
namespace {

// Both times run one after the other on feedback_: the outcome of a sync-now at 0 s appears at
// 0.65 s and goes at 3.65 s.
constexpr Seconds kSyncingShownFor{0.65};
constexpr Seconds kOutcomeShownFor{3.0};

// The time of day of a sync, in the short time style of the system's locale.
QString timeOfDay(Date date) {
  // QDateTime counts whole milliseconds, so the finer part is dropped; fromMSecsSinceEpoch then
  // gives local time.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
  return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(ms).time(), QLocale::ShortFormat);
}

}  // namespace

SyncedHistory compactedForSync(SyncedHistory history) {
  for (Transcript& note : history.items) {
    if (note.plan) {
      note.plan->turns.clear();
      note.plan->history.clear();
    }
  }
  return history;
}

// off and notSetUp share their title and symbol; only summary() and detail() tell them apart.
QString CloudSync::Status::title() const {
  switch (kind) {
    case Kind::synced: return localizedQ("On");
    case Kind::off:
    case Kind::notSetUp: return localizedQ("Off");
    case Kind::unavailable: return localizedQ("Unavailable");
  }
  return {};
}

QString CloudSync::Status::summary() const {
  switch (kind) {
    case Kind::synced:
      // The count chooses between the two forms and fills %n, and arg() fills %1: 1 gives "One
      // value", 2 gives "2 values". Without a time the waiting text is used, whatever the count.
      if (time && keptValues > 0) {
        return localizedN("Last synced %1. One value in the sync folder could not be read and is left as it is.",
                          "Last synced %1. %n values in the sync folder could not be read and are left as they are.",
                          keptValues)
            .arg(timeOfDay(*time));
      }
      return time ? localizedQ("Last synced %1").arg(timeOfDay(*time))
                  : localizedQ("Waiting for the first sync\u2026");
    case Kind::off: return localizedQ("Notes and settings stay on this device.");
    case Kind::notSetUp:
      return localizedQ("Notes and settings stay on this device. Choose a sync folder to share them between your "
                        "computers.");
    case Kind::unavailable:
      return localizedQ("Choose a sync folder that exists and that you may write to.");
  }
  return {};
}

QString CloudSync::Status::symbol() const {
  switch (kind) {
    case Kind::synced: return QStringLiteral("checkmark.icloud");
    case Kind::off:
    case Kind::notSetUp: return QStringLiteral("icloud.slash");
    case Kind::unavailable: return QStringLiteral("exclamationmark.icloud");
  }
  return {};
}

QString CloudSync::Status::detail() const {
  switch (kind) {
    case Kind::synced:
      if (time && keptValues > 0) {
        return localizedN("Synced %1, one value left alone: it could not be read",
                          "Synced %1, %n values left alone: they could not be read", keptValues)
            .arg(timeOfDay(*time));
      }
      return time ? localizedQ("Synced %1").arg(timeOfDay(*time)) : localizedQ("Waiting for first sync");
    case Kind::off: return localizedQ("Notes stay on this device");
    case Kind::notSetUp: return localizedQ("Choose a sync folder");
    case Kind::unavailable: return localizedQ("No usable sync folder");
  }
  return {};
}

CloudSync::CloudSync(SyncStore& store, SettingsStore& defaults, Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      store_(store),
      defaults_(defaults),
      scheduler_(scheduler),
      isEnabled_(defaults.boolValue(kEnabledDefault).value_or(true)),
      lastSynced_(defaults.dateValue(kLastSyncedDefault)) {}

// The push thread ends first (it is the last member), after the push it was handed.
CloudSync::~CloudSync() = default;

// isEnabled_ has to change before sync() is called, since sync() tests it first and would
// otherwise report off.
void CloudSync::setEnabled(bool enabled) {
  if (enabled == isEnabled_) return;
  isEnabled_ = enabled;
  defaults_.set(kEnabledDefault, enabled);
  emit enabledChanged();
  if (enabled) {
    sync();
  } else {
    stop();
  }
}

// Resetting the subscription and both tasks keeps their callbacks from acting once the switch is
// off. A notes push already queued still runs, but its outcome is ignored while the switch stays
// off.
void CloudSync::stop() {
  observer_.reset();
  pendingPull_.reset();
  feedback_.reset();
  setSyncing(false);
  setLastOutcome(std::nullopt);
  setStatus({Status::Kind::off, std::nullopt});
}

void CloudSync::sync() {
  if (!isEnabled_) {
    setStatus({Status::Kind::off, std::nullopt});
    return;
  }
  // Asked before synchronize(), so that a folder not chosen yet reads as notSetUp and not as
  // unavailable.
  if (!store_.isConfigured()) {
    setStatus({Status::Kind::notSetUp, std::nullopt});
    return;
  }
  if (!store_.synchronize()) {
    setStatus({Status::Kind::unavailable, std::nullopt});
    return;
  }
  // One subscription serves all later passes; only after stop() does the next pass make a new one.
  if (!observer_.active()) {
    observer_ = store_.observeExternalChanges([this](const std::vector<std::string>&) {
      // A store shared in one process tells of a write on the thread that wrote, which may be
      // another computer's push thread.
      if (QThread::currentThread() == thread()) {
        storeChangedExternally();
      } else {
        QMetaObject::invokeMethod(this, [this] { storeChangedExternally(); }, Qt::QueuedConnection);
      }
    });
  }
  // The pull comes first so that the callbacks can take in the stored values before localState is
  // asked; what is pushed then already builds on them.
  pullRemote();
  if (localState) {
    LocalState local = localState();
    pushSettings(std::move(local.settings));
    pushHistory(std::move(local.history));
  }
}

void CloudSync::syncNow() {
  if (!isEnabled_ || isSyncing_) return;
  // Cancels the timer of the previous outcome. If that timer were to fire at 3.65 s and a new
  // sync-now came at 2.65 s, the new outcome, shown from 3.30 s, would vanish after 0.35 s.
  feedback_.reset();
  setSyncing(true);
  setLastOutcome(std::nullopt);
  sync();
  showOutcome();
}

void CloudSync::showOutcome() {
  feedback_ = ScheduledTask(scheduler_, kSyncingShownFor, [this] {
    setSyncing(false);
    // By now the notes pushed by the pass have usually been written, and a failed write counts.
    setLastOutcome(status_.kind == Status::Kind::unavailable ? Outcome::unavailable : Outcome::upToDate);
    // The second stage uses the same member, so a single reset() cancels whichever stage is
    // waiting.
    feedback_ = ScheduledTask(scheduler_, kOutcomeShownFor, [this] { setLastOutcome(std::nullopt); });
  });
}

void CloudSync::storeChangedExternally() {
  // Deferred, so that the pull runs after the work in progress; several changes in a row pull once.
  pendingPull_ = ScheduledTask(scheduler_, Seconds(0), [this] { pullRemote(); });
}

void CloudSync::pullRemote() {
  if (!isEnabled_ || !store_.synchronize()) return;
  // Taken before the reads, which change the list through setKept. One key before and none after
  // means a blocked key has come free; 0 and 0 is an ordinary pull, which answers a change with no
  // write of its own.
  const std::size_t keptBefore = keptKeys_.size();
  if (auto settings = readSettings(); settings.value && onSettings) onSettings(*settings.value);
  if (auto history = readHistory(); history.value && onHistory) onHistory(*history.value);
  markSynced();
  // A kept value that reads again gets what this computer has had to hold back.
  if (keptKeys_.size() < keptBefore && localState) {
    LocalState local = localState();
    pushSettings(std::move(local.settings));
    pushHistory(std::move(local.history));
  }
}

bool CloudSync::setKept(std::string_view key, bool kept) {
  const auto found = std::find(keptKeys_.begin(), keptKeys_.end(), key);
  // Nothing happens when the key is already in the wanted state, so repeated failed reads of one
  // key signal once.
  if (kept == (found != keptKeys_.end())) return kept;
  if (kept) {
    keptKeys_.emplace_back(key);
  } else {
    keptKeys_.erase(found);
  }
  emit keptValuesChanged();
  // Passing the current status again makes setStatus recount the kept keys; outside synced the
  // count stays 0 and nothing is emitted.
  setStatus(status_);
  return kept;
}

QStringList CloudSync::keptValues() const {
  QStringList list;
  for (const auto& key : keptKeys_) list.append(QString::fromStdString(store_.location(key)));
  return list;
}

CloudSync::Stored<SyncedSettings> CloudSync::readSettings() {
  const SyncValue stored = store_.value(kSettingsKey);
  // An absent key is not kept, which is what lets the first push create it.
  if (stored.state == SyncValue::State::absent) return {std::nullopt, setKept(kSettingsKey, false)};
  auto decoded = stored.state == SyncValue::State::present ? SyncedSettings::decode(stored.bytes) : std::nullopt;
  return {decoded, setKept(kSettingsKey, !decoded)};
}

// Uses no members, so that the push thread can call it too; what it finds reaches the object's
// state through noteHistoryRead.
CloudSync::HistoryRead CloudSync::readStoredHistory(const SyncStore& store) {
  const SyncValue stored = store.value(kHistoryKey);
  HistoryRead read{stored.state};
  if (stored.state == SyncValue::State::present) {
    if (auto decoded = decodeHistory(stored.bytes, DateForm::iso8601)) {
      read.value = std::move(decoded->history);
      read.unreadableRecords = decoded->unreadableRecords;
    }
  }
  // Covers both a value that could not be read and bytes that did not decode. Single unreadable
  // records inside a value that decodes do not make it kept.
  read.kept = stored.state != SyncValue::State::absent && !read.value;
  return read;
}

bool CloudSync::noteHistoryRead(const HistoryRead& read) {
  if (read.state == SyncValue::State::absent) return setKept(kHistoryKey, false);
  if (setKept(kHistoryKey, read.kept)) return true;
  if (static_cast<int>(read.unreadableRecords) != unreadableRecords_) {
    unreadableRecords_ = static_cast<int>(read.unreadableRecords);
    emit unreadableRecordCountChanged();
  }
  return false;
}

CloudSync::Stored<SyncedHistory> CloudSync::readHistory() {
  HistoryRead read = readStoredHistory(store_);
  const bool kept = noteHistoryRead(read);
  return {std::move(read.value), kept};
}

void CloudSync::write(std::string_view key, const std::optional<std::string>& encoded) {
  if (!encoded) return;
  // A folder that refuses the file is not reported as synced.
  if (!store_.setData(key, *encoded)) {
    setStatus({Status::Kind::unavailable, std::nullopt});
    return;
  }
  store_.synchronize();
  markSynced();
}

void CloudSync::markSynced() {
  lastSynced_ = scheduler_.wallNow();
  defaults_.set(kLastSyncedDefault, *lastSynced_);
  setStatus({Status::Kind::synced, lastSynced_});
}

void CloudSync::pushSettings(SyncedSettings settings) {
  if (!isEnabled_ || !store_.synchronize()) return;
  settings.updatedAt = scheduler_.wallNow();
  const Stored<SyncedSettings> stored = readSettings();
  if (stored.kept) return;
  std::optional<std::string> encoded;
  try {
    // The merge starts from what the store holds now, read just above, or from empty() when the
    // key is absent.
    encoded = stored.value.value_or(SyncedSettings::empty()).merging(settings).encoded();
  } catch (const json::Json::exception&) {
    // Text that is not valid UTF-8 cannot be written as JSON.
  }
  write(kSettingsKey, encoded);
}

void CloudSync::pushHistory(HistorySnapshot notes) {
  if (!isEnabled_ || !store_.synchronize()) return;
  bool queued = false;
  {
    std::lock_guard lock(pushLock_);
    queued = pendingPush_.has_value();
    // Replaces notes that no run has taken yet. If pushes 2 to 20 arrive while push 1 runs, push 2
    // queues a run, 3 to 20 only swap the notes, and that run writes those of push 20.
    pendingPush_ = PendingPush{std::move(notes), scheduler_.wallNow()};
  }
  if (queued) return;  // the push waiting to start takes these notes instead
  if (!pushQueue_) pushQueue_ = std::make_unique<SerialQueue>("notes sync");
  pushQueue_->async([this] { runHistoryPush(); });
}

void CloudSync::runHistoryPush() {
  std::optional<PendingPush> pending;
  {
    std::lock_guard lock(pushLock_);
    // Emptying the slot before the store work makes a push that arrives from now on queue a run of
    // its own. The lock covers only the swap, so callers do not wait for the store.
    pending = std::exchange(pendingPush_, std::nullopt);
  }
  if (!pending) return;
  HistoryPush push = pushHistoryTo(store_, pending->notes, pending->at);
  // Events posted to an object are dropped when it is destroyed.
  QMetaObject::invokeMethod(this, [this, push = std::move(push)] { takeHistoryPush(push); }, Qt::QueuedConnection);
}

CloudSync::HistoryPush CloudSync::pushHistoryTo(SyncStore& store, const HistorySnapshot& notes, Date at) {
  SyncedHistory local = compactedForSync(notes.copy(kHistoryItemLimit));
  local.updatedAt = at;
  HistoryPush push{readStoredHistory(store)};
  if (push.read.kept) return push;
  // The limit and the compaction apply again after the merge: 300 local and 300 other stored notes
  // could make 600, and stored plans may bring turns of their own.
  const SyncedHistory merged =
      compactedForSync(merge(local, push.read.value.value_or(SyncedHistory{}), kHistoryItemLimit));
  // read.kept was settled when the value was read, so dropping the value here does not change it.
  push.read.value.reset();
  std::string encoded;
  try {
    encoded = merged.toJson(DateForm::iso8601).dump();
  } catch (const json::Json::exception&) {
    return push;  // text that is not valid UTF-8 cannot be written as JSON
  }
  push.write = store.setData(kHistoryKey, encoded) ? HistoryPush::Write::written : HistoryPush::Write::failed;
  return push;
}

void CloudSync::takeHistoryPush(const HistoryPush& push) {
  if (!isEnabled_) return;
  // Comes before the status is set, so that the kept count in the new status already includes this
  // read.
  noteHistoryRead(push.read);
  switch (push.write) {
    case HistoryPush::Write::none: break;
    // A folder that refuses the file is not reported as synced.
    case HistoryPush::Write::failed: setStatus({Status::Kind::unavailable, std::nullopt}); break;
    case HistoryPush::Write::written:
      store_.synchronize();
      markSynced();
      break;
  }
}

void CloudSync::finishPushes() {
  if (!pushQueue_) return;
  // The queue runs its blocks in order, so this empty one returns only after the pushes before it
  // have ended; the next line then delivers the calls they posted to this object.
  pushQueue_->sync([] {});
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

SyncedHistory CloudSync::merge(const SyncedHistory& local, const SyncedHistory& remote, std::size_t limit) {
  return mergeHistories(local, remote, limit, kSyncedTombstoneLimit);
}

QString CloudSync::lastOutcomeText() const {
  if (!lastOutcome_) return {};
  return *lastOutcome_ == Outcome::upToDate ? QStringLiteral("upToDate") : QStringLiteral("unavailable");
}

void CloudSync::setStatus(Status status) {
  // Callers need not fill in the count. It is 0 outside synced, so statuses of the other kinds
  // compare equal whatever is kept.
  status.keptValues = status.kind == Status::Kind::synced ? static_cast<int>(keptKeys_.size()) : 0;
  if (status == status_) return;
  status_ = std::move(status);
  emit statusChanged();
}

void CloudSync::setSyncing(bool syncing) {
  if (syncing == isSyncing_) return;
  isSyncing_ = syncing;
  emit syncingChanged();
}

void CloudSync::setLastOutcome(std::optional<Outcome> outcome) {
  if (outcome == lastOutcome_) return;
  lastOutcome_ = outcome;
  emit lastOutcomeChanged();
}

}  // namespace quillory
