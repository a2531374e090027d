#include "app/shell/PushToTalk.h"

#include <string>

#include "app/i18n/Localized.h"
#include "app/shell/HotKeyLog.h"
#include "platform/input/GlobalKeys.h"

namespace quillory {

using Action = PushToTalkStateMachine::Action;
using Session = PushToTalkStateMachine::Session;

std::vector<Action> PushToTalkStateMachine::keyDown(bool isRecording) {
  if (session_ != Session::Idle) return {};
  if (isRecording) return {Action::ToggleRecording};
  session_ = Session::Down;
  if (mode_ == PushToTalkMode::tapToToggle) return {};
  return {Action::ArmThreshold};
}

std::vector<Action> PushToTalkStateMachine::keyUp(bool isRecording) {
  const Session was = session_;
  session_ = Session::Idle;
  switch (was) {
    case Session::Idle:
      return {};
    case Session::Down:
      if (mode_ == PushToTalkMode::pressAndHold) return {};
      return {Action::ToggleRecording};
    case Session::Holding:
      if (mode_ == PushToTalkMode::pressAndHold && isRecording) return {Action::ToggleRecording};
      return {};
    case Session::HoldingCommitted:
      if (isRecording) return {Action::ToggleRecording};
      return {};
  }
  return {};
}

std::vector<Action> PushToTalkStateMachine::thresholdElapsed(bool isRecording) {
  if (session_ != Session::Down) return {};
  if (mode_ == PushToTalkMode::tapToToggle || isRecording) return {};
  session_ = Session::Holding;
  return {Action::ToggleRecording, Action::ArmMinimumHold};
}

void PushToTalkStateMachine::minimumHoldElapsed() {
  if (session_ == Session::Holding) session_ = Session::HoldingCommitted;
}

PushToTalkMonitor::PushToTalkMonitor(GlobalKeys& keys, Scheduler& scheduler, std::function<bool()> isTrusted,
                                     int grabId)
    : keys_(keys), scheduler_(scheduler), isTrusted_(std::move(isTrusted)), grabId_(grabId) {
  keys_.describe(grabId_, localized("Start or stop dictation"));
}

PushToTalkMonitor::~PushToTalkMonitor() { stop(); }

bool PushToTalkMonitor::isRunning() { return grabbed_ && keys_.isGrabbed(grabId_); }

bool PushToTalkMonitor::grabShortcut() {
  const int status = keys_.grab(grabId_, shortcut_->modifiers, shortcut_->keyCode,
                                [this](const KeyEvent& event) { handle(event); });
  grabbed_ = status == 0;
  return grabbed_;
}

void PushToTalkMonitor::start(std::int64_t modifiers, std::uint16_t keyCode, PushToTalkMode mode) {
  if (isRunning() && shortcut_ && shortcut_->modifiers == modifiers && shortcut_->keyCode == keyCode &&
      machine_.mode() == mode) {
    return;
  }
  stop();
  if (!isTrusted_ || !isTrusted_()) return;
  shortcut_ = Shortcut{modifiers, keyCode};
  machine_ = PushToTalkStateMachine(mode, 0.4, 0.8);
  if (!grabShortcut()) {
    hotKeyLog().process("Brindle failed to create the push-to-talk event tap");
    return;
  }
  scheduleWatchdog();
}

void PushToTalkMonitor::stop() {
  if (grabbed_) keys_.ungrab(grabId_);
  grabbed_ = false;
  cancelTimers();
  watchdog_.reset();
  shortcut_.reset();
  engaged_ = false;
}

void PushToTalkMonitor::cancelTimers() {
  thresholdTimer_.reset();
  minimumHoldTimer_.reset();
}

bool PushToTalkMonitor::handle(const KeyEvent& event) {
  if (!shortcut_) return false;
  if (event.type == KeyEvent::Type::Release) {
    if (!engaged_) return false;
    engaged_ = false;
    perform(machine_.keyUp(recording()));
    cancelTimers();
    return true;
  }
  if (event.isRepeat) return engaged_;
  // The grab holds the exact modifiers of the shortcut, so every first press here matches them.
  engaged_ = true;
  perform(machine_.keyDown(recording()));
  return true;
}

void PushToTalkMonitor::perform(const std::vector<Action>& actions) {
  for (Action action : actions) {
    switch (action) {
      case Action::ArmThreshold:
        cancelTimers();
        thresholdTimer_ = ScheduledTask(scheduler_, Seconds(machine_.threshold()), [this] {
          thresholdTimer_ = ScheduledTask();
          perform(machine_.thresholdElapsed(recording()));
        });
        break;
      case Action::ArmMinimumHold:
        minimumHoldTimer_ = ScheduledTask(scheduler_, Seconds(machine_.minimumHold()), [this] {
          minimumHoldTimer_ = ScheduledTask();
          machine_.minimumHoldElapsed();
        });
        break;
      case Action::ToggleRecording:
        thresholdTimer_.reset();
        if (onToggle) onToggle();
        break;
    }
  }
}

void PushToTalkMonitor::scheduleWatchdog() {
  watchdog_ = ScheduledTask(scheduler_, Seconds(1.0), [this] {
    watchdogStep();
    if (shortcut_) scheduleWatchdog();
  });
}

void PushToTalkMonitor::watchdogStep() {
  if (!shortcut_) return;
  if (!keys_.isGrabbed(grabId_)) {
    hotKeyLog().error("push-to-talk tap found disabled by the watchdog; re-enabling");
    grabShortcut();
  }
  // A key-up that never reached us: the key is physically up while we still count it down.
  if (engaged_ && !keys_.isKeyDown(shortcut_->keyCode)) {
    engaged_ = false;
    const Session session = machine_.session();
    const bool holding = session == Session::Holding || session == Session::HoldingCommitted;
    std::vector<Action> actions;
    if (holding && recording()) actions.push_back(Action::ToggleRecording);
    machine_.setSession(Session::Idle);
    perform(actions);
    cancelTimers();
  }
}

}  // namespace quillory
