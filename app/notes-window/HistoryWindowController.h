#pragma once
// Opens the notes window ("Quillory", 1180 x 760, at least 980 x 600): the tray panel's "Open
// Quillory", a note opened from the panel, and the tray menu. The program has one controller.
// The first show builds the window with a fresh workspace and detail model, at the frame saved
// under "NotesWindow" (else centred on the main screen); a show while it is open reuses both and
// only opens the given note. Each show raises the window and then closes the tray panel. Closing
// the window commits the deletes that wait for their undo and lets go of window and models.
// Main thread.
#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <functional>
#include <memory>
#include <optional>

#include "app/notes-model/HistoryStore.h"
#include "app/notes-window/AskNotesModel.h"
#include "app/notes-window/InsightsModel.h"
#include "app/notes-window/NoteDetailModel.h"
#include "app/notes-window/NotesCommandMenuModel.h"
#include "app/notes-window/NotesWindow.h"
#include "app/notes-window/NotesWorkspace.h"
#include "app/notes-window/WindowFrameAutosave.h"
#include "app/ui-kit/AppFonts.h"
#include "platform/clock/Clock.h"
#include "platform/defaults/SettingsStore.h"

namespace quillory {

// Makes the window's views (qrc:/notes-window/) available; once is enough, more is harmless.
void registerNotesWindowViews();

class HistoryWindowController final : public QObject, public NotesWindow {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1180;
  static constexpr int kHeight = 760;
  static constexpr int kMinimumWidth = 760;
  static constexpr int kMinimumHeight = 480;

  using Services = NotesWindow::Services;

  explicit HistoryWindowController(Services services, QObject* parent = nullptr);
  ~HistoryWindowController() override;

  void show(const std::optional<Uuid>& note = std::nullopt) override;
  void close() override;

  QQuickView* window() const { return window_.get(); }
  NotesWorkspace* workspace() const { return workspace_.get(); }

 private:
  // Makes the models, starts the list's first rebuild (on the workspace's thread, while the view
  // is made) and then the view.
  void build(const std::optional<Uuid>& note);
  void closed();

  Services services_;
  WindowFrameAutosave frame_;
  // The view goes before the models it shows.
  std::unique_ptr<NotesWorkspace> workspace_;
  std::unique_ptr<NoteDetailModel> detail_;
  std::unique_ptr<InsightsModel> insights_;
  std::unique_ptr<AskNotesModel> ask_;
  std::unique_ptr<NotesCommandMenuModel> commandMenu_;
  // The kit's faces, registered before the view is made: a face registered under an existing
  // window makes it lay out every text again at its first frame.
  std::unique_ptr<AppFontsLease> fonts_;
  std::unique_ptr<QQuickView> window_;
};

}  // namespace quillory
