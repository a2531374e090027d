#include "app/ui-kit/StatusPillController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/ui-kit/FakeDictationStatus.h"
#include "platform/clock/VirtualScheduler.h"

namespace quillory {
namespace {

// One screen of 1440 x 900 with a 25-point bar at the top (y-up: visible up to 875).
const ScreenArea kMain{Rect{0, 0, 1440, 900}, Rect{0, 0, 1440, 875}};
const ScreenArea kSecond{Rect{1440, 0, 1920, 1080}, Rect{1440, 0, 1920, 1080}};

struct Window final : PillWindow {
  struct Log {
    int made = 0;
    int alive = 0;
    int fronted = 0;
    std::optional<PillOrigin> at;
  };
  explicit Window(Log& log) : log(log) {
    ++log.made;
    ++log.alive;
  }
  ~Window() override { --log.alive; }
  void setCaretAlignment(bool atCaret) override { caretAligned = atCaret; }
  void moveTo(double x, double y) override { log.at = PillOrigin{x, y, caretAligned}; }
  void orderFront() override { ++log.fronted; }
  std::vector<ScreenArea> screens() const override { return {kMain, kSecond}; }
  std::size_t mainScreen() const override { return 0; }
  Log& log;
  bool caretAligned = false;
};

class StatusPillControllerTest : public ::testing::Test {
 protected:
  StatusPillControllerTest() {
    controller.start(status);
  }
  void advance(double seconds) { clock.advance(Seconds(seconds)); }
  bool shown() const { return log.alive > 0; }

  VirtualScheduler clock;
  testing::FakeDictationStatus status;
  Window::Log log;
  std::optional<Rect> caretNow;
  StatusPillController controller{clock, [this](DictationStatus&) { return std::make_unique<Window>(log); },
                                  [this] { return caretNow; }};
};

TEST_F(StatusPillControllerTest, PastedDictationShowsAtTheCaretAndLeaves2Point2SecondsAfterSuccess) {
  status.caret = Rect{400, 500, 2, 16};
  status.setPhase("recording");
  clock.runDue();
  ASSERT_TRUE(shown());
  EXPECT_EQ(log.fronted, 0);  // ordered front only once anchored
  advance(0.05);
  EXPECT_EQ(log.fronted, 1);
  EXPECT_EQ(log.at, (PillOrigin{370, 498, true}));

  status.setPhase("transcribing");
  advance(1);
  status.setPhase("success");
  clock.runDue();
  advance(1.2);
  status.setPhase("idle");  // the model returns to idle; the rest of the hold still counts
  clock.runDue();
  EXPECT_TRUE(shown());
  advance(0.99);
  EXPECT_TRUE(shown());
  advance(0.02);
  EXPECT_FALSE(shown());
  EXPECT_EQ(log.made, 1);
}

TEST_F(StatusPillControllerTest, HoldsAfterADroppedPasteAndAFailure) {
  status.setPhase("success");
  clock.runDue();
  ASSERT_TRUE(shown());
  // Shown first for a result: at the bottom centre, at once.
  EXPECT_EQ(log.at, (PillOrigin{720 - 284, 32, false}));
  advance(2);
  status.setDropped(true);  // found out late: 4.5 s from now
  clock.runDue();
  advance(4.4);
  EXPECT_TRUE(shown());
  advance(0.2);
  EXPECT_FALSE(shown());

  status.setPhase("failure", "The microphone is busy.");
  clock.runDue();
  advance(4.9);
  // A second failure with another message is a new phase: five more seconds.
  status.setPhase("failure", "No speech was recorded.");
  clock.runDue();
  advance(4.9);
  EXPECT_TRUE(shown());
  advance(0.2);
  EXPECT_FALSE(shown());

  // Another change of the status that is no new failure leaves the pill away...
  emit status.phaseChanged();
  clock.runDue();
  EXPECT_FALSE(shown());
  // ...but the same failure again (another press that failed alike) is answered again.
  status.setPhase("failure", "No speech was recorded.");
  clock.runDue();
  EXPECT_TRUE(shown());
}

TEST_F(StatusPillControllerTest, SettingOffOrContinuedNoteKeepsThePillAway) {
  status.showsPill = false;
  status.setPhase("recording");
  advance(1);
  EXPECT_FALSE(shown());
  status.showsPill = true;  // takes effect at the next phase change
  EXPECT_FALSE(shown());
  status.setPhase("transcribing");
  clock.runDue();
  EXPECT_TRUE(shown());
  EXPECT_EQ(log.at, (PillOrigin{720 - 284, 32, false}));  // first shown while transcribing: bottom

  status.continuingNote = true;
  status.setPhase("success");
  clock.runDue();
  EXPECT_FALSE(shown());
}

// While the program's own window that shows the take is active, the pill stays away, a failure's
// hold included; at the next take away from it the pill is back.
TEST_F(StatusPillControllerTest, AWindowShowingTheTakeKeepsThePillAway) {
  bool windowShows = true;
  controller.statusShownInWindow = [&] { return windowShows; };
  for (const char* phase : {"recording", "transcribing", "failure", "idle"}) {
    status.setPhase(phase, QStringLiteral("No microphone was found."));
    advance(0.1);
    EXPECT_FALSE(shown()) << phase;
  }
  EXPECT_EQ(log.made, 0);
  windowShows = false;
  status.setPhase("failure", QStringLiteral("No microphone was found."));
  clock.runDue();
  EXPECT_TRUE(shown());
  windowShows = true;
  status.setPhase("recording");
  clock.runDue();
  EXPECT_FALSE(shown());
}

TEST_F(StatusPillControllerTest, RecordingAgainDuringAHoldKeepsThePillInPlace) {
  caretNow = Rect{100, 300, 2, 16};  // no caret captured: asked now
  status.setPhase("recording");
  advance(0.05);
  const auto first = log.at;
  ASSERT_TRUE(first && first->atCaret);
  status.setPhase("success");
  advance(1);
  caretNow = Rect{900, 300, 2, 16};
  status.setPhase("recording");
  advance(5);  // the pending hide was cancelled and the pill not re-anchored
  EXPECT_TRUE(shown());
  EXPECT_EQ(log.at, first);
  EXPECT_EQ(log.made, 1);
}

// A pill taken down in the middle of a long hold leaves nothing of it to the next episode: the next
// success holds its own 2.2 s.
TEST_F(StatusPillControllerTest, ANewEpisodeDoesNotKeepTheLastOnesHold) {
  status.setDropped(true);
  status.setPhase("success");  // 4.5 s
  clock.runDue();
  ASSERT_TRUE(shown());
  advance(1);
  status.showsPill = false;
  status.setPhase("idle");
  clock.runDue();
  ASSERT_FALSE(shown());

  status.showsPill = true;
  status.setDropped(false);
  status.setPhase("success");
  clock.runDue();
  status.setPhase("idle");
  clock.runDue();
  advance(2.19);
  EXPECT_TRUE(shown());
  advance(0.02);
  EXPECT_FALSE(shown());
}

TEST(PillPlacementTest, CaretPlacements) {
  const std::vector<ScreenArea> screens{kMain, kSecond};
  struct Case {
    const char* what;
    std::optional<Rect> caret;
    PillOrigin expected;
  };
  const Case cases[] = {
      {"above the caret", Rect{400, 500, 2, 16}, {370, 498, true}},
      // The caret's top 41 points under the visible top: the pill goes below it.
      {"below near the top", Rect{400, 818, 2, 16}, {370, 752, true}},
      {"clamped right and bottom", Rect{1435, 0, 2, 1}, {1440 - 552, -16, true}},
      {"clamped left", Rect{2, 400, 2, 16}, {-16, 398, true}},
      {"second display", Rect{2000, 500, 2, 16}, {1970, 498, true}},
      {"caret on no display", Rect{5000, 5000, 2, 16}, {436, 32, false}},
      {"no caret", std::nullopt, {436, 32, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(placePill(c.caret, screens, 0), c.expected);
  }
  EXPECT_EQ(placePill(std::nullopt, {}, 0), std::nullopt);
}

}  // namespace
}  // namespace quillory
