/*
 * Tests the notes file's encoding and decoding together with the background writer that produces
 * it. The decoding tests start from a valid history, damage its JSON in one place and check
 * whether the whole document or just a record is lost. The writer tests run real threads and use
 * flush, promises or destruction to order them, and the last test kills a child process while it
 * writes.
 */
#include "app/notes-model/NotesFile.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "app/notes-model/HistoryWriter.h"
#include "app/notes-model/NoteFixtures.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

using json::Json;

using testing::at;

// Note i is created at time + i and the history is updated at time + notes, so histories made with
// different arguments can be told apart. With two notes and time 0 the update falls on
// 2001-01-01T00:00:02Z. There is one tombstone with a random id.
SyncedHistory historyOf(int notes, double time = 0) {
  SyncedHistory history;
  for (int i = 0; i < notes; ++i) {
    history.items.push_back(Transcript::make("Note " + std::to_string(i), at(time + i), 1, "m"));
  }
  history.deleted = {Uuid::random()};
  history.updatedAt = at(time + notes);
  return history;
}

TEST(NotesFile, CurrentFormIsCompactIsoAndRoundTrips) {
  SyncedHistory history = historyOf(2);
  // The extra 700 milliseconds show what the ISO form drops: the date comes back as second 5, so
  // the original is set to that before the two histories are compared.
  history.items[0].starredAt = at(5) + std::chrono::milliseconds(700);
  const std::string bytes = notesfile::encode(history);
  EXPECT_EQ(bytes.find('\n'), std::string::npos);
  EXPECT_NE(bytes.find("\"updatedAt\":\"2001-01-01T00:00:02Z\""), std::string::npos);
  // Written a note at a time, byte for byte the compact form of the whole value.
  EXPECT_EQ(bytes, history.toJson(DateForm::iso8601).dump());
  EXPECT_EQ(notesfile::encode(HistorySnapshot::from(history)), bytes);
  auto back = notesfile::decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->unreadableRecords, 0u);
  EXPECT_EQ(back->history.items[0].starredAt, at(5));  // fractions of a second are not kept
  history.items[0].starredAt = at(5);
  EXPECT_EQ(back->history, history);

  // A history never updated keeps its distant past through the file.
  EXPECT_EQ(notesfile::decode(notesfile::encode(SyncedHistory{}))->history.updatedAt, distantPast());
}

// Snapshot after snapshot, the kept texts of unchanged notes give the same bytes as a full
// encoding: after an add, an edit (a new note object under the same id), a removal and a note
// listed twice.
TEST(NotesFile, EncodingsKeptBetweenSnapshotsMatchAFullEncoding) {
  // One object serves all the steps, so each check after the first runs with texts kept from the
  // one before.
  notesfile::NoteEncodings encodings;
  HistorySnapshot snapshot = HistorySnapshot::from(historyOf(3));
  // Captures the snapshot by reference and so sees the items replaced between the calls.
  auto check = [&](const char* step) {
    EXPECT_EQ(encodings.encode(snapshot), notesfile::encode(snapshot)) << step;
  };
  check("first");
  // Copies the pointers, not the notes: unchanged notes keep their address, which is the key their
  // kept text is found by.
  auto notes = *snapshot.items;
  notes.insert(notes.begin(), std::make_shared<const Transcript>(Transcript::make("Added", at(9), 1, "m")));
  // After the insertion, index 2 holds what was the second note. The edited copy has the same id
  // but a new address, so its old text must not be used again.
  Transcript edited = *notes[2];
  edited.text = "Edited";
  notes[2] = std::make_shared<const Transcript>(edited);
  snapshot.items = std::make_shared<const HistorySnapshot::Notes>(notes);
  check("added and edited");
  notes.pop_back();
  // The same pointer now stands first and last, which takes the encoder through its branch for a
  // note met twice in one snapshot.
  notes.push_back(notes.front());
  snapshot.items = std::make_shared<const HistorySnapshot::Notes>(notes);
  check("removed, one twice");
}

TEST(NotesFile, ReadsTheOlderBareArrayWithReferenceDates) {
  // The record has rawText but no versions; the reader is expected to make one version of it.
  const Json older = Json::array({Json{{"id", Uuid::random().string()},
                                       {"text", "Old"},
                                       {"createdAt", 1000.5},
                                       {"duration", 3},
                                       {"model", "whisper-1"},
                                       {"rawText", "old"}}});
  auto decoded = notesfile::decode(older.dump());
  ASSERT_TRUE(decoded);
  const SyncedHistory& history = decoded->history;
  ASSERT_EQ(history.items.size(), 1u);
  EXPECT_EQ(history.items[0].createdAt, at(1000.5));
  EXPECT_EQ(history.items[0].versions.size(), 1u);
  EXPECT_TRUE(history.deleted.empty());
  EXPECT_EQ(history.updatedAt, distantPast());
}

TEST(NotesFile, RejectsIncompleteOrDamagedDocuments) {
  Json noDeleted = historyOf(1).toJson(DateForm::iso8601);
  noDeleted.erase("deleted");
  Json badTime = historyOf(1).toJson(DateForm::iso8601);
  badTime["updatedAt"] = 5;
  Json deep = historyOf(1).toJson(DateForm::iso8601);
  // The 510 arrays lie inside the note, the items array and the root object, 513 levels in all,
  // which decode must refuse.
  deep["items"][0]["extra"] = Json::parse(std::string(510, '[') + std::string(510, ']'));
  // The last three are a document cut off in the middle, an empty one, and valid JSON that is
  // neither an object nor an array.
  for (const std::string& bytes : {noDeleted.dump(), badTime.dump(), deep.dump(), std::string("{\"items\":["),
                                   std::string(""), std::string("\"text\"")}) {
    EXPECT_FALSE(notesfile::decode(bytes)) << bytes;
  }
}

// A record that cannot be read costs that record only; its neighbours load.
TEST(NotesFile, RecordsThatCannotBeReadAreLeftOutAndCounted) {
  const SyncedHistory three = historyOf(3);
  // Two notes and one tombstone are spoiled, which gives the count of 3. The third note and the
  // original tombstone remain.
  Json current = three.toJson(DateForm::iso8601);
  current["items"][0].erase("text");
  current["items"][1]["duration"] = "two seconds";
  current["deleted"].push_back("not a UUID");
  // The number 7 is no note and the last record has its dates as text, so two of the three are
  // counted and "Note 0" remains.
  Json older = Json::array({three.items[0].toJson(DateForm::referenceSeconds), 7,
                            three.items[2].toJson(DateForm::iso8601)});  // the older form has numeric dates
  struct Case {
    std::string bytes;
    std::vector<std::string> texts;
    std::size_t deleted;
    std::size_t unreadable;
  } cases[] = {
      {current.dump(), {"Note 2"}, 1, 3},
      {older.dump(), {"Note 0"}, 0, 2},
      {historyOf(1).toJson(DateForm::iso8601)["items"].dump(), {}, 0, 1},
  };
  for (const auto& c : cases) {
    auto decoded = notesfile::decode(c.bytes);
    ASSERT_TRUE(decoded) << c.bytes;
    std::vector<std::string> texts;
    for (const auto& note : decoded->history.items) texts.push_back(note.text);
    EXPECT_EQ(texts, c.texts) << c.bytes;
    EXPECT_EQ(decoded->history.deleted.size(), c.deleted);
    EXPECT_EQ(decoded->unreadableRecords, c.unreadable) << c.bytes;
  }
}

TEST(NotesFile, DistantPastAndYearsBeyondTheClockStayReadable) {
  Json value = historyOf(0).toJson(DateForm::iso8601);
  value["updatedAt"] = "0001-01-01T00:00:00Z";
  auto decoded = notesfile::decode(value.dump());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->history.updatedAt, distantPast());
  // The date belongs to the document and not to a record, so there is nothing to leave out and the
  // whole decoding fails.
  value["updatedAt"] = "9999-01-01T00:00:00Z";
  EXPECT_FALSE(notesfile::decode(value.dump()));
}

TEST(HistoryWriter, CoalescesSnapshotsScheduledDuringAWrite) {
  files::PrivateTempDir folder;
  // The promises, the mutex and the list are declared before the writer, so they outlive its
  // thread, which uses them.
  std::promise<void> firstStarted;
  std::promise<void> releaseFirst;
  auto release = releaseFirst.get_future().share();
  std::mutex mutex;
  std::vector<std::string> written;
  HistoryWriter writer(folder.path() / "history.json", {}, [&](const std::filesystem::path&, std::string_view bytes) {
    std::lock_guard guard(mutex);
    written.emplace_back(bytes);
    if (written.size() == 1) {
      firstStarted.set_value();
      // The mutex is free while the first write is held up, and is taken again because the guard
      // unlocks it at the end of the scope.
      mutex.unlock();
      release.wait();
      mutex.lock();
    }
  });
  writer.schedule(HistorySnapshot::from(historyOf(1, 10)));
  // Once the first write has begun its snapshot has left the pending slot, so the next three
  // compete for that slot and not with the first.
  firstStarted.get_future().wait();
  writer.schedule(HistorySnapshot::from(historyOf(2, 20)));
  writer.schedule(HistorySnapshot::from(historyOf(3, 30)));
  writer.schedule(HistorySnapshot::from(historyOf(4, 40)));
  releaseFirst.set_value();
  writer.flush();
  std::lock_guard guard(mutex);
  // Four were scheduled and two written: the first, and the one with four notes that replaced the
  // second and third.
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(notesfile::decode(written[1])->history.items.size(), 4u);
}

TEST(HistoryWriter, FlushWritesWhatIsPendingAndReportsFailures) {
  files::PrivateTempDir folder;
  // The folder "sub" does not exist yet; the first write has to create it.
  const auto file = folder.path() / "sub" / "history.json";
  // Filled on the writer's thread. Reading it here is in order because flush returns, and the
  // destructor joins, only after the handler has run.
  std::vector<std::optional<std::string>> results;
  {
    HistoryWriter writer(file, [&](std::optional<std::string> error) { results.push_back(std::move(error)); });
    writer.flush();  // nothing pending: returns at once
    EXPECT_FALSE(std::filesystem::exists(file));
    const SyncedHistory snapshot = historyOf(2);
    writer.schedule(HistorySnapshot::from(snapshot));
    writer.flush();
    std::error_code error;
    EXPECT_EQ(notesfile::decode(*files::readFile(file, error))->history, snapshot);
  }
  // The flush with nothing pending caused no write and hence no result.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]);

  HistoryWriter failing(folder.path() / "sub", [&](std::optional<std::string> error) { results.push_back(std::move(error)); });
  failing.schedule(HistorySnapshot::from(historyOf(1)));  // the target is a folder: the rename fails
  failing.flush();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[1]);
  // The failed write must leave the folder at the target path in place.
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "sub"));
}

TEST(HistoryWriter, DestructionWritesThePendingSnapshot) {
  files::PrivateTempDir folder;
  const auto file = folder.path() / "history.json";
  {
    HistoryWriter writer(file);
    // There is no flush here: the destructor at the end of the block has to write the snapshot
    // before it joins the thread.
    writer.schedule(HistorySnapshot::from(historyOf(3)));
  }
  std::error_code error;
  EXPECT_EQ(notesfile::decode(*files::readFile(file, error))->history.items.size(), 3u);
}

// A writer killed at any moment leaves a file that still loads: the old snapshot or the new one.
TEST(NotesFile, AWriterKilledMidWayLeavesALoadableFile) {
  files::PrivateTempDir folder;
  const auto file = folder.path() / "history.json";
  // Gives the file valid content from the start, in case a child is killed before it has finished
  // a write.
  files::writeAtomically(file, notesfile::encode(historyOf(1)));
  for (int round = 0; round < 4; ++round) {
    // Each write draws a new temporary name; drawing one here keeps the children's names apart.
    files::writeAtomically(folder.path() / "other.json", "{}");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        // Runs until it is killed or a write throws. About 2000 notes make each write long enough
        // for the kill to land inside one.
        for (int i = 0;; ++i) files::writeAtomically(file, notesfile::encode(historyOf(2000 + i % 7)));
      } catch (...) {
      }
      // Leaves the child at once, without running the test program's exit handlers or the
      // remaining tests a second time.
      _exit(1);
    }
    // The waits are 40, 57, 74 and 91 ms, so the rounds stop the child at different points.
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + 17 * round));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so nothing can still be writing when the file is read.
    waitpid(child, &status, 0);
    std::error_code error;
    auto bytes = files::readFile(file, error);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(notesfile::decode(*bytes)) << "round " << round;
  }
}

}  // namespace
}  // namespace quillory
