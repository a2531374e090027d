/*
 * Backs the shell's model interface with public fields that a test reads and writes directly. The
 * setters store the new value before emitting the matching signal, so a slot that reads the model
 * back sees the new state; writing a field directly changes the answer without a signal. Requests
 * such as toggling or cancelling leave a count or a stored argument behind for the test to check.
 */
#pragma once
// A dictation controller for the shell's tests: settings as plain fields, actions counted.
#include <vector>

#include "app/shell/ShellModel.h"

namespace quillory {

class FakeModel : public ShellModel {
 public:
  ShortcutChoice shortcut() const override { return shortcutValue; }
  PushToTalkMode pushToTalkMode() const override { return mode; }
  bool canPasteIntoOtherApps() const override { return canPaste; }
  // Counts the call before comparing, so trustWrites also grows when the value is already held;
  // the signal goes out only on a change.
  void setCanPasteIntoOtherApps(bool value) override {
    ++trustWrites;
    if (canPaste == value) return;
    canPaste = value;
    emit canPasteIntoOtherAppsChanged();
  }
  void setShortcut(ShortcutChoice value) {
    if (shortcutValue == value) return;
    shortcutValue = value;
    emit shortcutChanged();
  }
  void setMode(PushToTalkMode value) {
    if (mode == value) return;
    mode = value;
    emit pushToTalkModeChanged();
  }
  void setPalette(ShortcutChoice value) {
    if (palette == value) return;
    palette = value;
    emit paletteShortcutChanged();
  }
  void setPaletteEnabled(bool value) {
    if (paletteEnabled == value) return;
    paletteEnabled = value;
    emit paletteShortcutEnabledChanged();
  }
  // Has no equality check, unlike the setters above: setRecording(false) on an idle model still
  // emits recordingChanged(false).
  void setRecording(bool value) {
    capturing = value;
    emit recordingChanged(value);
  }
  bool paletteShortcutEnabled() const override { return paletteEnabled; }
  ShortcutChoice paletteShortcut() const override { return palette; }
  // Shares its field with isRecording, so the two cannot differ in a test.
  bool isCapturing() const override { return capturing; }
  bool isRecording() const override { return capturing; }
  bool isOnboardingPresented() const override { return onboarding; }
  bool restoreClipboard() const override { return restore; }
  std::optional<Insertion> lastInsertion() const override { return last; }
  void setLastInsertion(std::optional<Insertion> insertion) override { last = std::move(insertion); }
  std::string menuBarIconName() const override { return icon; }
  std::string statusText() const override { return status; }
  std::optional<std::string> latestNoteText() const override { return latest; }
  // Leaves capturing alone and emits nothing; a test that needs the recording state to follow
  // calls setRecording itself.
  void toggleDictation() override { ++toggles; }
  void startDictationAtOnce() override { ++startsAtOnce; }
  void cancelRecording() override { ++cancels; }
  void openCommandBar() override { ++commandBars; }
  void noteFrontmostApp(const RunningApplication& app) override { apps.push_back(app); }
  void warmUpRecorder() override { ++warmUps; }
  void setEscapeCancelsRecording(bool works) override { escapeCancels = works; }
  // Empty until the first report, which keeps "never told" apart from "told false".
  std::optional<bool> escapeCancels;

  ShortcutChoice shortcutValue{ShortcutChoice::Modifiers::option, 49};
  PushToTalkMode mode = PushToTalkMode::tapToToggle;
  bool canPaste = true;
  bool paletteEnabled = true;
  ShortcutChoice palette{ShortcutChoice::Modifiers::option, 1};
  bool capturing = false;
  bool restore = false;
  std::optional<Insertion> last;
  std::optional<std::string> latest;
  bool onboarding = false;
  std::string icon = "MenuBarIcon";
  std::string status = "Ready";
  int trustWrites = 0;
  int toggles = 0;
  int startsAtOnce = 0;
  int cancels = 0;
  int commandBars = 0;
  int warmUps = 0;
  std::vector<RunningApplication> apps;
};

}  // namespace quillory
