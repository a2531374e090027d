/*
 * Delivers text in separate steps: activateTargetApp tells its caller whether the target was
 * reached, and a paste or copy call then moves the text. Both kinds of paste note the insertion
 * before they ask the desktop, and their callbacks compare it with the copy they captured, so the
 * answer to a superseded or undone paste is ignored. Only the checked paste also takes a serial
 * number, holds back queued work and writes its result into the stored note. Desktop callbacks and
 * timers hold a lifetime token or guard, because they can come after the model is gone.
 */
#include "app/dictation/DeliveryModel.h"

#include <utility>

#include "app/dictation/SettingsModel.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {
namespace {

constexpr double kActivationPoll = 0.02;
// With the poll interval this gives 30 × 0.02 = 0.6 s of waiting at most.
constexpr int kActivationSleeps = 30;
constexpr double kActivationSettle = 0.05;

bool isFrontmost(DeliveryDesktop& desktop, const std::string& identifier) {
  const auto app = desktop.frontmost();
  return app && app->identifier == identifier;
}

}  // namespace

DeliveryModel::DeliveryModel(DeliveryDesktop& desktop, Scheduler& scheduler, HistoryStore& history,
                             SettingsModel& settings, ActionPalette* palette, QObject* parent)
    : QObject(parent),
      desktop_(desktop),
      scheduler_(scheduler),
      history_(history),
      settings_(settings),
      palette_(palette) {}

void DeliveryModel::after(double seconds, std::function<void()> work) {
  scheduler_.schedule(Seconds(seconds), guard_.guard(std::move(work)));
}

// Signals now and once more when the undo window ends. The timer of a replaced insertion still
// fires; its extra signal only makes listeners read the state again.
void DeliveryModel::setLastInsertion(std::optional<Insertion> insertion) {
  lastInsertion_ = std::move(insertion);
  emit deliveryChanged();
  // Undo is offered for a while only: say so when that time is up.
  if (lastInsertion_) after(kUndoWindowSeconds, [this] { emit deliveryChanged(); });
}

bool DeliveryModel::canUndoLastInsertion() const {
  // The comparison is strict, so the offer is already over when exactly the window's length has
  // passed.
  return lastInsertion_ && secondsBetween(lastInsertion_->insertedAt, scheduler_.wallNow()) < kUndoWindowSeconds;
}

void DeliveryModel::undoLastInsertion() {
  if (!lastInsertion_) return;
  desktop_.undo(*lastInsertion_, [this, alive = guard_.token()](bool done) {
    // A failed undo leaves the insertion in place.
    if (!alive || !done) return;
    setLastInsertion(std::nullopt);
    emit undone();
  });
}

void DeliveryModel::setPaletteCopyFallback(bool value, std::string missed) {
  // A missed application has meaning only together with the fallback.
  if (!value) missed.clear();
  if (paletteCopyFallback_ == value && missedApplication_ == missed) return;
  paletteCopyFallback_ = value;
  missedApplication_ = std::move(missed);
  emit deliveryChanged();
}

// Leaves the last insertion alone, so an earlier text can still be undone while a new take runs.
void DeliveryModel::forgetPasteCheck() {
  lastPasteCheck_.reset();
  pasteDropped_ = false;
  pasteRefusal_.reset();
  clipboardWritten_ = true;
}

bool DeliveryModel::mayReceive(const RunningApplication& app) const {
  return !DeliveryTarget::isOwnApplication(app) && !DeliveryTarget::isSystemPrompt(app.identifier) &&
         !DeliveryTarget::isSystemPrompt(app.name);
}

void DeliveryModel::noteFrontmostApp(const RunningApplication& app) {
  // An ignored application leaves the earlier one remembered.
  if (!mayReceive(app) || !app.regular) return;
  DictationDestination destination;
  if (!app.identifier.empty()) destination.bundleIdentifier = app.identifier;
  destination.appName = app.name.empty() ? DictationDestination::unknown().appName : app.name;
  lastExternalApp_ = std::move(destination);
}

bool DeliveryModel::asksFirst() const {
  // Without a palette window nothing could be chosen: the dictation is delivered at once.
  return settings_.values().paletteTiming == PaletteTiming::askFirst && palette_ != nullptr;
}

void DeliveryModel::copyToClipboard(const std::string& text) {
  auto& pasteboard = desktop_.pasteboard();
  clipboardWritten_ = pasteboard.canWrite();
  // Returns before clearing, so a clipboard that takes no write is left as it was.
  if (!clipboardWritten_) return;
  pasteboard.clear();
  pasteboard.setString(text);
}

void DeliveryModel::pasteWithRestore(const std::string& text, const std::optional<std::string>& destination) {
  setLastInsertion(Insertion{text, destination, scheduler_.wallNow()});
  setPaletteCopyFallback(false);
  pasteRefusal_.reset();
  const auto noted = lastInsertion_;
  desktop_.paste(text, settings_.values().restoreClipboard, [this, alive = guard_.token(), noted](FieldChange change) {
    // Nothing was sent and the text is on the clipboard; a newer delivery meanwhile has its own say.
    if (!alive || change != FieldChange::Refused || lastInsertion_ != noted) return;
    // Set before the insertion is cleared, because clearing it signals and listeners then read the
    // reason.
    pasteRefusal_ = desktop_.lastRefusal();
    setLastInsertion(std::nullopt);
  });
}

void DeliveryModel::pasteAndCheck(const std::string& text, const std::optional<std::string>& destination,
                                  const std::optional<Uuid>& noteId) {
  setLastInsertion(Insertion{text, destination, scheduler_.wallNow()});
  lastPasteCheck_.reset();
  pasteChecking_ = true;
  // Work still waiting for an earlier paste is dropped here.
  afterCheck_.clear();
  pasteDropped_ = false;
  pasteRefusal_.reset();
  clipboardWritten_ = desktop_.pasteboard().canWrite();
  // setLastInsertion signalled before the fields above were reset, so listeners are told again.
  emit deliveryChanged();
  // A newer delivery or an undo by the time the field is read back makes the result stale.
  const auto noted = lastInsertion_;
  // The serial is raised while the callback is built, before paste runs, so even an immediate
  // answer carries the current number.
  desktop_.paste(text, settings_.values().restoreClipboard,
                 [this, alive = guard_.token(), noted, text, noteId, serial = ++pasteSerial_](FieldChange change) {
                   if (alive) pasteChecked(change, noted, text, noteId, serial);
                 });
}

void DeliveryModel::pasteChecked(FieldChange change, const std::optional<Insertion>& noted, const std::string& text,
                                 const std::optional<Uuid>& noteId, int serial) {
  // If paste 1 answers after paste 2 has started, 1 differs from 2: checking stays on and the work
  // queued for paste 2 is kept.
  if (serial == pasteSerial_) pasteChecking_ = false;
  // A newer delivery or an undo happened meanwhile: this result is stale.
  if (lastInsertion_ != noted) {
    if (serial == pasteSerial_) afterCheck_.clear();
    return;
  }
  lastPasteCheck_ = change;
  std::optional<Transcript::Delivery::Result> result;
  if (change == FieldChange::Landed) result = Transcript::Delivery::Result::checked;
  if (change == FieldChange::Refused) {
    // Nothing was sent; the text is on the clipboard already.
    pasteRefusal_ = desktop_.lastRefusal();
    setLastInsertion(std::nullopt);
    result = Transcript::Delivery::Result::copied;
  }
  if (change == FieldChange::Unchanged) {
    // A clipboard restore may have put the user's earlier text back by now, so the text is copied
    // again.
    copyToClipboard(text);
    pasteDropped_ = true;
    setLastInsertion(std::nullopt);
    result = Transcript::Delivery::Result::dropped;
  }
  // A Changed read-back sets no result, so the note keeps the one it had. A note deleted
  // meanwhile, or one without a delivery, is skipped.
  if (result && noteId) {
    if (auto note = history_.find(*noteId); note && note->delivery) {
      note->delivery->result = *result;
      history_.replace(*note);
    }
  }
  emit deliveryChanged();
  // The list is emptied before it is run, since the work may start another paste, which clears and
  // refills the member.
  for (auto& then : std::exchange(afterCheck_, {})) then();
}

void DeliveryModel::afterPasteCheck(std::function<void()> then) {
  if (!pasteChecking_) return then();
  afterCheck_.push_back(std::move(then));
}

// `done` may run before this returns: only the settling and polling paths wait.
void DeliveryModel::activateTargetApp(const std::optional<std::string>& identifier, std::function<void(bool)> done) {
  if (palette_ != nullptr) palette_->resignKey();
  if (!identifier) {
    // Whatever is in front takes it; where nothing is known to be, the paste's check refuses it.
    const auto front = desktop_.frontmost();
    return done(!front || mayReceive(*front));
  }
  // Only the identifier is known here, so the check by name has nothing to match.
  if (!mayReceive(RunningApplication{.identifier = *identifier})) return done(false);
  if (isFrontmost(desktop_, *identifier)) return done(true);
  if (!desktop_.activate(*identifier)) return done(false);
  if (isFrontmost(desktop_, *identifier)) return after(kActivationSettle, [done] { done(true); });
  pollActivation(*identifier, 0, std::move(done));
}

// Looks every 0.02 s. An application that comes to the front after 0.55 s is seen by the 28th
// look, at 0.56 s, and reported at 0.61 s after settling. The 30th look, at 0.6 s, decides at once
// without settling, so one that needs 0.65 s counts as not reached.
void DeliveryModel::pollActivation(const std::string& identifier, int sleeps, std::function<void(bool)> done) {
  after(kActivationPoll, [this, identifier, sleeps, done] {
    const int slept = sleeps + 1;
    if (slept >= kActivationSleeps) return done(isFrontmost(desktop_, identifier));
    if (isFrontmost(desktop_, identifier)) return after(kActivationSettle, [done] { done(true); });
    pollActivation(identifier, slept, done);
  });
}

}  // namespace quillory
