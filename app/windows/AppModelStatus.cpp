/*
 * Turns the state of the controller, the live take, delivery, the settings and the recorder into
 * the plain values that the status views show, and passes their buttons back. Values are read at
 * the time of the call and nothing is cached. Sources are watched through QPointer, so a getter
 * falls back to an empty, zero, false or idle answer once its source is gone. Recorder news has
 * its own signal, apart from the general changed.
 */
#include "app/windows/AppModelStatus.h"

#include "app/i18n/Localized.h"

namespace quillory {

AppModelStatus::AppModelStatus(AppModel& app, AudioRecorder& recorder, QObject* parent)
    : DictationStatus(parent),
      app_(&app),
      live_(&app.liveTakeModel()),
      delivery_(&app.deliveryModel()),
      settings_(&app.settingsModel()),
      recorder_(&recorder) {
  // A listener to phaseChanged alone is told first, then the general signal follows; both read the
  // same, already updated controller.
  connect(&app, &ShellModel::statusChanged, this, [this] {
    emit phaseChanged();
    emit changed();
  });
  connect(&app, &AppModel::pendingChanged, this, &DictationStatus::changed);
  connect(live_, &LiveTakeModel::liveChanged, this, &DictationStatus::changed);
  // One delivery signal covers the dropped paste as well as the undo and the change hint, so both
  // signals are raised without checking which part moved.
  connect(delivery_, &DeliveryModel::deliveryChanged, this, [this] {
    emit pasteDroppedChanged();
    emit changed();
  });
  connect(settings_, &SettingsModel::settingsChanged, this, &DictationStatus::changed);
  connect(&recorder, &AudioRecorder::changed, this, &DictationStatus::recorderChanged);
}

// The phase is given as a fixed word. These words are what the views compare with, so they are not
// translated and must not be changed here alone.
QString AppModelStatus::phase() const {
  if (!app_) return QStringLiteral("idle");
  switch (app_->phase().kind) {
    case Phase::Kind::idle: return QStringLiteral("idle");
    case Phase::Kind::recording: return QStringLiteral("recording");
    case Phase::Kind::transcribing: return QStringLiteral("transcribing");
    case Phase::Kind::success: return QStringLiteral("success");
    case Phase::Kind::failure: return QStringLiteral("failure");
  }
  // Reached only if the kind holds a value that the switch does not list.
  return QStringLiteral("idle");
}

// The message is handed out only in the failure phase; a message kept in another phase stays
// hidden.
QString AppModelStatus::failureMessage() const {
  return app_ && app_->phase().is(Phase::Kind::failure) ? QString::fromStdString(app_->phase().message) : QString();
}
int AppModelStatus::failureCount() const { return app_ ? app_->failureCount() : 0; }
QString AppModelStatus::statusText() const { return app_ ? QString::fromStdString(app_->statusText()) : QString(); }
bool AppModelStatus::pasteDropped() const { return delivery_ && delivery_->pasteDropped(); }
// True when delivery did not write the clipboard. A missing delivery model gives false, so the
// negation applies only to a live model.
bool AppModelStatus::onlyInNotes() const { return delivery_ && !delivery_->clipboardWritten(); }
bool AppModelStatus::escapeCancels() const { return app_ && app_->escapeCancelsRecording(); }
QString AppModelStatus::liveText() const { return live_ ? QString::fromStdString(live_->liveText()) : QString(); }
// The setting is a duration and a switch in one: 0 means off, and a value above 0 means on.
bool AppModelStatus::stopsAfterSilence() const { return settings_ && settings_->values().stopAfterSilence > 0; }

// The hint needs an insertion that can be changed and a shortcut to change it with. It is
// therefore empty after a dropped paste, before the first insertion and while the palette shortcut
// is turned off.
QString AppModelStatus::changeHint() const {
  if (!delivery_ || !settings_ || delivery_->pasteDropped() || !delivery_->lastInsertion() ||
      !settings_->values().paletteShortcutEnabled) {
    return {};
  }
  // The key names go in after translation, so each translation must keep %1. Key names of Ctrl+K,
  // for example, give "Ctrl+K to change it" in English.
  return localizedQ("%1 to change it").arg(QString::fromStdString(settings_->values().paletteShortcut.keyNames()));
}

bool AppModelStatus::canUndoLastInsertion() const { return delivery_ && delivery_->canUndoLastInsertion(); }
bool AppModelStatus::canRetryPending() const { return app_ && app_->canRetryPending(); }
QString AppModelStatus::retryPendingTitle() const {
  return app_ ? QString::fromStdString(app_->retryPendingTitle()) : QString();
}
int AppModelStatus::pendingCount() const { return app_ ? app_->pendingCount() : 0; }
QString AppModelStatus::setupNotice() const {
  return app_ ? QString::fromStdString(app_->setupNotice()) : QString();
}
QString AppModelStatus::shortcutText() const {
  return settings_ ? QString::fromStdString(settings_->values().shortcut.keyNames()) : QString();
}
QString AppModelStatus::routeTitle() const {
  return settings_ ? QString::fromStdString(title(settings_->values().transcriptionRoute)) : QString();
}
bool AppModelStatus::isPaused() const { return recorder_ && recorder_->isPaused(); }
double AppModelStatus::level() const { return recorder_ ? recorder_->level() : 0; }
double AppModelStatus::elapsed() const { return recorder_ ? recorder_->elapsed() : 0; }
bool AppModelStatus::showsStatusPill() const { return settings_ && settings_->values().showsStatusPill; }
// Tells only whether a take continues a note, not which one.
bool AppModelStatus::continuing() const { return app_ && app_->continuing().has_value(); }
std::optional<Rect> AppModelStatus::recordingCaret() const {
  return app_ ? app_->recordingCaret() : std::nullopt;
}

void AppModelStatus::toggleDictation() {
  if (app_) app_->toggleDictation(std::nullopt, std::nullopt);
}
// The recorder's own state decides the direction, so this button and the one in the notes window
// stay in step.
void AppModelStatus::pauseOrResume() {
  if (!recorder_) return;
  if (recorder_->isPaused()) {
    recorder_->resume();
  } else {
    recorder_->pause(AudioRecorder::PauseReason::UserInitiated);
  }
}
// Calls discardTake, unlike the notes window's host, whose method of the same name calls the
// controller's cancelRecording.
void AppModelStatus::cancelRecording() {
  if (app_) app_->discardTake();
}
void AppModelStatus::cancelTranscription() {
  if (app_) app_->cancelDictation();
}
void AppModelStatus::undoLastInsertion() {
  if (delivery_) delivery_->undoLastInsertion();
}
void AppModelStatus::retryPending() {
  if (app_) app_->retryPending();
}
void AppModelStatus::discardOldestPending() {
  if (app_) app_->discardOldestPending();
}
void AppModelStatus::dismissFailure() {
  if (app_) app_->dismissFailure();
}
// The hook comes through setOpenSetup after construction; until it is set, the call does nothing.
void AppModelStatus::openSetup() {
  if (openSetup_) openSetup_();
}

}  // namespace quillory
