#include "app/notes-window/NoteDetailModel.h"

#include <gtest/gtest.h>

#include "app/notes-window/FakeNotesWindowHost.h"
#include "app/notes-window/NoteDetailRig.h"
#include "app/notes-window/NoteOrnaments.h"
#include "app/audio/AudioTestSupport.h"
#include "platform/audio/FakeAudioOutput.h"
#include "platform/files/AtomicFile.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

using namespace std::chrono;

// The detail follows the selection and the store; a note that sync removes while it is shown,
// or while it is being edited, leaves the pane empty and the edit stored nowhere.
TEST(NoteDetailModel, FollowsTheNoteAndSurvivesItsRemoval) {
  files::PrivateTempDir folder;
  VirtualScheduler clock;
  HistoryStore store(HistoryStore::Options{.file = folder.path() / "history.json", .clock = &clock, .write = {}});
  Transcript note = Transcript::make("Buy lemons", clock.wallNow(), 3, "m", std::nullopt, "buy lemons");
  store.add(note);
  testing::FakeNotesWindowHost host;
  host.onCorrection = [&](const Transcript& edited, const std::string& text) {
    Transcript changed = edited;
    changed.text = text;
    store.replace(changed);
  };
  NotesWorkspace workspace({.notes = store,
                            .scheduler = clock,
                            .host = &host,
                            .background = [](std::function<void()> job) { job(); },
                            .toMain = [](std::function<void()> work) { work(); }});
  NoteDetailModel detail(workspace, store, &host);
  workspace.attach(std::nullopt);
  ASSERT_TRUE(detail.hasNote());
  EXPECT_EQ(detail.position(), "1 / 1");
  EXPECT_EQ(detail.originalText(), "buy lemons");

  detail.save("Buy lemons and limes");
  EXPECT_EQ(detail.text(), "Buy lemons and limes");
  EXPECT_EQ(detail.versions().size(), 1);  // an edit records no version
  const QVariantList words = detail.comparison("buy lemons");
  ASSERT_EQ(words.size(), 5);
  EXPECT_EQ(words[0].toMap()["kind"], "removed");
  EXPECT_EQ(words[4].toMap()["word"], "limes");

  // Another computer deleted it: the sync merge removes it from the store.
  SyncedHistory remote = store.snapshot();
  remote.items.clear();
  remote.deleted.push_back(note.id);
  remote.updatedAt = clock.wallNow() + hours(1);
  store.merge(remote);
  EXPECT_FALSE(detail.hasNote());
  EXPECT_EQ(detail.title(), "");
  detail.save("typed after it went");  // the editor was still open
  EXPECT_EQ(host.log, std::vector<std::string>{"correct Buy lemons and limes"});
  EXPECT_FALSE(workspace.selection().has_value());
}

QStringList labels(const QVariantList& rows) {
  QStringList list;
  for (const QVariant& row : rows) list << row.toMap()["label"].toString();
  return list;
}

// The timeline's labels, newest first, by the note's versions: each text is named by what made it,
// so a rewritten dictation shows the rewrite over the original, never the rewrite twice.
TEST(NoteDetailModel, VersionTimeline) {
  testing::NoteDetailRig rig;
  const Date then = rig.clock.wallNow();
  struct Case {
    std::vector<Revision> versions;
    QStringList expected;
    QString textTab;
  };
  const Case cases[] = {
      {{}, {"As dictated"}, "Text"},
      {{{"raw", "Dictated", then}}, {"Cleaned up", "Original dictation"}, "Cleaned up"},
      {{{"raw", "Custom", then}}, {"Custom", "Original dictation"}, "Custom"},
      {{{"raw", "Dictated", then}, {"cleaned", "Polished", then}}, {"Polished", "Cleaned up", "Original dictation"}, "Polished"},
      {{{"raw", "Shorter", then}, {"short", "Custom", then}}, {"Custom", "Shorter", "Original dictation"}, "Custom"},
  };
  for (const Case& c : cases) {
    Transcript note = Transcript::make("current", then, 3, "m");
    note.versions = c.versions;
    rig.show(note);
    EXPECT_EQ(labels(rig.detail.versionRows()), c.expected);
    EXPECT_EQ(rig.detail.textTabTitle(), c.textTab);
  }
}

// Restoring brings the original dictation back; the toast's undo brings back the text and every
// version, dated later.
TEST(NoteDetailModel, RestoreOriginalWithUndo) {
  testing::NoteDetailRig rig;
  Transcript note = Transcript::make("Dear Anna, thanks.", rig.clock.wallNow(), 3, "m");
  note.versions = {{"dear anna thanks", "Dictated", note.createdAt}, {"Dear Anna, thanks!", "Polished", note.createdAt}};
  rig.show(note);
  rig.host.onRevert = [&](const Transcript& shown) {
    Transcript reverted = rig.stored(shown.id);
    reverted.text = reverted.versions.front().text;
    reverted.versions.clear();
    rig.store.replace(reverted);
  };
  rig.detail.restoreOriginal();
  EXPECT_EQ(rig.detail.text(), "dear anna thanks");
  EXPECT_EQ(labels(rig.detail.versionRows()), QStringList{"As dictated"});
  ASSERT_FALSE(rig.workspace.toasts()->items().empty());
  EXPECT_EQ(rig.workspace.toasts()->items().front().message, "Restored the original dictation");
  rig.clock.advance(Seconds(2));
  ASSERT_TRUE(rig.workspace.undoNewest());
  const Transcript back = rig.stored(note.id);
  EXPECT_EQ(back.text, "Dear Anna, thanks.");
  EXPECT_EQ(back.versions, note.versions);
  EXPECT_GT(back.updatedAt, note.updatedAt);
}

// An edit that taught the vocabulary words says so, with an undo that forgets them.
TEST(NoteDetailModel, SavingShowsTheLearnedWords) {
  testing::NoteDetailRig rig;
  rig.show("call priya");
  rig.host.learned = {"Priya", "Leeds"};
  rig.detail.save("call Priya in Leeds");
  ASSERT_FALSE(rig.workspace.toasts()->items().empty());
  EXPECT_EQ(rig.workspace.toasts()->items().front().message, "Learned: Priya, Leeds");
  ASSERT_TRUE(rig.workspace.undoNewest());
  ASSERT_FALSE(rig.host.log.empty());
  EXPECT_EQ(rig.host.log.back(), "forget");
}

TEST(NoteDetailModel, TitleCommit) {
  testing::NoteDetailRig rig;
  Transcript note = Transcript::make("Buy lemons and limes for the party", rig.clock.wallNow(), 3, "m");
  note.customTitle = "Shopping";
  rig.show(note);
  rig.detail.commitTitle("  Shopping \n");  // the title already: nothing
  rig.detail.commitTitle("  Party  ");
  rig.detail.commitTitle(QString::fromStdString(note.autoTitle()));  // back to the automatic one
  rig.detail.commitTitle("");
  EXPECT_EQ(rig.host.log, (std::vector<std::string>{"title Party", "title ", "title "}));
}

TEST(NoteDetailModel, FactsOfTheNote) {
  EXPECT_EQ(NoteDetailModel::wordCount("three  words\nhere"), 3);
  EXPECT_EQ(NoteDetailModel::wordCount("   "), 0);
  EXPECT_EQ(NoteDetailModel::wordCount("a\u00a0b"), 2);

  testing::NoteDetailRig rig;
  Transcript note = Transcript::make("one two", rig.clock.wallNow(), 61, "m");
  note.delivery = Transcript::Delivery{"Text Editor", "org.gnome.TextEditor", Transcript::Delivery::Result::pasted, note.createdAt};
  rig.show(note);
  EXPECT_EQ(rig.detail.appName(), "Text Editor");
  EXPECT_EQ(rig.detail.wordsText(), "2 words");
  EXPECT_EQ(rig.detail.durationText(), "1:01");
  EXPECT_EQ(rig.detail.deliveryLabel(), "Pasted");
  EXPECT_FALSE(rig.detail.isEdited());

  // Live text belongs to the note the take continues.
  rig.host.setTake({.phase = NotesWindowHost::Dictation::Phase::recording, .continuing = note.id, .liveText = "and three"});
  EXPECT_EQ(rig.detail.liveText(), "and three");
  rig.host.setTake({.phase = NotesWindowHost::Dictation::Phase::recording, .continuing = Uuid::random(), .liveText = "x"});
  EXPECT_EQ(rig.detail.liveText(), "");
}

TEST(NoteDetailModel, DeliveryStatusWords) {
  EXPECT_EQ(deliveryStatusLabel(Transcript::Delivery::Result::dropped), "Didn't land");
}

// A listed recording whose file is gone is left out: no card, and Space plays nothing.
TEST(NoteDetailModel, RecordingsThatExist) {
  testing::NoteDetailRig rig;
  int players = 0;
  rig.host.playbackMaker = [&]() -> std::unique_ptr<AudioPlayback> {
    ++players;
    return nullptr;
  };
  Transcript note = Transcript::make("one two", rig.clock.wallNow(), 3, "m");
  note.audioFiles = {"gone.m4a"};
  rig.show(note);
  EXPECT_FALSE(rig.detail.hasRecording());
  rig.workspace.requestPlayback();
  EXPECT_EQ(players, 0);

  files::writeAtomically(rig.folder.path() / "kept.wav", std::string("not audio"));
  note.audioFiles = {"gone.m4a", "kept.wav"};
  rig.store.replace(note);
  EXPECT_EQ(rig.detail.availableRecordings(), std::vector<std::filesystem::path>{rig.folder.path() / "kept.wav"});
  rig.workspace.requestPlayback();
  EXPECT_EQ(players, 1);
}

// Space plays both kept recordings of the note as one queue; another note's view stops it.
TEST(NoteDetailModel, PlaysTheKeptRecordingsAndStopsForAnotherNote) {
  testing::NoteDetailRig rig;
  audio::FakeAudioOutput output;
  testing::PostedWork work;
  rig.host.playbackMaker = [&] {
    return std::make_unique<AudioPlayback>(output, rig.clock, work.poster(), [](const std::filesystem::path&) { return 5.0; });
  };
  for (const char* name : {"one.wav", "two.wav"}) files::writeAtomically(rig.folder.path() / name, std::string("RIFF"));
  Transcript note = Transcript::make("two takes", rig.clock.wallNow(), 10, "m");
  note.audioFiles = {"one.wav", "two.wav"};
  rig.show(note);
  rig.workspace.requestPlayback();
  ASSERT_TRUE(work.runUntil([&] { return !output.queues.empty(); }));
  EXPECT_EQ(output.queues[0]->files,
            (std::vector<std::filesystem::path>{rig.folder.path() / "one.wav", rig.folder.path() / "two.wav"}));
  EXPECT_TRUE(rig.detail.isPlaying());
  output.queues[0]->position = {1, 2.5};  // halfway through the second
  rig.clock.advance(Seconds(0.1));
  EXPECT_DOUBLE_EQ(rig.detail.playbackProgress(), 0.75);

  rig.show("another note");
  EXPECT_TRUE(output.queues[0]->stopped);
  EXPECT_FALSE(rig.detail.isPlaying());
}

}  // namespace
}  // namespace quillory
