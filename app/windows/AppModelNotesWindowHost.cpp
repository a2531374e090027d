/*
 * Answers the notes window's questions and carries out its commands by passing each call to the
 * model concerned, and relays those models' signals as its own. The models and the recorder are
 * held through QPointer, so a call that comes after one of them is gone does nothing or gives an
 * empty, false or null answer. The cloud service and the audio store are plain references and must
 * outlive this object. No note, plan or take is cached here: values are read from the models at
 * the time of the call.
 */
#include "app/windows/AppModelNotesWindowHost.h"

namespace quillory {

// The models are taken from the controller once, here; a model that replaced one of them later
// would not be noticed. The two hooks may be empty, which their callers below check.
AppModelNotesWindowHost::AppModelNotesWindowHost(AppModel& app, CloudService& cloud, AudioRecorder* recorder,
                                                 AudioStore& audio,
                                                 std::function<std::unique_ptr<AudioPlayback>()> makePlayback,
                                                 std::function<void()> showSettings, QObject* parent)
    : NotesWindowHost(parent),
      app_(&app),
      permissions_(&app.permissionsModel()),
      notesModel_(&app.notesModel()),
      delivery_(&app.deliveryModel()),
      plans_(&app.plansModel()),
      cloud_(cloud),
      recorder_(recorder),
      audio_(audio),
      makePlayback_(std::move(makePlayback)),
      showSettings_(std::move(showSettings)) {
  connect(notesModel_, &NotesModel::cleaningChanged, this, &NotesWindowHost::rewritingChanged);
  // The model reports plain strings and the window's signal carries a QString, so this one needs a
  // lambda where the others connect signal to signal.
  connect(notesModel_, &NotesModel::failed, this, [this](const Uuid& note, const std::string& message) {
    emit rewriteFailed(note, QString::fromStdString(message));
  });
  // dictation() puts its answer together from the phase, the waiting takes, the live text and the
  // recorder, so a change in one of these sources has to raise the same signal.
  connect(&app, &ShellModel::statusChanged, this, &NotesWindowHost::dictationChanged);
  connect(&app, &AppModel::pendingChanged, this, &NotesWindowHost::dictationChanged);
  connect(&app, &AppModel::liveChanged, this, &NotesWindowHost::dictationChanged);
  // The recorder is optional, and connect needs a real sender.
  if (recorder) connect(recorder, &AudioRecorder::changed, this, &NotesWindowHost::dictationChanged);
  connect(plans_, &PlansModel::plansChanged, this, &NotesWindowHost::plansChanged);
  // planOptions() is read from the settings, so a settings change also counts as a change of the
  // plans.
  connect(&app, &AppModel::settingsChanged, this, &NotesWindowHost::plansChanged);
}

std::vector<std::string> AppModelNotesWindowHost::recentlyLearned() const {
  return notesModel_ ? notesModel_->recentlyLearned() : std::vector<std::string>{};
}

void AppModelNotesWindowHost::forgetRecentlyLearned() {
  if (notesModel_) notesModel_->forgetRecentlyLearned();
}

void AppModelNotesWindowHost::setNoteTitle(const Transcript& note, const std::string& title) {
  if (app_) app_->setNoteTitle(note, title);
}

void AppModelNotesWindowHost::revertToDictation(const Transcript& note) {
  if (app_) app_->revertToDictation(note);
}

// Builds a fresh snapshot at each call, so the caller holds values that do not move while it uses
// them.
NotesWindowHost::Dictation AppModelNotesWindowHost::dictation() const {
  Dictation take;
  // With the controller gone the snapshot keeps its default values.
  if (!app_) return take;
  using Kind = Phase::Kind;
  // The two enums are matched by name rather than cast, so their order may differ. There is no
  // default case: a kind added to Phase needs a line here, or the snapshot keeps its default
  // phase.
  switch (app_->phase().kind) {
    case Kind::idle: take.phase = Dictation::Phase::idle; break;
    case Kind::recording: take.phase = Dictation::Phase::recording; break;
    case Kind::transcribing: take.phase = Dictation::Phase::transcribing; break;
    case Kind::success: take.phase = Dictation::Phase::success; break;
    case Kind::failure: take.phase = Dictation::Phase::failure; break;
  }
  // Copied in every phase, not just after a failure; read it together with the phase.
  take.failureMessage = app_->phase().message;
  take.continuing = app_->continuing();
  take.correctsPlan = app_->capturePurpose() == AudioStore::Pending::Purpose::PlanCorrection;
  take.liveText = app_->liveText();
  // Without a recorder these four fields keep their defaults, while the rest of the snapshot is
  // still filled.
  if (recorder_) {
    take.isRecording = recorder_->isRecording();
    take.isPaused = recorder_->isPaused();
    take.level = recorder_->level();
    take.elapsed = recorder_->elapsed();
  }
  take.canRetryPending = app_->canRetryPending();
  take.retryPendingTitle = app_->retryPendingTitle();
  return take;
}

// A plan correction is passed on as an explicit purpose; an ordinary take passes none. For
// example, correctsPlan false gives nullopt as the second argument.
void AppModelNotesWindowHost::toggleDictation(const Transcript& note, bool correctsPlan) {
  if (!app_) return;
  app_->toggleDictation(note, correctsPlan ? std::optional(AudioStore::Pending::Purpose::PlanCorrection) : std::nullopt);
}

// Neither a note nor a purpose is given, which sets this apart from toggleDictation, where the
// take belongs to a note.
void AppModelNotesWindowHost::toggleNewDictation() {
  if (app_) app_->toggleDictation(std::nullopt, std::nullopt);
}

std::string AppModelNotesWindowHost::recordShortcutText() const {
  return app_ ? app_->settingsModel().values().shortcut.keyNames() : std::string();
}

void AppModelNotesWindowHost::cancelRecording() {
  if (app_) app_->cancelRecording();
}

// Goes straight to the recorder, not through the controller. The recorder's changed signal then
// reaches the window as dictationChanged.
void AppModelNotesWindowHost::pauseOrResumeRecording() {
  if (!recorder_) return;
  if (recorder_->isPaused()) {
    recorder_->resume();
  } else {
    recorder_->pause(AudioRecorder::PauseReason::UserInitiated);
  }
}

void AppModelNotesWindowHost::retryPending() {
  if (app_) app_->retryPending();
}

void AppModelNotesWindowHost::discardFirstPending() {
  if (app_) app_->discardOldestPending();
}

bool AppModelNotesWindowHost::isPlanning(const Uuid& note) const { return plans_ && plans_->planning().contains(note); }

// The error is returned as a copy, so it stays valid when the model's map changes. No entry and no
// model both give nullopt.
std::optional<std::string> AppModelNotesWindowHost::planError(const Uuid& note) const {
  if (!plans_) return std::nullopt;
  // The iterator is compared with end() from a second call, so both calls must refer to the same
  // map.
  const auto found = plans_->planErrors().find(note);
  return found == plans_->planErrors().end() ? std::nullopt : std::optional(found->second);
}

// Works as planError does, on the drafts: nullopt stands for no draft, which differs from a draft
// with empty text.
std::optional<std::string> AppModelNotesWindowHost::planDraft(const Uuid& note) const {
  if (!plans_) return std::nullopt;
  const auto found = plans_->planDrafts().find(note);
  return found == plans_->planDrafts().end() ? std::nullopt : std::optional(found->second);
}

void AppModelNotesWindowHost::removePlanDraft(const Uuid& note) {
  if (plans_) plans_->removePlanDraft(note);
}

PlanOptions AppModelNotesWindowHost::planOptions() const {
  return app_ ? app_->settingsModel().values().planOptions : PlanOptions{};
}

void AppModelNotesWindowHost::setPlanOptions(PlanOptions options) {
  if (app_) app_->settingsModel().setPlanOptions(options);
}

void AppModelNotesWindowHost::replan(const Transcript& note, PlanOptions options) {
  if (plans_) plans_->replan(note, options);
}

// The callback is moved on to the plans model; if that model is gone, it is dropped without being
// called.
void AppModelNotesWindowHost::planTodos(const Transcript& note, const std::string& instruction,
                                        std::function<void(bool)> done) {
  if (plans_) plans_->planTodos(note, instruction, std::move(done));
}

void AppModelNotesWindowHost::undoPlan(const Uuid& note) {
  if (plans_) plans_->undoPlanChange(note);
}

void AppModelNotesWindowHost::clearPlan(const Uuid& note) {
  if (plans_) plans_->removeTodos(note);
}

std::filesystem::path AppModelNotesWindowHost::audioFolder() const { return audio_.audioFolder(); }

// Each call asks the hook for a playback and hands its ownership to the caller. The caller must
// expect null, which is the answer when no hook was given.
std::unique_ptr<AudioPlayback> AppModelNotesWindowHost::makePlayback() {
  return makePlayback_ ? makePlayback_() : nullptr;
}

std::vector<TextAction> AppModelNotesWindowHost::rewriteActions() const {
  return app_ ? app_->paletteActions() : std::vector<TextAction>{};
}

// Reads the set of notes whose change the constructor relays as rewritingChanged.
bool AppModelNotesWindowHost::isRewriting(const Uuid& note) const {
  return notesModel_ && notesModel_->cleaning().contains(note);
}

void AppModelNotesWindowHost::rewrite(const Transcript& note, const TextAction& action) {
  if (notesModel_) notesModel_->applyAction(action, note);
}

// Questions are refused on the local transcription route, though they use the command target and
// not the transcription itself.
bool AppModelNotesWindowHost::canAsk() const {
  return app_ && app_->settingsModel().values().transcriptionRoute != TranscriptionRoute::local;
}

// Does not look at canAsk(); that is left to the caller. The returned operation belongs to the
// caller, and null means that no request was started and the handlers will not be called.
std::unique_ptr<CloudOperation> AppModelNotesWindowHost::streamAnswer(const std::string& systemPrompt,
                                                                      const std::string& userText,
                                                                      OpenAIClient::ChatStreamHandlers handlers) {
  if (!app_) return nullptr;
  return cloud_.streamChat(app_->commandTarget(), systemPrompt, userText, std::move(handlers));
}

// nullopt covers both a missing model and no known application.
std::optional<DictationDestination> AppModelNotesWindowHost::lastExternalApp() const {
  return delivery_ ? delivery_->lastExternalApp() : std::nullopt;
}

bool AppModelNotesWindowHost::canPasteIntoOtherApps() const {
  return permissions_ && permissions_->canPasteIntoOtherApps();
}

void AppModelNotesWindowHost::sendNoteToLastApp(const Transcript& note) {
  if (app_) app_->sendNoteToLastApp(note);
}

void AppModelNotesWindowHost::copyText(const QString& text) {
  if (delivery_) delivery_->copyToClipboard(text.toStdString());
}

void AppModelNotesWindowHost::applyCorrection(const Transcript& note, const std::string& text) {
  if (notesModel_) notesModel_->applyCorrection(note, text);
}

void AppModelNotesWindowHost::togglePlanItem(const Uuid& note, const Uuid& item) {
  if (plans_) plans_->togglePlanItem(note, item);
}

void AppModelNotesWindowHost::openSettings() {
  if (showSettings_) showSettings_();
}

}  // namespace quillory
