/*
 * Exercises the store on real folders: each test gets a temporary directory of its own and a store
 * rooted inside it. Tests put audio files into Pending themselves, save side records through the
 * store, and then compare its answers with what lies on disk. Side records are written by the
 * store's worker, so a test that looks for them in the folder calls flush() first, while answers
 * asked of the store need no such wait. Later tests imitate a slow disk, a killed program and
 * links leading out of the folders.
 */
#include "app/audio/AudioStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <map>
#include <set>
#include <mutex>
#include <thread>

#include "app/audio/AudioTestSupport.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/CompressedRecorder.h"
#include "platform/audio/FakeAudioInput.h"
#include "platform/audio/PcmJournal.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileLock.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

class AudioStoreTest : public ::testing::Test {
 protected:
  // Puts a small text file in the fixture store's Pending and returns a matching record, which the
  // caller must save itself. The audio has to exist because loading drops records whose recording
  // is gone. The duration is fixed and has nothing to do with the content.
  AudioStore::Pending take(const std::string& file, double recordedAt) {
    AudioStore::Pending record;
    record.id = Uuid::random();
    record.file = file;
    record.duration = 3.25;
    // Rounds to whole microseconds: 1'700'000'000.25 becomes 1'700'000'000'250'000, which a double
    // still holds exactly, so the fraction survives.
    record.recordedAt = Date(std::chrono::microseconds(std::llround(recordedAt * 1e6)));
    std::ofstream(store.pendingFolder() / file) << "audio of " << file;
    return record;
  }
  void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  // Looks at the path itself and not at the target of a link.
  static fs::perms mode(const fs::path& path) { return fs::symlink_status(path).permissions(); }
  static constexpr fs::perms kOwnerFile = fs::perms::owner_read | fs::perms::owner_write;
  static constexpr fs::perms kOwnerFolder = fs::perms::owner_all;

  // Declared before the store, whose root is built from it. Members are destroyed in reverse
  // order, so the store finishes its queued writes while the directory still exists.
  files::PrivateTempDir dir;
  AudioStore store{dir.path() / "Brindle"};
};

TEST_F(AudioStoreTest, RecordEncodingAndDecoding) {
  // A quarter second is exact in binary, so the encoded number and the decoded record can be
  // compared without a tolerance.
  auto record = take("brindle-A.m4a", 1'700'000'000.25);
  auto object = *json::parse(record.encode());
  EXPECT_FALSE(object.contains("target"));
  EXPECT_FALSE(object.contains("purpose"));
  EXPECT_FALSE(object.contains("practice"));
  EXPECT_FALSE(object.contains("transcript"));
  EXPECT_TRUE(object["recordedAt"].is_number());
  EXPECT_DOUBLE_EQ(object["recordedAt"].get<double>(), 1'700'000'000.25);
  EXPECT_EQ(AudioStore::Pending::decode(record.encode()), record);

  record.target = Uuid::random();
  record.purpose = AudioStore::Pending::Purpose::PlanCorrection;
  record.transcript = "hello";
  record.transcriptionModel = "apple";
  record.practice = true;
  EXPECT_EQ(json::parse(record.encode()).value()["purpose"], "planCorrection");
  EXPECT_EQ(json::parse(record.encode()).value()["practice"], true);
  EXPECT_EQ(AudioStore::Pending::decode(record.encode()), record);

  std::string id = Uuid::random().string();
  // Each unreadable JSON record differs from a readable one in a single point. The first row shows
  // that a null optional and an unknown key are accepted. The date 1e24 does not fit a 64-bit
  // count even in whole seconds, which ends near 9.2e18.
  struct {
    std::string text;
    bool readable;
  } cases[] = {
      {R"({"id":")" + id + R"(","file":"a.m4a","duration":1,"recordedAt":5,"target":null,"x":1})", true},
      {R"({"id":")" + id + R"(","file":"a.m4a","duration":1})", false},                       // no recordedAt
      {R"({"id":")" + id + R"(","file":"a.m4a","duration":"1","recordedAt":5})", false},      // wrong type
      {R"({"id":")" + id + R"(","file":"a.m4a","duration":1,"recordedAt":1e24})", false},     // beyond the clock
      {R"({"id":")" + id + R"(","file":"a.m4a","duration":1,"recordedAt":5,"purpose":"x"})", false},
      {R"({"id":")" + id + R"(","file":"a.m4a","duration":1,"recordedAt":5,"practice":false})", true},
      {R"({"id":")" + id + R"(","file":"a.m4a","duration":1,"recordedAt":5,"practice":"yes"})", false},
      {R"({"id":")" + id + R"(","file":"../../notes.json","duration":1,"recordedAt":5})", false},
      {R"({"id":")" + id + R"(","file":"/etc/passwd","duration":1,"recordedAt":5})", false},
      {"not json", false},
  };
  for (const auto& c : cases) EXPECT_EQ(AudioStore::Pending::decode(c.text).has_value(), c.readable) << c.text;
}

TEST_F(AudioStoreTest, LoadingSortsKeepsUnreadableAndDropsOrphans) {
  auto late = take("late.m4a", 300);
  auto first = take("first.m4a", 100);
  auto orphan = take("orphan.m4a", 50);
  // Saved in the order 300, 100, 50, so that only sorting by time can put `first` ahead of `late`.
  store.savePending(late);
  store.savePending(first);
  store.savePending(orphan);
  // Leaves a side record without its recording, which loading is expected to delete.
  fs::remove(store.pendingFolder() / "orphan.m4a");
  write(store.pendingFolder() / "broken.json", "{");
  // A readable record under another id and an upper-case extension must not be loaded, or `first`
  // would appear twice.
  write(store.pendingFolder() / (Uuid::random().string() + ".JSON"), first.encode());
  write(store.pendingFolder() / "stray.txt", "stray");

  auto loaded = store.loadAllPending();
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0], first);
  EXPECT_EQ(loaded[1], late);
  // There is no flush() before this check, so the orphan's record has to be gone by the time
  // loadAllPending() returns.
  EXPECT_FALSE(fs::exists(store.pendingFolder() / (orphan.id.string() + ".json")));
  EXPECT_TRUE(fs::exists(store.pendingFolder() / "broken.json"));

  // Clears everything in the folder, including the unreadable record and the stray file that
  // loading left alone.
  store.removeAllPending();
  EXPECT_TRUE(fs::is_empty(store.pendingFolder()));
}

// The order in which a directory is listed is unspecified, so the test reads it and does not
// assume t0 to t3. All four takes share the time 10, which means the sort must leave ties as it
// found them.
TEST_F(AudioStoreTest, EqualTimesKeepListingOrder) {
  std::vector<AudioStore::Pending> saved;
  for (int i = 0; i < 4; ++i) {
    saved.push_back(take("t" + std::to_string(i) + ".wav", 10));
    store.savePending(saved.back());
  }
  // The folder is read directly below, so all four records must be on disk first.
  store.flush();
  std::vector<Uuid> listed;
  for (const auto& entry : fs::directory_iterator(store.pendingFolder())) {
    if (entry.path().extension() == ".json") listed.push_back(*Uuid::parse(entry.path().stem().string()));
  }
  auto loaded = store.loadAllPending();
  ASSERT_EQ(loaded.size(), listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(loaded[i].id, listed[i]);
}

TEST_F(AudioStoreTest, SavedTranscriptNeedsTextAndModel) {
  auto record = take("a.m4a", 1);
  EXPECT_FALSE(store.savedTranscript(record.id));
  // Text and model are both required and empty text counts as none, but two spaces count as text:
  // the transcript is not trimmed.
  struct {
    std::optional<std::string> text, model;
    bool found;
  } cases[] = {{"", "apple", false}, {"hi", std::nullopt, false}, {"  ", "apple", true}, {"hi", "apple", true}};
  for (const auto& c : cases) {
    record.transcript = c.text;
    record.transcriptionModel = c.model;
    // The same id is saved again for every row, so each answer has to come from the latest save,
    // even if its write is still queued.
    store.savePending(record);
    auto saved = store.savedTranscript(record.id);
    EXPECT_EQ(saved.has_value(), c.found);
    if (saved) {
      EXPECT_EQ(saved->first, *c.text);
    }
  }
}

TEST_F(AudioStoreTest, RefusesNamesThatAreNotPlainFileNames) {
  // A record arriving with a path as its file must not delete anything outside Pending.
  auto outside = dir.path() / "precious.txt";
  write(outside, "keep me");
  auto record = take("a.m4a", 1);
  // Seen from Brindle/Pending, two steps up is the temporary directory, so this path names exactly
  // the file written above. Joining it unchecked would delete that file.
  record.file = "../../precious.txt";
  store.removePending(record);
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_FALSE(store.keepRecording(record, Uuid::random(), "x"));
  EXPECT_FALSE(store.keptFile("../precious.txt"));
  EXPECT_FALSE(store.keptFile(""));
  // No such file was created: keptFile() judges the name alone and does not promise that the
  // recording exists.
  EXPECT_EQ(store.keptFile("A-import.m4a"), store.audioFolder() / "A-import.m4a");
}

TEST_F(AudioStoreTest, KeepingMeasuringAndFinishing) {
  EXPECT_EQ(store.keptAudioBytes(), 0);
  auto record = take("brindle-B.m4a", 1);
  store.savePending(record);
  Uuid note = Uuid::random();
  auto name = store.keepRecording(record, note, "S");
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, note.string() + "-S.m4a");
  // Keeping twice under one note and suffix must leave one file: the size below is 22 bytes, the
  // length of "audio of brindle-B.m4a", and not 44.
  EXPECT_EQ(store.keepRecording(record, note, "S"), name);  // replaces the earlier copy
  EXPECT_EQ(store.keptAudioBytes(), static_cast<std::int64_t>(fs::file_size(store.pendingFolder() / record.file)));
  EXPECT_TRUE(fs::exists(store.pendingFolder() / record.file));  // the take stays pending

  auto imported = dir.path() / "Interview.mov";
  write(imported, "0123456789");
  EXPECT_EQ(store.keepImportedMedia(imported, note), note.string() + "-import.mov");
  // The size measured before must not be reused after an import: 22 bytes plus the 10 just
  // written.
  EXPECT_EQ(store.keptAudioBytes(), static_cast<std::int64_t>(fs::file_size(store.pendingFolder() / record.file)) + 10);

  // Keeping fails (Audio is not a folder): the pending take is not removed.
  fs::rename(store.audioFolder(), dir.path() / "Audio-aside");
  // A regular file where the folder should be makes any copy into Audio fail.
  write(store.audioFolder(), "in the way");
  auto failed = store.finishPending(record, Uuid::random(), "T");
  EXPECT_FALSE(failed.keptName);
  EXPECT_FALSE(failed.removed);
  // Removals of side records are queued too, so without this wait a wrong removal could go
  // unnoticed by the checks below.
  store.flush();
  EXPECT_TRUE(fs::exists(store.pendingFolder() / record.file));
  EXPECT_TRUE(fs::exists(store.pendingFolder() / (record.id.string() + ".json")));
  fs::remove(store.audioFolder());
  fs::rename(dir.path() / "Audio-aside", store.audioFolder());

  auto finished = store.finishPending(record, Uuid::random(), "T");
  EXPECT_TRUE(finished.keptName);
  EXPECT_TRUE(finished.removed);
  store.flush();
  EXPECT_FALSE(fs::exists(store.pendingFolder() / record.file));
  EXPECT_FALSE(fs::exists(store.pendingFolder() / (record.id.string() + ".json")));

  store.removeAllKeptAudio();
  EXPECT_EQ(store.keptAudioBytes(), 0);
  fs::remove_all(store.audioFolder());
  EXPECT_EQ(store.keptAudioBytes(), 0);
}

TEST_F(AudioStoreTest, RecordsAreWrittenAwayFromTheCallerInOrder) {
  // The disk is held up until the test lets it go: the caller must neither wait for it nor read
  // a record back from it.
  std::mutex mutex;
  // Signals `open`. The mutex guards both `open` and `writes`, which the worker and the test
  // share.
  std::condition_variable changed;
  bool open = false;
  std::vector<std::pair<std::thread::id, std::string>> writes;
  AudioStore slow(dir.path() / "Slow", [&](const fs::path& path, std::string_view bytes) {
    std::unique_lock lock(mutex);
    // The limit lets the test fail instead of hang: if savePending() waited for the disk, this
    // would give up after 10 seconds and `writes` would no longer be empty below.
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
    writes.emplace_back(std::this_thread::get_id(), std::string(bytes));
    files::writeAtomically(path, bytes);
  });
  // take() puts the audio in the fixture store's Pending, not in that of `slow`, whose folder
  // therefore holds side records only and can end up empty.
  auto record = take("a.m4a", 1);
  std::vector<std::string> sent;
  for (const char* text : {"one", "two", "three"}) {
    record.transcript = text;
    record.transcriptionModel = "whisper";
    slow.savePending(record);
    sent.push_back(record.encode());
  }
  // Nothing has been written yet, so this answer can only come from memory.
  EXPECT_EQ(slow.savedTranscript(record.id)->first, "three");
  {
    // The lock can be taken while the worker is held up, because waiting on the condition releases
    // the mutex.
    std::lock_guard lock(mutex);
    EXPECT_TRUE(writes.empty());
    open = true;
  }
  changed.notify_all();
  slow.removePending(record);
  EXPECT_FALSE(slow.savedTranscript(record.id));
  slow.flush();
  // Read without the lock, since flush() has returned and no write is left to run. Three saves
  // give three writes: none is merged with a later one.
  ASSERT_EQ(writes.size(), 3u);
  for (std::size_t i = 0; i < writes.size(); ++i) {
    EXPECT_NE(writes[i].first, std::this_thread::get_id());
    EXPECT_EQ(writes[i].second, sent[i]);
  }
  // The removal came after the writes, so nothing of the record is left.
  EXPECT_TRUE(fs::is_empty(slow.pendingFolder()));

  // A record saved just before the store ends is on disk all the same.
  auto last = take("b.m4a", 2);
  { AudioStore(dir.path() / "Brindle").savePending(last); }
  // The record was saved by a second store on the same root, so this one has to find it on disk.
  // The audio a.m4a is there too, but it has no side record here and is not listed.
  EXPECT_EQ(store.loadAllPending(), std::vector<AudioStore::Pending>{last});
}

// Recordings are the user's voice: under the usual umask every file of the store is the owner's
// alone and so are its folders, also those an earlier version left readable.
TEST_F(AudioStoreTest, RecordingsAreTheOwnersAloneWhateverTheUmask) {
  // With this mask, new files are readable by everyone (0644) unless the code creating them asks
  // for less. The mask belongs to the whole process, so the old one is put back at the end.
  const mode_t umaskBefore = ::umask(022);
  const fs::path root = dir.path() / "Earlier";
  fs::create_directories(root / "Audio");
  fs::permissions(root / "Audio", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  write(root / "Audio" / "old-S.m4a", "kept before");
  // Makes sure the file starts out readable by others, or the check after opening the store would
  // prove nothing.
  ASSERT_NE(mode(root / "Audio" / "old-S.m4a"), kOwnerFile);
  AudioStore earlier(root);
  EXPECT_EQ(mode(root / "Audio"), kOwnerFolder);
  EXPECT_EQ(mode(root / "Pending"), kOwnerFolder);
  EXPECT_EQ(mode(root / "Audio" / "old-S.m4a"), kOwnerFile);

  const fs::path outside = dir.path() / "brindle-D.wav";
  write(outside, "pcm");
  // The file was created as 0644 and a move keeps the mode, so adopting has to restrict it.
  ASSERT_EQ(earlier.adoptTake(outside), "brindle-D.wav");
  // Written after the constructor has run, so the tightening done there cannot account for this
  // file's mode.
  audio::writeAudioFile(earlier.pendingFolder() / "brindle-E.m4a", audio::EncoderSettings::compressedTake(),
                        {44100, 1, testing::sine(44100, 0.5)});
  AudioStore::Pending record;
  record.id = Uuid::random();
  record.file = "brindle-E.m4a";
  earlier.savePending(record);
  const auto kept = earlier.keepRecording(record, Uuid::random(), "S");
  earlier.flush();
  ASSERT_TRUE(kept);
  for (const auto& file : {earlier.pendingFolder() / "brindle-D.wav", earlier.pendingFolder() / "brindle-E.m4a",
                           earlier.pendingFolder() / (record.id.string() + ".json"), earlier.audioFolder() / *kept}) {
    EXPECT_EQ(mode(file), kOwnerFile) << file;
  }
  ::umask(umaskBefore);
}

TEST_F(AudioStoreTest, AdoptsATakeIntoPending) {
  auto take = dir.path() / "brindle-C.wav";
  write(take, "pcm");
  EXPECT_EQ(store.adoptTake(take), "brindle-C.wav");
  EXPECT_FALSE(fs::exists(take));
  EXPECT_TRUE(fs::exists(store.pendingFolder() / "brindle-C.wav"));
  EXPECT_FALSE(store.adoptTake(dir.path() / "missing.wav"));
}

// What a killed program leaves in Pending, one file of each kind, and what the next start makes
// of it.
TEST_F(AudioStoreTest, InterruptedTakesBecomePendingTakesAgain) {
  const fs::path pending = store.pendingFolder();
  // A writer killed after the last flush: the file as it stood, its last frame cut short.
  auto leftByAKill = [&](const std::string& name, audio::EncoderSettings settings, double seconds) {
    // The take is written outside Pending and copied while its writer is still open, so the copy
    // lacks whatever closing would add. Cutting 3 bytes then damages the last frame.
    const auto samples = testing::sine(settings.sampleRate, seconds);
    const fs::path writing = dir.path() / name;
    audio::AudioFileWriter writer(writing, settings);
    writer.write(samples.data(), samples.size());
    writer.flush();
    fs::copy_file(writing, pending / name);
    fs::resize_file(pending / name, fs::file_size(pending / name) - 3);
  };
  leftByAKill("brindle-journal.aac", audio::EncoderSettings::compressedTake(), 2.0);
  // A take whose encoder lagged behind: its samples hold more than its encoded journal.
  leftByAKill("brindle-sampled.aac", audio::EncoderSettings::compressedTake(), 1.0);
  {
    audio::PcmJournal samples(pending / "brindle-sampled.pcm", {48000, 1});
    // 2.5 seconds of samples against 1.0 in the encoded journal: the recovered length shows which
    // of the two was used.
    const auto heard = testing::sine(48000, 2.5);
    samples.append(heard.data(), heard.size());
  }
  // A take still being recorded keeps its samples.
  { audio::PcmJournal samples(pending / "brindle-recording.pcm", {48000, 1}); }
  // This lock and the one on the ".aac" are held until the test ends, so both recovery calls find
  // the take still running.
  files::FileLock recordingSamples(pending / "brindle-recording.pcm");
  leftByAKill("brindle-live.wav", audio::EncoderSettings::liveTake(), 1.5);
  // At 0.3 seconds this is below kMinimumTake, so it is removed and not recovered.
  leftByAKill("brindle-short.aac", audio::EncoderSettings::compressedTake(), 0.3);
  leftByAKill("brindle-recording.aac", audio::EncoderSettings::compressedTake(), 1.0);
  files::FileLock recording(pending / "brindle-recording.aac");  // a take still being recorded
  audio::writeAudioFile(pending / "brindle-finished.m4a", audio::EncoderSettings::compressedTake(),
                        {44100, 1, testing::sine(44100, 1.0)});
  write(pending / "brindle-broken.m4a", "not audio");
  write(pending / ".brindle-journal.partial.m4a", "an interrupted completion");
  // Its content is not real audio, but a side record names it, so recovery must neither report nor
  // touch it.
  const auto known = take("brindle-known.m4a", 1'700'000'000);
  store.savePending(known);

  // Taken after the files were written: a take dated by its file is earlier than this, one dated
  // by the moment of recovery would be later.
  const auto before = std::chrono::system_clock::now();
  const auto recovered = store.recoverInterruptedTakes();
  std::map<std::string, double> durations;
  for (const auto& record : recovered) {
    durations[record.file] = record.duration;
    EXPECT_LT(record.recordedAt, before);
    EXPECT_GT(record.recordedAt, before - std::chrono::minutes(1));
  }
  ASSERT_EQ(durations.size(), 4u);
  EXPECT_NEAR(durations["brindle-journal.m4a"], 2.0, 0.12);
  EXPECT_NEAR(durations["brindle-sampled.wav"], 2.5, 0.01);
  EXPECT_NEAR(durations["brindle-live.wav"], 1.5, 0.05);
  EXPECT_NEAR(durations["brindle-finished.m4a"], 1.0, 0.05);
  // Reads the file itself, because the length in the record alone would not show that the header
  // was completed.
  EXPECT_NEAR(audio::readAudioFile(pending / "brindle-live.wav").duration(), 1.5, 0.05);

  store.flush();
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(pending)) {
    if (entry.path().extension() != ".json") left.insert(entry.path().filename().string());
  }
  // Gone are both journals of the sampled take, the encoded journal now completed, the short take
  // and the partial file.
  EXPECT_EQ(left, (std::set<std::string>{"brindle-journal.m4a", "brindle-live.wav", "brindle-finished.m4a",
                                         "brindle-broken.m4a", "brindle-recording.aac", "brindle-known.m4a",
                                         "brindle-sampled.wav", "brindle-recording.pcm"}));
  // The four recovered takes and the known one; the unreadable file and the take still recording
  // get no record.
  EXPECT_EQ(store.loadAllPending().size(), 5u);
  EXPECT_TRUE(store.recoverInterruptedTakes().empty());  // nothing twice
  // A recovered take is rewritten for its owner alone, whatever the umask.
  EXPECT_EQ(fs::symlink_status(pending / "brindle-journal.m4a").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

// A program killed mid-take, right after its microphone captured the audio and before the encoder
// has caught up (it may still be loading, or lag on a busy machine): the next start recovers all
// of it but the buffer in flight.
TEST_F(AudioStoreTest, ATakeKilledBeforeItsEncoderCaughtUpIsRecoveredWhole) {
  const fs::path take = store.pendingFolder() / "brindle-killed.m4a";
  // The child sends one byte through this pipe once all its buffers are pushed, so the kill comes
  // after the capture and not before it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  constexpr int kBuffers = 24;  // 2.048 s of 48 kHz audio
  // Only the calling thread exists in the child, so the store's worker is missing there and the
  // store must not be used. The child never returns from this block, which keeps it from running
  // the fixture's cleanup on the shared directory.
  const pid_t child = ::fork();
  if (child == 0) {
    audio::FakeAudioInput input;
    audio::CompressedRecorder recorder(input, take, audio::EncoderSettings::compressedTake(), nullptr);
    recorder.record();
    const auto buffer = testing::sine(48000, 4096.0 / 48000);
    for (int i = 0; i < kBuffers; ++i) input.push(buffer);
    const char captured = 1;
    (void)!::write(ready[1], &captured, 1);
    ::pause();
    ::_exit(0);
  }
  char captured = 0;
  ASSERT_EQ(::read(ready[0], &captured, 1), 1);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);

  const auto recovered = store.recoverInterruptedTakes();
  ASSERT_EQ(recovered.size(), 1u);
  // One buffer lasts about 0.085 seconds, so the tolerance of 0.01 does not let even a single one
  // be lost.
  EXPECT_NEAR(recovered[0].duration, kBuffers * 4096.0 / 48000, 0.01);
  store.flush();
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(store.pendingFolder())) {
    if (entry.path().extension() != ".json") left.insert(entry.path().filename().string());
  }
  // Besides side records only the recovered recording may remain, with no journal next to it.
  EXPECT_EQ(left, std::set<std::string>{recovered[0].file});
}

TEST_F(AudioStoreTest, RemovingNeverFollowsALinkOutOfItsFolders) {
  const fs::path outside = dir.path() / "elsewhere";
  fs::create_directories(outside);
  write(outside / "keep.m4a", "someone else's");
  // Links inside the folders go as links.
  fs::create_symlink(outside / "keep.m4a", store.audioFolder() / "linked.m4a");
  fs::create_directory_symlink(outside, store.pendingFolder() / "linked-folder");
  store.removeKeptRecording("linked.m4a");
  store.removeKeptRecording("../elsewhere/keep.m4a");  // not a plain name: refused
  store.removeAllPending();
  // Asks about the link itself. Following it would also report "gone" if the target had been
  // deleted and the link left behind.
  EXPECT_FALSE(fs::exists(fs::symlink_status(store.audioFolder() / "linked.m4a")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(store.pendingFolder() / "linked-folder")));
  EXPECT_TRUE(fs::exists(outside / "keep.m4a"));
  // A folder that is itself a link to another place is not emptied.
  for (const fs::path& folder : {store.audioFolder(), store.pendingFolder()}) {
    // From here the folders are links, so keep.m4a is a plain name that leads outside: checking
    // the name is no longer enough, and the folder itself has to be checked.
    fs::remove_all(folder);
    fs::create_directory_symlink(outside, folder);
  }
  store.removeKeptRecording("keep.m4a");
  store.removeAllKeptAudio();
  store.removeAllPending();
  EXPECT_TRUE(fs::exists(outside / "keep.m4a"));
}

}  // namespace
}  // namespace quillory
