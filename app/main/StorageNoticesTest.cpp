// The notes and the settings on a real full disk (a small tmpfs of the test's own): what the user
// is told while they cannot be saved, and at quit.
#include "app/main/StorageNotices.h"
#include "tests/support/CoreApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/NotesFile.h"
#include "app/shell/ProgramNotices.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/FileSettingsStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/log/Logger.h"
#include "tests/support/SmallFileSystem.h"

namespace quillory {
namespace {

class StorageNoticesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { quillory::testing::ensureCoreApplication(); }

  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
    std::filesystem::create_directories(notesFile.parent_path());
    std::filesystem::create_directories(settingsFile.parent_path());
    files::writeAtomically(notesFile, notesfile::encode(SyncedHistory{
                                          {Transcript::make(std::string(20000, 'w'), WallTime{}, 1, "m")}, {}, {}}));
  }

  std::unique_ptr<HistoryStore> openNotes() {
    return std::make_unique<HistoryStore>(HistoryStore::Options{.file = notesFile, .clock = &clock, .retries = &clock});
  }
  void settle() {
    notes->flush();
    QCoreApplication::processEvents();
  }
  QString told(const char* key) const { return notices.text(QString::fromLatin1(key)); }

  ScopedLogCapture quiet;
  testing::SmallFileSystem disk{testing::SmallFileSystem::Kind::tmpfs, 256 << 10};
  std::filesystem::path notesFile = disk.path() / "Brindle" / "history.json";
  std::filesystem::path settingsFile = disk.path() / "Quillory" / "settings.json";
  VirtualScheduler clock;
  QStringList notified;
  ProgramNotices notices{[this](const QString&, const QString& body) { notified << body; }};
  std::unique_ptr<HistoryStore> notes;
};

// While the disk is full: one notice each for the notes and the settings, naming the file and the
// disk's reason, sent once as a notification and listed in the tooltip; gone once saved, the
// settings by the retry a minute later.
TEST_F(StorageNoticesTest, WhatCannotBeSavedIsToldUntilItIs) {
  notes = openNotes();
  FileSettingsStore settings(settingsFile);
  StorageNotices storage(*notes, settings, notices, clock);
  EXPECT_TRUE(notices.texts().isEmpty());

  disk.leaveFree(0);
  notes->add(Transcript::make("made on a full disk", clock.wallNow(), 1, "m"));
  settings.set("autoPaste", true);
  settle();
  const QString aboutNotes = told(StorageNotices::kNotesKey);
  const QString aboutSettings = told(StorageNotices::kSettingsKey);
  for (const auto& [text, file] : {std::pair{aboutNotes, notesFile}, std::pair{aboutSettings, settingsFile}}) {
    EXPECT_TRUE(text.contains(QString::fromStdString(file.string()) + ": No space left on device")) << text.toStdString();
    EXPECT_FALSE(text.contains(".tmp-")) << text.toStdString();
    EXPECT_TRUE(notices.tooltipText(1000).contains(text));
  }
  EXPECT_EQ(notified.size(), 2);
  EXPECT_TRUE(notified.contains(aboutNotes) && notified.contains(aboutSettings));

  clock.advance(StorageNotices::kSettingsRetry);  // still full: no second notification
  settle();
  EXPECT_EQ(told(StorageNotices::kSettingsKey), aboutSettings);
  EXPECT_EQ(notified.size(), 2);

  disk.freeRoom();
  clock.advance(StorageNotices::kSettingsRetry);
  QCoreApplication::processEvents();
  EXPECT_EQ(told(StorageNotices::kSettingsKey), "");
  EXPECT_EQ(FileSettingsStore(settingsFile).boolValue("autoPaste"), true);
  notes->add(Transcript::make("made with room", clock.wallNow(), 1, "m"));
  settle();
  EXPECT_EQ(told(StorageNotices::kNotesKey), "");
  EXPECT_TRUE(notices.texts().isEmpty());
  EXPECT_EQ(storage.atQuit(), "");
}

// At quit with no room at all: the note no file took and the settings are named, with the disk's
// reason; with room for the small pending file the note is kept there and only the settings are.
TEST_F(StorageNoticesTest, AtQuitTheNotesAndSettingsNoFileTookAreNamed) {
  for (const std::uint64_t free : {std::uint64_t{0}, std::uint64_t{8} << 10}) {
    SCOPED_TRACE(free);
    notes = openNotes();
    FileSettingsStore settings(settingsFile);
    StorageNotices storage(*notes, settings, notices, clock);
    disk.leaveFree(free);
    notes->add(Transcript::make("made on a full disk", clock.wallNow(), 1, "m"));
    settings.set("words", StringList(2000, "vocabulary"));
    notes->flush();  // as at quit: no event is handled before the program ends
    const QString unsaved = storage.atQuit();
    EXPECT_EQ(unsaved.contains("Quillory quit without saving 1 note ("), free == 0) << unsaved.toStdString();
    EXPECT_TRUE(unsaved.contains(QString::fromStdString(settingsFile.string()) + ": No space left on device"))
        << unsaved.toStdString();
    EXPECT_TRUE(unsaved.contains("The changes made to the settings since are lost.")) << unsaved.toStdString();
    notes.reset();
    disk.freeRoom();
    files::writeAtomically(notesFile, notesfile::encode(SyncedHistory{}));
    std::filesystem::remove(notesFile.parent_path() / "history.pending.json");
  }
}

}  // namespace
}  // namespace quillory
