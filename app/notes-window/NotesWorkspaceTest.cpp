/*
 * Drives a NotesWorkspace against a HistoryStore in a temporary folder, a virtual clock and a fake
 * window host, so searches, deletes and undo periods run without real waiting. A test usually adds
 * notes, makes a workspace and calls attach, which only queues an index job; the list, counts and
 * selection are there once finishJobs has run it. Typing a query needs one step more: the clock
 * must pass the typing pause before a job is queued at all. Store changes also queue jobs, so a
 * check of the list after one needs finishJobs again. The import test builds its own workspace,
 * which runs index jobs on the spot, and uses a separate queue for the import work.
 */
#include "app/notes-window/NotesWorkspace.h"
#include "tests/support/CoreApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <deque>
#include <fstream>

#include "app/audio/AudioStore.h"
#include "app/audio/AudioTestSupport.h"
#include "app/notes-window/FakeNotesWindowHost.h"
#include "platform/audio/MediaSlicing.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

using namespace std::chrono;

// Holds the store, clock and host that a workspace borrows. A workspace made in a test body is a
// local there, so it is destroyed before these members, which it refers to until its end.
class NotesWorkspaceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { quillory::testing::ensureCoreApplication(); }

  NotesWorkspaceTest() {
    HistoryStore::Options options;
    options.file = folder.path() / "history.json";
    options.clock = &clock;
    store = std::make_unique<HistoryStore>(std::move(options));
  }

  // Notes made one minute apart, each newer than every note added before.
  std::vector<Uuid> addNotes(std::vector<std::string> texts) {
    // The ids come back in the order of the texts, oldest first, while the workspace lists the
    // newest first. After three texts, ids[2] is row 0 and ids[0] is row 2.
    std::vector<Uuid> ids;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The counter goes on across calls, so a second call's notes are newer than the first's.
      // With the clock standing still, the first note is 100 minutes old, the second 99 and so on.
      Transcript note = Transcript::make(texts[i], clock.wallNow() - minutes(100) + minutes(made++), 1, "m");
      ids.push_back(note.id);
      store->add(note);
    }
    return ids;
  }

  // Background work is put in the deque instead of being run, and work for the main thread runs at
  // once. A rebuild's result therefore arrives inside finishJobs, and a test can look at the state
  // before it or let several rebuilds pile up.
  std::unique_ptr<NotesWorkspace> makeWorkspace() {
    return std::make_unique<NotesWorkspace>(NotesWorkspace::Services{
        .notes = *store,
        .scheduler = clock,
        .host = &host,
        .background = [this](std::function<void()> job) { jobs.push_back(std::move(job)); },
        .toMain = [](std::function<void()> work) { work(); },
        .calendar = [] { return Calendar("Europe/Berlin", "en_US"); },
    });
  }

  // Runs the background index jobs queued so far, in order.
  void finishJobs() {
    while (!jobs.empty()) {
      // The job is moved out and popped before it runs, so a job that queues another one leaves
      // the deque in order, and the loop picks up the new one too.
      auto job = std::move(jobs.front());
      jobs.pop_front();
      job();
    }
  }

  // The texts in display order. Each listed id is looked up without a check, so after a removal
  // from the store this may be called only once finishJobs has rebuilt the list.
  std::vector<std::string> listed(const NotesWorkspace& workspace) {
    std::vector<std::string> texts;
    for (const Uuid& id : workspace.order()) texts.push_back(store->find(id)->text);
    return texts;
  }

  // Declared before the store, whose history file lies in it: members are destroyed in reverse
  // order, so the store goes first. The same holds for the clock, which the store keeps a pointer
  // to.
  files::PrivateTempDir folder;
  VirtualScheduler clock;
  std::unique_ptr<HistoryStore> store;
  testing::FakeNotesWindowHost host;
  // A second name for the same host, for the import test, where a local variable called host hides
  // the member.
  testing::FakeNotesWindowHost& host_ = host;
  std::deque<std::function<void()>> jobs;
  // Notes added so far in this test, which sets the age of the next one.
  int made = 0;
};

// Loading is told apart from being empty: isLoaded() stays false until the queued job has run,
// even with nothing to list. After that an empty list is a real answer, with zero in each count
// and no selection.
TEST_F(NotesWorkspaceTest, AnEmptyStoreLoadsToAnEmptyList) {
  auto workspace = makeWorkspace();
  workspace->attach(std::nullopt);
  EXPECT_FALSE(workspace->isLoaded());
  finishJobs();
  EXPECT_TRUE(workspace->isLoaded());
  EXPECT_TRUE(workspace->days().empty());
  EXPECT_EQ(workspace->visibleCount(), 0);
  EXPECT_EQ(workspace->counts(), (ScopeCounts{0, 0, 0, 0, 0}));
  EXPECT_TRUE(workspace->apps().empty());
  EXPECT_FALSE(workspace->selection().has_value());
}

// The typing pause is 60 ms, counted from the last keystroke. A new query moves the selection to
// the first result, and so does clearing the query.
TEST_F(NotesWorkspaceTest, SearchWaitsForTypingToPauseAndSelectsTheFirstResult) {
  const auto ids = addNotes({"apple pie", "apricot jam", "banana"});
  auto workspace = makeWorkspace();
  workspace->attach(std::nullopt);
  finishJobs();
  EXPECT_EQ(listed(*workspace), (std::vector<std::string>{"banana", "apricot jam", "apple pie"}));
  workspace->select(ids[0]);  // "apple pie", also a result below

  // Each keystroke starts the wait afresh. Counted from the first one, it would have ended 20 ms
  // after "ap" was typed, and a job would be found there.
  for (const char* text : {"a", "ap", "app"}) {
    workspace->setQuery(text);
    clock.advance(milliseconds(40));
    EXPECT_TRUE(jobs.empty());
  }
  clock.advance(milliseconds(19));
  EXPECT_TRUE(jobs.empty());  // 59 ms after the last keystroke
  clock.advance(milliseconds(1));
  // Three keystrokes lead to a single search, for the last text.
  ASSERT_EQ(jobs.size(), 1u);
  finishJobs();
  EXPECT_EQ(listed(*workspace), std::vector<std::string>{"apple pie"});
  EXPECT_EQ(workspace->selection(), ids[0]);
  // The search time exists only for a list that comes from a query; the empty query below takes it
  // away again.
  EXPECT_TRUE(workspace->searchMilliseconds().has_value());

  workspace->setQuery("app");  // unchanged: no search
  clock.advance(seconds(1));
  EXPECT_TRUE(jobs.empty());

  workspace->setQuery("");
  clock.advance(milliseconds(60));
  finishJobs();
  EXPECT_EQ(workspace->visibleCount(), 3);
  EXPECT_EQ(workspace->selection(), ids[2]);  // the first listed note, although the old one is listed
  EXPECT_FALSE(workspace->searchMilliseconds().has_value());
}

// Both rebuilds are queued before either has run, so the older result arrives when a newer one has
// already been asked for.
TEST_F(NotesWorkspaceTest, ANewerRebuildSupersedesAnOlderOne) {
  addNotes({"apple", "banana"});
  auto workspace = makeWorkspace();
  workspace->attach(std::nullopt);
  workspace->setQuery("banana");
  clock.advance(milliseconds(60));
  // One job is the load from attach, the other the search, queued when its 60 ms were over.
  ASSERT_EQ(jobs.size(), 2u);
  finishJobs();  // the first load's result comes back after the search started: dropped
  EXPECT_EQ(listed(*workspace), std::vector<std::string>{"banana"});
}

// After loading, the first row, "three", is selected. A rebuild keeps a selection that is still
// listed, and falls back to the first row when the selected note has left the store.
TEST_F(NotesWorkspaceTest, StoreChangesKeepOrMoveTheSelection) {
  const auto ids = addNotes({"one", "two", "three"});
  auto workspace = makeWorkspace();
  workspace->attach(std::nullopt);
  finishJobs();
  workspace->moveSelection(+1);  // "two"
  EXPECT_EQ(workspace->selection(), ids[1]);
  EXPECT_EQ(workspace->direction(), 1);
  workspace->moveSelection(-1);
  EXPECT_EQ(workspace->direction(), -1);

  // The new note takes row 0 and pushes the selected "three" down to row 1. The selection follows
  // the note, not the row.
  addNotes({"four"});
  finishJobs();
  EXPECT_EQ(workspace->selection(), ids[2]);  // still listed: kept with its direction
  EXPECT_EQ(workspace->direction(), -1);

  store->remove(ids[2]);
  finishJobs();
  EXPECT_EQ(listed(*workspace), (std::vector<std::string>{"four", "two", "one"}));
  // The selected note was in row 1 and is gone, so the selection goes to the top with the
  // direction set to 1. Deleting through the workspace is different: there the neighbour is
  // selected.
  EXPECT_EQ(workspace->selectedRow(), 0);
  EXPECT_EQ(workspace->direction(), 1);

  store->removeAll();
  finishJobs();
  EXPECT_FALSE(workspace->selection().has_value());
}

// Movement stops at both ends instead of wrapping round. Without a listed selection, a step down
// starts at the first row and a step up at the last.
TEST_F(NotesWorkspaceTest, KeyboardMovementAndPosition) {
  std::vector<std::string> texts;
  for (int i = 0; i < 10; ++i) texts.push_back("note " + std::to_string(i));
  addNotes(texts);
  auto workspace = makeWorkspace();
  workspace->attach(std::nullopt);
  finishJobs();
  std::vector<QString> revealed;
  // Connected after the load, so only what the test does from here on is recorded.
  QObject::connect(workspace.get(), &NotesWorkspace::revealRequested, [&](const QString& id) { revealed.push_back(id); });

  workspace->select(Uuid::random());  // a selection that is not listed counts as none
  workspace->moveSelection(+1);
  EXPECT_EQ(workspace->selectedRow(), 0);
  workspace->select(Uuid::random());  // a selection that is not listed counts as none
  workspace->moveSelection(-1);
  EXPECT_EQ(workspace->selectedRow(), 9);
  workspace->moveSelection(+1);  // at the end: stays, and is revealed again
  EXPECT_EQ(workspace->selectedRow(), 9);
  // One request for each of the three moves; selecting an unlisted note asks for none.
  ASSERT_EQ(revealed.size(), 3u);
  EXPECT_EQ(revealed[1], revealed[2]);

  workspace->moveSelection(-7);
  // From row 9, seven up is row 2. The position counts from one, so that is 3 of 10.
  EXPECT_EQ(workspace->selectionPosition(), (std::pair{3, 10}));
}

// The default scope is already set after loading, so setting it again queues nothing. A real
// change queues its job at once, without the pause a query has.
TEST_F(NotesWorkspaceTest, ScopesRebuildOnlyWhenTheyChange) {
  const auto ids = addNotes({"plain", "starred"});
  store->setStarred(ids[1], true);
  auto workspace = makeWorkspace();
  workspace->attach(std::nullopt);
  finishJobs();
  // Index 1 of the counts is the starred scope. The star was set before the first load, so that
  // load already counts it.
  EXPECT_EQ(workspace->counts()[1], 1);

  workspace->setScope(NotesScope{});
  EXPECT_TRUE(jobs.empty());
  workspace->setScope(NotesScope{NotesScope::Kind::starred, {}});
  finishJobs();
  EXPECT_EQ(listed(*workspace), std::vector<std::string>{"starred"});
}

// The scope and the query each hide the note, so opening it has to clear both. They are cleared
// within openNote itself; the list follows with the next rebuild.
TEST_F(NotesWorkspaceTest, OpeningAHiddenNoteClearsTheSearchAndTheScope) {
  const auto ids = addNotes({"alpha", "beta"});
  auto workspace = makeWorkspace();
  workspace->attach(std::nullopt);
  workspace->setScope(NotesScope{NotesScope::Kind::starred, {}});
  workspace->setQuery("zzz");
  clock.advance(milliseconds(60));
  finishJobs();
  EXPECT_EQ(workspace->visibleCount(), 0);

  workspace->openNote(ids[0]);
  EXPECT_TRUE(workspace->query().isEmpty());
  EXPECT_EQ(workspace->scope(), NotesScope{});
  clock.advance(seconds(1));
  finishJobs();
  EXPECT_EQ(workspace->visibleCount(), 2);
  // The opened note wins over the usual choice after a cleared query, which would be the first
  // row, ids[1].
  EXPECT_EQ(workspace->selection(), ids[0]);
  EXPECT_EQ(workspace->reveal(), ids[0]);

  // A second attach opens the given note; without one it changes nothing.
  workspace->attach(ids[1]);
  EXPECT_EQ(workspace->selection(), ids[1]);
  workspace->attach(std::nullopt);
  // Neither attach needed a rebuild, since the note to open was already listed.
  EXPECT_TRUE(jobs.empty());
  EXPECT_EQ(workspace->selection(), ids[1]);
}

// A delete first only hides the note from the list; the store keeps it until the undo period is
// over. Undo therefore has nothing to put back into the store, it just ends the waiting.
TEST_F(NotesWorkspaceTest, DeleteWaitsForItsUndoPeriod) {
  const auto ids = addNotes({"one", "two", "three"});
  auto workspace = makeWorkspace();
  workspace->attach(std::nullopt);
  finishJobs();
  workspace->select(ids[1]);

  workspace->deleteNote(ids[1]);
  workspace->deleteNote(ids[1]);  // already waiting: ignored
  finishJobs();
  EXPECT_EQ(listed(*workspace), (std::vector<std::string>{"three", "one"}));
  EXPECT_EQ(workspace->selection(), ids[0]);  // the next one down
  // The second deleteNote would have shown another toast had it started a delete of its own.
  EXPECT_EQ(workspace->toasts()->items().size(), 1u);

  clock.advance(seconds(6));
  EXPECT_TRUE(workspace->undoNewest() == false);  // the toast has gone after 6 s
  EXPECT_TRUE(store->find(ids[1]).has_value());
  // The note outlasts its toast by a little: at 6 s it can no longer be undone but is still
  // stored, and by 6.5 s it has been removed.
  clock.advance(milliseconds(500));
  finishJobs();
  EXPECT_FALSE(store->find(ids[1]).has_value());
  EXPECT_FALSE(workspace->hasPendingDelete(ids[1]));

  // Undo lists the note again and opens it; it never leaves the store.
  workspace->deleteNote(ids[0]);
  finishJobs();
  EXPECT_EQ(workspace->selection(), ids[2]);  // the last one: the one before
  EXPECT_TRUE(workspace->undoNewest());
  finishJobs();
  // Well past the 6.5 s, to show that the undo called off the removal and did not merely list the
  // note again.
  clock.advance(seconds(10));
  finishJobs();
  EXPECT_TRUE(store->find(ids[0]).has_value());
  EXPECT_EQ(workspace->selection(), ids[0]);

  // Closing the window removes waiting notes at once.
  workspace->deleteNote(ids[2]);
  workspace->flushPendingDeletes();
  // The clock has not moved since this delete, so the removal came from the flush and not from the
  // period running out.
  EXPECT_FALSE(store->find(ids[2]).has_value());
}

// The host gets the same "send" in both cases, and what becomes of it decides the toast: inserted
// into the named app, or only copied, with a hint to paste. The newest toast is at the front.
TEST_F(NotesWorkspaceTest, InsertTellsWhereTheTextWent) {
  const auto ids = addNotes({"hello"});
  auto workspace = makeWorkspace();
  workspace->attach(std::nullopt);
  finishJobs();
  const QString id = QString::fromStdString(ids[0].string());
  host.lastApp = DictationDestination{"org.gnome.TextEditor", "Text Editor", std::nullopt};
  workspace->insertIntoLastApp(id);
  ASSERT_FALSE(workspace->toasts()->items().empty());
  EXPECT_EQ(workspace->toasts()->items().front().message, "Inserted into Text Editor");
  host.trusted = false;
  workspace->insertIntoLastApp(id);
  EXPECT_EQ(workspace->toasts()->items().front().message, "Copied — press Ctrl+V");
  workspace->copyNote(id);
  EXPECT_EQ(workspace->toasts()->items().front().message, "Copied to the clipboard");
  EXPECT_EQ(host.log, (std::vector<std::string>{"send hello", "send hello", "copy hello"}));
}

// The selected note is "second note", the newest, so its rewrite can open a review. Ending the
// review by undo restores the old text silently; leaving it by selecting another note keeps the
// new text and offers the undo in a toast.
TEST_F(NotesWorkspaceTest, ARewriteOpensAReviewThatIsKeptOrUndone) {
  const auto ids = addNotes({"first note", "second note"});
  TextAction formal;
  formal.id = "formal";
  formal.title = "More formal";
  formal.instruction = "Be formal.";
  host.actions = {formal};
  auto workspace = makeWorkspace();
  workspace->attach(std::nullopt);
  finishJobs();
  const QString second = QString::fromStdString(ids[1].string());
  // Plays the host's part of a rewrite in order: the workspace asks for it, the new text lands in
  // the store, the host reports the end, and the list is rebuilt. The request has to come first,
  // as a change nobody asked for here is no rewrite.
  auto rewriteTo = [&](const std::string& text) {
    workspace->rewrite(second, QStringLiteral("formal"));
    Transcript changed = *store->find(ids[1]);
    changed.text = text;
    store->replace(changed);
    host.finishRewrite(ids[1]);
    finishJobs();
  };

  // The same text back: no review.
  rewriteTo("second note");
  EXPECT_FALSE(workspace->review().has_value());

  // A rewrite that was dropped or failed says why in a toast; one asked for elsewhere (the
  // program's other windows) is not this window's to report.
  const std::size_t shown = workspace->toasts()->items().size();
  emit host.rewriteFailed(ids[0], QStringLiteral("Not rewritten elsewhere."));
  EXPECT_EQ(workspace->toasts()->items().size(), shown);
  // The failure arrives before the rewrite ends. The end must then open no review, and exactly one
  // toast is added.
  workspace->rewrite(second, QStringLiteral("formal"));
  emit host.rewriteFailed(ids[1], QStringLiteral("The note was edited while it was being rewritten."));
  host.finishRewrite(ids[1]);
  finishJobs();
  EXPECT_FALSE(workspace->review().has_value());
  ASSERT_EQ(workspace->toasts()->items().size(), shown + 1);
  EXPECT_EQ(workspace->toasts()->items().front().message, "The note was edited while it was being rewritten.");

  rewriteTo("A second note, formally.");
  ASSERT_TRUE(workspace->review().has_value());
  EXPECT_EQ(workspace->review()->label, "More formal");
  // The store already holds the new text by now, so the old one comes from the copy the review
  // keeps.
  EXPECT_EQ(workspace->review()->before.text, "second note");
  workspace->toggleComparing();
  EXPECT_TRUE(workspace->reviewComparing());

  // Undo puts the text back without a toast.
  const std::size_t toasts = workspace->toasts()->items().size();
  workspace->undoRewrite();
  EXPECT_EQ(store->find(ids[1])->text, "second note");
  EXPECT_EQ(workspace->toasts()->items().size(), toasts);

  // Selecting another note keeps the review's text, and the toast's undo restores the old one.
  rewriteTo("A second note, formally.");
  workspace->select(ids[0]);
  EXPECT_FALSE(workspace->review().has_value());
  EXPECT_EQ(workspace->toasts()->items().front().message, "Rewritten as More formal");
  EXPECT_EQ(store->find(ids[1])->text, "A second note, formally.");
  const Date before = store->find(ids[1])->updatedAt;
  // Time has to pass before the undo, or its updatedAt could not be later than the rewrite's.
  clock.advance(seconds(1));
  EXPECT_TRUE(workspace->undoNewest());
  EXPECT_EQ(store->find(ids[1])->text, "second note");
  EXPECT_GT(store->find(ids[1])->updatedAt, before);

  // A rewrite of a note that is already being rewritten is ignored.
  workspace->rewrite(second, QStringLiteral("formal"));
  workspace->rewrite(second, QStringLiteral("formal"));
  // Five requests reached the host: three through rewriteTo, one that failed and the first of the
  // last two. The sixth was ignored.
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "rewrite formal"), 5);
}

// Imports whose transcription answers at once with the file's name; a file named "silent" has
// no sound.
struct InstantImportHost final : ImportHost {
  InstantImportHost(HistoryStore& notes, const std::filesystem::path& root) : notes(notes), store(root) {}
  // Calls done before it returns, so a job never waits for a transcription.
  void transcribeFile(const std::filesystem::path&, double, std::function<void(Transcribed)> done) override {
    done(std::pair<std::string, std::string>("transcribed words", "m"));
  }
  bool keepAudio() const override { return false; }
  AudioStore& audioStore() override { return store; }
  // The note takes the import's own id instead of a new one.
  void addNote(const ImportedNote& imported) override {
    notes.add(Transcript::make(imported.text, imported.createdAt, imported.duration, imported.model, std::nullopt,
                               std::nullopt, imported.id));
  }
  HistoryStore& notes;
  AudioStore store;
};

// Covers an import from the dropped link to its note. Files that are not local are left out, a
// finished import turns into a note and leaves the list, and a failed one stays until it is
// dismissed.
TEST_F(NotesWorkspaceTest, ImportsBecomeNotesAndFailuresKeepTheirCards) {
  addNotes({"older"});
  testing::PostedWork work;
  auto host = std::make_shared<InstantImportHost>(*store, folder.path() / "audio");
  // Stands in for the media tools: the first function writes a dummy sound file or reports that
  // there is no sound, the second writes a dummy piece. The paths under /media are never opened.
  const MediaSlicer slicer{
      [](const std::filesystem::path& source, const std::filesystem::path& sound, std::stop_token) -> double {
        if (source.stem() == "silent") throw audio::NoSoundError();
        std::ofstream(sound) << "s";
        return 30;
      },
      [](const std::filesystem::path&, double, double, const std::filesystem::path& piece, std::stop_token) {
        std::ofstream(piece) << "p";
      }};
  // Declared after the import host, the slicer and the work queue, which its import callback
  // refers to, so it is destroyed before them.
  NotesWorkspace workspace({.notes = *store,
                            .scheduler = clock,
                            .host = &host_,
                            .background = [](std::function<void()> job) { job(); },
                            .toMain = [](std::function<void()> w) { w(); },
                            .makeImport = [&](const std::filesystem::path& file, std::function<void(ImportJob&)> finished) {
                              return std::make_unique<ImportJob>(file, host, work.poster(), std::move(finished),
                                                                 folder.path(), slicer);
                            }});
  workspace.attach(std::nullopt);
  // The scope and the query would both hide the new note, so the checks at the end show that
  // opening it cleared them.
  workspace.setScope(NotesScope{NotesScope::Kind::starred, {}});
  workspace.setQuery("older");

  EXPECT_FALSE(workspace.importFiles({QUrl("https://example.com/talk.mp3")}));  // no local file: refused
  EXPECT_TRUE(workspace.importJobs().empty());
  ASSERT_TRUE(workspace.importFiles({QUrl::fromLocalFile("/media/Interview.m4a"), QUrl("https://example.com/x"),
                                     QUrl::fromLocalFile("/media/silent.mov")}));
  // The web link in the middle is skipped without spoiling the call, which returns true as long as
  // a local file is among the links.
  ASSERT_EQ(workspace.importJobs().size(), 2u);
  EXPECT_EQ(workspace.importJobs()[0]->name(), "Interview");

  // Waits for both jobs to end in either way, since one of them is meant to fail.
  ASSERT_TRUE(work.runUntil([&] {
    return std::all_of(workspace.importJobs().begin(), workspace.importJobs().end(), [](const auto& job) {
      const auto kind = job->stage().kind;
      return kind == ImportJob::Stage::Kind::Done || kind == ImportJob::Stage::Kind::Failed;
    });
  }));
  // The clock is not advanced in this test, so the toast, the opened note and the job's leaving
  // need only work that is already due.
  clock.runDue();
  // The finished import left with a toast and opened its note in all notes; the failed one stays.
  ASSERT_EQ(workspace.importJobs().size(), 1u);
  EXPECT_EQ(workspace.importJobs()[0]->name(), "silent");
  ASSERT_FALSE(workspace.toasts()->items().empty());
  EXPECT_EQ(workspace.toasts()->items().front().message, "Transcribed “Interview”");
  EXPECT_EQ(workspace.scope(), NotesScope{});
  EXPECT_TRUE(workspace.query().isEmpty());
  ASSERT_TRUE(workspace.selection().has_value());
  EXPECT_EQ(store->find(*workspace.selection())->text, "transcribed words");

  workspace.dismissImport(*workspace.importJobs()[0]);
  EXPECT_TRUE(workspace.importJobs().empty());
}

}  // namespace
}  // namespace quillory
