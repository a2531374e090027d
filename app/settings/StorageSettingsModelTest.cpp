/*
 * Runs the storage settings model against files in a temporary folder, together with a history
 * store and an audio store that work on the same folder. A measurement's result is queued in
 * PostedWork and reaches the model only when the test thread drains that queue. A test therefore
 * prepares notes and files first, then makes the model, drains until a report is in, and reads it.
 * After a deletion or a changed input starts another measurement, the queue has to be drained
 * again before the new figures can be checked.
 */
#include "app/settings/StorageSettingsModel.h"

#include <gtest/gtest.h>

#include <QVariantMap>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>

#include "app/audio/AudioStore.h"
#include "app/audio/LocalSpeechModel.h"
#include "app/notes-model/HistoryStore.h"
#include "app/settings/SettingsFixtures.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

namespace fs = std::filesystem;

namespace quillory {
namespace {

using namespace std::chrono_literals;

using testing::write;

// The main thread of the test: work posted by the measuring thread waits here until drained.
class PostedWork {
 public:
  // The returned function keeps a pointer to this object, so the object has to outlive whatever
  // posts through it. The lock lets it be called from a thread other than the one in runUntil.
  PostToMain poster() {
    return [this](std::function<void()> work) {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(work));
      ready_.notify_one();
    };
  }
  // Runs posted work until `done` holds (or nothing more arrives for a long while).
  bool runUntil(const std::function<bool()>& done) {
    // The condition is tested before waiting and with the lock released, so it returns true at
    // once when nothing needs to run.
    while (!done()) {
      std::unique_lock lock(mutex_);
      // The limit applies to each wait, not to the whole call: every piece of work that arrives
      // starts a new 10 seconds. The predicate also catches work queued before the wait began,
      // whose notification would otherwise be missed.
      if (!ready_.wait_for(lock, 10s, [&] { return !queue_.empty(); })) return false;
      auto work = std::move(queue_.front());
      queue_.pop_front();
      // The work runs unlocked because it may post more work, and locking the same std::mutex
      // twice on one thread is not allowed.
      lock.unlock();
      work();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
};

using testing::column;

// Shared setup for the tests. Members are initialised in the order they are declared, so the
// folder comes before the paths made from it, and the paths and clock before the stores that use
// them.
class StorageSettingsModelTest : public ::testing::Test {
 protected:
  StorageSettingsModelTest() {
    write(app / "history.json", 100);
    write(outside / "keep.m4a", 50'000);
  }

  // Fractions of a day work too: 0.5 gives 43,200 seconds before the scheduler's present time.
  Date daysAgo(double days) { return addSeconds(clock.wallNow(), -days * 86400); }

  // A note created `days` ago whose recordings are files of the given sizes in "Audio".
  Transcript note(const std::string& text, double days, std::vector<std::pair<std::string, std::size_t>> files) {
    // The files are written before the note enters the history. The returned copy does not follow
    // later changes in the store, so tests can use it for the id and the original list of files.
    Transcript t = Transcript::make(text, daysAgo(days), 3, "m");
    for (const auto& [name, bytes] : files) {
      write(audio.audioFolder() / name, bytes);
      t.audioFiles.push_back(name);
    }
    history.add(t);
    return t;
  }

  // The model refers to the fixture's members, so the test's pointer must go before the fixture
  // does. A local variable in the test body ensures that.
  std::unique_ptr<StorageSettingsModel> makeModel() {
    // The two counts are read when asked for, so a test can change queued or installed after the
    // model is made. The discard functions count their calls and also delete the files, which lets
    // the next measurement see the effect.
    StorageSettingsModel::Program program{[this] { return queued; }, [this] { return installed; },
                                          [this] {
                                            ++discardedPending;
                                            audio.removeAllPending();
                                          },
                                          [this] {
                                            ++discardedAudio;
                                            audio.removeAllKeptAudio();
                                          }};
    auto model = std::make_unique<StorageSettingsModel>(
        history, audio, app, program, clock, [] { return Calendar("UTC", "en_US"); }, posted.poster());
    model->setShown(true);  // as its page does when it comes on screen
    return model;
  }

  bool measured(StorageSettingsModel& model) {
    // Both conditions are needed: an earlier report stays available while a new measurement runs,
    // so hasReport() alone would accept old figures.
    return posted.runUntil([&] { return model.hasReport() && !model.measuring(); });
  }

  files::PrivateTempDir dir;
  fs::path app = dir.path() / "Brindle";
  // A sibling of the program's folder, so what lies here is not part of it and can only be reached
  // from there through a link.
  fs::path outside = dir.path() / "elsewhere";
  VirtualScheduler clock;
  HistoryStore history{HistoryStore::Options{app / "history.json", &clock,
                                             [](const fs::path&, std::string_view) {}}};
  AudioStore audio{app};
  PostedWork posted;
  int queued = 0;
  int installed = 0;
  int discardedPending = 0;
  int discardedAudio = 0;
};

// Nothing drains the queue until measured() is called, so the state before the report can be
// checked however quickly the measuring thread finishes.
TEST_F(StorageSettingsModelTest, BeforeTheFirstReportOnlyThePlaceholder) {
  note("kept", 40, {{"a.m4a", 40'000}});
  auto model = makeModel();
  EXPECT_FALSE(model->hasReport());
  EXPECT_TRUE(model->measuring());
  EXPECT_EQ(model->totalText(), "–");
  EXPECT_TRUE(model->parts().isEmpty());
  EXPECT_TRUE(model->freeUpRows().isEmpty());
  EXPECT_TRUE(model->largestRecordings().isEmpty());
  // There is a recording to delete, but without a report the question is not asked.
  model->askFreeUp("all");
  EXPECT_FALSE(model->confirmation()->presented());
  ASSERT_TRUE(measured(*model));
  EXPECT_NE(model->totalText(), "–");
}

TEST_F(StorageSettingsModelTest, PartsRowsAndLargestRecordings) {
  write(app / "Models" / "parakeet" / "model.onnx", 2'000'000);
  write(app / "Pending" / "t1.wav", 30'000);
  write(app / "Pending" / "t1.json", 100);
  installed = 1;
  // Eight notes with recordings; two of equal size keep their newest-first order.
  for (int i = 0; i < 6; ++i) note("note " + std::to_string(i), 1, {{"n" + std::to_string(i) + ".m4a", 10'000 + 4096 * i}});
  const Transcript equalOlder = note("equal older", 2, {{"eq1.m4a", 90'000}});
  const Transcript equalNewer = note("equal newer", 1, {{"eq2.m4a", 90'000}});
  note("missing files", 1, {});
  // The name is put in afterwards, so the note lists a recording for which no file was ever
  // written.
  history.updateWhere([](const Transcript& t) { return t.text == "missing files"; },
                      [](Transcript& t) { t.audioFiles = {"gone.m4a"}; });
  note("old one", 31, {{"old1.m4a", 20'000}});
  // The scheduler's time is not moved on, so this note is exactly 30 days old. Only the one of 31
  // days counts as older than 30, hence "1 note" in that row.
  note("at the cut-off", 30, {{"cut.m4a", 1'000}});
  auto model = makeModel();
  ASSERT_TRUE(measured(*model));
  const StorageReport& report = *model->report();

  // Largest first; each bar is its share of the whole folder.
  const QVariantList parts = model->parts();
  std::map<QString, QString> details;
  double sum = 0;
  // No share can be above 1, so the first part passes and each later one is held against the part
  // before it.
  double previous = 1;
  for (const QVariant& part : parts) {
    const QVariantMap map = part.toMap();
    details[map.value("id").toString()] = map.value("detail").toString();
    const double fraction = map.value("fraction").toDouble();
    EXPECT_LE(fraction, previous);
    previous = fraction;
    sum += fraction;
  }
  EXPECT_EQ(column(parts, "id").first(), "models");
  EXPECT_EQ(details.size(), 5u);
  EXPECT_EQ(details["models"], "1 downloaded");
  EXPECT_EQ(details["recordings"], "Kept with 11 notes");  // the note with missing files counts
  // The sound file and the JSON file with the same base name make one take, although queued is
  // still 0.
  EXPECT_EQ(details["pending"], "1 take waiting");
  EXPECT_EQ(details["notes"], "11 notes");
  EXPECT_NEAR(sum, 1.0, 1e-9);  // with "other" present the parts make up the whole

  const QVariantList rows = model->freeUpRows();
  EXPECT_EQ(column(rows, "id"), (QStringList{"models", "old", "pending", "all", "notes"}));
  EXPECT_EQ(column(rows, "title")[1], "Recordings older than 30 days");
  EXPECT_EQ(column(rows, "subtitle")[1], "1 note keeps its text");  // the one at the cut-off is not old
  EXPECT_EQ(column(rows, "value")[3], QString::fromStdString(byteCountText(report.recordingBytes(), false)));

  const QVariantList largest = model->largestRecordings();
  // Ten notes have a file on disk, but the list stops at six. The two of 90,000 bytes come first,
  // since the others have at most 30,480.
  ASSERT_EQ(largest.size(), 6);
  EXPECT_EQ(column(largest, "id")[0], QString::fromStdString(equalNewer.id.string()));
  EXPECT_EQ(column(largest, "id")[1], QString::fromStdString(equalOlder.id.string()));
  EXPECT_FALSE(column(largest, "title").contains("missing files"));
}

TEST_F(StorageSettingsModelTest, OldRecordingsGoAndTheNotesStay) {
  const Transcript old = note("old meeting", 45, {{"old.m4a", 30'000}});
  const Transcript recent = note("recent", 2, {{"recent.m4a", 30'000}});
  // A recording that is a link to a file elsewhere: removing it removes the link only.
  fs::create_symlink(outside / "keep.m4a", audio.audioFolder() / "linked.m4a");
  history.updateWhere([&](const Transcript& t) { return t.id == old.id; },
                      [](Transcript& t) { t.audioFiles.push_back("linked.m4a"); });
  auto model = makeModel();
  ASSERT_TRUE(measured(*model));
  // Read after the setup has made its own changes to the history, so the later comparison covers
  // the deletion alone.
  const qint64 before = history.revision();

  model->askFreeUp("old");
  ASSERT_TRUE(model->confirmation()->presented());
  EXPECT_EQ(model->confirmation()->title(), "Delete recordings older than 30 days?");
  EXPECT_EQ(model->confirmation()->confirmLabel(), "Delete recordings");
  EXPECT_TRUE(model->confirmation()->message().startsWith("This frees "));
  model->confirmation()->confirm();

  EXPECT_EQ(history.find(old.id)->text, "old meeting");
  EXPECT_TRUE(history.find(old.id)->audioFiles.empty());
  EXPECT_EQ(history.find(recent.id)->audioFiles, recent.audioFiles);
  EXPECT_FALSE(fs::exists(audio.audioFolder() / "old.m4a"));
  // Looks at the link itself. A plain exists() follows links, so it would also report false for a
  // link left behind with its target gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(audio.audioFolder() / "linked.m4a")));
  EXPECT_TRUE(fs::exists(outside / "keep.m4a"));
  // Two recordings leave the note, but the history changes once.
  EXPECT_EQ(history.revision(), before + 1);
  // The row is gone at once; the revision measured again.
  EXPECT_FALSE(column(model->freeUpRows(), "id").contains("old"));
  EXPECT_TRUE(model->measuring());
  ASSERT_TRUE(measured(*model));
  EXPECT_FALSE(model->report()->recordings.count("old.m4a"));
}

TEST_F(StorageSettingsModelTest, OneRecordingPendingTakesAndEverything) {
  const Transcript a = note("a", 1, {{"a.m4a", 60'000}});
  const Transcript b = note("b", 1, {{"b.m4a", 20'000}});
  write(app / "Pending" / "left.wav", 5'000);  // a leftover take with an empty queue
  // Discarding the takes must remove this link without going through it into the other folder,
  // which the check on "keep.m4a" shows afterwards.
  fs::create_symlink(outside, app / "Pending" / "linked-folder");
  auto model = makeModel();
  ASSERT_TRUE(measured(*model));

  // One note's recordings.
  model->askRemoveRecording(QString::fromStdString(a.id.string()));
  EXPECT_EQ(model->confirmation()->title(), "Remove this recording?");
  EXPECT_TRUE(model->confirmation()->message().endsWith(". The note and its text stay."));
  // Cancelling leaves the list of files as it was, and the same question can be asked again.
  model->confirmation()->cancel();
  EXPECT_EQ(history.find(a.id)->audioFiles, a.audioFiles);
  model->askRemoveRecording(QString::fromStdString(a.id.string()));
  model->confirmation()->confirm();
  EXPECT_TRUE(history.find(a.id)->audioFiles.empty());
  EXPECT_EQ(column(model->largestRecordings(), "title"), QStringList{"b"});
  ASSERT_TRUE(measured(*model));

  // The waiting takes follow what is in "Pending", not the queue.
  EXPECT_TRUE(column(model->freeUpRows(), "id").contains("pending"));
  model->askFreeUp("pending");
  EXPECT_EQ(model->confirmation()->confirmLabel(), "Discard");
  model->confirmation()->confirm();
  EXPECT_EQ(discardedPending, 1);
  EXPECT_TRUE(model->measuring());  // nothing else changed: the action itself measures again
  ASSERT_TRUE(measured(*model));
  EXPECT_FALSE(column(model->freeUpRows(), "id").contains("pending"));
  EXPECT_TRUE(fs::exists(outside / "keep.m4a"));

  // Everything kept with notes.
  model->askFreeUp("all");
  EXPECT_EQ(model->confirmation()->title(), "Delete all recordings?");
  model->confirmation()->confirm();
  EXPECT_EQ(discardedAudio, 1);
  ASSERT_TRUE(measured(*model));
  EXPECT_TRUE(model->report()->recordings.empty());
  EXPECT_FALSE(model->confirmation()->presented());
  EXPECT_EQ(history.find(b.id)->text, "b");
}

TEST_F(StorageSettingsModelTest, MeasuresAgainWhenItsInputsChange) {
  auto model = makeModel();
  ASSERT_TRUE(measured(*model));
  // The counts are the same as at the last measurement, so the call starts nothing.
  model->inputsChanged();  // nothing changed
  EXPECT_FALSE(model->measuring());
  write(app / "Models" / "m.onnx", 50'000);
  installed = 1;
  model->inputsChanged();
  EXPECT_TRUE(model->measuring());
  ASSERT_TRUE(measured(*model));
  EXPECT_GT(model->report()->models, 0);
  // Two changes in a row: the later report is the one kept.
  queued = 1;
  // This measurement may look at "Pending" before the take is written and count 0. The second one
  // starts after the write, so a final count of 1 shows that an early result does not replace a
  // later one.
  model->inputsChanged();
  write(app / "Pending" / "t.wav", 1000);
  queued = 2;
  model->inputsChanged();
  ASSERT_TRUE(measured(*model));
  EXPECT_EQ(model->report()->pendingCount, 1);

  // Hidden, it measures nothing; shown again, it measures what changed meanwhile, also behind
  // its back.
  model->setShown(false);
  queued = 3;
  model->inputsChanged();
  EXPECT_FALSE(model->measuring());
  write(app / "Pending" / "u.wav", 1000);
  model->setShown(true);
  EXPECT_TRUE(model->measuring());
  ASSERT_TRUE(measured(*model));
  // The two sound files are counted, not the 3 that queued holds.
  EXPECT_EQ(model->report()->pendingCount, 2);
}

}  // namespace
}  // namespace quillory
