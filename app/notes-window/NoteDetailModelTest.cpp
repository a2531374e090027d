#include "app/notes-window/NoteDetailModel.h"

#include <gtest/gtest.h>

#include "app/notes-window/FakeNotesWindowHost.h"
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
  EXPECT_EQ(detail.position(), "1 of 1");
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

}  // namespace
}  // namespace quillory
