#pragma once
// The notes window's side of the program, each part from the view model of its concern: the
// last application and the paste through the controller, the paste permission, copying through
// delivery, a note's edit through the notes model, its to-dos through the plans, and the settings
// window (through its hook); questions go to the command chat model through the cloud service.
#include <QPointer>
#include <functional>

#include "app/dictation/AppModel.h"
#include "app/dictation/DeliveryModel.h"
#include "app/dictation/NotesModel.h"
#include "app/dictation/PermissionsModel.h"
#include "app/dictation/PlansModel.h"
#include "app/notes-window/NotesWindowHost.h"

namespace quillory {

class AppModelNotesWindowHost final : public NotesWindowHost {
  Q_OBJECT
 public:
  AppModelNotesWindowHost(AppModel& app, CloudService& cloud, std::function<void()> showSettings,
                          QObject* parent = nullptr);

  std::optional<DictationDestination> lastExternalApp() const override;
  bool canPasteIntoOtherApps() const override;
  void sendNoteToLastApp(const Transcript& note) override;
  void copyText(const QString& text) override;
  void applyCorrection(const Transcript& note, const std::string& text) override;
  void togglePlanItem(const Uuid& note, const Uuid& item) override;
  void openSettings() override;
  std::vector<TextAction> rewriteActions() const override;
  bool isRewriting(const Uuid& note) const override;
  void rewrite(const Transcript& note, const TextAction& action) override;
  bool canAsk() const override;
  std::unique_ptr<CloudOperation> streamAnswer(const std::string& systemPrompt, const std::string& userText,
                                               OpenAIClient::ChatStreamHandlers handlers) override;

 private:
  QPointer<AppModel> app_;
  QPointer<PermissionsModel> permissions_;
  QPointer<NotesModel> notesModel_;
  QPointer<DeliveryModel> delivery_;
  QPointer<PlansModel> plans_;
  CloudService& cloud_;
  std::function<void()> showSettings_;
};

}  // namespace quillory
