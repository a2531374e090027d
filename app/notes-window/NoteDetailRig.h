#pragma once
// For tests of the note detail's models: a store in a temporary folder on a virtual clock, the
// fake host, the workspace (everything on the calling thread) and the detail with its action bar
// and to-do section. `show` stores a note and selects it.
#include "app/notes-window/FakeNotesWindowHost.h"
#include "app/notes-window/NoteActionBarModel.h"
#include "app/notes-window/NoteDetailModel.h"
#include "app/notes-window/TodoPlanModel.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory::testing {

struct NoteDetailRig {
  NoteDetailRig() {
    host.folder = folder.path();
    workspace.attach(std::nullopt);
  }

  Transcript show(Transcript note) {
    store.add(note);
    workspace.select(note.id);
    return note;
  }
  Transcript show(std::string text) { return show(Transcript::make(std::move(text), clock.wallNow(), 61, "m")); }
  Transcript stored(const Uuid& id) const { return *store.find(id); }

  files::PrivateTempDir folder;
  VirtualScheduler clock{WallTime(std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + std::chrono::hours(15))};
  HistoryStore store{HistoryStore::Options{.file = folder.path() / "history.json", .clock = &clock, .write = {}}};
  FakeNotesWindowHost host;
  NotesWorkspace workspace{{.notes = store,
                            .scheduler = clock,
                            .host = &host,
                            .background = [](std::function<void()> job) { job(); },
                            .toMain = [](std::function<void()> work) { work(); }}};
  NoteDetailModel detail{workspace, store, &host};
  NoteActionBarModel& bar = detail.actionBar();
  TodoPlanModel& todos = detail.todos();
};

}  // namespace quillory::testing
