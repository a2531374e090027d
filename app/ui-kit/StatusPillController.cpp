/*
 * Turns changes of the dictation's status into showing, placing, holding and hiding one window.
 * The two signal handlers drop repeats and post the work to the scheduler; phaseChanged() then
 * reads the status afresh and picks between show(), hold() and hide(). A pill is up exactly while
 * panel_ is set, and holdUntil_ carries a result's deadline across the model's return to idle. The
 * callbacks hold a QPointer, so one that fires after the controller is gone does nothing.
 */
#include "app/ui-kit/StatusPillController.h"

namespace quillory {

StatusPillController::StatusPillController(Scheduler& scheduler, WindowFactory makeWindow, CaretReader caretNow,
                                           QObject* parent)
    : QObject(parent), scheduler_(scheduler), makeWindow_(std::move(makeWindow)), caretNow_(std::move(caretNow)) {}

StatusPillController::~StatusPillController() = default;

void StatusPillController::start(DictationStatus& status) {
  for (const auto& c : connections_) disconnect(c);
  connections_.clear();
  app_ = &status;
  // Each new value is handled on a later turn of the loop, never inside the model's own change.
  connections_.push_back(connect(&status, &DictationStatus::phaseChanged, this, [this] {
    if (!app_) return;
    // The failure count is part of the comparison, so the same failure with the same message still
    // counts as new, while a bare repeat of the signal does not.
    const SeenPhase seen{app_->phase(), app_->failureMessage(), app_->failureCount()};
    if (lastPhase_ == seen) return;
    lastPhase_ = seen;
    QPointer<StatusPillController> self(this);
    scheduler_.schedule(Seconds(0), [self] {
      if (self) self->phaseChanged();
    });
  }));
  connections_.push_back(connect(&status, &DictationStatus::pasteDroppedChanged, this, [this] {
    if (!app_) return;
    const bool dropped = app_->pasteDropped();
    if (lastPasteDropped_ == dropped) return;
    lastPasteDropped_ = dropped;
    if (!dropped) return;
    QPointer<StatusPillController> self(this);
    scheduler_.schedule(Seconds(0), [self] {
      if (self) self->hold(kDroppedHold);
    });
  }));
  // The present values count as already seen: a status that is in mid-take now brings up no pill
  // until its next change.
  lastPhase_ = SeenPhase{status.phase(), status.failureMessage(), status.failureCount()};
  lastPasteDropped_ = status.pasteDropped();
}

void StatusPillController::phaseChanged() {
  if (!app_ || !app_->showsStatusPill() || app_->continuing() || (statusShownInWindow && statusShownInWindow())) {
    hide();
    return;
  }
  const QString phase = app_->phase();
  if (phase == QLatin1String("idle")) {
    // A success at 0 s holds until 2.2 s; idle at 1.2 s leaves r = 1.0, and the hide is set again
    // for that rest.
    const double r = Seconds(holdUntil_ - scheduler_.now()).count();
    if (holdUntil_ != SteadyTime::min() && r > 0) {
      scheduleHide(r);
    } else {
      hide();
    }
  } else if (phase == QLatin1String("recording")) {
    show(true);
  } else if (phase == QLatin1String("transcribing")) {
    show(false);
  } else if (phase == QLatin1String("success")) {
    show(false);
    hold(app_->pasteDropped() ? kDroppedHold : kSuccessHold);
  } else if (phase == QLatin1String("failure")) {
    show(false);
    hold(kFailureHold);
  }
}

void StatusPillController::show(bool recording) {
  hideTask_.reset();
  if (!app_) return;
  if (!panel_) {
    // hide() leaves the old deadline standing, so a new window has to clear it, or the next idle
    // would wait out the previous result's hold.
    holdUntil_ = SteadyTime::min();
    panel_ = makeWindow_(*app_);
    anchoredToCaret_ = false;
    if (!recording) {
      place(std::nullopt);
      if (panel_) panel_->orderFront();
      return;
    }
  } else if (!recording) {
    return;
  }
  // A recording that starts while an earlier pill is still up keeps that pill where it is.
  if (anchoredToCaret_) return;
  // Set before the delay has passed, so that a second recording phase does not schedule another
  // anchoring. A new window is not ordered front until anchorToCaret() has placed it.
  anchoredToCaret_ = true;
  QPointer<StatusPillController> self(this);
  anchorTask_ = ScheduledTask(scheduler_, Seconds(kAnchorDelay), [self] {
    if (self) self->anchorToCaret();
  });
}

void StatusPillController::hold(double seconds) {
  const SteadyTime until = scheduler_.now() + std::chrono::duration_cast<SteadyTime::duration>(Seconds(seconds));
  holdUntil_ = std::max(holdUntil_, until);
  scheduleHide(seconds);
}

void StatusPillController::scheduleHide(double seconds) {
  QPointer<StatusPillController> self(this);
  hideTask_ = ScheduledTask(scheduler_, Seconds(seconds), [self] {
    if (!self) return;
    if (!self->app_) {
      self->hide();
      return;
    }
    const QString phase = self->app_->phase();
    // Asked when the timer fires: a new take may have begun whose own phaseChanged() has not yet
    // run to cancel this hide.
    if (phase == QLatin1String("recording") || phase == QLatin1String("transcribing")) return;
    self->hide();
  });
}

void StatusPillController::hide() {
  hideTask_.reset();
  anchorTask_.reset();
  panel_.reset();
  anchoredToCaret_ = false;
}

void StatusPillController::anchorToCaret() {
  if (!panel_) return;
  // The caret captured with the recording comes before one read now; with neither, the pill goes
  // to the bottom of the screen.
  std::optional<Rect> caret = app_ ? app_->recordingCaret() : std::nullopt;
  if (!caret && caretNow_) caret = caretNow_();
  place(caret);
  panel_->orderFront();
}

void StatusPillController::place(const std::optional<Rect>& caret) {
  if (!panel_ || !app_) return;
  const auto origin = placePill(caret, panel_->screens(), panel_->mainScreen());
  if (!origin) return;  // no screen at all: the window stays where the system put it
  panel_->setCaretAlignment(origin->atCaret);
  panel_->moveTo(origin->x, origin->y);
}

}  // namespace quillory
