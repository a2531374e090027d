#pragma once
// Everything the dictation controller owns in the running program, built in order: the settings
// file, the keychain, the notes, usage and request stores, the recorder on the default
// microphone, the system recogniser, the model store, the cloud client, the shell's delivery
// code, and the model itself.
#include <memory>
#include <vector>

#include "app/dictation/AppModel.h"
#include "app/settings/SettingsContext.h"

class QNetworkAccessManager;

namespace quillory {

class KeyringChanges;
class StorageNotices;

namespace audio {
class AudioOutput;
}  // namespace audio

class Accessibility;
class AudioRecorder;
class Frontmost;
class GlobalKeys;
class Pasteboard;
class ProgramNotices;
class SettingsStore;
class CloudService;
class WaylandConnection;
class WindowModule;

class DictationProgram {
 public:
  // `onboarding` is the first-run window the controller shows; null: none. The desktop's keys,
  // frontmost application and clipboard are the session's (see DesktopBackends). The command bar
  // and the action palette come from `windows` when first shown; `wayland` is the program's own
  // connection to the compositor in a Wayland session (null on X11), where the palette can be a
  // layer surface.
  DictationProgram(Scheduler& scheduler, Accessibility& accessibility, GlobalKeys& keys, Frontmost& frontmost,
                   Pasteboard& pasteboard, WindowModule& windows, OnboardingWindow* onboarding,
                   WaylandConnection* wayland);
  ~DictationProgram();
  DictationProgram(const DictationProgram&) = delete;
  DictationProgram& operator=(const DictationProgram&) = delete;

  AppModel& model() { return *model_; }
  AudioRecorder& recorder();
  // The speakers: cues and the notes window's playback.
  audio::AudioOutput& audioOutput();
  HistoryStore& history();
  // The settings file, where windows also keep their frames.
  SettingsStore& defaults();
  // The cloud chat and transcription service the controller uses.
  CloudService& cloud();
  // What the settings window's pages read and write.
  SettingsContext settingsContext();
  // Tells the notices of the settings and notes files that could not be read at start (kept
  // aside, or notes left out), of synced notes that could not be read, and of notes and settings
  // that cannot be saved, whenever that happens.
  void reportStorageTo(ProgramNotices& notices);
  // After the notes' last flush at quit: tells the user, in a desktop notification sent before the
  // process ends, of the notes and settings that could not be saved.
  void reportUnsavedAtQuit();
  // Once the tray icon shows: the keychain answers the reads asked meanwhile, and the sound
  // server's library is opened on the worker for the first take.
  void ready();
  // Whether ending the process now loses nothing (the notes are written as they change, the
  // settings at once): no take is being recorded or made into a note, and no key waits to be saved.
  bool settled() const;

 private:
  struct Parts;
  Scheduler& scheduler_;
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<AppModel> model_;
  std::unique_ptr<KeyringChanges> keyringChanges_;
  std::unique_ptr<StorageNotices> storageNotices_;
};

}  // namespace quillory
