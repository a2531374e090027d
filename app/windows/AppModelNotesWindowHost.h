#pragma once
// The notes window's side of the program, each part from the view model of its concern: the
// last application and the paste through the controller, the paste permission, copying through
// delivery, a note's edit through the notes model, its to-dos through the plans, and the settings
// window (through its hook); questions go to the command chat model through the cloud service;
// the take that continues a note from the controller and the recorder; playback on the program's
// audio output.
#include <QPointer>
#include <functional>

#include "app/audio/AudioRecorder.h"
#include "app/audio/AudioStore.h"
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
  // `recorder`: the recorder of the takes (its pause and level); none: not shown.
  AppModelNotesWindowHost(AppModel& app, CloudService& cloud, AudioRecorder* recorder, AudioStore& audio,
                          std::function<std::unique_ptr<AudioPlayback>()> makePlayback,
                          std::function<void()> showSettings, QObject* parent = nullptr);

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
  std::vector<std::string> recentlyLearned() const override;
  void forgetRecentlyLearned() override;
  void setNoteTitle(const Transcript& note, const std::string& title) override;
  void revertToDictation(const Transcript& note) override;
  Dictation dictation() const override;
  void toggleDictation(const Transcript& note, bool correctsPlan) override;
  void cancelRecording() override;
  void toggleNewDictation() override;
  std::string recordShortcutText() const override;
  void pauseOrResumeRecording() override;
  void retryPending() override;
  void discardFirstPending() override;
  bool isPlanning(const Uuid& note) const override;
  std::optional<std::string> planError(const Uuid& note) const override;
  std::optional<std::string> planDraft(const Uuid& note) const override;
  void removePlanDraft(const Uuid& note) override;
  PlanOptions planOptions() const override;
  void setPlanOptions(PlanOptions options) override;
  void replan(const Transcript& note, PlanOptions options) override;
  void planTodos(const Transcript& note, const std::string& instruction, std::function<void(bool)> done) override;
  void undoPlan(const Uuid& note) override;
  void clearPlan(const Uuid& note) override;
  std::filesystem::path audioFolder() const override;
  std::unique_ptr<AudioPlayback> makePlayback() override;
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
  QPointer<AudioRecorder> recorder_;
  AudioStore& audio_;
  std::function<std::unique_ptr<AudioPlayback>()> makePlayback_;
  std::function<void()> showSettings_;
};

}  // namespace quillory
