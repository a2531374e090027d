#pragma once
// The menu-bar panel's side of the program, each part from the view model of its concern: the
// accessibility notice from the permissions, the learned words from the notes model, copying
// through delivery, deleting from the notes store; sending a note into the last application
// through the controller, which closes the panel first; and opening the notes and settings
// windows (through the hooks the windows provide; an empty hook opens nothing).
#include <QPointer>
#include <functional>

#include "app/dictation/AppModel.h"
#include "app/dictation/DeliveryModel.h"
#include "app/dictation/NotesModel.h"
#include "app/dictation/PermissionsModel.h"
#include "app/notes-model/HistoryStore.h"
#include "app/ui-kit/PanelHost.h"

namespace quillory {

class AppModelPanelHost final : public PanelHost {
  Q_OBJECT
 public:
  struct Windows {
    std::function<void(const std::optional<Uuid>&)> showNotes;
    std::function<void()> showSettings;
  };

  AppModelPanelHost(AppModel& app, HistoryStore& notes, Windows windows, QObject* parent = nullptr);

  bool canPasteIntoOtherApps() const override;
  QStringList recentlyLearned() const override;
  void refreshAccessibilityTrust() override;
  void forgetRecentlyLearned() override;
  void clearRecentlyLearned() override;
  void sendNoteToLastApp(const Transcript& note) override;
  void copyText(const QString& text) override;
  void deleteNote(const Uuid& id) override;
  void openNotes(const std::optional<Uuid>& note) override;
  void openSettings() override;

 private:
  QPointer<AppModel> app_;
  QPointer<PermissionsModel> permissions_;
  QPointer<NotesModel> notesModel_;
  QPointer<DeliveryModel> delivery_;
  HistoryStore& notes_;
  Windows windows_;
};

}  // namespace quillory
