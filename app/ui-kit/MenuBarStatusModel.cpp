/*
 * Translates the dictation's phase and its waiting takes into one of five mode names, and derives
 * captions, symbols and button offers from the same status object on every read. Nothing is cached
 * here: the constructor forwards four status signals to `changed`, and bindings then read the
 * getters again. Each action checks the current state when it is called, so a click that arrives
 * after the mode has moved on does nothing. The status is held weakly, and the getters and actions
 * all have an answer for when it is gone.
 */
#include "app/ui-kit/MenuBarStatusModel.h"

#include <QTextBoundaryFinder>

#include "app/i18n/Localized.h"
#include "app/ui-kit/KitFormat.h"

namespace quillory {
namespace {

// The last `count` user-perceived characters of the text.
QString lastCharacters(const QString& text, int count) {
  // Steps back over grapheme boundaries, not code units, so an emoji or accented letter built from
  // several units is not cut. For "abc" and a count of 2 it stops at position 1 and gives "bc".
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.toEnd();
  int seen = 0;
  while (seen < count && finder.toPreviousBoundary() > 0) ++seen;
  // Arriving at position 0 is not counted, so a text of exactly `count` characters also falls
  // short here and comes back whole.
  return seen < count ? text : text.mid(finder.position());
}

}  // namespace

MenuBarStatusModel::MenuBarStatusModel(DictationStatus& status, QObject* parent)
    : QObject(parent), status_(&status) {
  // The braced list deduces one element type, so the four signals must share a signature.
  for (auto signal : {&DictationStatus::phaseChanged, &DictationStatus::changed, &DictationStatus::recorderChanged,
                      &DictationStatus::pasteDroppedChanged}) {
    connect(&status, signal, this, &MenuBarStatusModel::changed);
  }
}

QString MenuBarStatusModel::mode() const {
  if (!status_) return QStringLiteral("ready");
  const QString phase = status_->phase();
  if (phase == QLatin1String("recording")) return QStringLiteral("listening");
  if (phase == QLatin1String("transcribing")) return QStringLiteral("transcribing");
  if (phase == QLatin1String("success")) return QStringLiteral("done");
  if (phase == QLatin1String("failure")) return QStringLiteral("failed");
  // In any other phase, a take that can be retried still shows the failed look, which keeps retry
  // and discard within reach.
  return status_->canRetryPending() ? QStringLiteral("failed") : QStringLiteral("ready");
}

QString MenuBarStatusModel::readyCaption() const {
  if (needsSetup()) return status_->setupNotice();
  return localizedQ("Ready · %1").arg(status_ ? status_->routeTitle() : QString());
}

bool MenuBarStatusModel::needsSetup() const { return status_ && !status_->setupNotice().isEmpty(); }

QString MenuBarStatusModel::elapsedText() const { return quillory::elapsedText(status_ ? status_->elapsed() : 0); }

QString MenuBarStatusModel::pauseSymbol() const {
  return status_ && status_->isPaused() ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
}

QString MenuBarStatusModel::pauseHelp() const {
  return status_ && status_->isPaused() ? localizedQ("Resume recording") : localizedQ("Pause recording");
}

QString MenuBarStatusModel::liveTail() const {
  const QString live = status_ ? status_->liveText() : QString();
  if (live.isEmpty()) return localizedQ("Transcribing…");
  return lastCharacters(live, 40);
}

QString MenuBarStatusModel::failedMessage() const {
  if (!status_) return {};
  // A failure's own message goes before the count of waiting recordings, as both cases share the
  // failed look.
  if (status_->phase() == QLatin1String("failure")) return status_->failureMessage();
  return localizedN("A recording is waiting to be transcribed", "%n recordings are waiting to be transcribed",
                    status_->pendingCount());
}

bool MenuBarStatusModel::offersRetry() const { return status_ && status_->canRetryPending(); }
bool MenuBarStatusModel::offersUndo() const { return status_ && status_->canUndoLastInsertion(); }

void MenuBarStatusModel::startDictation() {
  if (!status_ || !in("ready")) return;
  // A take that cannot be transcribed is not recorded: the row leads to what mends it.
  if (needsSetup()) return status_->openSetup();
  status_->toggleDictation();
}
void MenuBarStatusModel::pauseOrResume() {
  if (status_ && in("listening")) status_->pauseOrResume();
}
void MenuBarStatusModel::stop() {
  // `startDictation` sends the same toggle, so the mode check is what keeps a late Stop from being
  // sent in the ready look.
  if (status_ && in("listening")) status_->toggleDictation();
}
void MenuBarStatusModel::cancel() {
  if (!status_) return;
  if (in("listening")) {
    status_->cancelRecording();
  } else if (in("transcribing")) {
    status_->cancelTranscription();
  }
}
void MenuBarStatusModel::undo() {
  if (status_ && in("done") && offersUndo()) status_->undoLastInsertion();
}
void MenuBarStatusModel::retry() {
  if (status_ && in("failed") && offersRetry()) status_->retryPending();
}
void MenuBarStatusModel::discard() {
  if (status_ && in("failed") && offersRetry()) status_->discardOldestPending();
}
void MenuBarStatusModel::dismiss() {
  // The opposite condition to `retry` and `discard`: while a take can be retried, dismissing does
  // nothing.
  if (status_ && in("failed") && !offersRetry()) status_->dismissFailure();
}

}  // namespace quillory
