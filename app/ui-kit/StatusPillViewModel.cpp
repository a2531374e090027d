/*
 * Derives the pill's texts, badge and colours from the dictation's status at each read; the one
 * value kept from the status is heldPhase_. The four signals connected here all go out as a single
 * changed(), on which the view reads the properties again. Title, hint, badge and alert ask
 * displayPhase() and not the status's own phase, so they agree with each other once the status is
 * back to idle.
 */
#include "app/ui-kit/StatusPillViewModel.h"

#include "app/i18n/Localized.h"
#include "app/ui-kit/KitFormat.h"

namespace quillory {

StatusPillViewModel::StatusPillViewModel(DictationStatus& status, bool atCaret, QObject* parent)
    : QObject(parent), status_(&status), atCaret_(atCaret) {
  // A model made in the middle of a take has missed that phase's signal, so the phase is taken up
  // here. Made while idle, it holds "idle" and has an empty title.
  if (status.phase() != QLatin1String("idle")) heldPhase_ = status.phase();
  connect(&status, &DictationStatus::phaseChanged, this, [this] {
    // Stored before changed() goes out, because the reads which that signal sets off already
    // depend on it.
    if (status_ && status_->phase() != QLatin1String("idle")) heldPhase_ = status_->phase();
    emit changed();
  });
  connect(&status, &DictationStatus::changed, this, &StatusPillViewModel::changed);
  connect(&status, &DictationStatus::pasteDroppedChanged, this, &StatusPillViewModel::changed);
  connect(&status, &DictationStatus::recorderChanged, this, &StatusPillViewModel::changed);
}

QString StatusPillViewModel::displayPhase() const {
  if (!status_) return heldPhase_;
  const QString phase = status_->phase();
  return phase == QLatin1String("idle") ? heldPhase_ : phase;
}

QString StatusPillViewModel::title() const {
  if (!status_) return {};
  const QString phase = displayPhase();
  if (phase == QLatin1String("recording")) return elapsedText(status_->elapsed());
  if (phase == QLatin1String("transcribing")) return localizedQ("Transcribing…");
  if (phase == QLatin1String("success") || phase == QLatin1String("failure")) return status_->statusText();
  return {};
}

QString StatusPillViewModel::subtitle() const {
  if (!status_) return {};
  const QString phase = displayPhase();
  if (phase == QLatin1String("recording")) {
    // Said only where Escape reaches the program.
    if (status_->stopsAfterSilence()) {
      return status_->escapeCancels() ? localizedQ("stops when you pause · esc cancels")
                                      : localizedQ("stops when you pause");
    }
    return status_->escapeCancels() ? localizedQ("esc to cancel") : QString();
  }
  if (phase == QLatin1String("success") && !status_->pasteDropped()) return status_->changeHint();
  return {};
}

QString StatusPillViewModel::badgeSymbol() const {
  const QString phase = displayPhase();
  // onlyInNotes() is asked before pasteDropped(), so it decides the badge when both are true.
  if (phase == QLatin1String("success")) {
    // A check only for text that was delivered or copied.
    if (status_ && status_->onlyInNotes()) return QStringLiteral("exclamationmark");
    return status_ && status_->pasteDropped() ? QStringLiteral("doc.on.clipboard") : QStringLiteral("checkmark");
  }
  if (phase == QLatin1String("failure")) return QStringLiteral("exclamationmark");
  return {};
}

QString StatusPillViewModel::badgeTint() const {
  // Everything but the check is a "warning", the empty symbol of a phase without a badge included.
  return badgeSymbol() == QLatin1String("checkmark") ? QStringLiteral("success") : QStringLiteral("warning");
}

// A dropped paste or a text only in the notes gives the alert look whatever the phase, "success"
// included.
bool StatusPillViewModel::alert() const {
  return displayPhase() == QLatin1String("failure") ||
         (status_ && (status_->pasteDropped() || status_->onlyInNotes()));
}

}  // namespace quillory
