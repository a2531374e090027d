#pragma once
// Hold-to-talk on the record shortcut: the shortcut's key is taken from every application, its
// presses and releases (repeats told apart) feed a small state machine, and two timers turn a
// press into a tap or a hold.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/notes-model/SettingsEnums.h"
#include "platform/clock/Clock.h"

namespace quillory {

class GlobalKeys;
struct KeyEvent;


class PushToTalkStateMachine {
 public:
  enum class Action { ArmThreshold, ArmMinimumHold, ToggleRecording };
  enum class Session { Idle, Down, Holding, HoldingCommitted };

  explicit PushToTalkStateMachine(PushToTalkMode mode = PushToTalkMode::hybrid, double threshold = 0.4,
                                  double minimumHold = 0.8)
      : mode_(mode), threshold_(threshold), minimumHold_(minimumHold) {}

  std::vector<Action> keyDown(bool isRecording);
  std::vector<Action> keyUp(bool isRecording);
  std::vector<Action> thresholdElapsed(bool isRecording);
  void minimumHoldElapsed();

  PushToTalkMode mode() const { return mode_; }
  double threshold() const { return threshold_; }
  double minimumHold() const { return minimumHold_; }
  Session session() const { return session_; }
  void setSession(Session session) { session_ = session; }
  bool operator==(const PushToTalkStateMachine&) const = default;

 private:
  PushToTalkMode mode_;
  double threshold_;
  double minimumHold_;
  Session session_ = Session::Idle;
};

class PushToTalkMonitor {
 public:
  // `grabId` names the monitor's grab in `keys`; `isTrusted` tells whether global input may be
  // watched at all.
  PushToTalkMonitor(GlobalKeys& keys, Scheduler& scheduler, std::function<bool()> isTrusted,
                    int grabId = 10);
  ~PushToTalkMonitor();

  std::function<void()> onToggle;
  std::function<bool()> isRecording;

  // Starts (or keeps, when nothing changed) watching the shortcut in this mode.
  void start(std::int64_t modifiers, std::uint16_t keyCode, PushToTalkMode mode);
  void stop();
  // Whether the shortcut is being watched right now.
  bool isRunning();

  bool isEngaged() const { return engaged_; }
  const PushToTalkStateMachine& machine() const { return machine_; }

  // One key event of the shortcut; answers whether it was taken (never reaches an application).
  bool handle(const KeyEvent& event);
  // The 1 s watchdog step: restores a lost grab and recovers a key-up that never arrived.
  void watchdogStep();

 private:
  struct Shortcut {
    std::int64_t modifiers;
    std::uint16_t keyCode;
  };
  void perform(const std::vector<PushToTalkStateMachine::Action>& actions);
  void cancelTimers();
  void scheduleWatchdog();
  bool recording() const { return isRecording && isRecording(); }
  bool grabShortcut();

  GlobalKeys& keys_;
  Scheduler& scheduler_;
  std::function<bool()> isTrusted_;
  int grabId_;
  std::optional<Shortcut> shortcut_;
  PushToTalkStateMachine machine_;
  bool grabbed_ = false;
  bool engaged_ = false;
  ScheduledTask thresholdTimer_;
  ScheduledTask minimumHoldTimer_;
  ScheduledTask watchdog_;
};

}  // namespace quillory
