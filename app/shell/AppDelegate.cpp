/*
 * Wires the global keys to the dictation model and decides at each registration which of two
 * engines holds the record shortcut. `configure` stores the model, connects the callbacks and
 * makes the first registrations; later changes of shortcut, suspension or trust lead back through
 * the same register methods. The push-to-talk monitor is tried first for a hold mode, and the hot
 * key stands in while a timer retries the monitor. The model is held weakly, so callbacks do
 * nothing once it is gone. The suspended flag blocks registrations and ends the retry.
 */
#include "app/shell/AppDelegate.h"

#include <string>

#include "app/i18n/Localized.h"
#include "app/shell/HotKeyLog.h"
#include "app/shell/ProgramNotices.h"
#include "platform/desktop/Frontmost.h"
#include "platform/input/GlobalKeys.h"
#include "platform/input/KeyCodes.h"

namespace quillory {
namespace {

constexpr double kRetryInterval = 1.5;
// The counter is lowered before it is tested, so 8 gives seven attempts: the ticks at about 1.5 s
// to 10.5 s try, and the one at 12 s finds 0 and stops.
constexpr std::int64_t kRetryAttempts = 8;
// The grab id of a trial grab (GlobalKeys ids: hot keys 1 and 2, push-to-talk 10, Escape 20/21).
constexpr int kTrialGrabId = 30;

}  // namespace

// The push-to-talk monitor must be given the member `isTrusted_`, since the parameter of nearly
// the same name has been moved from by then. That works because the member is declared, and so
// initialized, before the monitor.
AppDelegate::AppDelegate(GlobalKeys& keys, Scheduler& scheduler, Frontmost& frontmost,
                         std::function<bool()> isTrusted, ShellHooks hooks, QObject* parent)
    : QObject(parent),
      keys_(keys),
      scheduler_(scheduler),
      frontmost_(frontmost),
      isTrusted_(std::move(isTrusted)),
      hooks_(std::move(hooks)),
      recordHotKey_(keys, scheduler, 1),
      paletteHotKey_(keys, scheduler, 2),
      pushToTalkMonitor_(keys, scheduler, isTrusted_),
      recordingEscapeMonitor_(keys, scheduler) {
  recordHotKey_.describe(localized("Start or stop dictation"));
  paletteHotKey_.describe(localized("Show the rewrite actions"));
  if (hooks_.ensureUpdateController) hooks_.ensureUpdateController();
}

// The key and frontmost services are only referenced here and may live longer, so the callbacks
// that capture `this` are taken out of them first.
AppDelegate::~AppDelegate() {
  keys_.onConfirmedChanged = nullptr;
  frontmost_.setOnChange(nullptr);
  disconnect(recordingEscapeObservation_);
}

// The same action serves both engines, so a press toggles dictation whichever of them holds the
// shortcut.
std::function<void()> AppDelegate::recordAction() {
  QPointer<ShellModel> app = app_;
  return [app] {
    if (app) app->toggleDictation();
  };
}

// The model must not be null, as it is dereferenced below. It is stored first because
// registerRecordShortcut returns at once without it.
void AppDelegate::configure(ShellModel* app) {
  app_ = app;
  QPointer<ShellModel> weak(app);
  pushToTalkMonitor_.onToggle = recordAction();
  pushToTalkMonitor_.isRecording = [weak] { return weak && weak->isCapturing(); };
  recordingEscapeMonitor_.onEscape = [weak] {
    if (weak) weak->cancelRecording();
  };
  // A desktop that binds keys later says only then whether Escape reaches the program: the pill's
  // hint follows its word.
  keys_.onConfirmedChanged = [weak, this] {
    if (weak && weak->isRecording()) weak->setEscapeCancelsRecording(recordingEscapeMonitor_.works());
  };
  // Drops the connection of an earlier call, so that one change of recording does not run
  // updateEscapeMonitor twice.
  disconnect(recordingEscapeObservation_);
  recordingEscapeObservation_ =
      connect(app, &ShellModel::recordingChanged, this, [this](bool recording) { updateEscapeMonitor(recording); });
  // The signal tells only of later changes, so a recording already under way is taken up here.
  updateEscapeMonitor(app->isRecording());
  registerRecordShortcut(app->shortcut());
  registerPaletteShortcut();
  if (hooks_.startStatusPill) hooks_.startStatusPill(*app);
  // Asking the desktop which application is in front takes several round trips: done on the next
  // turn of the loop, after the menu-bar item has shown.
  auto followFrontmost = [weak, this] {
    if (!weak) return;
    if (auto front = frontmost_.frontmost()) weak->noteFrontmostApp(*front);
    frontmost_.setOnChange([this](const RunningApplication& front) { handleAppActivation(front); });
  };
  if (hooks_.post) {
    hooks_.post(followFrontmost);
  } else {
    followFrontmost();
  }
  app->warmUpRecorder();
  if (app->isOnboardingPresented() && hooks_.showOnboarding) {
    auto show = [weak, this] {
      if (weak && hooks_.showOnboarding) hooks_.showOnboarding(*weak);
    };
    if (hooks_.post) {
      hooks_.post(show);
    } else {
      show();
    }
  }
}

void AppDelegate::handleAppActivation(const RunningApplication& front) {
  if (app_) app_->noteFrontmostApp(front);
}

// Gives the record shortcut to one engine. The monitor is tried when the mode is not tap-to-toggle
// and trust is there; if it does not come up, the hot key takes the combination, so that the
// shortcut still works as a toggle, and the retry is started. Does nothing while suspended or
// before a model is set.
void AppDelegate::registerRecordShortcut(const ShortcutChoice& shortcut) {
  if (!app_ || suspended_) return;
  const PushToTalkMode mode = app_->pushToTalkMode();
  const bool wantsTap = mode != PushToTalkMode::tapToToggle && isTrusted_ && isTrusted_();
  RecordEngine wanted = RecordEngine::carbon;
  if (wantsTap) {
    // The hot key lets go before the monitor starts, since both ask for the same combination.
    recordHotKey_.unregister();
    pushToTalkMonitor_.start(shortcut.modifiers.rawValue, shortcut.keyCode, mode);
    if (pushToTalkMonitor_.isRunning()) {
      pushToTalkRetry_.reset();
      hotKeyLog().info("record shortcut owned by the event tap (mode " + std::string(rawValue(mode)) + ")");
      registerPaletteShortcut();
      return;
    }
    // Read only by the log line below; the retry itself depends on `wantsTap`.
    wanted = RecordEngine::pushToTalk;
  }
  pushToTalkMonitor_.stop();
  recordHotKey_.action = recordAction();
  recordHotKey_.unregister();
  grab(recordHotKey_, shortcut);
  // Keeps a running retry and its remaining count, so registering again in the meantime does not
  // grant further attempts.
  if (wantsTap) startPushToTalkRetry();
  hotKeyLog().info("record shortcut owned by Carbon (mode " + std::string(rawValue(mode)) + ", wanted " +
                   (wanted == RecordEngine::pushToTalk ? "pushToTalk" : "carbon") + ")");
  registerPaletteShortcut();
}

// Releases the old grab before deciding, so a disabled or changed palette shortcut does not
// linger. When both shortcuts are the same combination the record shortcut wins and the palette
// gets none, which is why registerRecordShortcut ends by calling this.
void AppDelegate::registerPaletteShortcut() {
  if (suspended_) return;
  paletteHotKey_.unregister();
  // A notice of a palette shortcut that is not asked for any more goes with it.
  const ShortcutChoice palette = app_ ? app_->paletteShortcut() : ShortcutChoice{};
  if (!app_ || !app_->paletteShortcutEnabled() || palette == app_->shortcut()) {
    if (hooks_.notices) hooks_.notices->clear(QString::fromLatin1(ProgramNotices::kPaletteShortcutKey));
    return;
  }
  QPointer<ShellModel> weak = app_;
  paletteHotKey_.action = [weak] {
    if (weak) weak->openCommandBar();
  };
  grab(paletteHotKey_, palette);
}

void AppDelegate::grab(HotKeyController& controller, const ShortcutChoice& shortcut) {
  // The controller's address tells which of the two shortcuts this is, and with it the notice key
  // and the wording. Any controller other than the record one is treated as the palette's.
  const bool record = &controller == &recordHotKey_;
  const QString key = QString::fromLatin1(record ? ProgramNotices::kRecordShortcutKey : ProgramNotices::kPaletteShortcutKey);
  // A key code of no key (the settings file may hold any number) is not another program's doing.
  if (!keys::keysymForKeyCode(shortcut.keyCode)) {
    hotKeyLog().info("shortcut key code " + std::to_string(shortcut.keyCode) + " is no key");
    if (!hooks_.notices) return;
    hooks_.notices->post(
        key, record ? localizedQ("Quillory's record shortcut names key code %1, which is no key, so it does not work. "
                                 "Change \"shortcutKeyCode\" in ~/.config/Quillory/settings.json, or bind \"quillory "
                                 "start-dictation\" to a key in your desktop's keyboard settings.")
                          .arg(shortcut.keyCode)
                    : localizedQ("Quillory's palette shortcut names key code %1, which is no key, so it does not work. "
                                 "Change \"paletteShortcutKeyCode\" in ~/.config/Quillory/settings.json.")
                          .arg(shortcut.keyCode));
    return;
  }
  if (controller.registerShortcut(shortcut.modifiers.rawValue, shortcut.keyCode)) {
    if (hooks_.notices) hooks_.notices->clear(key);
    return;
  }
  if (!hooks_.notices) return;
  // Where the desktop gives no shortcuts at all, no other program is to blame: the desktop's own
  // notice says what to bind instead.
  if (!keys_.offersShortcuts()) {
    hooks_.notices->clear(key);
    return;
  }
  const QString names = QString::fromStdString(shortcut.keyNames());
  hooks_.notices->post(
      key, record ? localizedQ("Another program already uses %1, so Quillory's record shortcut does not work. Change "
                               "\"shortcutModifiers\" and \"shortcutKeyCode\" in ~/.config/Quillory/settings.json, or bind "
                               "\"quillory start-dictation\" to a key in your desktop's keyboard settings.")
                        .arg(names)
                  : localizedQ("Another program already uses %1, so Quillory's palette shortcut does not work. Change "
                               "\"paletteShortcutModifiers\" and \"paletteShortcutKeyCode\" in "
                               "~/.config/Quillory/settings.json.")
                        .arg(names));
}

std::optional<std::uint16_t> AppDelegate::keyCodeForScanCode(std::uint32_t scanCode) {
  return keys_.keyCodeForScanCode(scanCode);
}

bool AppDelegate::canTakeShortcut(const ShortcutChoice& shortcut) {
  // A second grab of a combination this connection holds would replace it, and releasing the
  // trial would then release the shortcut in force.
  if (app_) {
    const bool recordHeld = recordHotKey_.isRegistered() || pushToTalkMonitor_.isRunning();
    if (recordHeld && shortcut == app_->shortcut()) return true;
    if (paletteHotKey_.isRegistered() && shortcut == app_->paletteShortcut()) return true;
  }
  // The handler is empty, so a press during the trial starts nothing. A status of 0 means the grab
  // succeeded, and only then is there something to release.
  const int status = keys_.grab(kTrialGrabId, shortcut.modifiers.rawValue, shortcut.keyCode, [](const KeyEvent&) {});
  if (status != 0) {
    hotKeyLog().info("shortcut " + shortcut.keyNames() + " is held by another program (" + std::to_string(status) + ")");
    return false;
  }
  keys_.ungrab(kTrialGrabId);
  return true;
}

void AppDelegate::setShortcutsSuspended(bool suspended) {
  if (suspended_ == suspended) return;
  // Set before anything is registered again, because registerRecordShortcut returns at once while
  // the flag is still true. That one call brings the palette shortcut back too.
  suspended_ = suspended;
  if (suspended) {
    pushToTalkRetry_.reset();
    pushToTalkMonitor_.stop();
    recordHotKey_.unregister();
    paletteHotKey_.unregister();
    hotKeyLog().info("shortcuts let go while one is recorded");
    return;
  }
  if (app_) registerRecordShortcut(app_->shortcut());
}

void AppDelegate::startPushToTalkRetry() {
  if (pushToTalkRetry_.active()) return;
  pushToTalkRetryAttemptsLeft_ = kRetryAttempts;
  scheduleRetryTick();
}

void AppDelegate::scheduleRetryTick() {
  pushToTalkRetry_ = ScheduledTask(scheduler_, Seconds(kRetryInterval), [this] {
    pushToTalkRetry_ = ScheduledTask();
    // The step decides whether the timer goes on; it is re-armed first so that a step that
    // stops it wins.
    scheduleRetryTick();
    retryPushToTalkTap();
  });
}

// One attempt to move the record shortcut from the hot key to the monitor. The early exits that
// reset the timer end the retry for good; a plain return leaves the next tick armed.
void AppDelegate::retryPushToTalkTap() {
  if (!app_ || suspended_) {
    pushToTalkRetry_.reset();
    return;
  }
  if (--pushToTalkRetryAttemptsLeft_ <= 0) {
    pushToTalkRetry_.reset();
    return;
  }
  if (app_->pushToTalkMode() == PushToTalkMode::tapToToggle) {
    pushToTalkRetry_.reset();
    return;
  }
  const bool trusted = isTrusted_ && isTrusted_();
  // Passes a change of trust on to the model. The model pointer is tested again because the call
  // may lead to the model's end.
  if (trusted != app_->canPasteIntoOtherApps()) {
    app_->setCanPasteIntoOtherApps(trusted);
    if (!app_) return;
  }
  // Without trust the attempt is spent but the timer goes on, so trust granted before the count
  // runs out is still picked up.
  if (!(isTrusted_ && isTrusted_())) return;
  const ShortcutChoice shortcut = app_->shortcut();
  recordHotKey_.unregister();
  pushToTalkMonitor_.start(shortcut.modifiers.rawValue, shortcut.keyCode, app_->pushToTalkMode());
  if (pushToTalkMonitor_.isRunning()) {
    pushToTalkRetry_.reset();
    hotKeyLog().info("push-to-talk tap came up on retry");
    return;
  }
  // The monitor did not come up, so the hot key takes the combination back and the shortcut keeps
  // working until the next tick.
  recordHotKey_.unregister();
  grab(recordHotKey_, shortcut);
}

// Removes the monitors before installing any, so a repeated call with true does not stack them.
// The tap is added only with trust, and the model then learns whether Escape works, which decides
// the hint it shows.
void AppDelegate::updateEscapeMonitor(bool isRecording) {
  recordingEscapeMonitor_.remove();
  if (!isRecording) return;
  recordingEscapeMonitor_.installEventMonitors();
  if (isTrusted_ && isTrusted_()) recordingEscapeMonitor_.installTap();
  // The program's own windows alone do not count: the pill never takes the keyboard.
  if (app_) app_->setEscapeCancelsRecording(recordingEscapeMonitor_.works());
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
  if (!hasVisibleWindows && app_ && hooks_.showSettings) hooks_.showSettings(*app_);
  return false;
}

// The argument marks the check as asked for by the user.
void AppDelegate::checkForUpdatesFromStatusItem() {
  if (hooks_.checkForUpdates) hooks_.checkForUpdates(true);
}

void AppDelegate::openSettingsFromStatusItem() {
  if (app_ && hooks_.showSettings) hooks_.showSettings(*app_);
}

}  // namespace quillory
