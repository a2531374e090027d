#pragma once
// The application's central model: the dictation state machine from the record shortcut to the
// delivered note, the routes and providers of transcription and clean-up, and the takes that
// wait for a retry. Every other concern is a view model of its own that it composes and forwards
// to: settings, permissions and first run, notes, to-do plans, the live take, delivery, and the
// command bar with the action palette. Lives on the main thread; every wait goes through the
// injected scheduler.
#include <QLocale>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/audio/AudioStore.h"
#include "app/dictation/AppSettings.h"
#include "app/dictation/CommandBarModel.h"
#include "app/dictation/DeliveryModel.h"
#include "app/dictation/LiveTakeModel.h"
#include "app/dictation/NotesModel.h"
#include "app/dictation/PermissionsModel.h"
#include "app/dictation/PlansModel.h"
#include "app/dictation/ProcessingRun.h"
#include "app/dictation/SettingProperties.h"
#include "app/dictation/SettingsModel.h"
#include "app/dictation/DictationPorts.h"
#include "app/notes-model/DictationDestination.h"
#include "app/notes-model/Transcript.h"
#include "app/shell/QueuedStartPolicy.h"
#include "app/shell/ShellModel.h"
#include "app/shell/SilenceDetector.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class CloudAccount;
class CloudSync;
struct SyncedSettings;
class HistoryStore;
class LocalModelStore;
class OpenRouterCatalog;
class RequestLog;
class SecretStore;
class SettingsStore;
class UsageStatistics;

// The dictation state; only a failure carries a value.
struct Phase {
  enum class Kind { failure, idle, recording, transcribing, success };
  Kind kind = Kind::idle;
  std::string message;  // of a failure

  static Phase idle() { return {}; }
  static Phase recording() { return {Kind::recording, {}}; }
  static Phase transcribing() { return {Kind::transcribing, {}}; }
  static Phase success() { return {Kind::success, {}}; }
  static Phase failure(std::string message) { return {Kind::failure, std::move(message)}; }
  bool is(Kind k) const { return kind == k; }
  bool operator==(const Phase& other) const {
    return kind == other.kind && (kind != Kind::failure || message == other.message);
  }
};

class AppModel final : public ShellModel {
  Q_OBJECT
  Q_PROPERTY(QString statusText READ statusTextQ NOTIFY statusChanged)
  Q_PROPERTY(QString menuBarIconName READ menuBarIconNameQ NOTIFY statusChanged)
  Q_PROPERTY(bool isCapturing READ isCapturing NOTIFY statusChanged)
  Q_PROPERTY(QString liveText READ liveTextQ NOTIFY liveChanged)
  Q_PROPERTY(QString liveStatus READ liveStatusQ NOTIFY liveChanged)
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingChanged)
  Q_PROPERTY(bool canRetryPending READ canRetryPending NOTIFY pendingChanged)
  Q_PROPERTY(QString retryPendingTitle READ retryPendingTitleQ NOTIFY pendingChanged)
  Q_PROPERTY(bool canPasteIntoOtherApps READ canPasteIntoOtherApps WRITE setCanPasteIntoOtherApps NOTIFY
                 canPasteIntoOtherAppsChanged)
  Q_PROPERTY(bool isOnboardingPresented READ isOnboardingPresented NOTIFY onboardingChanged)
  Q_PROPERTY(bool canUndoLastInsertion READ canUndoLastInsertion NOTIFY deliveryChanged)
  QUILLORY_SETTING_PROPERTIES(QUILLORY_SETTING_Q_PROPERTY)

 public:
  // Filled by name: `AppModel::Services{.defaults = ..., .keychain = ...}`.
  struct Services {
    SettingsStore& defaults;
    SecretStore& keychain;
    Scheduler& scheduler;
    DictationRecorder& recorder;
    AudioStore& audio;
    HistoryStore& history;
    UsageStatistics& usage;
    RequestLog& requestLog;
    CloudService& cloud;
    OnDeviceEngines& onDevice;
    DeliveryDesktop& desktop;
    ActionPalette* palette = nullptr;
    DictationFeedback* feedback = nullptr;
    LoginItem* loginItem = nullptr;
    CloudAccount* cloudAccount = nullptr;
    CloudSync* cloudSync = nullptr;
    OnboardingWindow* onboarding = nullptr;
    // Announced again as changes of the model, for the model pickers.
    OpenRouterCatalog* catalog = nullptr;
    LocalModelStore* models = nullptr;
    // Runs work away from the main thread, in order (levelling a recording);
    // `toMain` hands the follow-up back to the main thread. Both empty: everything at once.
    std::function<void(std::function<void()>)> background = nullptr;
    std::function<void(std::function<void()>)> toMain = nullptr;
    // --- command bar
    CommandBar* commandBar = nullptr;  // none: the palette shortcut and the palette's "More" open nothing
    // Realtime sessions of live takes; without them live text is not offered.
    LiveSessions* live = nullptr;
  };

  // The processing of one take (ProcessingRun.h).
  using Run = ProcessingRun;

  static constexpr double kOnDeviceLimitSeconds = 150;
  // How long a take waits for the keyring to give the own cloud service's session.
  static constexpr double kKeyringWaitSeconds = 30;
  static constexpr const char* kSystemRecognizerID = "apple";

  explicit AppModel(Services services, QObject* parent = nullptr);
  ~AppModel() override;

  // --- state
  const Phase& phase() const { return phase_; }
  // Failures since the start, each one counted (also one equal to the last).
  int failureCount() const { return failureCount_; }
  void setPhase(Phase phase);
  const std::string& liveText() const { return live_.liveText(); }
  const std::string& liveStatus() const { return live_.liveStatus(); }
  const std::optional<double>& lastTranscriptionConfidence() const { return live_.lastTranscriptionConfidence(); }
  const std::vector<AudioStore::Pending>& pendingQueue() const { return pendingQueue_; }
  int pendingCount() const { return static_cast<int>(pendingQueue_.size()); }
  const std::optional<Uuid>& continuing() const { return continuing_; }
  const std::optional<AudioStore::Pending::Purpose>& capturePurpose() const { return capturePurpose_; }
  bool didExtendNote() const { return didExtendNote_; }
  bool didCorrectPlan() const { return didCorrectPlan_; }
  const DictationDestination& destination() const { return destination_; }
  const std::optional<DictationDestination>& lastExternalApp() const { return delivery_.lastExternalApp(); }
  const std::optional<FieldChange>& lastPasteCheck() const { return delivery_.lastPasteCheck(); }
  bool pasteDropped() const { return delivery_.pasteDropped(); }
  bool paletteCopyFallback() const { return delivery_.paletteCopyFallback(); }
  const std::string& usedModel() const { return usedModel_; }
  bool streamingWorks() const { return streamingWorks_; }
  int onboardingStepIndex() const { return permissions_.onboardingStepIndex(); }
  std::optional<std::string> launchAtLoginError() const { return permissions_.launchAtLoginError(); }
  bool launchAtLoginNeedsApproval() const { return permissions_.launchAtLoginNeedsApproval(); }

  // --- settings (SettingsModel)
  SettingsModel& settingsModel() { return settings_; }
  const AppSettings& settings() const { return settings_.values(); }
  const std::string& apiKey() const { return settings_.apiKey(); }
  const std::string& openRouterKey() const { return settings_.openRouterKey(); }
  void setApiKey(std::string value) { settings_.setApiKey(std::move(value)); }
  void setOpenRouterKey(std::string value) { settings_.setOpenRouterKey(std::move(value)); }
  void trimAPIKeys() { settings_.trimAPIKeys(); }
  QLocale interfaceLocale() const { return settings_.interfaceLocale(); }
  // Every setting's setter, and the getters of the settings shown as properties, forward to
  // SettingsModel; the lists are in SettingProperties.h.
#define QUILLORY_FORWARD_PROPERTY(type, qml, name, setter, facade) \
  type name() const facade { return settings_.name(); }            \
  void setter(type value) { settings_.setter(std::move(value)); }
  QUILLORY_SETTING_PROPERTIES(QUILLORY_FORWARD_PROPERTY)
#undef QUILLORY_FORWARD_PROPERTY
#define QUILLORY_FORWARD_SETTER(setter, ...) \
  void setter(__VA_ARGS__ value) { settings_.setter(std::move(value)); }
  QUILLORY_SETTING_SETTERS(QUILLORY_FORWARD_SETTER)
#undef QUILLORY_FORWARD_SETTER
  void setPaletteOrigin(std::optional<ScreenPoint> value);
  bool launchAtLogin() const { return permissions_.launchAtLogin(); }
  void setLaunchAtLogin(bool value) { permissions_.setLaunchAtLogin(value); }
  void discardStoredAudio() { notes_.discardStoredAudio(); }
  void setPasteOnly(const std::set<std::string>& identifiers) { settings_.setPasteOnly(identifiers); }
  // --- permissions, login item, first run (PermissionsModel)
  PermissionsModel& permissionsModel() { return permissions_; }
  bool needsAccessibility() const { return permissions_.needsAccessibility(); }
  void refreshAccessibilityTrust() { permissions_.refreshAccessibilityTrust(); }
  void refreshLaunchAtLogin() { permissions_.refreshLaunchAtLogin(); }
  void showOnboarding() { permissions_.showOnboarding(); }
  void finishOnboarding() { permissions_.finishOnboarding(); }
  void setOnboardingStepIndex(int index) { permissions_.setOnboardingStepIndex(index); }
  bool onboardingDidPromptAccessibility() const { return permissions_.onboardingDidPromptAccessibility(); }
  void setOnboardingDidPromptAccessibility(bool value) { permissions_.setOnboardingDidPromptAccessibility(value); }

  // --- settings sync
  SyncedSettings syncedSettingsSnapshot() const;
  void applySyncedSettings(const SyncedSettings& received) { settings_.applySyncedSettings(received); }

  // --- toggle, held presses, discard, cancel
  void toggleDictation(std::optional<Transcript> note, std::optional<AudioStore::Pending::Purpose> purpose);
  void retryNextPending(std::function<void()> done, bool noteOnly);
  void replayHeldPress();
  void discardTake();
  void cancelDictation();
  bool isHandlingToggle() const { return isHandlingToggle_; }

  // --- routing
  bool isCloudActive() const;
  // Whether the take's key (or Quillory Cloud's session) is in a keyring that reads as locked: a
  // take asks it to unlock once it has been recorded, and the retry offers the unlock.
  bool keyringLocksTheTake() const;
  std::optional<APITarget> cloudTarget(const std::string& modelId) const;
  APITarget transcriptionTarget() const;
  APITarget cleanupTarget() const;
  std::optional<std::string> transcriptionPrompt(const std::optional<Uuid>& continued) const;
  std::string providerDisplayName() const;
  // One piece of an imported file, by the route: (text, model id).
  void transcribeFile(const std::filesystem::path& file, double duration,
                      std::function<void(Result<std::pair<std::string, std::string>>)> done);

  // --- pending takes
  std::string pendingNotice(const AudioStore::Pending& first, std::size_t count) const;
  bool canRetryPending() const;
  std::string retryPendingTitle() const;
  // Transcribes every waiting take, oldest first, until one fails. One take is delivered as a
  // dictation is; several are only kept as notes.
  void retryPending(std::function<void()> done = nullptr);
  void discardOldestPending();
  void discardPending();

  // --- status
  std::string statusDetail() const;
  // What keeps a take from being transcribed before it is recorded (the cloud route without the
  // provider's API key), told while idle; empty when nothing does, or while the keyring has not
  // answered yet.
  std::string setupNotice() const;
  static std::string durationText(int seconds);
  // The caret captured when the recording started (y-up screen coordinates), none when absent.
  const std::optional<Rect>& recordingCaret() const { return recordingCaret_; }
  // Back to idle after a failure, continuing no note; nothing in any other phase.
  void dismissFailure();

  // --- delivery (DeliveryModel)
  DeliveryModel& deliveryModel() { return delivery_; }
  bool canUndoLastInsertion() const { return delivery_.canUndoLastInsertion(); }
  void undoLastInsertion() { delivery_.undoLastInsertion(); }
  void sendNoteToLastApp(const Transcript& note);

  // --- command targets and palette rewrites (CommandBarModel)
  CommandBarModel& commandBarModel() { return commandBar_; }
  APITarget commandTarget() const { return commandBar_.commandTarget(); }
  APITarget commandRetryTarget() const { return commandBar_.commandRetryTarget(); }
  void startPaletteAction(const TextAction& action, const Uuid& noteId,
                          const std::optional<std::string>& bundleIdentifier) {
    commandBar_.startPaletteAction(action, noteId, bundleIdentifier);
  }

  // --- note edits (NotesModel)
  NotesModel& notesModel() { return notes_; }
  void applyCorrection(const Transcript& note, const std::string& corrected) { notes_.applyCorrection(note, corrected); }
  void learnVocabulary(const std::string& oldText, const std::string& corrected) {
    notes_.learnVocabulary(oldText, corrected);
  }
  std::vector<std::string> vocabularyEntries() const { return notes_.vocabularyEntries(); }
  void forgetRecentlyLearned() { notes_.forgetRecentlyLearned(); }
  void clearRecentlyLearned() { notes_.clearRecentlyLearned(); }
  void setNoteTitle(const Transcript& note, const std::string& title) { notes_.setNoteTitle(note, title); }
  void applyAction(const TextAction& action, const Transcript& note) { notes_.applyAction(action, note); }
  void revertToDictation(const Transcript& note) { notes_.revertToDictation(note); }
  const std::vector<std::string>& recentlyLearned() const { return notes_.recentlyLearned(); }
  const std::set<Uuid>& cleaning() const { return notes_.cleaning(); }

  // --- action lists
  std::vector<TextAction> defaultActionChoices() const { return settings_.defaultActionChoices(); }
  std::vector<TextAction> paletteActions() const { return settings_.paletteActions(); }
  std::vector<TextAction> visiblePaletteActions() const { return settings_.visiblePaletteActions(); }
  std::vector<TextAction> rankedPaletteActions(std::size_t limit) const {
    return commandBar_.rankedPaletteActions(limit);
  }
  void setPaletteActionHidden(const std::string& id, bool shown) { settings_.setPaletteActionHidden(id, shown); }
  void addCustomMode(const std::string& title, const std::string& instruction) {
    settings_.addCustomMode(title, instruction);
  }
  void removeCustomMode(const std::string& id) { settings_.removeCustomMode(id); }
  void useActiveModeForCurrentApp();
  void recordActionUse(const std::string& id, const std::optional<std::string>& bundleIdentifier) {
    settings_.recordActionUse(id, bundleIdentifier);
  }
  void addSnippet(const std::string& trigger, const std::string& expansion) { settings_.addSnippet(trigger, expansion); }
  void removeSnippet(const Uuid& id) { settings_.removeSnippet(id); }

  // --- ShellModel
  ShortcutChoice shortcut() const override { return s_.shortcut; }
  PushToTalkMode pushToTalkMode() const override { return s_.pushToTalkMode; }
  bool canPasteIntoOtherApps() const override { return permissions_.canPasteIntoOtherApps(); }
  void setCanPasteIntoOtherApps(bool value) override { permissions_.setCanPasteIntoOtherApps(value); }
  bool paletteShortcutEnabled() const override { return s_.paletteShortcutEnabled; }
  ShortcutChoice paletteShortcut() const override { return s_.paletteShortcut; }
  bool isCapturing() const override { return isCapturing_; }
  bool isRecording() const override;
  bool isOnboardingPresented() const override { return permissions_.isOnboardingPresented(); }
  std::optional<Insertion> lastInsertion() const override { return delivery_.lastInsertion(); }
  void setLastInsertion(std::optional<Insertion> insertion) override { delivery_.setLastInsertion(std::move(insertion)); }
  std::string menuBarIconName() const override;
  std::string statusText() const override;
  std::optional<std::string> latestNoteText() const override;
  void toggleDictation() override { toggleDictation(std::nullopt, std::nullopt); }
  void startDictationAtOnce() override;
  void cancelRecording() override { discardTake(); }
  void openCommandBar() override { commandBar_.openCommandBar(); }
  void noteFrontmostApp(const RunningApplication& app) override { delivery_.noteFrontmostApp(app); }
  void warmUpRecorder() override {}
  void setEscapeCancelsRecording(bool works) override;
  bool escapeCancelsRecording() const { return escapeCancels_; }

 signals:
  void liveChanged();
  void pendingChanged();
  void onboardingChanged();
  void deliveryChanged();
  void settingsChanged();
  // Something inside an owned store changed (notes, usage, request log, recorder, account).
  void storesChanged();

 private:
  template <typename T>
  using Then = std::function<void(Result<T>)>;

  // model
  void installHooks();
  void connectCloudSync();
  void scheduleIdleReset();
  // Runs the work after the delay on the main thread, unless the model is gone by then.
  void after(double seconds, std::function<void()> work);
  void later(std::function<void()> work) { after(0, std::move(work)); }
  // Runs `work` on the background worker, then `then` on the main thread unless the model is gone.
  void offMainThread(std::function<void()> work, std::function<void()> then);

  // toggle and recording
  void endOfWork();
  void startRecording(std::optional<Transcript> note, std::optional<AudioStore::Pending::Purpose> purpose);
  std::optional<Failure> beginCapture();
  void captureTarget();
  void captureSelectedText();
  void stopRecording();
  void stopped(AudioStore::Pending take);
  void keepStoppedTake(AudioStore::Pending take);
  void watchSilence(double elapsed);
  void recordingFailed(const Failure& failure);
  // Waits for the final text of a live take's session, which replaces the upload.
  void endLiveTake(const AudioStore::Pending& take);
  // After a take's processing, delivered or not: a failed practice take is dropped.
  void endTake(const AudioStore::Pending& take);
  // Practice takes left by an earlier run leave the queue at start: one with its transcript
  // becomes a note only, one without goes with its audio.
  void settleLeftoverPracticeTakes();

  // routing
  void transcribe(const std::shared_ptr<Run>& run, const AudioStore::Pending& take, Then<std::string> done);
  void transcribeOnDevice(const std::shared_ptr<Run>& run, const std::filesystem::path& file,
                          const std::optional<std::string>& prompt, double duration, Then<std::string> done);
  void transcribeInCloud(const std::shared_ptr<Run>& run, const std::filesystem::path& file,
                         const APITarget& target, const std::optional<std::string>& prompt, bool mayStream,
                         Then<std::string> done);
  void plainUpload(const std::shared_ptr<Run>& run, const std::filesystem::path& file, const APITarget& target,
                   const std::optional<std::string>& prompt, Then<std::string> done);
  void tickProgress(std::weak_ptr<Run> run);
  // While a call waits because the service asked for it, the status says so; false otherwise.
  bool showServiceWait();

  // pipeline
  // `noteOnly`: the text becomes a note and goes nowhere else (no application, no clipboard).
  void runProcessing(const AudioStore::Pending& take, std::function<void()> done, bool noteOnly = false);
  void processDictation(const std::shared_ptr<Run>& run, const AudioStore::Pending& take, bool noteOnly);
  // Ends a take for good: its recording, its live result and its place among the pending takes.
  void dropTake(const AudioStore::Pending& take);
  void finishRun(const std::shared_ptr<Run>& run, const std::optional<Failure>& failure);
  void cleanUp(const std::shared_ptr<Run>& run, const std::string& text, Then<std::string> done);
  std::string expandWholeSnippet(const std::string& text) const;
  void chat(const std::shared_ptr<Run>& run, const std::string& user, const std::string& system,
            Then<std::string> done);

  // delivery
  bool shouldActivateTargetApp(const std::optional<Uuid>& noteId) const;
  Transcript deliverDictation(const std::string& text, const std::optional<std::string>& raw,
                              const AudioStore::Pending& take, const std::optional<Transcript::Latency>& latency,
                              bool targetReached, bool noteOnly);
  std::optional<std::string> keepTake(const AudioStore::Pending& take, const Uuid& noteId);

  QString statusTextQ() const { return QString::fromStdString(statusText()); }
  QString menuBarIconNameQ() const { return QString::fromStdString(menuBarIconName()); }
  QString liveTextQ() const { return QString::fromStdString(live_.liveText()); }
  QString liveStatusQ() const { return QString::fromStdString(live_.liveStatus()); }
  QString retryPendingTitleQ() const { return QString::fromStdString(retryPendingTitle()); }
  QUILLORY_SETTING_PROPERTIES(QUILLORY_SETTING_QML_ACCESSORS)

  Services x_;
  SettingsModel settings_;
  const AppSettings& s_ = settings_.values();
  PermissionsModel permissions_;

  Phase phase_;
  int failureCount_ = 0;
  std::optional<SteadyTime> serviceWaitEnds_;
  bool isCapturing_ = false;
  bool escapeCancels_ = true;
  std::optional<Uuid> continuing_;
  std::optional<AudioStore::Pending::Purpose> capturePurpose_;
  bool didExtendNote_ = false;
  bool keptOnlyAsNote_ = false;  // the last delivery made a note and nothing else
  // The take being recorded is the first-run window's practice (and its side record says so):
  // when it fails it is not kept waiting for a later delivery.
  bool recordingPractice_ = false;
  std::vector<AudioStore::Pending> pendingQueue_;
  DictationDestination destination_;
  std::optional<Rect> recordingCaret_;

  bool didCorrectPlan_ = false;
  std::optional<SilenceDetector> silenceDetector_;
  bool streamingWorks_ = true;
  std::string usedModel_;
  std::optional<SteadyTime> stoppedAt_;
  bool isHandlingToggle_ = false;
  QueuedStartPolicy queuedStart_{6.0};
  std::shared_ptr<Run> activeTranscriptionTask_;
  LifetimeGuard guard_;

  // --- command bar (CommandBarModel)
 public:
  CommandMenu buildCommandMenu() const { return commandBar_.buildCommandMenu(); }
  void recordCommandRequest(const std::string& request) { commandBar_.recordCommandRequest(request); }
  // A spoken instruction as text, by the transcription route; never streamed, without prompt.
  void transcribeInstruction(const std::filesystem::path& file, double duration,
                             std::function<void(Result<std::string>)> done);
  void openCommandBarForNote(const Uuid& noteId, const std::optional<std::string>& instruction) {
    commandBar_.openCommandBarForNote(noteId, instruction);
  }
  static std::optional<Insertion> insertionForApp(const Insertion& insertion,
                                                  const std::optional<std::string>& bundleIdentifier) {
    return CommandBarModel::insertionForApp(insertion, bundleIdentifier);
  }

  // --- live transcription (LiveTakeModel)
  using LiveResult = LiveTakeModel::LiveResult;
  LiveTakeModel& liveTakeModel() { return live_; }
  Q_INVOKABLE bool canUseLiveTranscription() const { return live_.canUseLiveTranscription(); }
  // Whether transcription now goes to OpenAI's own API (not another address or OpenRouter).
  bool transcriptionTargetIsOpenAI() const;
  const std::optional<LiveResult>& liveResult() const { return live_.liveResult(); }
  static void feedLiveAudio(std::vector<std::uint8_t> chunk, LiveAudioStream& stream, LiveSession& session) {
    LiveTakeModel::feedLiveAudio(std::move(chunk), stream, session);
  }

  // --- to-do plans (PlansModel)
 public:
  PlansModel& plansModel() { return plans_; }
  const std::set<Uuid>& planning() const { return plans_.planning(); }
  const std::map<Uuid, std::string>& planErrors() const { return plans_.planErrors(); }
  const std::map<Uuid, std::string>& planDrafts() const { return plans_.planDrafts(); }
  void removePlanDraft(const Uuid& noteId) { plans_.removePlanDraft(noteId); }
  void planTodos(const Transcript& note, const std::string& instruction, std::function<void(bool)> done = nullptr) {
    plans_.planTodos(note, instruction, std::move(done));
  }
  void replan(const Transcript& note, PlanOptions options) { plans_.replan(note, options); }
  void requestPlan(const Transcript& note, PlanOptions options, std::optional<std::string> instruction,
                   std::function<void(bool)> done = nullptr) {
    plans_.requestPlan(note, options, std::move(instruction), std::move(done));
  }
  void togglePlanItem(const Uuid& noteId, const Uuid& itemId) { plans_.togglePlanItem(noteId, itemId); }
  void undoPlanChange(const Uuid& noteId) { plans_.undoPlanChange(noteId); }
  void removeTodos(const Uuid& noteId) { plans_.removeTodos(noteId); }

 signals:
  void plansChanged();

 private:
  // The end of a take spoken to correct a note's plan, in place of clean-up and delivery.
  void finishPlanCorrection(const std::string& text, const AudioStore::Pending& take);
  PlansModel plans_;
  NotesModel notes_;
  LiveTakeModel live_;
  DeliveryModel delivery_;
  CommandBarModel commandBar_;
  // Last: its runs stop before anything they use goes.
  ProcessingRuns runs_{x_.scheduler};
};

}  // namespace quillory
