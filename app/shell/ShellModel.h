#pragma once
// What the shell needs of the dictation controller: the settings that decide the global input,
// the actions that shortcuts trigger, and the state the menu-bar icon shows. The controller
// implements it; the shell holds it weakly (QPointer) and does nothing once it is gone.
#include <QObject>
#include <cstdint>
#include <optional>
#include <string>

#include "app/notes-model/SettingsEnums.h"
#include "app/notes-model/ShortcutChoice.h"
#include "app/shell/TextInserter.h"
#include "platform/desktop/Frontmost.h"

namespace quillory {

class ShellModel : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual ShortcutChoice shortcut() const = 0;
  virtual PushToTalkMode pushToTalkMode() const = 0;
  // The accessibility trust as last seen; the shell also writes it.
  virtual bool canPasteIntoOtherApps() const = 0;
  virtual void setCanPasteIntoOtherApps(bool value) = 0;
  virtual bool paletteShortcutEnabled() const = 0;
  virtual ShortcutChoice paletteShortcut() const = 0;
  // A take is being captured.
  virtual bool isCapturing() const = 0;
  // The recorder is recording (its published flag).
  virtual bool isRecording() const = 0;
  virtual bool isOnboardingPresented() const = 0;
  virtual bool restoreClipboard() const = 0;
  virtual std::optional<Insertion> lastInsertion() const = 0;
  virtual void setLastInsertion(std::optional<Insertion> insertion) = 0;

  // "MenuBarIcon", "MenuBarIconRecording", "MenuBarIconBusy" or "MenuBarIconAlert".
  virtual std::string menuBarIconName() const = 0;
  // Localised: "Ready", "Listening…", "Transcribing…", a delivery summary or a failure message.
  virtual std::string statusText() const = 0;
  // Text of the newest note, if any.
  virtual std::optional<std::string> latestNoteText() const = 0;

  // The record action: starts or stops a dictation (no note to continue, no capture purpose).
  virtual void toggleDictation() = 0;
  // A start that waited for the model (the program was started to dictate): while idle, the
  // microphone starts within this call, ahead of the work queued meanwhile (the first window, the
  // desktop's round trips); otherwise as `toggleDictation`.
  virtual void startDictationAtOnce() = 0;
  virtual void cancelRecording() = 0;
  virtual void openCommandBar() = 0;
  virtual void noteFrontmostApp(const RunningApplication& app) = 0;
  // Prepares the recorder for a fast first take; returns at once.
  virtual void warmUpRecorder() = 0;
  // Whether Escape reaches the program during the recording from wherever the focus is (the
  // desktop lets it take or observe the key); told by the shell as each recording starts.
  virtual void setEscapeCancelsRecording(bool works) = 0;

 signals:
  void shortcutChanged();
  void pushToTalkModeChanged();
  void canPasteIntoOtherAppsChanged();
  void paletteShortcutEnabledChanged();
  void paletteShortcutChanged();
  void recordingChanged(bool isRecording);
  // The phase, and with it the icon and the status text, changed.
  void statusChanged();
  // The menu-bar window is to close before another application is brought to the front.
  void menuBarWindowCloseRequested();
};

}  // namespace quillory
