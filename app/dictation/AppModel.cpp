// Creation of the model, its phase, the idle reset and the hooks it installs on its components.
#include "app/dictation/AppModel.h"

#include "app/audio/LocalModelStore.h"
#include "app/cloud/CloudAccount.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/notes-model/CloudSync.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/RequestLog.h"
#include "app/notes-model/UsageStatistics.h"

namespace quillory {

// Builds the dictation model from injected services and joins its sub-models to it. The sub-models
// receive references to those services and lambdas that read the model when called, so routing and
// destination are looked up at the time of use. Their signals are either passed on as signals of
// the model or turned into a phase through setPhase, which announces the new state. The recorder
// and the cloud service report through plain callbacks instead, which the destructor has to clear.
// Deferred work carries a token from guard_ and does nothing once that is revoked.
AppModel::AppModel(Services services, QObject* parent)
    : ShellModel(parent),
      x_(std::move(services)),
      settings_(x_.defaults, x_.keychain, x_.scheduler),
      permissions_(x_.desktop, settings_, x_.loginItem, x_.onboarding),
      plans_(x_.history, x_.cloud, x_.scheduler, settings_, [this] { return cleanupTarget(); }),
      notes_(x_.history, x_.audio, x_.cloud, x_.scheduler, settings_, [this] { return cleanupTarget(); },
             [this] { return destination_.bundleIdentifier; }),
      live_(x_.live, x_.cloud, x_.usage, settings_, [this] { return transcriptionTarget(); }),
      delivery_(x_.desktop, x_.scheduler, x_.history, settings_, x_.palette),
      commandBar_(CommandBarModel::Parts{
          .settings = settings_,
          .delivery = delivery_,
          .shell = *this,
          .history = x_.history,
          .cloud = x_.cloud,
          .desktop = x_.desktop,
          .scheduler = x_.scheduler,
          .destination = destination_,
          .recordingCaret = recordingCaret_,
          .palette = x_.palette,
          .commandBar = x_.commandBar,
          .cloudTarget = [this](const std::string& modelId) { return cloudTarget(modelId); },
          .busy = [this] { return phase_.is(Phase::Kind::transcribing) || x_.recorder.isRecording(); },
          .captureTarget = [this] { captureTarget(); },
      }) {
  destination_ = DictationDestination::unknown();
  settings_.setCloudSync(x_.cloudSync);
  connect(&settings_, &SettingsModel::settingsChanged, this, &AppModel::settingsChanged);
  connect(&settings_, &SettingsModel::shortcutChanged, this, &ShellModel::shortcutChanged);
  connect(&settings_, &SettingsModel::pushToTalkModeChanged, this, &ShellModel::pushToTalkModeChanged);
  connect(&settings_, &SettingsModel::paletteShortcutEnabledChanged, this, &ShellModel::paletteShortcutEnabledChanged);
  connect(&settings_, &SettingsModel::paletteShortcutChanged, this, &ShellModel::paletteShortcutChanged);
  connect(&settings_, &SettingsModel::uiLanguageChanged, this, &ShellModel::statusChanged);
  // A changed transport gets a fresh try, whatever was learned about streaming with the previous
  // one.
  connect(&settings_, &SettingsModel::transportChanged, this, [this] { streamingWorks_ = true; });
  connect(&settings_, &SettingsModel::keepAudioTurnedOff, &notes_, &NotesModel::discardStoredAudio);
  connect(&notes_, &NotesModel::cleaningChanged, this, &AppModel::storesChanged);
  connect(&notes_, &NotesModel::failed, this,
          [this](const Uuid&, const std::string& message) { setPhase(Phase::failure(message)); });
  connect(&permissions_, &PermissionsModel::canPasteIntoOtherAppsChanged, this,
          &ShellModel::canPasteIntoOtherAppsChanged);
  // A second connection of the same signal: the paste property notifies through its own signal,
  // while the status text and the menu bar icon notify through statusChanged.
  connect(&permissions_, &PermissionsModel::canPasteIntoOtherAppsChanged, this, &ShellModel::statusChanged);
  connect(&permissions_, &PermissionsModel::loginItemChanged, this, &AppModel::settingsChanged);
  connect(&permissions_, &PermissionsModel::onboardingChanged, this, &AppModel::onboardingChanged);
  connect(&plans_, &PlansModel::plansChanged, this, &AppModel::plansChanged);
  connect(&live_, &LiveTakeModel::liveChanged, this, &AppModel::liveChanged);
  connect(&delivery_, &DeliveryModel::deliveryChanged, this, &AppModel::deliveryChanged);
  connect(&delivery_, &DeliveryModel::undone, this, [this] { setPhase(Phase::idle()); });
  connect(&commandBar_, &CommandBarModel::rewriteDelivered, this, [this] { setPhase(Phase::success()); });
  connect(&commandBar_, &CommandBarModel::failed, this,
          [this](const std::string& message) { setPhase(Phase::failure(message)); });

  installHooks();
  if (x_.cloudAccount != nullptr) {
    later([this] { x_.cloudAccount->refresh(); });
  }
  connectCloudSync();
  // Takes left over from an earlier run wait in the queue, with the notice as the phase.
  pendingQueue_ = x_.audio.loadAllPending();
  // Has to run between loading the queue and reading its front, so that a leftover practice take
  // neither sets continuing_ nor counts in the notice.
  settleLeftoverPracticeTakes();
  if (!pendingQueue_.empty()) {
    continuing_ = pendingQueue_.front().target;
    capturePurpose_ = pendingQueue_.front().purpose;
    // This also raises failureCount_, so a start with waiting takes counts as a failure. Whoever
    // creates the model cannot have connected to it yet and has to read phase() afterwards.
    setPhase(Phase::failure(pendingNotice(pendingQueue_.front(), pendingQueue_.size())));
  }
  x_.recorder.onElapsed = [this](double elapsed) {
    // Never inside the recorder's own notification.
    after(0, [this, elapsed] { watchSilence(elapsed); });
  };
  // Handled directly inside the recorder's call, so the token is tested here; onElapsed leaves
  // that test to after().
  x_.recorder.onFailure = [this, alive = guard_.token()](const Failure& failure) {
    if (alive) recordingFailed(failure);
  };
}

// The services are held by reference and outlive the model, so callbacks that capture it must not
// stay behind in them. Revoking comes first, which turns work already handed to the scheduler or
// the worker into a no-op. The members go after this body, runs_ first.
AppModel::~AppModel() {
  guard_.revoke();
  x_.recorder.onElapsed = nullptr;
  x_.recorder.onFailure = nullptr;
  x_.recorder.onChange = nullptr;
  x_.cloud.reportConfidence = nullptr;
  x_.cloud.reportUsage = nullptr;
  x_.cloud.reportWait = nullptr;
}

// Meant to run once: a second call would merely replace the callbacks, but would double the signal
// connections.
void AppModel::installHooks() {
  const AliveToken alive = guard_.token();
  x_.cloud.reportConfidence = [this, alive](std::optional<double> confidence) {
    if (alive) live_.setLastTranscriptionConfidence(confidence);
  };
  x_.cloud.reportUsage = [this, alive](const APIRequestReport& report) {
    if (!alive) return;
    x_.usage.record(report);
    x_.requestLog.record(report, x_.scheduler.wallNow());
  };
  x_.cloud.reportWait = [this, alive](double seconds) {
    if (!alive) return;
    // Kept as an end point on the steady clock, so the time left can be worked out at any later
    // moment. A wait of 2.5 s reported at 100 s ends at 102.5 s, and a newer report overwrites the
    // older one.
    serviceWaitEnds_ = x_.scheduler.now() + std::chrono::duration_cast<SteadyTime::duration>(Seconds(seconds));
    showServiceWait();
  };
  // A change inside any owned store is a change of the model for the views.
  connect(&x_.history, &HistoryStore::itemsChanged, this, &AppModel::storesChanged);
  connect(&x_.history, &HistoryStore::revisionChanged, this, &AppModel::storesChanged);
  connect(&x_.usage, &UsageStatistics::snapshotChanged, this, &AppModel::storesChanged);
  connect(&x_.requestLog, &RequestLog::entriesChanged, this, &AppModel::storesChanged);
  if (x_.cloudAccount != nullptr) connect(x_.cloudAccount, &CloudAccount::changed, this, &AppModel::storesChanged);
  if (x_.catalog != nullptr) connect(x_.catalog, &OpenRouterCatalog::changed, this, &AppModel::storesChanged);
  if (x_.models != nullptr) connect(x_.models, &LocalModelStore::changed, this, &AppModel::storesChanged);
  if (x_.cloudSync != nullptr) {
    connect(x_.cloudSync, &CloudSync::enabledChanged, this, &AppModel::storesChanged);
    connect(x_.cloudSync, &CloudSync::syncingChanged, this, &AppModel::storesChanged);
    connect(x_.cloudSync, &CloudSync::lastOutcomeChanged, this, &AppModel::storesChanged);
    connect(x_.cloudSync, &CloudSync::statusChanged, this, &AppModel::storesChanged);
  }
  // The status line also tells of the last delivery and of some settings.
  connect(this, &AppModel::deliveryChanged, this, &ShellModel::statusChanged);
  connect(this, &AppModel::settingsChanged, this, &ShellModel::statusChanged);
  // The recording state is read at the time of the call and not compared with the last one, so
  // listeners may receive the same value twice in a row.
  x_.recorder.onChange = [this, alive] {
    if (!alive) return;
    emit storesChanged();
    emit recordingChanged(x_.recorder.isRecording());
    emit pendingChanged();
  };
}

// Work whose model is gone is dropped without notice, so nothing that must happen in any case
// belongs in it.
void AppModel::after(double seconds, std::function<void()> work) {
  x_.scheduler.schedule(Seconds(seconds), [alive = guard_.token(), work = std::move(work)] {
    if (alive) work();
  });
}

void AppModel::offMainThread(std::function<void()> work, std::function<void()> then) {
  // If either function is empty, both steps finish before this returns, so callers cannot count on
  // `then` running later.
  if (!x_.background || !x_.toMain) {
    work();
    return then();
  }
  // toMain is copied because x_ may be gone when the worker gets here. `work` runs even then and
  // must not touch the model; the token is tested only back on the main thread, just before
  // `then`.
  x_.background([work = std::move(work), then = std::move(then), toMain = x_.toMain,
                 alive = guard_.token()]() mutable {
    work();
    toMain([alive, then = std::move(then)] {
      if (alive) then();
    });
  });
}

// An equal phase is not filtered out: it is announced again, and two identical failures in a row
// raise failureCount_ by 2.
void AppModel::setPhase(Phase phase) {
  phase_ = std::move(phase);
  // Called for every phase, so leaving recording by whichever way releases the prompts again.
  settings_.holdPrompts(phase_.is(Phase::Kind::recording));
  if (phase_.is(Phase::Kind::failure)) ++failureCount_;
  // The flag lasts only as long as a success; set before a change to another phase, it is lost.
  if (!phase_.is(Phase::Kind::success)) didCorrectPlan_ = false;
  emit statusChanged();
  emit pendingChanged();
}

void AppModel::scheduleIdleReset() {
  // The success stays until the paste has been read back, so that what the pill and the panel say
  // last is what the note records.
  after(1.2, [this] {
    // The phase is tested at the very end because it can change during the wait: if a recording
    // starts 1 s after the success, the reset finds that phase and leaves it alone.
    delivery_.afterPasteCheck([this] {
      if (phase_.is(Phase::Kind::success)) setPhase(Phase::idle());
    });
  });
}

void AppModel::setEscapeCancelsRecording(bool works) {
  // An unchanged value emits nothing, so callers may repeat it freely.
  if (escapeCancels_ == works) return;
  escapeCancels_ = works;
  emit statusChanged();
}

// Asks the recorder and not phase_, so the two can differ for a moment while a take starts or
// stops.
bool AppModel::isRecording() const { return x_.recorder.isRecording(); }

std::optional<std::string> AppModel::latestNoteText() const { return notes_.latestNoteText(); }

}  // namespace quillory
