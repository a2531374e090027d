/*
 * Stands in for the dictation controller in tests of the views that read a dictation. The getters
 * return plain public fields, so a test sets up a state by writing them and then has the change
 * announced. The setters store their values first and emit afterwards, so that a slot reading back
 * during the signal sees the new state. The controls only count their calls, except for dismissing
 * a failure, which also moves the phase.
 */
#pragma once
// A dictation status for tests: every value settable, every control counted.
#include <map>
#include <string>

#include "app/ui-kit/DictationStatus.h"

namespace quillory::testing {

class FakeDictationStatus final : public DictationStatus {
 public:
  // Writing a field directly emits nothing: a view already bound to it follows only after a setter
  // has run or the test has emitted the matching signal itself.
  QString phaseValue = QStringLiteral("idle");
  QString message;
  QString status = QStringLiteral("Ready");
  bool dropped = false;
  bool notesOnly = false;
  bool escapeWorks = true;
  QString live;
  bool silenceStop = false;
  QString hint;
  bool canUndo = false;
  bool canRetry = false;
  QString retryTitle = QStringLiteral("Transcribe again");
  int pending = 0;
  QString notice;
  QString shortcut = QStringLiteral("⌥ Space");
  QString route = QStringLiteral("Cloud");
  bool paused = false;
  double levelValue = 0.03;
  double elapsedValue = 0;
  bool showsPill = true;
  bool continuingNote = false;
  std::optional<Rect> caret;
  // Keyed by the method's name. The first call creates the entry at zero before counting it, so a
  // control that was never used has no entry.
  std::map<std::string, int> calls;

  int failures = 0;

  // Leaving out `failure` clears the message of an earlier failure. Both signals are needed, since
  // the phase and its message notify through phaseChanged while properties such as the status text
  // notify through changed.
  void setPhase(const QString& phase, const QString& failure = {}) {
    phaseValue = phase;
    message = failure;
    // Counts a repeated failure with the same message too, and is not reset when the phase goes
    // back to idle.
    if (phase == QLatin1String("failure")) ++failures;
    emit phaseChanged();
    emit changed();
  }
  void setDropped(bool value) {
    dropped = value;
    emit pasteDroppedChanged();
    emit changed();
  }
  // Emits recorderChanged alone, the one signal that the level, elapsed and paused properties
  // notify through.
  void setRecorder(double level, double elapsed, bool isPaused) {
    levelValue = level;
    elapsedValue = elapsed;
    paused = isPaused;
    emit recorderChanged();
  }

  QString phase() const override { return phaseValue; }
  QString failureMessage() const override { return message; }
  int failureCount() const override { return failures; }
  QString statusText() const override { return status; }
  bool pasteDropped() const override { return dropped; }
  bool onlyInNotes() const override { return notesOnly; }
  bool escapeCancels() const override { return escapeWorks; }
  QString liveText() const override { return live; }
  bool stopsAfterSilence() const override { return silenceStop; }
  QString changeHint() const override { return hint; }
  bool canUndoLastInsertion() const override { return canUndo; }
  bool canRetryPending() const override { return canRetry; }
  QString retryPendingTitle() const override { return retryTitle; }
  int pendingCount() const override { return pending; }
  QString setupNotice() const override { return notice; }
  QString shortcutText() const override { return shortcut; }
  QString routeTitle() const override { return route; }
  bool isPaused() const override { return paused; }
  double level() const override { return levelValue; }
  double elapsed() const override { return elapsedValue; }
  bool showsStatusPill() const override { return showsPill; }
  bool continuing() const override { return continuingNote; }
  std::optional<Rect> recordingCaret() const override { return caret; }

  void toggleDictation() override { ++calls["toggleDictation"]; }
  void pauseOrResume() override { ++calls["pauseOrResume"]; }
  void cancelRecording() override { ++calls["cancelRecording"]; }
  void cancelTranscription() override { ++calls["cancelTranscription"]; }
  void undoLastInsertion() override { ++calls["undoLastInsertion"]; }
  void retryPending() override { ++calls["retryPending"]; }
  void discardOldestPending() override { ++calls["discardOldestPending"]; }
  void openSetup() override { ++calls["openSetup"]; }
  void dismissFailure() override {
    ++calls["dismissFailure"];
    // The call is counted in any phase, but only a failure goes back to idle; a recording in
    // progress stays as it is.
    if (phaseValue == QLatin1String("failure")) setPhase(QStringLiteral("idle"));
  }
};

}  // namespace quillory::testing
