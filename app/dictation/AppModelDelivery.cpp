// Delivery of a dictation: a new note pasted into the target application (or left on the
// clipboard), or an extended note; the paste with its clipboard restore and read-back, bringing
// the target to the front, undo, and sending a stored note to the last application.
#include "app/dictation/AppModel.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {
namespace {

constexpr double kActivationPoll = 0.02;
constexpr int kActivationSleeps = 30;
constexpr double kActivationSettle = 0.05;

bool isFrontmost(DeliveryDesktop& desktop, const std::string& identifier) {
  const auto app = desktop.frontmost();
  return app && app->identifier == identifier;
}

}  // namespace

bool AppModel::asksFirst() const {
  // Without a palette window nothing could be chosen: the dictation is delivered at once.
  return s_.paletteTiming == PaletteTiming::askFirst && x_.palette != nullptr;
}

void AppModel::setPaletteCopyFallback(bool value) {
  if (paletteCopyFallback_ == value) return;
  paletteCopyFallback_ = value;
  emit deliveryChanged();
}

bool AppModel::shouldActivateTargetApp(const std::optional<Uuid>& noteId) const {
  return s_.autoPaste && canPasteIntoOtherApps() && !asksFirst() &&
         (!noteId || !x_.history.find(*noteId));
}

void AppModel::copyToClipboard(const std::string& text) {
  auto& pasteboard = x_.desktop.pasteboard();
  pasteboard.clear();
  pasteboard.setString(text);
}

Transcript AppModel::deliverDictation(const std::string& text, const std::optional<std::string>& raw,
                                      const AudioStore::Pending& take,
                                      const std::optional<Transcript::Latency>& latency, bool targetReached) {
  const Date now = x_.scheduler.wallNow();
  if (continuing_) {
    if (auto found = x_.history.find(*continuing_)) {
      Transcript note = found->dictated(text, raw, now, take.duration);
      if (auto kept = keepTake(take, note.id)) note.audioFiles.push_back(*kept);
      x_.history.replace(note);
      didExtendNote_ = true;
      copyToClipboard(note.text);
      return note;
    }
  }
  continuing_.reset();
  didExtendNote_ = false;
  Transcript note = Transcript::make(text, now, take.duration, usedModel_, latency, raw);
  if (auto kept = keepTake(take, note.id)) note.audioFiles.push_back(*kept);
  setCanPasteIntoOtherApps(x_.desktop.isTrusted());
  const bool askFirst = s_.autoPaste && canPasteIntoOtherApps() && asksFirst();
  // When the target application could not be brought back, the text is not pasted into whatever
  // else has the focus: it stays on the clipboard.
  const bool paste = s_.autoPaste && canPasteIntoOtherApps() && !askFirst && targetReached;
  if (destination_.bundleIdentifier) {
    note.delivery = Transcript::Delivery{destination_.appName, destination_.bundleIdentifier,
                                         paste ? Transcript::Delivery::Result::pasted
                                               : Transcript::Delivery::Result::copied,
                                         now};
  }
  x_.history.add(note);
  if (paste) {
    setLastInsertion(Insertion{text, destination_.bundleIdentifier, now});
    pasteAndCheck(text, note.id);
  } else {
    copyToClipboard(text);
    if (!targetReached && !askFirst) setPaletteCopyFallback(true);
  }
  return note;
}

void AppModel::pasteAndCheck(const std::string& text, const std::optional<Uuid>& noteId) {
  lastPasteCheck_.reset();
  pasteDropped_ = false;
  emit deliveryChanged();
  // The caller has noted the insertion: a newer delivery or an undo by the time the field is read
  // back makes the result stale.
  const auto noted = lastInsertion_;
  x_.desktop.paste(text, s_.restoreClipboard, [this, alive = guard_.token(), noted, text, noteId](FieldChange change) {
    if (alive) pasteChecked(change, noted, text, noteId);
  });
}

void AppModel::pasteWithRestore(const std::string& text) {
  x_.desktop.paste(text, s_.restoreClipboard, nullptr);
}

void AppModel::activateTargetApp(const std::optional<std::string>& identifier, std::function<void(bool)> done) {
  if (x_.palette != nullptr) x_.palette->resignKey();
  if (!identifier) return done(true);
  if (isFrontmost(x_.desktop, *identifier)) return done(true);
  if (!x_.desktop.activate(*identifier)) return done(false);
  if (isFrontmost(x_.desktop, *identifier)) return after(kActivationSettle, [done] { done(true); });
  pollActivation(*identifier, 0, std::move(done));
}

void AppModel::pollActivation(const std::string& identifier, int sleeps, std::function<void(bool)> done) {
  after(kActivationPoll, [this, identifier, sleeps, done] {
    const int slept = sleeps + 1;
    if (slept >= kActivationSleeps) return done(isFrontmost(x_.desktop, identifier));
    if (isFrontmost(x_.desktop, identifier)) return after(kActivationSettle, [done] { done(true); });
    pollActivation(identifier, slept, done);
  });
}

void AppModel::pasteChecked(FieldChange change, const std::optional<Insertion>& noted, const std::string& text,
                            const std::optional<Uuid>& noteId) {
  // A newer delivery or an undo happened meanwhile: this result is stale.
  if (lastInsertion_ != noted) return;
  lastPasteCheck_ = change;
  std::optional<Transcript::Delivery::Result> result;
  if (change == FieldChange::Landed) result = Transcript::Delivery::Result::checked;
  if (change == FieldChange::Unchanged) {
    copyToClipboard(text);
    pasteDropped_ = true;
    setLastInsertion(std::nullopt);
    result = Transcript::Delivery::Result::dropped;
  }
  if (result && noteId) {
    if (auto note = x_.history.find(*noteId); note && note->delivery) {
      note->delivery->result = *result;
      x_.history.replace(*note);
    }
  }
  emit deliveryChanged();
  emit statusChanged();
}

std::optional<std::string> AppModel::keepTake(const AudioStore::Pending& take, const Uuid& noteId) {
  if (!s_.keepAudio) return std::nullopt;
  return x_.audio.keepRecording(take, noteId, Uuid::random().string());
}

void AppModel::setLastInsertion(std::optional<Insertion> insertion) {
  lastInsertion_ = std::move(insertion);
  emit deliveryChanged();
  // Undo is offered for a while only: say so when that time is up.
  if (lastInsertion_) after(kUndoWindowSeconds, [this] { emit deliveryChanged(); });
}

bool AppModel::canUndoLastInsertion() const {
  return lastInsertion_ && secondsBetween(lastInsertion_->insertedAt, x_.scheduler.wallNow()) < kUndoWindowSeconds;
}

void AppModel::undoLastInsertion() {
  if (!lastInsertion_) return;
  x_.desktop.undo(*lastInsertion_, [this, alive = guard_.token()](bool undone) {
    if (!alive || !undone) return;
    setLastInsertion(std::nullopt);
    setPhase(Phase::idle());
  });
}

void AppModel::sendNoteToLastApp(const Transcript& note) {
  if (!lastExternalApp_ || !canPasteIntoOtherApps()) {
    copyToClipboard(note.text);
    setPaletteCopyFallback(true);
    setPhase(Phase::success());
    scheduleIdleReset();
    return;
  }
  const DictationDestination app = *lastExternalApp_;
  emit menuBarWindowCloseRequested();
  activateTargetApp(app.bundleIdentifier, [this, app, note](bool reached) {
    after(0.12, [this, app, note, reached] {
      destination_ = app;
      didExtendNote_ = false;
      setPaletteCopyFallback(false);
      if (!reached) {
        // The application could not be brought back: nothing is pasted elsewhere.
        copyToClipboard(note.text);
        setPaletteCopyFallback(true);
        setPhase(Phase::success());
        scheduleIdleReset();
        return;
      }
      const Date now = x_.scheduler.wallNow();
      setLastInsertion(Insertion{note.text, app.bundleIdentifier, now});
      pasteAndCheck(note.text, note.id);
      if (auto stored = x_.history.find(note.id)) {
        stored->delivery = Transcript::Delivery{app.appName, app.bundleIdentifier, Transcript::Delivery::Result::pasted, now};
        x_.history.replace(*stored);
      }
      setPhase(Phase::success());
      scheduleIdleReset();
    });
  });
}

void AppModel::offerPalette(const Transcript& note, const std::string& text) {
  if (s_.paletteTiming == PaletteTiming::off || x_.palette == nullptr) return;
  auto actions = rankedPaletteActions(5);
  if (actions.empty()) return;
  if (!asksFirst() && !lastInsertion_) return;
  PaletteSession session;
  session.text = text;
  session.actions = std::move(actions);
  session.placement = s_.palettePlacement;
  if (s_.paletteOrigin) session.savedOrigin = ScreenPoint{s_.paletteOrigin->first, s_.paletteOrigin->second};
  session.caretHint = recordingCaret_;
  if (s_.paletteShortcutEnabled) session.moreShortcut = s_.paletteShortcut.display();
  const AliveToken alive = guard_.token();
  const Uuid id = note.id;
  const auto bundle = destination_.bundleIdentifier;
  session.onPick = [this, alive, id, bundle](const TextAction& action) {
    if (alive) startPaletteAction(action, id, bundle);
  };
  session.onMore = [this, alive, id](const std::optional<std::string>& instruction) {
    if (alive) openCommandBarForNote(id, instruction);
  };
  session.onDismiss = [this, alive, id] {
    if (alive) pasteNoteIfAbandoned(id);
  };
  session.onMoved = [this, alive](ScreenPoint point) {
    if (alive) setPaletteOrigin(point);
  };
  x_.palette->show(std::move(session));
}

void AppModel::pasteNoteIfAbandoned(const Uuid& noteId) {
  // The palette asked first and was closed without a pick: the note goes in as it stands.
  if (!asksFirst() || lastInsertion_ || !s_.autoPaste || !canPasteIntoOtherApps()) {
    return;
  }
  const auto note = x_.history.find(noteId);
  if (!note) return;
  const auto identifier = destination_.bundleIdentifier;
  const std::string text = note->text;
  activateTargetApp(identifier, [this, identifier, text](bool reached) {
    // Not into whatever else has the focus: the note goes on the clipboard instead.
    if (!reached) {
      copyToClipboard(text);
      setPaletteCopyFallback(true);
      return;
    }
    pasteWithRestore(text);
    setLastInsertion(Insertion{text, identifier, x_.scheduler.wallNow()});
    setPaletteCopyFallback(false);
  });
}

}  // namespace quillory
