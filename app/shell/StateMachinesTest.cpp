// Push-to-talk, the queued start, the silence detector and the Escape monitor, in virtual time.
#include <gtest/gtest.h>

#include "app/shell/PushToTalk.h"
#include "app/shell/QueuedStartPolicy.h"
#include "app/shell/RecordingEscapeMonitor.h"
#include "app/shell/SilenceDetector.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/input/FakeGlobalKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/log/Logger.h"

namespace quillory {
namespace {

constexpr std::int64_t kOption = keys::Option;
constexpr std::uint16_t kSpace = keys::kSpace;

struct PushToTalkRig {
  explicit PushToTalkRig(PushToTalkMode mode) {
    monitor.onToggle = [this] {
      toggles.push_back(Seconds(clock.now() - start).count());
      recording = !recording;
    };
    monitor.isRecording = [this] { return recording; };
    monitor.start(kOption, kSpace, mode);
  }
  void press() { keys.press(kSpace, kOption); keys.held.insert(kSpace); }
  void release() { keys.release(kSpace); keys.held.erase(kSpace); }
  void hold(double seconds) {
    press();
    clock.advance(Seconds(seconds));
    release();
  }

  VirtualScheduler clock;
  SteadyTime start = clock.now();
  FakeGlobalKeys keys;
  bool trusted = true;
  PushToTalkMonitor monitor{keys, clock, [this] { return trusted; }};
  bool recording = false;
  std::vector<double> toggles;  // seconds after start of each toggle
};

// A press of the shortcut, its repeats and its release are taken; a release or a repeat with no
// press before it, and any key before the shortcut is watched, are not.
TEST(PushToTalkTest, AnswersWhichKeyEventsItTakes) {
  using Type = KeyEvent::Type;
  PushToTalkRig rig(PushToTalkMode::hybrid);
  EXPECT_FALSE(rig.monitor.handle({Type::Release, false}));
  EXPECT_FALSE(rig.monitor.handle({Type::Press, true}));
  EXPECT_TRUE(rig.monitor.handle({Type::Press, false}));
  EXPECT_TRUE(rig.monitor.handle({Type::Press, true}));
  EXPECT_TRUE(rig.monitor.handle({Type::Release, false}));
  EXPECT_FALSE(rig.monitor.handle({Type::Release, false}));
  rig.monitor.stop();
  EXPECT_FALSE(rig.monitor.handle({Type::Press, false}));
}

TEST(PushToTalkTest, ModesReadTapsAndHolds) {
  struct Case {
    PushToTalkMode mode;
    double hold;
    std::vector<double> toggles;
    bool recordingAfter;
  };
  const std::vector<Case> cases = {
      {PushToTalkMode::hybrid, 0.2, {0.2}, true},             // a tap starts on release
      {PushToTalkMode::hybrid, 0.6, {0.4}, true},             // released before the minimum hold: keeps going
      {PushToTalkMode::hybrid, 1.5, {0.4, 1.5}, false},       // hold to talk
      {PushToTalkMode::pressAndHold, 0.2, {}, false},         // a tap does nothing
      {PushToTalkMode::pressAndHold, 0.5, {0.4, 0.5}, false},
      {PushToTalkMode::tapToToggle, 3.0, {3.0}, true},        // holding makes no difference
  };
  for (const Case& c : cases) {
    PushToTalkRig rig(c.mode);
    ASSERT_TRUE(rig.monitor.isRunning());
    rig.hold(c.hold);
    rig.clock.advance(Seconds(2));
    ASSERT_EQ(rig.toggles.size(), c.toggles.size()) << rawValue(c.mode) << " " << c.hold;
    for (std::size_t i = 0; i < c.toggles.size(); ++i) EXPECT_NEAR(rig.toggles[i], c.toggles[i], 1e-9);
    EXPECT_EQ(rig.recording, c.recordingAfter);
    EXPECT_EQ(rig.monitor.machine().session(), PushToTalkStateMachine::Session::Idle);
  }
}

TEST(PushToTalkTest, PressWhileRecordingStopsAtOnceAndReleaseDoesNothing) {
  PushToTalkRig rig(PushToTalkMode::hybrid);
  rig.hold(0.2);
  ASSERT_TRUE(rig.recording);
  rig.press();
  EXPECT_EQ(rig.toggles.size(), 2u);
  EXPECT_FALSE(rig.recording);
  rig.clock.advance(Seconds(2));
  rig.release();
  EXPECT_EQ(rig.toggles.size(), 2u);
}

TEST(PushToTalkTest, RepeatsAreTakenButNeverReachTheMachine) {
  PushToTalkRig rig(PushToTalkMode::hybrid);
  rig.press();
  const auto before = rig.monitor.machine();
  EXPECT_TRUE(rig.keys.press(kSpace, kOption, /*isRepeat=*/true));
  EXPECT_EQ(rig.monitor.machine(), before);
  // Another modifier set is not the shortcut: nothing takes it.
  EXPECT_FALSE(rig.keys.press(kSpace, kOption | keys::Shift));
}

TEST(PushToTalkTest, StartKeepsARunningMonitorAndRebuildsOnChange) {
  PushToTalkRig rig(PushToTalkMode::hybrid);
  rig.press();
  rig.monitor.start(kOption, kSpace, PushToTalkMode::hybrid);
  EXPECT_TRUE(rig.monitor.isEngaged());
  rig.monitor.start(kOption, kSpace, PushToTalkMode::pressAndHold);
  EXPECT_FALSE(rig.monitor.isEngaged());
  EXPECT_EQ(rig.monitor.machine().session(), PushToTalkStateMachine::Session::Idle);
  EXPECT_EQ(rig.monitor.machine().mode(), PushToTalkMode::pressAndHold);
}

TEST(PushToTalkTest, UntrustedOrRefusedLeavesItStopped) {
  ScopedLogCapture capture;
  PushToTalkRig rig(PushToTalkMode::hybrid);
  rig.trusted = false;
  rig.monitor.start(kOption, kSpace, PushToTalkMode::pressAndHold);
  EXPECT_FALSE(rig.monitor.isRunning());
  EXPECT_TRUE(capture.sink().messages().empty());

  rig.trusted = true;
  rig.keys.refuse[kSpace] = 10;
  rig.monitor.start(kOption, kSpace, PushToTalkMode::pressAndHold);
  EXPECT_FALSE(rig.monitor.isRunning());
  EXPECT_EQ(capture.sink().messages(),
            std::vector<std::string>{"Brindle failed to create the push-to-talk event tap"});
}

TEST(PushToTalkTest, WatchdogRestoresALostGrabAndRecoversALostRelease) {
  ScopedLogCapture capture;
  PushToTalkRig rig(PushToTalkMode::pressAndHold);
  rig.keys.grabs.clear();  // the grab went away
  rig.clock.advance(Seconds(1.0));
  EXPECT_TRUE(rig.monitor.isRunning());
  EXPECT_EQ(capture.sink().messages(),
            std::vector<std::string>{"push-to-talk tap found disabled by the watchdog; re-enabling"});

  rig.press();
  rig.clock.advance(Seconds(0.5));
  ASSERT_TRUE(rig.recording);
  rig.keys.held.erase(kSpace);  // released, but the release never arrived
  rig.clock.advance(Seconds(1.0));
  EXPECT_FALSE(rig.recording);
  EXPECT_FALSE(rig.monitor.isEngaged());
  EXPECT_EQ(rig.monitor.machine().session(), PushToTalkStateMachine::Session::Idle);

  // From the down state the recovery starts nothing.
  rig.press();
  rig.keys.held.erase(kSpace);
  rig.clock.advance(Seconds(0.3));
  rig.monitor.watchdogStep();
  rig.clock.advance(Seconds(1.0));
  EXPECT_FALSE(rig.recording);
}

TEST(QueuedStartPolicyTest, Decisions) {
  const SteadyTime t0{};
  auto at = [&](double s) { return t0 + std::chrono::duration_cast<SteadyTime::duration>(Seconds(s)); };
  using D = QueuedStartPolicy::Decision;

  QueuedStartPolicy policy(6);
  policy.markReady(at(1));
  EXPECT_FALSE(policy.readyAt());
  EXPECT_EQ(policy.resolve(at(1), false, false, false), std::nullopt);

  policy.hold(at(0));
  EXPECT_EQ(policy.resolve(at(5), false, true, false), D::KeepHolding);
  policy.markReady(at(20));
  EXPECT_EQ(policy.resolve(at(20.1), false, false, false), D::Replay);
  EXPECT_EQ(policy.resolve(at(20.2), false, false, false), std::nullopt);

  policy.hold(at(0));
  EXPECT_EQ(policy.resolve(at(6), false, true, false), D::KeepHolding);  // exactly the window: fresh
  EXPECT_EQ(policy.resolve(at(7), false, true, false), D::DropStale);    // stale even while busy

  policy.hold(at(0));
  EXPECT_EQ(policy.resolve(at(1), true, true, false), D::DropRecording);

  policy.hold(at(0));
  policy.hold(at(3));
  EXPECT_EQ(policy.resolve(at(8.5), false, false, false), D::Replay);  // the newer press counts
}

TEST(SilenceDetectorTest, FloorThresholdAndEnd) {
  SilenceDetector quiet(2, 1);
  EXPECT_FALSE(quiet.feed(0.02f, 0.0));
  EXPECT_FLOAT_EQ(*quiet.floor(), 0.02f);
  EXPECT_FALSE(quiet.heardSpeech());  // threshold 0.09, not 0.044
  quiet.feed(0.09f, 0.1);  // at the threshold: not yet speech
  EXPECT_FALSE(quiet.heardSpeech());

  SilenceDetector room(2, 1);
  room.feed(0.05f, 0.0);
  room.feed(0.1f, 0.1);  // floor 0.0505, threshold 0.1111
  EXPECT_FALSE(room.heardSpeech());
  room.feed(0.12f, 0.2);
  EXPECT_TRUE(room.heardSpeech());

  // Speech at 0.5 s, then silence: the end comes with the first sample at or after 2.5 s.
  SilenceDetector take(2, 1);
  take.feed(0.01f, 0.0);
  take.feed(0.5f, 0.5);
  double ended = -1;
  for (double t = 0.6; t < 4; t += 0.1) {
    if (take.feed(0.01f, t)) {
      ended = t;
      break;
    }
  }
  EXPECT_NEAR(ended, 2.5, 1e-9);

  // The minimum take holds back an early end.
  SilenceDetector early(0.5, 1);
  early.feed(0.01f, 0.0);
  early.feed(0.5f, 0.2);
  EXPECT_FALSE(early.feed(0.0f, 0.8));
  EXPECT_TRUE(early.feed(0.0f, 1.0));

  // Pure noise never ends, and a level equal to the threshold is not speech.
  SilenceDetector noise(1, 1);
  for (double t = 0; t < 60; t += 0.1) EXPECT_FALSE(noise.feed(0.09f, t));
}

TEST(RecordingEscapeMonitorTest, FiresOnceForTheSameKeySeenTwiceAndDebounces) {
  VirtualScheduler clock;
  FakeGlobalKeys keys;
  RecordingEscapeMonitor monitor(keys, clock);
  int cancels = 0;
  bool localInstalled = false;
  monitor.onEscape = [&] { ++cancels; };
  monitor.localMonitor = [&](bool install) { localInstalled = install; };

  monitor.remove();  // nothing installed: no change
  monitor.installEventMonitors();
  ASSERT_TRUE(monitor.installTap());
  EXPECT_TRUE(localInstalled);
  // Observed and taken: one cancel.
  EXPECT_TRUE(keys.press(keys::kEscape, keys::Shift));
  EXPECT_EQ(cancels, 1);
  // Presses closer than 0.15 s to the last cancel are one.
  for (const auto& [wait, counted] : {std::pair{0.1, 1}, {0.1, 2}, {0.149, 2}, {0.002, 3}}) {
    clock.advance(Seconds(wait));
    keys.press(keys::kEscape, 0);
    EXPECT_EQ(cancels, counted) << wait;
  }
  // Other keys pass.
  EXPECT_FALSE(keys.press(keys::kSpace, 0));

  monitor.remove();
  monitor.remove();
  EXPECT_FALSE(localInstalled);
  EXPECT_TRUE(keys.grabs.empty());
  EXPECT_TRUE(keys.observers.empty());
  clock.advance(Seconds(1));
  EXPECT_FALSE(keys.press(keys::kEscape, 0));
  EXPECT_EQ(cancels, 3);
}

}  // namespace
}  // namespace quillory
