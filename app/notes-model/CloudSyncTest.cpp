/*
 * Drives cloud sync with a virtual clock, so that waits of seconds pass through advance() and
 * exact times can be compared. A Device joins one CloudSync to its own settings and to a cloud it
 * can share with other devices; the tests then compare what the cloud holds, what the callbacks
 * received and what the status says. Notes pushes run on a real thread even here, so
 * finishPushes() has to come before a look at their result. A change made elsewhere is pulled only
 * when the scheduler runs its due tasks. The last tests use real folders, and the final one adds
 * full notes stores on both sides.
 */
#include "app/notes-model/CloudSync.h"
#include "tests/support/CoreApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <condition_variable>
#include <mutex>

#include "app/notes-model/HistoryStore.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/sync/FolderSyncStore.h"
#include "platform/sync/MemorySyncStore.h"

namespace quillory {
namespace {

using Kind = CloudSync::Status::Kind;

// The minute is the only thing that orders these notes: a higher one is newer.
Transcript noteAtMinute(const std::string& text, int minute) {
  return Transcript::make(text, fromIso8601("2026-01-01T00:00:00Z").value() + std::chrono::minutes(minute), 1,
                          "whisper-1");
}

// Notes newest first, as the notes store lists them.
std::vector<Transcript> notes(int count) {
  std::vector<Transcript> list;
  // Counts down, so notes(2) gives "note 2" and then "note 1", and the number in a text is also
  // its minute.
  for (int i = count; i > 0; --i) list.push_back(noteAtMinute("note " + std::to_string(i), i));
  return list;
}

// One computer: what the dictation controller gives cloud sync, and what it got back.
struct Device {
  Device(std::shared_ptr<MemorySyncCloud> cloud, VirtualScheduler& scheduler, bool enabled = true)
      : store(std::move(cloud)) {
    // Has to be set before the CloudSync is made, since the constructor reads the switch once.
    if (!enabled) defaults.set(CloudSync::kEnabledDefault, false);
    sync = std::make_unique<CloudSync>(store, defaults, scheduler);
    sync->onSettings = [this](const SyncedSettings& value) { pulledSettings.push_back(value); };
    sync->onHistory = [this](const SyncedHistory& value) { pulledHistories.push_back(value); };
    // Reads the members at each call, so a test can change settings or history and the next pass
    // pushes the new values.
    sync->localState = [this] { return CloudSync::LocalState{settings, HistorySnapshot::from(history)}; };
    settings.language = "en";
    settings.autoPaste = true;
  }
  // Reads count as well as writes, so 0 means that the store was not touched at all;
  // isConfigured() is not counted.
  std::size_t storeCalls() const { return store.synchronizeCalls() + store.readCalls() + store.writeCalls(); }

  // CloudSync holds references to defaults and store, so both stand before sync and outlive it.
  MemorySettingsStore defaults;
  MemorySyncStore store;
  std::unique_ptr<CloudSync> sync;
  SyncedSettings settings;
  SyncedHistory history;
  std::vector<SyncedSettings> pulledSettings;
  std::vector<SyncedHistory> pulledHistories;
};

class CloudSyncTest : public ::testing::Test {
 protected:
  // The outcome of a notes push comes back as an event posted through Qt, which needs an
  // application object.
  static void SetUpTestSuite() { quillory::testing::ensureCoreApplication(); }

  // Looks into the cloud directly, past CloudSync. An absent key and bytes that do not decode both
  // give nothing.
  std::optional<SyncedHistory> storedHistory() const {
    auto data = cloud->data(CloudSync::kHistoryKey);
    if (!data) return std::nullopt;
    auto decoded = decodeHistory(*data, DateForm::iso8601);
    if (!decoded) return std::nullopt;
    return std::move(decoded->history);
  }

  // Each Device gets this pointer, which makes them computers with one shared folder; a test may
  // put a new cloud here to start over.
  std::shared_ptr<MemorySyncCloud> cloud = std::make_shared<MemorySyncCloud>();
  VirtualScheduler scheduler;
};

TEST_F(CloudSyncTest, FreshInstallIsOnButOffUntilTheFirstPass) {
  Device mac(cloud, scheduler);
  EXPECT_TRUE(mac.sync->isEnabled());
  EXPECT_EQ(mac.sync->status(), CloudSync::Status{});
  EXPECT_EQ(mac.storeCalls(), 0u);

  mac.defaults.set(CloudSync::kEnabledDefault, std::string("no"));  // not a Boolean: on
  // Takes a new object, as an existing one does not look at the stored switch again.
  EXPECT_TRUE(CloudSync(mac.store, mac.defaults, scheduler).isEnabled());
  mac.defaults.set(CloudSync::kEnabledDefault, false);
  EXPECT_FALSE(CloudSync(mac.store, mac.defaults, scheduler).isEnabled());
}

TEST_F(CloudSyncTest, SwitchedOffNothingTouchesTheStore) {
  Device mac(cloud, scheduler, false);
  mac.sync->sync();
  mac.sync->syncNow();
  mac.sync->pullRemote();
  mac.sync->pushSettings(mac.settings);
  mac.sync->pushHistory(HistorySnapshot::from(mac.history));
  mac.sync->finishPushes();
  // Runs whatever may have been scheduled, so that a delayed store call would be counted too.
  scheduler.runAll();
  EXPECT_EQ(mac.storeCalls(), 0u);
  EXPECT_EQ(mac.sync->status().kind, Kind::off);
  EXPECT_FALSE(mac.sync->isSyncing());

  // Setting the switch to what it holds writes nothing and syncs nothing.
  Device other(cloud, scheduler);
  // This device is on because the entry is missing, not because true is stored; setEnabled returns
  // early and leaves the entry missing.
  other.sync->setEnabled(true);
  EXPECT_FALSE(other.defaults.contains(CloudSync::kEnabledDefault));
  EXPECT_EQ(other.storeCalls(), 0u);
}

TEST_F(CloudSyncTest, TurningOnPullsPushesAndObservesTurningOffStops) {
  // The laptop never runs a pass. It only pushes settings, so it serves as the source of outside
  // changes and observes nothing itself.
  Device mac(cloud, scheduler, false), laptop(cloud, scheduler);
  mac.history.items = notes(2);

  mac.sync->setEnabled(true);
  mac.sync->finishPushes();
  EXPECT_EQ(mac.defaults.boolValue(CloudSync::kEnabledDefault), true);
  // The clock has not been advanced, so the time of the sync equals the current time exactly.
  EXPECT_EQ(mac.sync->status(), (CloudSync::Status{Kind::synced, scheduler.wallNow()}));
  EXPECT_EQ(mac.defaults.dateValue(CloudSync::kLastSyncedDefault), scheduler.wallNow());
  EXPECT_TRUE(mac.pulledSettings.empty());  // the store was empty
  auto stored = SyncedSettings::decode(*cloud->data(CloudSync::kSettingsKey));
  ASSERT_TRUE(stored) << *cloud->data(CloudSync::kSettingsKey);
  EXPECT_EQ(stored->language, "en");
  EXPECT_EQ(stored->updatedAt, scheduler.wallNow());
  EXPECT_EQ(storedHistory()->items.size(), 2u);

  // A change from elsewhere makes the observer pull, after the work in progress.
  laptop.settings.language = "de";
  laptop.sync->pushSettings(laptop.settings);
  // The write has only scheduled a pull with no delay; the callback runs in runDue().
  EXPECT_TRUE(mac.pulledSettings.empty());
  scheduler.runDue();
  ASSERT_EQ(mac.pulledSettings.size(), 1u);
  EXPECT_EQ(mac.pulledSettings.back().language, "de");

  mac.sync->setEnabled(false);
  EXPECT_EQ(mac.sync->status().kind, Kind::off);
  EXPECT_EQ(mac.defaults.boolValue(CloudSync::kEnabledDefault), false);
  // The subscription ended with the switch, so even runAll() brings no second pull.
  laptop.sync->pushSettings(laptop.settings);
  scheduler.runAll();
  EXPECT_EQ(mac.pulledSettings.size(), 1u);
}

TEST_F(CloudSyncTest, OnWithoutAChosenFolderReadsAsOffAndAsksForOne) {
  Device mac(cloud, scheduler);
  mac.store.configured = false;
  mac.sync->sync();
  EXPECT_TRUE(mac.sync->isEnabled());
  EXPECT_EQ(mac.sync->status().kind, Kind::notSetUp);
  EXPECT_EQ(mac.sync->statusTitle(), "Off");
  EXPECT_EQ(mac.sync->statusDetail(), "Choose a sync folder");
  EXPECT_EQ(mac.sync->status().symbol(), "icloud.slash");
  // sync() ends at isConfigured(), before its first synchronize().
  EXPECT_EQ(mac.storeCalls(), 0u);
  // Once one is chosen, the next pass syncs.
  mac.store.configured = true;
  mac.sync->sync();
  EXPECT_EQ(mac.sync->status().kind, Kind::synced);
}

TEST_F(CloudSyncTest, UnavailableStoreAndSyncNowFeedback) {
  Device mac(cloud, scheduler);
  cloud->setAvailable(false);
  mac.sync->sync();
  EXPECT_EQ(mac.sync->status().kind, Kind::unavailable);
  EXPECT_EQ(mac.sync->statusTitle(), "Unavailable");
  EXPECT_EQ(mac.sync->statusDetail(), "No usable sync folder");
  // The pass stops at the failed synchronize(), so no write is tried.
  EXPECT_EQ(mac.store.writeCalls(), 0u);

  mac.sync->syncNow();
  EXPECT_TRUE(mac.sync->isSyncing());
  scheduler.advance(Seconds(0.6));
  EXPECT_TRUE(mac.sync->isSyncing());
  mac.sync->syncNow();  // ignored while syncing
  // This reaches 0.65 s after the first sync-now. Had the second one counted, syncing would have
  // lasted until 1.25 s.
  scheduler.advance(Seconds(0.05));
  EXPECT_FALSE(mac.sync->isSyncing());
  EXPECT_EQ(mac.sync->lastOutcome(), CloudSync::Outcome::unavailable);

  // A sync-now while the outcome shows clears it at once and starts a new feedback.
  cloud->setAvailable(true);
  // On a clock that starts at the first sync-now this is 2.65 s. The new syncing ends at 3.30 s
  // and its outcome at 6.30 s, so the checks at 4.15 s and 6.15 s still see the outcome and the
  // one at 6.35 s does not.
  scheduler.advance(Seconds(2));
  mac.sync->syncNow();
  EXPECT_EQ(mac.sync->lastOutcome(), std::nullopt);
  EXPECT_TRUE(mac.sync->isSyncing());
  scheduler.advance(Seconds(1.5));  // the first feedback's 3 s would have ended here
  EXPECT_EQ(mac.sync->lastOutcome(), CloudSync::Outcome::upToDate);
  scheduler.advance(Seconds(2));  // 0.65 s + 3 s after the second sync-now is 0.15 s away
  EXPECT_EQ(mac.sync->lastOutcome(), CloudSync::Outcome::upToDate);
  scheduler.advance(Seconds(0.2));
  EXPECT_EQ(mac.sync->lastOutcome(), std::nullopt);

  // Turning the switch off ends the feedback.
  mac.sync->syncNow();
  // Switched off while syncing shows; runAll() then proves that no timer is left to set an outcome
  // later.
  mac.sync->setEnabled(false);
  scheduler.runAll();
  EXPECT_FALSE(mac.sync->isSyncing());
  EXPECT_EQ(mac.sync->lastOutcome(), std::nullopt);
}

TEST_F(CloudSyncTest, PushKeepsTheNewest300AndNoPlanConversation) {
  Device mac(cloud, scheduler);
  // With 350 notes and a limit of 300 the oldest 50 drop out, which leaves "note 350" down to
  // "note 51".
  mac.history.items = notes(350);
  TodoPlan plan;
  plan.turns.push_back({PlanTurn::Role::user, "add milk", scheduler.wallNow()});
  plan.history.push_back({});
  plan.updatedAt = scheduler.wallNow();
  // The plan goes on the newest note, which is sure to be among the 300 that are pushed.
  mac.history.items[0].plan = plan;

  mac.sync->sync();
  mac.sync->finishPushes();
  const auto stored = storedHistory();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->items.size(), 300u);
  EXPECT_EQ(stored->items.front().text, "note 350");
  EXPECT_EQ(stored->items.back().text, "note 51");
  ASSERT_TRUE(stored->items.front().plan);
  EXPECT_TRUE(stored->items.front().plan->turns.empty());
  EXPECT_TRUE(stored->items.front().plan->history.empty());
  EXPECT_EQ(mac.history.items[0].plan->turns.size(), 1u);  // the local plan keeps its own

  // The 50 notes left out of the synced value are not deleted anywhere.
  Device laptop(cloud, scheduler);
  laptop.sync->sync();
  ASSERT_EQ(laptop.pulledHistories.size(), 1u);
  // Had the cut been recorded as deletions, the laptop would receive tombstones here and drop
  // notes it may still hold.
  EXPECT_TRUE(laptop.pulledHistories[0].deleted.empty());
}

// A value that is there but cannot be read or understood is another computer's data: pushes
// leave it alone and the program is told where it is, until it reads again, when this
// computer's notes and settings are merged into it. Only an absent value is created.
TEST_F(CloudSyncTest, UnreadableStoredValuesAreKeptUntilTheyReadAgain) {
  const SyncedHistory theirs{{noteAtMinute("written on the other computer", 1)}, {}, fromIso8601("2026-01-02T00:00:00Z").value()};
  const struct {
    std::string_view key;
    std::optional<std::string> damaged;  // none: unreadable
  } cases[] = {
      {CloudSync::kSettingsKey, std::nullopt},
      {CloudSync::kSettingsKey, R"({"language": "fr"})"},  // no updatedAt
      {CloudSync::kHistoryKey, std::nullopt},
      {CloudSync::kHistoryKey, theirs.toJson(DateForm::iso8601).dump().substr(0, 60)},  // a copy cut short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.damaged.value_or("unreadable"));
    // Each case gets an empty cloud, so damage from the case before cannot leak in. It has to be
    // replaced before the Device takes the pointer.
    cloud = std::make_shared<MemorySyncCloud>();
    Device mac(cloud, scheduler);
    mac.history.items = {noteAtMinute("written here", 2)};
    if (c.damaged) {
      cloud->setData(c.key, *c.damaged);
    } else {
      cloud->setUnreadable(c.key);
    }
    // Set up before the first pass, so that it catches the first signal.
    QSignalSpy kept(mac.sync.get(), &CloudSync::keptValuesChanged);
    mac.sync->sync();
    // The pass has already tried both keys; the direct pushes give the damaged value a second
    // chance to be overwritten.
    mac.sync->pushSettings(mac.settings);
    mac.sync->pushHistory(HistorySnapshot::from(mac.history));
    mac.sync->finishPushes();
    // For the unreadable cases damaged is empty, so the cloud must still give no data for the key;
    // for the others the bytes must be unchanged.
    EXPECT_EQ(cloud->data(c.key), c.damaged);
    EXPECT_EQ(mac.sync->keptValues(), QStringList{QString::fromUtf8(c.key.data(), c.key.size())});
    // The key is read several times and fails each time, but setKept signals only when its state
    // changes.
    EXPECT_EQ(kept.count(), 1);  // told once
    // The other key, which reads, is synced as usual.
    const auto other = c.key == CloudSync::kHistoryKey ? CloudSync::kSettingsKey : CloudSync::kHistoryKey;
    EXPECT_TRUE(cloud->data(other));

    // The other computer writes it again: this computer's state is merged into it.
    if (c.key == CloudSync::kHistoryKey) {
      cloud->setData(c.key, theirs.toJson(DateForm::iso8601).dump());
    } else {
      SyncedSettings settings = SyncedSettings::empty();
      // A settings value without updatedAt does not decode, as the second case shows, so the
      // repaired one needs it.
      settings.updatedAt = fromIso8601("2025-01-01T00:00:00Z").value();
      cloud->setData(c.key, settings.encoded());
    }
    // The write above counts as an outside change, so a pull is due. It finds the key readable
    // again and pushes the local state, whose notes part finishPushes() waits for.
    scheduler.runDue();
    mac.sync->finishPushes();
    EXPECT_TRUE(mac.sync->keptValues().isEmpty());
    if (c.key == CloudSync::kHistoryKey) {
      ASSERT_TRUE(storedHistory());
      // One note from each computer: the push merged into the repaired value and did not replace
      // it.
      EXPECT_EQ(storedHistory()->items.size(), 2u);
    } else {
      EXPECT_EQ(SyncedSettings::decode(*cloud->data(c.key))->language, "en");
    }
  }
}

// A store whose reads wait until the test lets them go, to hold a push on the push thread.
class HeldSyncStore final : public SyncStore {
 public:
  explicit HeldSyncStore(std::shared_ptr<MemorySyncCloud> cloud) : inner(std::move(cloud)) {}
  bool synchronize() override { return inner.synchronize(); }
  bool isConfigured() const override { return true; }
  // Counts the read before it waits, which tells waitForRead() that the push thread has arrived.
  // Once open_ is true, later reads pass straight through.
  SyncValue value(std::string_view key) const override {
    std::unique_lock lock(mutex_);
    ++reads_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    return inner.value(key);
  }
  bool setData(std::string_view key, std::string_view bytes) override { return inner.setData(key, bytes); }
  void waitForRead() {
    std::unique_lock lock(mutex_);
    // The condition is checked before the wait, so a read that came earlier is not missed.
    changed_.wait(lock, [this] { return reads_ > 0; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  MemorySyncStore inner;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable int reads_ = 0;
  bool open_ = false;
};

// The notes are pushed on a thread of their own; the pushes handed over while one runs wait as
// one, so a burst costs one more write, of the newest notes.
TEST_F(CloudSyncTest, APushRunsOnItsOwnThreadAndABurstWaitingForItIsWrittenOnce) {
  HeldSyncStore store(cloud);
  MemorySettingsStore defaults;
  // No callbacks and no localState are set, as pushHistory needs none of them. Being declared
  // last, sync is destroyed first and its thread ends while the store still exists.
  CloudSync sync(store, defaults, scheduler);
  const std::vector<Transcript> all = notes(20);
  const auto writtenSoFar = [&](int count) {  // the oldest `count` notes
    // The list is newest first, so the oldest notes are the last ones: count 1 gives only "note
    // 1".
    return HistorySnapshot::from(SyncedHistory{{all.end() - count, all.end()}, {}, {}});
  };
  sync.pushHistory(writtenSoFar(1));
  // Without this wait the first push might still be in the slot when the loop starts and be
  // replaced, which would leave one write instead of two.
  store.waitForRead();  // the first push holds the thread; the caller goes on
  // Count 2 finds the slot empty and queues the second run; counts 3 to 20 only replace its notes.
  for (int count = 2; count <= 20; ++count) sync.pushHistory(writtenSoFar(count));
  EXPECT_EQ(sync.status().kind, Kind::off);  // told on the main thread, once written
  store.release();
  sync.finishPushes();
  // The first write holds 1 note and the second all 20.
  EXPECT_EQ(store.inner.writeCalls(), 2u);
  ASSERT_TRUE(storedHistory());
  EXPECT_EQ(storedHistory()->items.size(), 20u);
  EXPECT_EQ(sync.status(), (CloudSync::Status{Kind::synced, scheduler.wallNow()}));
}

TEST_F(CloudSyncTest, OneUnreadableNoteInTheSyncedValueCostsOnlyItself) {
  Device mac(cloud, scheduler);
  json::Json value = SyncedHistory{notes(2), {}, fromIso8601("2026-01-02T00:00:00Z").value()}.toJson(DateForm::iso8601);
  // Text where a number belongs spoils the first item, "note 2", so only "note 1" is expected
  // below.
  value["items"][0]["duration"] = "two seconds";
  cloud->setData(CloudSync::kHistoryKey, value.dump());
  mac.sync->pullRemote();
  ASSERT_EQ(mac.pulledHistories.size(), 1u);
  ASSERT_EQ(mac.pulledHistories[0].items.size(), 1u);
  EXPECT_EQ(mac.pulledHistories[0].items[0].text, "note 1");
  EXPECT_EQ(mac.sync->unreadableRecordCount(), 1);
}

TEST_F(CloudSyncTest, AValueInTheWayIsKeptAndNotReportedAsSynced) {
  files::PrivateTempDir shared;
  std::filesystem::create_directory(shared.path() / "settings.v1");  // in the way of the file
  MemorySettingsStore defaults;
  defaults.set(FolderSyncStore::kFolderSetting, shared.path().string());
  FolderSyncStore store(defaults);
  CloudSync sync(store, defaults, scheduler);
  // A push without a pass before it must find the blocked value by its own read.
  sync.pushSettings(SyncedSettings::empty());
  EXPECT_TRUE(std::filesystem::is_directory(shared.path() / "settings.v1"));
  EXPECT_EQ(sync.keptValues(), QStringList{QString::fromStdString((shared.path() / "settings.v1").string())});
  // A push that meets a kept value returns before the write, so no sync time is recorded.
  EXPECT_FALSE(defaults.contains(CloudSync::kLastSyncedDefault));
  // The notes key is free, so this write succeeds and makes the status synced, while settings.v1
  // still counts as one kept value.
  sync.pushHistory(HistorySnapshot{});
  sync.finishPushes();
  // Synced, and the status says that one value was left alone, and why.
  EXPECT_EQ(sync.status(), (CloudSync::Status{Kind::synced, scheduler.wallNow(), 1}));
  EXPECT_TRUE(sync.statusDetail().endsWith(", one value left alone: it could not be read"))
      << sync.statusDetail().toStdString();

  // Once the value is out of the way, the status is plain again.
  std::filesystem::remove(shared.path() / "settings.v1");
  // The key now reads as absent, which takes it off the kept list and lets the push create the
  // file.
  sync.pushSettings(SyncedSettings::empty());
  EXPECT_TRUE(sync.keptValues().isEmpty());
  EXPECT_EQ(sync.status(), (CloudSync::Status{Kind::synced, scheduler.wallNow(), 0}));
}

TEST_F(CloudSyncTest, StatusTexts) {
  EXPECT_EQ(CloudSync::Status({Kind::synced, std::nullopt}).summary(), "Waiting for the first sync\u2026");
  EXPECT_EQ(CloudSync::Status({Kind::synced, std::nullopt}).detail(), "Waiting for first sync");
  const CloudSync::Status synced{Kind::synced, scheduler.wallNow()};
  EXPECT_EQ(synced.title(), "On");
  EXPECT_TRUE(synced.summary().startsWith("Last synced "));
  EXPECT_TRUE(synced.detail().startsWith("Synced "));
  EXPECT_GT(synced.detail().size(), QString("Synced ").size());
  EXPECT_EQ(CloudSync::Status{}.summary(), "Notes and settings stay on this device.");
  EXPECT_EQ(CloudSync::Status{}.detail(), "Notes stay on this device");
  // The time is part of the comparison, so a later sync counts as a new status and is announced.
  EXPECT_NE(CloudSync::Status({Kind::synced, std::nullopt}), synced);
  // The form of the time depends on the system's locale, so it is cut out of one text and reused
  // in the expected ones.
  const QString time = synced.detail().mid(QString("Synced ").size());
  const CloudSync::Status oneKept{Kind::synced, synced.time, 1}, twoKept{Kind::synced, synced.time, 2};
  EXPECT_EQ(oneKept.detail(), "Synced " + time + ", one value left alone: it could not be read");
  EXPECT_EQ(twoKept.detail(), "Synced " + time + ", 2 values left alone: they could not be read");
  EXPECT_EQ(oneKept.summary(),
            "Last synced " + time + ". One value in the sync folder could not be read and is left as it is.");
  EXPECT_EQ(twoKept.summary(),
            "Last synced " + time + ". 2 values in the sync folder could not be read and are left as they are.");
}

// Two computers, each with its own notes store, settings and process view of one shared sync
// folder: what one adds or deletes reaches the other.
TEST_F(CloudSyncTest, TwoStoresSharingOneSyncFolderConverge) {
  files::PrivateTempDir shared, homeA, homeB;
  struct Computer {
    Computer(const std::filesystem::path& folder, const std::filesystem::path& home, VirtualScheduler& scheduler) {
      settings.set(FolderSyncStore::kFolderSetting, folder.string());
      HistoryStore::Options options;
      options.file = home / "history.json";
      options.clock = &scheduler;
      notes = std::make_unique<HistoryStore>(std::move(options));
      sync = std::make_unique<CloudSync>(store, settings, scheduler);
      // These two lines close the circle: a local change is pushed to the folder, and what is
      // pulled from it is merged into the notes.
      notes->onLocalChange = [this](const HistorySnapshot& snapshot) { sync->pushHistory(snapshot); };
      sync->onHistory = [this](const SyncedHistory& remote) { notes->merge(remote); };
      sync->onSettings = [this](const SyncedSettings& remote) {
        // Settings that carry no language leave the computer's own as it is.
        if (remote.language) language = *remote.language;
      };
      sync->localState = [this] {
        SyncedSettings mine;
        mine.language = language;
        return CloudSync::LocalState{mine, notes->shared()};
      };
    }
    std::vector<std::string> texts() const {
      std::vector<std::string> list;
      for (const auto& item : notes->items()) list.push_back(item.text);
      return list;
    }
    MemorySettingsStore settings;
    // Built from settings and so declared after it; sync in turn follows the store and the notes
    // that it and its callbacks use.
    FolderSyncStore store{settings};
    std::unique_ptr<HistoryStore> notes;
    std::unique_ptr<CloudSync> sync;
    std::string language;
  };
  Computer a(shared.path(), homeA.path(), scheduler), b(shared.path(), homeB.path(), scheduler);
  // The order matters: the pushes of both computers must be in the folder before either looks for
  // changes, and the pulls that this schedules run last.
  const auto deliver = [&] {
    a.sync->finishPushes();
    b.sync->finishPushes();
    a.store.processNotifications();
    b.store.processNotifications();
    scheduler.runDue();
  };

  a.notes->add(noteAtMinute("written on A", 1));
  a.language = "de";
  a.sync->sync();
  // A's note has to be in the folder before B's pass reads it, and the push runs on another
  // thread.
  a.sync->finishPushes();
  b.notes->add(noteAtMinute("written on B", 2));
  // B pulls before it pushes, so it already has "de" when localState builds its settings and does
  // not overwrite A's choice.
  b.sync->sync();
  deliver();
  EXPECT_EQ(a.texts(), (std::vector<std::string>{"written on B", "written on A"}));
  EXPECT_EQ(b.texts(), a.texts());
  EXPECT_EQ(b.language, "de");
  EXPECT_EQ(a.language, "de");

  // The last item is the oldest, "written on A", so B deletes a note that A made.
  const Uuid first = a.notes->items().back().id;
  b.notes->remove(first);
  deliver();
  // A still held the note when B removed it. It goes only because the deletion itself travels with
  // the synced value; a plain union of the two lists would have brought it back.
  EXPECT_EQ(a.texts(), std::vector<std::string>{"written on B"});
  EXPECT_EQ(b.texts(), a.texts());
  a.notes->flush();
  b.notes->flush();
}

}  // namespace
}  // namespace quillory
