#include "app/notes-model/HistoryStore.h"
#include "tests/support/CoreApplication.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"

#include <QCoreApplication>
#include <atomic>
#include <set>
#include <thread>
#include <QSignalSpy>

#include "app/notes-model/NoteFixtures.h"
#include "app/notes-model/NotesFile.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/SmallFileSystem.h"

namespace quillory {
namespace {

using testing::at;

Transcript note(const std::string& text, double created) { return Transcript::make(text, at(created), 1, "m"); }

// A disk that takes a file of at most `room` bytes and fails larger ones as a full disk does, naming
// the temporary file the write went to.
HistoryWriter::WriteFunction diskWithRoomFor(std::size_t room) {
  return [room](const std::filesystem::path& path, std::string_view bytes) {
    if (bytes.size() > room) {
      throw std::system_error(ENOSPC, std::generic_category(),
                              "cannot write " + (path.parent_path() / ("." + path.filename().string() + ".tmp-1-2")).string());
    }
    files::writeAtomically(path, bytes);
  };
}

std::vector<std::string> textsOf(const NoteSequence& notes) {
  std::vector<std::string> texts;
  for (const auto& each : notes) texts.push_back(each.text);
  return texts;
}

class HistoryStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { quillory::testing::ensureCoreApplication(); }

  std::unique_ptr<HistoryStore> makeStore(HistoryWriter::WriteFunction write = {}) {
    HistoryStore::Options options;
    options.file = file;
    options.clock = &clock;
    options.write = std::move(write);
    options.retries = &clock;
    auto store = std::make_unique<HistoryStore>(std::move(options));
    store->onLocalChange = [this](const HistorySnapshot& snapshot) { localChanges.push_back(snapshot.copy()); };
    store->onDeleted = [this](const std::vector<Transcript>& notes) {
      deletedCalls.push_back(notes);
      localChangesAtDelete.push_back(localChanges.size());
    };
    return store;
  }

  std::optional<SyncedHistory> onDisk(HistoryStore& store) {
    store.flush();
    std::error_code error;
    auto bytes = files::readFile(file, error);
    if (!bytes) return std::nullopt;
    auto decoded = notesfile::decode(*bytes);
    if (!decoded) return std::nullopt;
    return std::move(decoded->history);
  }

  files::PrivateTempDir folder;
  std::filesystem::path file = folder.path() / "Brindle" / "history.json";
  VirtualScheduler clock;
  std::vector<SyncedHistory> localChanges;
  std::vector<std::vector<Transcript>> deletedCalls;
  std::vector<std::size_t> localChangesAtDelete;
};

TEST_F(HistoryStoreTest, AddWritesTheFileNotifiesAndKeepsTheNewest5000) {
  {
    auto store = makeStore();
    EXPECT_TRUE(store->items().empty());
    EXPECT_FALSE(std::filesystem::exists(file));  // a missing file loads nothing and writes nothing
  }
  SyncedHistory full;
  for (int i = 0; i < 5000; ++i) full.items.push_back(note("old " + std::to_string(i), i));
  files::writeAtomically(file, notesfile::encode(full));
  {
    auto store = makeStore();
    QSignalSpy revisions(store.get(), &HistoryStore::revisionChanged);
    const NoteSequence before = store->items();
    store->add(note("newest", 99999));
    EXPECT_EQ(before.front().text, "old 0");  // a sequence taken earlier does not change
    ASSERT_EQ(store->items().size(), 5000u);
    EXPECT_EQ(store->items().front().text, "newest");
    EXPECT_EQ(store->items().back().text, "old 4998");
    EXPECT_TRUE(store->deleted().empty());
    EXPECT_TRUE(deletedCalls.empty());
    EXPECT_EQ(store->revision(), 1);
    EXPECT_EQ(revisions.count(), 1);
    EXPECT_EQ(store->updatedAt(), clock.wallNow());
    ASSERT_EQ(localChanges.size(), 1u);
    EXPECT_EQ(localChanges[0], store->snapshot());
    EXPECT_EQ(onDisk(*store), store->snapshot());
  }
  auto reloaded = makeStore();
  EXPECT_EQ(reloaded->items().size(), 5000u);
  EXPECT_EQ(reloaded->revision(), 0);
}

TEST_F(HistoryStoreTest, ReplaceAndStarChangeOnlyWhatDiffers) {
  auto store = makeStore();
  Transcript first = note("first", 1);
  Transcript twin = first;
  twin.text = "twin";
  store->add(twin);
  store->add(first);  // two notes with one id: operations act on the front one
  localChanges.clear();

  store->replace(first);
  store->replace(note("unknown", 3));
  store->setStarred(Uuid::random(), true);
  EXPECT_EQ(store->revision(), 2);
  EXPECT_TRUE(localChanges.empty());

  Transcript edited = first;
  edited.text = "edited";
  store->replace(edited);
  ASSERT_FALSE(store->items().empty());
  EXPECT_EQ(store->items()[0].text, "edited");
  EXPECT_EQ(store->items()[1].text, "twin");

  clock.advance(Seconds(10));
  store->setStarred(first.id, true);
  EXPECT_TRUE(store->items()[0].isStarred);
  EXPECT_FALSE(store->items()[1].isStarred);
  const qint64 revision = store->revision();
  store->setStarred(first.id, true);
  EXPECT_EQ(store->revision(), revision);
  clock.advance(Seconds(10));
  store->setStarred(first.id, false);
  EXPECT_FALSE(store->items()[0].isStarred);
  EXPECT_EQ(store->items()[0].starredAt, clock.wallNow());
  EXPECT_EQ(localChanges.size(), 3u);
}

TEST_F(HistoryStoreTest, DeleteAndRemoveAllLeaveTombstonesAndTellListenersInOrder) {
  auto store = makeStore();
  Transcript a = note("a", 1), b = note("b", 2), c = note("c", 3);
  store->add(a);
  store->add(b);
  store->add(c);
  localChanges.clear();

  store->remove(b.id);
  store->remove(Uuid::random());
  EXPECT_EQ(store->deleted(), std::vector<Uuid>{b.id});
  ASSERT_EQ(deletedCalls.size(), 1u);
  EXPECT_EQ(deletedCalls[0], std::vector<Transcript>{b});
  EXPECT_EQ(localChangesAtDelete[0], 0u);  // onDeleted before onLocalChange
  ASSERT_EQ(store->items().size(), 2u);
  EXPECT_EQ(store->items()[0].text, "c");
  EXPECT_EQ(store->items()[1].text, "a");

  store->removeAll();
  EXPECT_EQ(store->deleted(), (std::vector<Uuid>{b.id, c.id, a.id}));
  EXPECT_EQ(deletedCalls.back(), (std::vector<Transcript>{c, a}));
  const qint64 revision = store->revision();
  clock.advance(Seconds(5));
  store->removeAll();  // an empty store still records the change
  EXPECT_EQ(store->revision(), revision + 1);
  EXPECT_EQ(store->updatedAt(), clock.wallNow());
  EXPECT_TRUE(deletedCalls.back().empty());
  EXPECT_EQ(localChanges.size(), 3u);
  EXPECT_EQ(onDisk(*store)->deleted.size(), 3u);
}

TEST_F(HistoryStoreTest, MergeTakesRemoteNotesWithoutPushingBack) {
  auto store = makeStore();
  Transcript local = note("local", 10);
  store->add(local);
  localChanges.clear();
  const Date before = store->updatedAt();

  SyncedHistory nothingNew{{local}, {}, at(5)};
  store->merge(nothingNew);
  EXPECT_EQ(store->revision(), 1);
  EXPECT_EQ(store->updatedAt(), before);

  Transcript remoteNote = note("remote", 20);
  store->merge(SyncedHistory{{remoteNote}, {}, at(3)});
  EXPECT_EQ(store->revision(), 2);
  ASSERT_EQ(store->items().size(), 2u);
  EXPECT_EQ(store->items()[0].text, "remote");
  EXPECT_EQ(store->updatedAt(), std::max(before, at(3)));
  EXPECT_TRUE(localChanges.empty());
  EXPECT_TRUE(deletedCalls.empty());
  EXPECT_EQ(onDisk(*store)->items.size(), 2u);

  store->merge(SyncedHistory{{}, {local.id}, at(4)});
  ASSERT_EQ(deletedCalls.size(), 1u);
  EXPECT_EQ(deletedCalls[0][0].id, local.id);
  EXPECT_TRUE(localChanges.empty());
}

TEST_F(HistoryStoreTest, NotesDeletedBeyondTheSyncedTombstoneCapDoNotComeBack) {
  auto store = makeStore();
  SyncedHistory otherDevice;
  for (int i = 0; i < 700; ++i) {
    Transcript n = note("n" + std::to_string(i), i);
    store->add(n);
    otherDevice.items.insert(otherDevice.items.begin(), n);
  }
  for (const auto& n : otherDevice.items) store->remove(n.id);
  store->merge(otherDevice);
  store->merge(otherDevice);
  EXPECT_TRUE(store->items().empty());
  EXPECT_EQ(store->deleted().size(), 700u);
}

TEST_F(HistoryStoreTest, AnUnreadableFileIsKeptAsideAndTheStoreSaysSo) {
  std::filesystem::create_directories(file.parent_path());
  const std::string damaged = "{\"items\": [ {\"id\": 1";
  files::writeAtomically(file, damaged);
  auto store = makeStore();
  EXPECT_TRUE(store->items().empty());
  ASSERT_TRUE(store->unreadableFileKeptAside());
  EXPECT_TRUE(store->storageError().isEmpty());
  std::error_code error;
  EXPECT_EQ(files::readFile(*store->keptAsidePath(), error), damaged);
  EXPECT_EQ(store->property("keptAsidePath").toString().toStdString(), store->keptAsidePath()->string());
  EXPECT_EQ(store->unreadableRecordCount(), 0);
  EXPECT_FALSE(store->loadNotice().isEmpty());

  store->add(note("fresh", 1));
  EXPECT_EQ(onDisk(*store)->items.size(), 1u);
  EXPECT_EQ(files::readFile(*store->keptAsidePath(), error), damaged);
}

// A file that cannot be read at all says nothing about its notes: it stays in place, nothing is
// written over it, and the user is told where it is, why, and where new notes are kept meanwhile.
TEST_F(HistoryStoreTest, AFileThatCannotBeReadIsLeftInPlaceAndNewNotesAreKeptBesideIt) {
  std::filesystem::create_directories(file);  // reading fails with an error, not with content
  files::writeAtomically(file / "inside", "kept");
  auto store = makeStore();
  EXPECT_TRUE(store->items().empty());
  EXPECT_FALSE(store->unreadableFileKeptAside());
  const QString notice = store->loadNotice();
  EXPECT_TRUE(notice.contains(QString::fromStdString(file.string()))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromStdString(std::make_error_code(std::errc::is_a_directory).message())));
  EXPECT_TRUE(notice.contains(QString::fromStdString(store->pendingFile().string()))) << notice.toStdString();
  EXPECT_EQ(store->storageError(), notice);

  store->add(note("fresh", 1));
  store->flush();
  QCoreApplication::processEvents();
  EXPECT_TRUE(std::filesystem::is_directory(file));
  std::error_code error;
  EXPECT_EQ(files::readFile(file / "inside", error), "kept");
  EXPECT_EQ(store->storageError(), notice);  // a good write of the pending file leaves the notice
  const auto pending = files::readFile(store->pendingFile(), error);
  ASSERT_TRUE(pending);
  EXPECT_EQ(notesfile::decode(*pending)->history.items.at(0).text, "fresh");

  // The next start, with the file still unreadable, shows the pending notes and adds to them.
  store.reset();
  store = makeStore();
  ASSERT_EQ(store->items().size(), 1u);
  store->add(note("second", 2));
  store->flush();
  EXPECT_EQ(notesfile::decode(*files::readFile(store->pendingFile(), error))->history.items.size(), 2u);
  EXPECT_EQ(files::readFile(file / "inside", error), "kept");
}

// Once the notes file reads again, the notes kept beside it are merged into it and their file
// goes: at the next start, or at the next change while the program runs.
TEST_F(HistoryStoreTest, NotesKeptWhileTheFileWasUnreadableAreMergedOnceItReads) {
  for (const bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "at the next start" : "while running");
    std::filesystem::remove_all(file.parent_path());
    std::filesystem::create_directories(file);
    auto store = makeStore();
    store->add(note("made while unreadable", 2));
    store->flush();
    ASSERT_TRUE(std::filesystem::exists(store->pendingFile()));

    std::filesystem::remove_all(file);
    files::writeAtomically(file, notesfile::encode(SyncedHistory{{note("in the file", 1)}, {}, at(1)}));
    if (restart) {
      store.reset();
      store = makeStore();
    } else {
      QSignalSpy state(store.get(), &HistoryStore::storageStateChanged);
      store->add(note("made once it reads", 3));
      EXPECT_EQ(state.count(), 1);
    }
    EXPECT_TRUE(store->storageError().isEmpty());
    const auto saved = onDisk(*store);
    ASSERT_TRUE(saved);
    std::set<std::string> texts;
    for (const auto& kept : saved->items) texts.insert(kept.text);
    EXPECT_TRUE(texts.contains("in the file") && texts.contains("made while unreadable")) << saved->items.size();
    EXPECT_EQ(store->count(), restart ? 2 : 3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(store->pendingFile()));
  }
}

// A notes file that could not be read at the start and then reads with one note that does not is
// still never written over: new notes keep going to the pending file.
TEST_F(HistoryStoreTest, ANotesFileThatReadsAgainWithADamagedNoteIsStillNotWrittenOver) {
  std::filesystem::create_directories(file);
  auto store = makeStore();
  store->add(note("made while unreadable", 2));
  store->flush();
  std::filesystem::remove_all(file);
  json::Json value = SyncedHistory{{note("first", 1), note("damaged", 3)}, {}, at(3)}.toJson(DateForm::iso8601);
  value["items"][1]["duration"] = "two seconds";
  const std::string damaged = value.dump();
  files::writeAtomically(file, damaged);
  store->add(note("made once it reads", 4));
  store->flush();
  std::error_code error;
  EXPECT_EQ(files::readFile(file, error), damaged);
  EXPECT_EQ(notesfile::decode(*files::readFile(store->pendingFile(), error))->history.items.size(), 2u);
}

// One note of the wrong form costs that note only: the others load, the file is kept aside as it
// was, and the store says how many were left out.
TEST_F(HistoryStoreTest, ANoteThatCannotBeReadIsLeftOutAndTheFileKeptAside) {
  std::filesystem::create_directories(file.parent_path());
  SyncedHistory history{{note("first", 1), note("second", 2), note("third", 3)}, {Uuid::random()}, at(4)};
  json::Json value = history.toJson(DateForm::iso8601);
  value["items"][1]["duration"] = "two seconds";
  value["items"][2]["plan"] = json::Json{{"groups", json::Json::array({json::Json{{"deep", {1, {2, {3}}}}}})}};
  value["deleted"].push_back(7);
  const std::string damaged = value.dump();
  files::writeAtomically(file, damaged);
  auto store = makeStore();
  ASSERT_EQ(store->items().size(), 1u);
  EXPECT_EQ(store->items()[0].text, "first");
  EXPECT_EQ(store->deleted(), history.deleted);
  EXPECT_EQ(store->updatedAt(), at(4));
  EXPECT_EQ(store->unreadableRecordCount(), 3);
  EXPECT_EQ(store->property("unreadableRecordCount").toInt(), 3);
  ASSERT_TRUE(store->unreadableFileKeptAside());
  std::error_code error;
  EXPECT_EQ(files::readFile(*store->keptAsidePath(), error), damaged);
  EXPECT_TRUE(store->loadNotice().contains(QString::fromStdString(store->keptAsidePath()->string())));
  EXPECT_TRUE(store->storageError().isEmpty());
  const auto keptAside = *store->keptAsidePath();

  // The next start, with nothing changed in between, shows the readable notes from the notes file
  // and leaves the kept file as it was.
  store.reset();
  store = makeStore();
  ASSERT_EQ(store->items().size(), 1u);
  EXPECT_EQ(store->items()[0].text, "first");
  EXPECT_EQ(store->deleted(), history.deleted);
  EXPECT_EQ(store->unreadableRecordCount(), 0);
  EXPECT_FALSE(store->unreadableFileKeptAside());
  EXPECT_EQ(files::readFile(keptAside, error), damaged);
  store->add(note("fresh", 5));
  EXPECT_EQ(onDisk(*store)->items.size(), 2u);
  EXPECT_EQ(files::readFile(keptAside, error), damaged);
}

// The file with a damaged note stays the notes file until the readable notes are written back:
// a full disk at the first start (and the next) costs nothing, and the copy kept aside is one file.
TEST_F(HistoryStoreTest, ReadableNotesStayInTheNotesFileUntilTheirWriteBackSucceeds) {
  std::filesystem::create_directories(file.parent_path());
  SyncedHistory history{{note("first", 1), note("second", 2), note("third", 3)}, {}, at(4)};
  json::Json value = history.toJson(DateForm::iso8601);
  value["items"][1]["duration"] = "two seconds";
  const std::string damaged = value.dump();
  files::writeAtomically(file, damaged);
  const std::vector<std::string> readable{"first", "third"};
  std::optional<std::filesystem::path> keptAside;
  for (const bool full : {true, true, false}) {
    SCOPED_TRACE(full ? "full disk" : "room again");
    auto store = makeStore(full ? diskWithRoomFor(0) : HistoryWriter::WriteFunction{});
    EXPECT_EQ(textsOf(store->items()), readable);
    EXPECT_EQ(store->unreadableRecordCount(), 1);
    ASSERT_TRUE(store->keptAsidePath());
    if (keptAside) EXPECT_EQ(*store->keptAsidePath(), *keptAside);
    keptAside = store->keptAsidePath();
    EXPECT_TRUE(store->loadNotice().contains(QString::fromStdString(keptAside->string())));
    store->flush();
    QCoreApplication::processEvents();
    std::error_code error;
    EXPECT_EQ(files::readFile(*keptAside, error), damaged);
    if (full) {
      EXPECT_EQ(files::readFile(file, error), damaged);
      EXPECT_TRUE(store->storageError().contains("No space left on device")) << store->storageError().toStdString();
    } else {
      EXPECT_TRUE(store->storageError().isEmpty());
    }
  }
  auto store = makeStore();
  EXPECT_EQ(textsOf(store->items()), readable);
  EXPECT_TRUE(store->loadNotice().isEmpty());
  int unreadable = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    unreadable += entry.path().filename().string().starts_with("history.json.unreadable-") ? 1 : 0;
  }
  EXPECT_EQ(unreadable, 1);
}

// A note made while the notes file cannot be written stays in memory, is written again at the
// next change, goes at quit to the small pending file when the disk takes that much, and is back
// at the next start.
TEST_F(HistoryStoreTest, ANoteMadeOnAFullDiskIsKeptUntilItCanBeWritten) {
  std::filesystem::create_directories(file.parent_path());
  files::writeAtomically(file, notesfile::encode(SyncedHistory{{note(std::string(8000, 'w'), 1)}, {}, at(1)}));
  auto store = makeStore(diskWithRoomFor(4000));
  store->add(note("made on a full disk", 2));
  store->flush();  // as at quit: no event is handled before the program ends
  std::error_code error;
  const auto pending = files::readFile(store->pendingFile(), error);
  ASSERT_TRUE(pending);
  EXPECT_EQ(notesfile::decode(*pending)->history.items.size(), 1u);
  EXPECT_EQ(notesfile::decode(*pending)->history.items.at(0).text, "made on a full disk");
  QCoreApplication::processEvents();
  const std::string message = store->storageError().toStdString();
  EXPECT_NE(message.find(file.string() + ":"), std::string::npos) << message;
  EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
  EXPECT_EQ(message.find(".tmp-"), std::string::npos) << message;

  // The next start, still on a full disk, shows it, with nothing to tell of the pending file and no
  // copy of it; a second note joins it in the pending file.
  store.reset();
  store = makeStore(diskWithRoomFor(4000));
  EXPECT_EQ(textsOf(store->items()), (std::vector<std::string>{"made on a full disk", std::string(8000, 'w')}));
  EXPECT_EQ(store->loadNotice(), "");
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    EXPECT_EQ(entry.path().string().find(".unreadable-"), std::string::npos) << entry.path();
  }
  store->add(note("second on a full disk", 3));
  QCoreApplication::processEvents();
  store->flush();
  QCoreApplication::processEvents();
  EXPECT_EQ(notesfile::decode(*files::readFile(store->pendingFile(), error))->history.items.size(), 2u);

  // With room again, the next change writes every note to the notes file and the pending file goes.
  std::atomic<std::size_t> room = 4000;
  store.reset();
  store = makeStore([&room](const std::filesystem::path& path, std::string_view bytes) {
    diskWithRoomFor(room)(path, bytes);
  });
  ASSERT_EQ(store->count(), 3);
  store->add(note("with room", 4));
  QCoreApplication::processEvents();
  room = 100000;
  store->add(note("with room again", 5));
  const auto saved = onDisk(*store);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->items.size(), 5u);
  QCoreApplication::processEvents();
  EXPECT_FALSE(std::filesystem::exists(store->pendingFile()));
  EXPECT_TRUE(store->storageError().isEmpty());

  // Without a change, a failed write is tried again a minute later, until it succeeds.
  room = 4000;
  store->add(note("on a full disk again", 6));
  store->flush();
  QCoreApplication::processEvents();
  EXPECT_FALSE(store->storageError().isEmpty());
  room = 100000;
  // (flush() would try again itself, as at quit: the retry is waited for on the writer's thread.)
  const auto settles = [&](int rounds) {
    for (int i = 0; i < rounds && !store->storageError().isEmpty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      QCoreApplication::processEvents();
    }
    return store->storageError().isEmpty();
  };
  clock.advance(Seconds(59));
  EXPECT_FALSE(settles(20));
  clock.advance(Seconds(1));
  EXPECT_TRUE(settles(1000));
  EXPECT_EQ(onDisk(*store)->items.size(), 6u);
  QCoreApplication::processEvents();
  EXPECT_FALSE(std::filesystem::exists(store->pendingFile()));
}

// On a real disk with no room at all, with room for the small pending file only, and with room:
// a note made then is on disk after the quit's flush, or the store says which notes it could not
// save, naming the file and why.
TEST_F(HistoryStoreTest, NotesThatNoFileTakesAtQuitAreNamed) {
  struct Case {
    const char* name;
    std::uint64_t free;
    bool inPending;
    bool lost;
  };
  for (const Case& c : {Case{"no room", 0, false, true}, Case{"room for the pending file", 48 << 10, true, false},
                        Case{"room", 400 << 10, false, false}}) {
    SCOPED_TRACE(c.name);
    testing::SmallFileSystem disk(testing::SmallFileSystem::Kind::tmpfs, 512 << 10);
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
    file = disk.path() / "Brindle" / "history.json";
    std::filesystem::create_directories(file.parent_path());
    files::writeAtomically(file, notesfile::encode(SyncedHistory{{note(std::string(100 << 10, 'w'), 1)}, {}, at(1)}));
    disk.leaveFree(c.free);
    auto store = makeStore();
    store->add(note("made on a full disk", 2));
    store->flush();  // as at quit: no event is handled before the program ends
    const std::string told = store->unsavedNotice().toStdString();
    if (c.lost) {
      EXPECT_NE(told.find("1 note"), std::string::npos) << told;
      EXPECT_NE(told.find(file.string()), std::string::npos) << told;
      EXPECT_NE(told.find("No space left on device"), std::string::npos) << told;
    } else {
      EXPECT_EQ(told, "");
    }
    EXPECT_EQ(std::filesystem::exists(store->pendingFile()), c.inPending);
    QCoreApplication::processEvents();
    EXPECT_EQ(store->storageError().isEmpty(), c.free > (200 << 10)) << store->storageError().toStdString();
    store.reset();
    disk.freeRoom();
    store = makeStore();
    EXPECT_EQ(store->count(), c.lost ? 1 : 2);
    EXPECT_EQ(store->unsavedNotice(), "");
  }
}

// While the notes file is left in place (it cannot be read, or not copied aside), every note goes
// to the pending file: a write of it that fails is tried again in a minute, as the store says, and
// at quit only what neither file holds is told as lost, not the notes read from the notes file.
TEST_F(HistoryStoreTest, WhileTheNotesFileIsLeftInPlaceThePendingFileIsRetriedAndOnlyWhatNoFileHoldsIsLost) {
  using testing::SmallFileSystem;
  struct Case {
    const char* name;
    SmallFileSystem::Kind kind;
    bool notesFileIsAFolder;  // else a file with a damaged note, too large to be copied aside
    std::size_t readFromTheNotesFile;
  };
  for (const Case& c : {Case{"tmpfs, a folder in its place", SmallFileSystem::Kind::tmpfs, true, 0},
                        Case{"FAT, no room for a copy", SmallFileSystem::Kind::fat, false, 40}}) {
    SCOPED_TRACE(c.name);
    SmallFileSystem disk(c.kind, 2 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
    file = disk.path() / "Brindle" / "history.json";
    std::filesystem::create_directories(file.parent_path());
    std::string before;
    if (c.notesFileIsAFolder) {
      std::filesystem::create_directories(file);
    } else {
      SyncedHistory notes;
      for (int i = 0; i <= int(c.readFromTheNotesFile); ++i) notes.items.push_back(note(std::string(2000, 'n'), i + 1));
      json::Json value = notes.toJson(DateForm::iso8601);
      value["items"][0]["duration"] = "two seconds";
      before = value.dump();
      files::writeAtomically(file, before);
    }
    disk.leaveFree(before.size() / 2);
    auto store = makeStore();
    ASSERT_EQ(store->count(), c.readFromTheNotesFile);
    disk.leaveFree(0);
    store->add(note("made on a full disk", 100));
    store->flush();
    QCoreApplication::processEvents();
    const std::string told = store->unsavedNotice().toStdString();
    EXPECT_NE(told.find("without saving 1 note"), std::string::npos) << told;
    EXPECT_NE(told.find(store->pendingFile().string()), std::string::npos) << told;

    disk.freeRoom();
    clock.advance(Seconds(61));
    store->flush();
    QCoreApplication::processEvents();
    std::error_code error;
    const auto pending = files::readFile(store->pendingFile(), error);
    ASSERT_TRUE(pending) << error.message();
    const auto decoded = notesfile::decode(*pending);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->history.items.size(), c.readFromTheNotesFile + 1);
    EXPECT_EQ(store->unsavedNotice(), "");
    if (!c.notesFileIsAFolder) EXPECT_EQ(files::readFile(file, error), before);
  }
}

// A pending file with notes that cannot be read gives up those that can, as the notes file does,
// and says so; it is replaced only once a copy of it is kept aside (a link, or where the disk has
// no hard links a copy), and where neither can be made it is never replaced nor removed.
TEST_F(HistoryStoreTest, ADamagedPendingFileGivesUpWhatReadsAndIsKeptUntilACopyIsAside) {
  using testing::SmallFileSystem;
  struct Case {
    const char* name;
    SmallFileSystem::Kind kind;
    bool fullAtStart;  // no room for a copy
    bool wholeFileUnreadable;
  };
  for (const Case& c : {Case{"tmpfs, one bad note", SmallFileSystem::Kind::tmpfs, false, false},
                        Case{"tmpfs, full, not JSON", SmallFileSystem::Kind::tmpfs, true, true},
                        Case{"FAT, one bad note", SmallFileSystem::Kind::fat, false, false},
                        Case{"FAT, not JSON", SmallFileSystem::Kind::fat, false, true},
                        Case{"FAT, full, one bad note", SmallFileSystem::Kind::fat, true, false}}) {
    SCOPED_TRACE(c.name);
    SmallFileSystem disk(c.kind, 2 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
    file = disk.path() / "Brindle" / "history.json";
    std::filesystem::create_directories(file.parent_path());
    files::writeAtomically(file, notesfile::encode(SyncedHistory{{note("in the file", 1)}, {}, at(1)}));
    json::Json value = SyncedHistory{{note("pending, readable", 2), note("pending, damaged", 3)}, {}, at(3)}.toJson(DateForm::iso8601);
    value["items"][1]["duration"] = "two seconds";
    const std::string damaged = c.wholeFileUnreadable ? std::string("{\"items\": [") : value.dump();
    const auto pending = file.parent_path() / "history.pending.json";
    files::writeAtomically(pending, damaged);
    if (c.fullAtStart) disk.leaveFree(0);

    auto store = makeStore();
    std::vector<std::string> shown{"in the file"};
    if (!c.wholeFileUnreadable) shown.insert(shown.begin(), "pending, readable");
    EXPECT_EQ(textsOf(store->items()), shown);
    const QString notice = store->loadNotice();
    EXPECT_TRUE(notice.contains(QString::fromStdString(pending.string()))) << notice.toStdString();
    const bool copied = !(c.fullAtStart && c.kind == SmallFileSystem::Kind::fat);
    std::optional<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      if (entry.path().filename().string().starts_with("history.pending.json.unreadable-")) kept = entry.path();
    }
    std::error_code error;
    ASSERT_EQ(kept.has_value(), copied);
    if (kept) {
      EXPECT_EQ(files::readFile(*kept, error), damaged);
      EXPECT_TRUE(notice.contains(QString::fromStdString(kept->string()))) << notice.toStdString();
    }

    // A note made on a full disk, then room again: the notes file takes every note that reads,
    // and the pending file goes only when a copy of it is kept.
    disk.leaveFree(0);
    store->add(note("made on a full disk", 4));
    store->flush();
    QCoreApplication::processEvents();
    if (!copied) {
      EXPECT_EQ(files::readFile(pending, error), damaged);
    }
    disk.freeRoom();
    store->add(note("made with room", 5));
    const auto saved = onDisk(*store);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->items.size(), shown.size() + 2);
    QCoreApplication::processEvents();
    if (copied) {
      EXPECT_FALSE(std::filesystem::exists(pending));
    } else {
      EXPECT_EQ(files::readFile(pending, error), damaged);
    }
  }
}

TEST_F(HistoryStoreTest, OlderFileIsRewrittenInTheCurrentFormAtTheNextChange) {
  std::filesystem::create_directories(file.parent_path());
  json::Json older = json::Json::array({note("old", 100).toJson(DateForm::referenceSeconds)});
  files::writeAtomically(file, older.dump());
  auto store = makeStore();
  ASSERT_EQ(store->items().size(), 1u);
  EXPECT_EQ(store->updatedAt(), distantPast());
  store->add(note("new", 200));
  std::error_code error;
  store->flush();
  auto bytes = files::readFile(file, error);
  EXPECT_EQ(bytes->front(), '{');
  EXPECT_NE(bytes->find("\"createdAt\":\"2001-01-01T00:01:40Z\""), std::string::npos);
}

TEST_F(HistoryStoreTest, AFailedWriteIsReportedAndClearedByTheNextGoodOne) {
  std::atomic<bool> fail = true;
  auto store = makeStore([&](const std::filesystem::path& path, std::string_view bytes) {
    if (fail) throw std::runtime_error("disk full");
    files::writeAtomically(path, bytes);
  });
  QSignalSpy state(store.get(), &HistoryStore::storageStateChanged);
  store->add(note("a", 1));
  store->flush();
  QCoreApplication::processEvents();
  EXPECT_TRUE(store->storageError().contains("disk full"));
  EXPECT_EQ(state.count(), 1);

  fail = false;
  store->add(note("b", 2));
  store->flush();
  QCoreApplication::processEvents();
  EXPECT_TRUE(store->storageError().isEmpty());
  EXPECT_EQ(onDisk(*store)->items.size(), 2u);
}

}  // namespace
}  // namespace quillory
