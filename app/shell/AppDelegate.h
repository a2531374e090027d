#pragma once
// The owner of the global input: the record and palette hot keys, the push-to-talk monitor and
// the Escape monitor, and their wiring to the dictation controller. It decides who owns the
// record shortcut (the push-to-talk grab for a hold mode when trusted, else the hot key, with a
// retry of the grab every 1.5 s for at most seven attempts), keeps the palette shortcut apart
// from it, switches Escape with the recording and tracks the frontmost application.
#include <QObject>
#include <QPointer>
#include <functional>

#include "app/shell/HotKeyController.h"
#include "app/shell/PushToTalk.h"
#include "app/shell/RecordingEscapeMonitor.h"
#include "app/shell/ShellModel.h"
#include "app/shell/ShortcutKeyboard.h"

namespace quillory {

class Frontmost;
class GlobalKeys;

// What the later windows and the updater provide to the shell; each may be left empty.
class ProgramNotices;

struct ShellHooks {
  std::function<void(ShellModel&)> startStatusPill;
  std::function<void(ShellModel&)> showSettings;
  std::function<void(ShellModel&)> showOnboarding;
  std::function<void()> ensureUpdateController;
  std::function<void(bool userInitiated)> checkForUpdates;
  // Posts work to a later turn of the main loop.
  std::function<void(std::function<void()>)> post;
  // Where a shortcut that cannot be taken is reported; may be null.
  ProgramNotices* notices = nullptr;
};

class AppDelegate final : public QObject, public ShortcutKeyboard {
  Q_OBJECT
 public:
  enum class RecordEngine { pushToTalk, carbon };

  AppDelegate(GlobalKeys& keys, Scheduler& scheduler, Frontmost& frontmost, std::function<bool()> isTrusted,
              ShellHooks hooks, QObject* parent = nullptr);
  ~AppDelegate() override;

  // Once per process, when the menu-bar item is first shown.
  void configure(ShellModel* app);
  void registerRecordShortcut(const ShortcutChoice& shortcut);
  void registerPaletteShortcut();
  void updateEscapeMonitor(bool isRecording);
  void handleAppActivation(const RunningApplication& app);

  // The program was opened again; answers false (the desktop has nothing more to do).
  bool applicationShouldHandleReopen(bool hasVisibleWindows);
  void checkForUpdatesFromStatusItem();
  void openSettingsFromStatusItem();

  HotKeyController& recordHotKey() { return recordHotKey_; }
  HotKeyController& paletteHotKey() { return paletteHotKey_; }
  PushToTalkMonitor& pushToTalkMonitor() { return pushToTalkMonitor_; }
  RecordingEscapeMonitor& recordingEscapeMonitor() { return recordingEscapeMonitor_; }
  bool isRetryingPushToTalk() const { return pushToTalkRetry_.active(); }
  std::int64_t pushToTalkRetryAttemptsLeft() const { return pushToTalkRetryAttemptsLeft_; }
  ShellModel* app() const { return app_.data(); }

  // ShortcutKeyboard: a combination is tried with a grab that is released at once; the record
  // and palette shortcuts in force count as held by the program.
  std::optional<std::uint16_t> keyCodeForScanCode(std::uint32_t scanCode) override;
  bool canTakeShortcut(const ShortcutChoice& shortcut) override;
  // While suspended the registrations do nothing; resuming registers the shortcuts in force.
  void setShortcutsSuspended(bool suspended) override;
  bool shortcutsSuspended() const { return suspended_; }

 private:
  void startPushToTalkRetry();
  void retryPushToTalkTap();
  void scheduleRetryTick();
  std::function<void()> recordAction();
  // Takes the shortcut and tells the user through the notices when another program holds it.
  void grab(HotKeyController& controller, const ShortcutChoice& shortcut);

  GlobalKeys& keys_;
  Scheduler& scheduler_;
  Frontmost& frontmost_;
  std::function<bool()> isTrusted_;
  ShellHooks hooks_;
  HotKeyController recordHotKey_;
  HotKeyController paletteHotKey_;
  PushToTalkMonitor pushToTalkMonitor_;
  ScheduledTask pushToTalkRetry_;
  std::int64_t pushToTalkRetryAttemptsLeft_ = 0;
  RecordingEscapeMonitor recordingEscapeMonitor_;
  QMetaObject::Connection recordingEscapeObservation_;
  bool activationObserved_ = false;
  bool suspended_ = false;
  QPointer<ShellModel> app_;
};

}  // namespace quillory
