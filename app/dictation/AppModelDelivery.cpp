// Delivery of a dictation: a new note pasted into the target application (or left on the
// clipboard, or only kept as a note), or an extended note; and sending a stored note to the last application. The paste,
// the copy and bringing the target to the front are the delivery model's.
#include "app/dictation/AppModel.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {

bool AppModel::shouldActivateTargetApp(const std::optional<Uuid>& noteId) const {
  return s_.autoPaste && canPasteIntoOtherApps() && !delivery_.asksFirst() &&
         (!noteId || !x_.history.find(*noteId));
}

Transcript AppModel::deliverDictation(const std::string& text, const std::optional<std::string>& raw,
                                      const AudioStore::Pending& take,
                                      const std::optional<Transcript::Latency>& latency, bool targetReached,
                                      bool noteOnly) {
  const Date now = x_.scheduler.wallNow();
  keptOnlyAsNote_ = false;
  if (continuing_) {
    if (auto found = x_.history.find(*continuing_)) {
      Transcript note = found->dictated(text, raw, now, take.duration);
      if (auto kept = keepTake(take, note.id)) note.audioFiles.push_back(*kept);
      x_.history.replace(note);
      didExtendNote_ = true;
      delivery_.copyToClipboard(note.text);
      return note;
    }
  }
  continuing_.reset();
  didExtendNote_ = false;
  Transcript note = Transcript::make(text, now, take.duration, usedModel_, latency, raw);
  if (auto kept = keepTake(take, note.id)) note.audioFiles.push_back(*kept);
  if (noteOnly) {
    keptOnlyAsNote_ = true;
    x_.history.add(note);
    return note;
  }
  setCanPasteIntoOtherApps(x_.desktop.isTrusted());
  const bool askFirst = s_.autoPaste && canPasteIntoOtherApps() && delivery_.asksFirst();
  // When the target application could not be brought back, the text is not pasted into whatever
  // else has the focus: it stays on the clipboard. Where the clipboard takes no write, the text
  // goes nowhere but into its note, which then records no delivery.
  const bool clipboard = delivery_.clipboardWritable();
  const bool paste = s_.autoPaste && canPasteIntoOtherApps() && !askFirst && targetReached && clipboard;
  if (destination_.bundleIdentifier && clipboard) {
    note.delivery = Transcript::Delivery{destination_.appName, destination_.bundleIdentifier,
                                         paste ? Transcript::Delivery::Result::pasted
                                               : Transcript::Delivery::Result::copied,
                                         now};
  }
  x_.history.add(note);
  if (paste) {
    delivery_.pasteAndCheck(text, destination_.bundleIdentifier, note.id);
  } else {
    delivery_.copyToClipboard(text);
    // The status names the application the note names, which could not be brought back.
    if (!targetReached && !askFirst && clipboard) {
      delivery_.setPaletteCopyFallback(true, note.delivery ? note.delivery->appName : std::string());
    }
  }
  return note;
}

std::optional<std::string> AppModel::keepTake(const AudioStore::Pending& take, const Uuid& noteId) {
  if (!s_.keepAudio) return std::nullopt;
  return x_.audio.keepRecording(take, noteId, Uuid::random().string());
}

void AppModel::sendNoteToLastApp(const Transcript& note) {
  const auto& lastApp = delivery_.lastExternalApp();
  if (!lastApp || !canPasteIntoOtherApps()) {
    delivery_.copyToClipboard(note.text);
    delivery_.setPaletteCopyFallback(true);
    setPhase(Phase::success());
    scheduleIdleReset();
    return;
  }
  const DictationDestination app = *lastApp;
  emit menuBarWindowCloseRequested();
  delivery_.activateTargetApp(app.bundleIdentifier, [this, app, note](bool reached) {
    after(0.12, [this, app, note, reached] {
      destination_ = app;
      didExtendNote_ = false;
      delivery_.setPaletteCopyFallback(false);
      if (!reached) {
        // The application could not be brought back: nothing is pasted elsewhere.
        delivery_.copyToClipboard(note.text);
        delivery_.setPaletteCopyFallback(true);
        setPhase(Phase::success());
        scheduleIdleReset();
        return;
      }
      const Date now = x_.scheduler.wallNow();
      // Recorded first: the paste's verdict may come at once (a refused target) and corrects it.
      if (auto stored = x_.history.find(note.id)) {
        stored->delivery = Transcript::Delivery{app.appName, app.bundleIdentifier, Transcript::Delivery::Result::pasted, now};
        x_.history.replace(*stored);
      }
      delivery_.pasteAndCheck(note.text, app.bundleIdentifier, note.id);
      setPhase(Phase::success());
      scheduleIdleReset();
    });
  });
}

}  // namespace quillory
