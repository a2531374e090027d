/*
 * Presents the app model and the audio recorder as one DictationStatus. The getters keep no
 * copies: each reads its source when asked and falls back to an empty, false, zero or idle value
 * when that source is gone. Changes arrive as signals of the two sources and are passed on, and
 * most commands go to the model, while pausing goes straight to the recorder.
 */
#include "app/shell/tray/AppModelStatus.h"

#include "app/i18n/Localized.h"

namespace quillory {

AppModelStatus::AppModelStatus(AppModel& app, AudioRecorder& recorder, QObject* parent)
    : DictationStatus(parent), app_(&app), recorder_(&recorder) {
  // The narrow signal goes out before the general one, here and for deliveryChanged, so listeners
  // of phaseChanged react first.
  connect(&app, &ShellModel::statusChanged, this, [this] {
    emit phaseChanged();
    emit changed();
  });
  connect(&app, &AppModel::deliveryChanged, this, [this] {
    emit pasteDroppedChanged();
    emit changed();
  });
  // The braced list compiles only while its signals share one pointer type: a signal with other
  // parameters, or one inherited from ShellModel, needs its own connect.
  for (auto signal : {&AppModel::liveChanged, &AppModel::pendingChanged, &AppModel::settingsChanged}) {
    connect(&app, signal, this, &DictationStatus::changed);
  }
  connect(&recorder, &AudioRecorder::changed, this, &DictationStatus::recorderChanged);
}

// These strings are fixed identifiers, not translated text. The switch has no default, so a
// compiler can warn about a new kind; until handled, it would read as "idle".
QString AppModelStatus::phase() const {
  if (!app_) return QStringLiteral("idle");
  switch (app_->phase().kind) {
    case Phase::Kind::idle: return QStringLiteral("idle");
    case Phase::Kind::recording: return QStringLiteral("recording");
    case Phase::Kind::transcribing: return QStringLiteral("transcribing");
    case Phase::Kind::success: return QStringLiteral("success");
    case Phase::Kind::failure: return QStringLiteral("failure");
  }
  return QStringLiteral("idle");
}

// Any phase other than failure gives an empty string, whatever its message holds.
QString AppModelStatus::failureMessage() const {
  return app_ && app_->phase().is(Phase::Kind::failure) ? QString::fromStdString(app_->phase().message) : QString();
}
QString AppModelStatus::statusText() const { return app_ ? QString::fromStdString(app_->statusText()) : QString(); }
bool AppModelStatus::pasteDropped() const { return app_ && app_->pasteDropped(); }
QString AppModelStatus::liveText() const { return app_ ? QString::fromStdString(app_->liveText()) : QString(); }
// Zero or less means the feature is off.
bool AppModelStatus::stopsAfterSilence() const { return app_ && app_->stopAfterSilence() > 0; }

// The hint needs an insertion to change, a paste that was not dropped and an enabled shortcut;
// otherwise it is empty. A shortcut displayed as "Ctrl+K" gives "Ctrl+K to change it" in English.
QString AppModelStatus::changeHint() const {
  if (!app_ || app_->pasteDropped() || !app_->lastInsertion() || !app_->paletteShortcutEnabled()) return {};
  return localizedQ("%1 to change it").arg(QString::fromStdString(app_->paletteShortcut().display()));
}

bool AppModelStatus::canUndoLastInsertion() const { return app_ && app_->canUndoLastInsertion(); }
bool AppModelStatus::canRetryPending() const { return app_ && app_->canRetryPending(); }
QString AppModelStatus::retryPendingTitle() const {
  return app_ ? QString::fromStdString(app_->retryPendingTitle()) : QString();
}
QString AppModelStatus::shortcutText() const {
  return app_ ? QString::fromStdString(app_->shortcut().keyNames()) : QString();
}
// Read from the settings on each call, so the settingsChanged signal forwarded above is what tells
// listeners to ask again.
QString AppModelStatus::routeTitle() const {
  if (!app_) return {};
  return QString::fromStdString(title(app_->settings().transcriptionRoute));
}
bool AppModelStatus::isPaused() const { return recorder_ && recorder_->isPaused(); }
double AppModelStatus::level() const { return recorder_ ? recorder_->level() : 0; }
double AppModelStatus::elapsed() const { return recorder_ ? recorder_->elapsed() : 0; }
bool AppModelStatus::showsStatusPill() const { return app_ && app_->showsStatusPill(); }
bool AppModelStatus::continuing() const { return app_ && app_->continuing().has_value(); }
std::optional<Rect> AppModelStatus::recordingCaret() const {
  return app_ ? app_->recordingCaret() : std::nullopt;
}

void AppModelStatus::toggleDictation() {
  if (app_) app_->toggleDictation(std::nullopt, std::nullopt);
}
// Decides by the recorder's state at the moment of the call. Nothing is emitted here:
// recorderChanged follows only from the recorder's own signal.
void AppModelStatus::pauseOrResume() {
  if (!recorder_) return;
  if (recorder_->isPaused()) {
    recorder_->resume();
  } else {
    recorder_->pause(AudioRecorder::PauseReason::UserInitiated);
  }
}
// Mind the pairing: this one calls discardTake, while cancelTranscription calls cancelDictation.
void AppModelStatus::cancelRecording() {
  if (app_) app_->discardTake();
}
void AppModelStatus::cancelTranscription() {
  if (app_) app_->cancelDictation();
}
void AppModelStatus::undoLastInsertion() {
  if (app_) app_->undoLastInsertion();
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

}  // namespace quillory
