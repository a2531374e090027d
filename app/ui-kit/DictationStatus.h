#pragma once
// What the status pill and the menu bar's status row show of a dictation, and the controls the
// row offers. The dictation controller provides it (the program binds it to its model and
// recorder); the kit's views and view models read only this.
#include <QObject>
#include <QString>
#include <optional>

#include "platform/accessibility/Accessibility.h"

namespace quillory {

class DictationStatus : public QObject {
  Q_OBJECT
  // "idle", "recording", "transcribing", "success" or "failure".
  Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
  Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(bool pasteDropped READ pasteDropped NOTIFY pasteDroppedChanged)
  // The delivered text reached neither the application nor the clipboard: only its note has it.
  Q_PROPERTY(bool onlyInNotes READ onlyInNotes NOTIFY changed)
  // Escape cancels the recording from wherever the focus is (the desktop lets the program take it).
  Q_PROPERTY(bool escapeCancels READ escapeCancels NOTIFY changed)
  Q_PROPERTY(QString liveText READ liveText NOTIFY changed)
  Q_PROPERTY(bool stopsAfterSilence READ stopsAfterSilence NOTIFY changed)
  // "⌥ S to change it" after a delivery the palette can change, else empty.
  Q_PROPERTY(QString changeHint READ changeHint NOTIFY changed)
  Q_PROPERTY(bool canUndoLastInsertion READ canUndoLastInsertion NOTIFY changed)
  Q_PROPERTY(bool canRetryPending READ canRetryPending NOTIFY changed)
  Q_PROPERTY(QString retryPendingTitle READ retryPendingTitle NOTIFY changed)
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
  // What keeps a take from being transcribed, said before it is recorded; empty when nothing does.
  Q_PROPERTY(QString setupNotice READ setupNotice NOTIFY changed)
  // The record shortcut as glyphs and key name ("⌥ Space"), and the route's title ("Cloud").
  Q_PROPERTY(QString shortcutText READ shortcutText NOTIFY changed)
  Q_PROPERTY(QString routeTitle READ routeTitle NOTIFY changed)
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY recorderChanged)
  Q_PROPERTY(double level READ level NOTIFY recorderChanged)
  Q_PROPERTY(double elapsed READ elapsed NOTIFY recorderChanged)

 public:
  using QObject::QObject;

  virtual QString phase() const = 0;
  virtual QString failureMessage() const = 0;
  // Failures so far: each one counts, also one equal to the last, so that every failed press is
  // answered.
  virtual int failureCount() const = 0;
  virtual QString statusText() const = 0;
  virtual bool pasteDropped() const = 0;
  virtual bool onlyInNotes() const = 0;
  virtual bool escapeCancels() const = 0;
  virtual QString liveText() const = 0;
  virtual bool stopsAfterSilence() const = 0;
  virtual QString changeHint() const = 0;
  virtual bool canUndoLastInsertion() const = 0;
  virtual bool canRetryPending() const = 0;
  virtual QString retryPendingTitle() const = 0;
  virtual int pendingCount() const = 0;
  virtual QString setupNotice() const = 0;
  virtual QString shortcutText() const = 0;
  virtual QString routeTitle() const = 0;
  virtual bool isPaused() const = 0;
  virtual double level() const = 0;
  virtual double elapsed() const = 0;
  // For the pill: the setting that shows it, whether the take continues a note, and the caret
  // captured when the recording started (y-up screen coordinates).
  virtual bool showsStatusPill() const = 0;
  virtual bool continuing() const = 0;
  virtual std::optional<Rect> recordingCaret() const = 0;

  // The status row's controls.
  Q_INVOKABLE virtual void toggleDictation() = 0;
  Q_INVOKABLE virtual void pauseOrResume() = 0;
  Q_INVOKABLE virtual void cancelRecording() = 0;
  Q_INVOKABLE virtual void cancelTranscription() = 0;
  Q_INVOKABLE virtual void undoLastInsertion() = 0;
  Q_INVOKABLE virtual void retryPending() = 0;
  Q_INVOKABLE virtual void discardOldestPending() = 0;
  // Back to idle after a failure (and no note continued); nothing in any other phase.
  Q_INVOKABLE virtual void dismissFailure() = 0;
  // Opens the settings page that mends the setup notice.
  Q_INVOKABLE virtual void openSetup() = 0;

 signals:
  void phaseChanged();
  void pasteDroppedChanged();
  void recorderChanged();
  void changed();
};

}  // namespace quillory
