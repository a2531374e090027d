// Rewrites picked in the action palette and delivered back.
#include "app/dictation/AppModelTestSupport.h"

namespace quillory::testing {
namespace {

class PalettePicks : public ControllerTest {};

// Two picks at once: the second rewrites through the insertion the first left, not the one both
// started with.
TEST_F(PalettePicks, PicksRunOneAfterAnotherOverTheNewestInsertion) {
  cloud.answers["stream"] = {std::string("hello world")};
  cloud.answers["streamChat"] = {std::string("<text>\nHello, world.\n</text>"), std::string("```\nHELLO WORLD\n```")};
  dictate();
  ASSERT_EQ(palette.shown.size(), 1u);
  ASSERT_EQ(desktop.field, "hello world");
  const auto actions = palette.shown.front().actions;
  ASSERT_GE(actions.size(), 2u);
  palette.shown.front().onPick(actions[0]);
  palette.shown.front().onPick(actions[1]);
  scheduler.runAll();
  EXPECT_EQ(desktop.rewrites,
            (std::vector<std::string>{"hello world -> Hello, world.", "Hello, world. -> HELLO WORLD"}));
  EXPECT_EQ(desktop.field, "HELLO WORLD");
  const auto note = history->items().front();
  EXPECT_EQ(note.text, "HELLO WORLD");
  ASSERT_EQ(note.versions.size(), 2u);
  EXPECT_EQ(note.versions[0].text, "hello world");
  EXPECT_EQ(note.versions[1].text, "Hello, world.");
  EXPECT_EQ(cloud.calls.back().user, "<text>\nHello, world.\n</text>");
  EXPECT_EQ(cloud.calls.back().target.model, "gpt-4.1-mini");
  EXPECT_EQ(model().phase(), Phase::success());
}

TEST_F(PalettePicks, AFailedPickClosesThePaletteAndShowsTheError) {
  dictate();
  cloud.answers["streamChat"] = {ServiceError::server("Overloaded")};
  const int before = palette.dismissals;
  palette.shown.front().onPick(palette.shown.front().actions[0]);
  scheduler.runAll();
  EXPECT_EQ(model().phase(), Phase::failure("Overloaded"));
  EXPECT_GT(palette.dismissals, before);
  EXPECT_EQ(history->items().front().text, "hello world");
}

// Asked first, and the pick brought no rewrite: the dictation still goes in as it stands.
TEST_F(PalettePicks, AskedFirstAFailedPickStillPastesTheDictation) {
  defaults.set("paletteTiming", std::string("askFirst"));
  dictate();
  ASSERT_EQ(palette.shown.size(), 1u);
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(model().statusDetail(), "Choose a rewrite");
  cloud.answers["streamChat"] = {ServiceError::server("Overloaded")};
  palette.shown.front().onPick(palette.shown.front().actions[0]);
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 1);
  EXPECT_EQ(desktop.field, "hello world");
  ASSERT_TRUE(model().lastInsertion());
}

TEST_F(PalettePicks, AskedFirstARewriteForAnApplicationThatIsGoneIsOnlyCopied) {
  defaults.set("paletteTiming", std::string("askFirst"));
  cloud.answers["streamChat"] = {std::string("Hello, world.")};
  dictate();
  desktop.front = RunningApplication{3, "org.other.App", "Other", 11};
  desktop.running.clear();  // the editor has quit
  palette.shown.front().onPick(palette.shown.front().actions[0]);
  scheduler.runAll();
  EXPECT_EQ(desktop.pastes, 0);
  EXPECT_EQ(desktop.board.string(), "Hello, world.");
  EXPECT_TRUE(model().paletteCopyFallback());
}

// Without a palette window there is nothing to ask with: the dictation is pasted at once.
TEST_F(PalettePicks, WithoutAPaletteAskingFirstPastesAtOnce) {
  hasPalette = false;
  defaults.set("paletteTiming", std::string("askFirst"));
  dictate();
  EXPECT_EQ(desktop.pastes, 1);
  EXPECT_EQ(desktop.field, "hello world");
  EXPECT_NE(model().statusDetail(), "Choose a rewrite");
}

}  // namespace
}  // namespace quillory::testing
