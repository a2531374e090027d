#pragma once
// The notes window as the program holds it: opened from the tray panel's "Open Quillory", a note
// opened in the panel and the tray menu, with what it is built from. Main thread.
#include <functional>
#include <optional>

#include "app/notes-model/HistoryStore.h"
#include "app/notes-window/NotesWindowHost.h"
#include "app/notes-window/NotesWorkspace.h"
#include "platform/clock/Clock.h"
#include "platform/defaults/SettingsStore.h"

namespace quillory {

class NotesWindow {
 public:
  struct Services {
    HistoryStore& notes;
    Scheduler& scheduler;
    SettingsStore& defaults;  // where the window's frame is kept
    NotesWindowHost& host;
    // Closes the tray panel when it is open.
    std::function<void()> closeMenuBarPanel = nullptr;
    // Runs work on a later turn of the main loop.
    std::function<void(std::function<void()>)> post = nullptr;
    // Makes the import of a file dropped on the window or chosen with Ctrl+O.
    decltype(NotesWorkspace::Services::makeImport) makeImport = nullptr;
  };

  virtual ~NotesWindow() = default;
  // Shows the window, opening `note` when one is given.
  virtual void show(const std::optional<Uuid>& note) = 0;
  virtual void close() = 0;
};

}  // namespace quillory
