#include "app/command-bar/PanelPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillory::placement {
namespace {

// One 1920 × 1080 screen whose visible frame leaves 30 for a panel at the top (y upward).
const std::vector<Screen> kScreens{{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1050}}};

TEST(PanelPlacementTest, BarHangsBelowTheCaretOrStandsAboveItNearTheBottom) {
  const auto high = barAnchor(Rect{400, 800, 2, 16}, {}, kScreens);
  EXPECT_TRUE(high.top);
  EXPECT_EQ(high.y, 790);
  EXPECT_EQ(high.x, 384);
  EXPECT_EQ(barOrigin(high, high.x, 300), (Point{384, 490}));

  const auto low = barAnchor(Rect{5, 200, 2, 16}, {}, kScreens);
  EXPECT_FALSE(low.top);
  EXPECT_EQ(low.y, 226);
  EXPECT_EQ(low.x, 8);  // close to the left edge
  EXPECT_EQ(barAnchor(Rect{1900, 800, 2, 16}, {}, kScreens).x, 1920 - 588);
  // Taller than the screen: the top is held 8 below the visible frame's top.
  EXPECT_EQ(barOrigin(high, high.x, 2000).y, 1050 - 2000 - 8);
}

TEST(PanelPlacementTest, BarWithoutAUsableCaretOpensHighUnderThePointer) {
  for (const auto& caret : {std::optional<Rect>(), std::optional<Rect>(Rect{0, 0, 2400, 10}),
                            std::optional<Rect>(Rect{5000, 5000, 2, 16})}) {
    const auto anchor = barAnchor(caret, {100, 100}, kScreens);
    EXPECT_TRUE(anchor.top);
    EXPECT_DOUBLE_EQ(anchor.y, 1050 - 0.22 * 1050);
    EXPECT_EQ(anchor.x, 960 - 290);
  }
  // A caret whose midpoint is off the screen is not usable, even with its bottom on it.
  EXPECT_DOUBLE_EQ(barAnchor(Rect{400, 1070, 2, 24}, {100, 100}, kScreens).y, 1050 - 0.22 * 1050);
  // A pointer off every screen: the first screen; no screen at all: 800 × 600 from the origin.
  const auto lost = barAnchor(std::nullopt, {-5000, -5000}, kScreens);
  EXPECT_EQ(lost.x, 960 - 290);
  EXPECT_EQ(lost.visible, kScreens[0].visible);
  const auto none = barAnchor(std::nullopt, {100, 100}, {});
  EXPECT_EQ(none.x, 400 - 290);
  EXPECT_DOUBLE_EQ(none.y, 600 - 0.22 * 600);
  EXPECT_FALSE(none.visible);
}

TEST(PanelPlacementTest, PaletteFollowsItsPlacement) {
  const Rect caret{500, 700, 2, 16};
  EXPECT_EQ(paletteOrigin(PaletteMode::caret, 300, 200, std::nullopt, caret, kScreens), (Point{351, 488}));
  // Too close to the bottom: above the caret.
  EXPECT_EQ(paletteOrigin(PaletteMode::caret, 300, 200, std::nullopt, Rect{500, 100, 2, 16}, kScreens),
            (Point{351, 128}));
  EXPECT_EQ(paletteOrigin(PaletteMode::caret, 300, 200, std::nullopt, std::nullopt, kScreens), (Point{810, 48}));
  EXPECT_EQ(paletteOrigin(PaletteMode::topCenter, 300, 200, std::nullopt, caret, kScreens), (Point{810, 802}));
  EXPECT_EQ(paletteOrigin(PaletteMode::lastMoved, 300, 200, Point{40, 40}, caret, kScreens), (Point{40, 40}));
  // A saved origin on a screen no longer there: the caret placement.
  EXPECT_EQ(paletteOrigin(PaletteMode::lastMoved, 300, 200, Point{4000, 40}, caret, kScreens), (Point{351, 488}));
  // No screen at all: the centre placements use 800 × 600.
  EXPECT_EQ(paletteOrigin(PaletteMode::bottomCenter, 300, 200, std::nullopt, std::nullopt, {}), (Point{250, 48}));
}

// The status pill stands above every window: a palette it would cover moves 8 above it, or 8
// below it when there is no room above.
TEST(PanelPlacementTest, PaletteKeepsClearOfThePill) {
  const Rect bottomPill{700, 80, 520, 36};
  const Point bottom = paletteOrigin(PaletteMode::bottomCenter, 300, 200, std::nullopt, std::nullopt, kScreens);
  EXPECT_EQ(clearOf(bottom, 300, 200, {bottomPill}, kScreens), (Point{810, 124}));
  // Touching is not covering.
  EXPECT_EQ(clearOf({810, 116}, 300, 200, {bottomPill}, kScreens), (Point{810, 116}));
  EXPECT_EQ(clearOf({100, 48}, 300, 200, {bottomPill}, kScreens), (Point{100, 48}));
  const Rect topPill{700, 980, 520, 36};
  EXPECT_EQ(clearOf({810, 802}, 300, 200, {topPill}, kScreens), (Point{810, 772}));
}

// Each limit of the placement at it: a caret whose middle is on a screen's edge is on it, room of
// exactly 420 below the caret line takes the bar below it, a panel that only touches an obstacle
// on any side stays, and without screens the main one is taken as 800 x 600.
TEST(PanelPlacementTest, EachLimitHoldsAtIt) {
  EXPECT_EQ(barAnchor(Rect{-1, 800, 2, 16}, {100, 100}, kScreens).y, 790) << "the middle on the left edge";
  EXPECT_EQ(barAnchor(Rect{1919, 800, 2, 16}, {100, 100}, kScreens).y, 790) << "the middle on the right edge";
  const auto exactly = barAnchor(Rect{400, 430, 2, 16}, {}, kScreens);
  EXPECT_TRUE(exactly.top) << "420 below, 594 above";
  EXPECT_FALSE(barAnchor(Rect{400, 429, 2, 16}, {}, kScreens).top) << "419 below, 595 above";
  const std::vector<Screen> small{{Rect{0, 0, 1280, 800}, Rect{0, 0, 1280, 800}}};
  EXPECT_TRUE(barAnchor(Rect{400, 392, 2, 16}, {}, small).top) << "382 below and above";
  EXPECT_FALSE(barAnchor(Rect{400, 391, 2, 16}, {}, small).top) << "381 below, 383 above";
  const Rect box{700, 500, 300, 100};
  for (const Point touching : {Point{400, 500}, Point{1000, 500}, Point{700, 300}, Point{700, 600}}) {
    EXPECT_EQ(clearOf(touching, 300, 200, {box}, kScreens), touching) << touching.x << "," << touching.y;
  }
  EXPECT_EQ(paletteOrigin(PaletteMode::topCenter, 300, 200, std::nullopt, std::nullopt, {}), (Point{250, 352}));
}

// The line the text arrived on stays readable, across the whole screen since the field's width is
// not known, also where keeping clear of the pill would have pushed the palette onto it.
TEST(PanelPlacementTest, PaletteKeepsOffTheLineTheTextArrivedOn) {
  const Rect caret{500, 700, 2, 16};
  const Rect line = caretLine(caret, kScreens);
  EXPECT_EQ(line, (Rect{0, 700, 1920, 16}));
  // A screen 500 high, where the palette fits neither below the line nor between it and the pill,
  // nor beside the pill.
  const std::vector<Screen> low{{Rect{0, 0, 1920, 500}, Rect{0, 0, 1920, 500}}};
  struct Case {
    const char* what;
    Point origin;
    std::vector<Rect> obstacles;
    std::vector<Screen> screens;
    Point expected;
  };
  const Case cases[] = {
      {"below the caret, clear of it", {351, 488}, {line}, kScreens, {351, 488}},
      {"the pill under the caret: below the pill, not over the line above it",
       {351, 488}, {line, Rect{400, 650, 200, 40}}, kScreens, {351, 442}},
      {"over the line: the nearer side", {400, 600}, {line}, kScreens, {400, 492}},
      {"no place clear of both: clear of the line, over the least of the pill, the nearer end",
       {351, 228}, {Rect{0, 200, 1920, 16}, Rect{100, 300, 1720, 120}}, low, {8, 292}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(clearOf(c.origin, 300, 200, c.obstacles, c.screens), c.expected);
  }
}

// The first-run window beside a practice take is taller than the room above or below it: the
// palette goes beside it where the screen has room, off the caret's line, and where it has none
// it keeps off the line alone.
TEST(PanelPlacementTest, PaletteGoesBesideATallWindowWhereThereIsRoom) {
  struct Case {
    const char* what;
    Screen screen;
    Rect window;
    Rect caret;
    Point expected;
  };
  const Screen wide{Rect{0, 0, 1280, 800}, Rect{0, 0, 1280, 800}};
  const Rect wideWindow{430, 80, 420, 640};
  const Case cases[] = {
      {"1280 x 800: left of it, the nearer side", wide, wideWindow, {600, 500, 2, 18}, {122, 288}},
      {"1280 x 800, the caret right of the middle: right of it", wide, wideWindow, {760, 500, 2, 18}, {858, 288}},
      {"1280 x 800, the window at the left edge: right of it", wide, {0, 80, 420, 640}, {200, 500, 2, 18}, {428, 288}},
      {"just room on the left", wide, {308, 80, 420, 640}, {500, 500, 2, 18}, {8, 288}},
      {"a point short of room on either side: over the least of it, above its top",
       {{0, 0, 615, 800}, {0, 0, 615, 800}}, {307, 80, 1, 640}, {307, 500, 2, 18}, {158, 592}},
      {"800 x 600: no room, off the caret's line, over a top corner of it", {{0, 0, 800, 600}, {0, 0, 800, 600}},
       {190, 31, 420, 538}, {400, 300, 2, 18}, {492, 392}},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Screen> screens{c.screen};
    const Point origin = paletteOrigin(PaletteMode::caret, 300, 200, std::nullopt, c.caret, screens);
    EXPECT_EQ(clearOf(origin, 300, 200, {caretLine(c.caret, screens), c.window}, screens), c.expected);
  }
}

// Where no place is clear of one of our windows, the palette covers the least of it that any place
// off the caret's line could, and of two such places the higher, which keeps the window's bottom
// row of buttons clear; where a clear place exists, it covers nothing. Checked against every
// place on the screen, for the small screens the program runs on and windows of their sizes.
TEST(PanelPlacementTest, WithoutAClearPlaceThePaletteCoversTheLeastOfAWindowAndNeverTheCaretsLine) {
  const auto overlap = [](const Rect& a, const Rect& b) {
    const double across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const double up = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return across > 0 && up > 0 ? across * up : 0.0;
  };
  struct Size {
    double width;
    double height;
  };
  // The first-run window at each size as the window manager centres it, one at the left edge, and
  // a smaller one low on the screen.
  const auto windows = [](Size screen) {
    const double height = std::min(640.0, screen.height - 62);
    return std::vector<Rect>{{(screen.width - 420) / 2, (screen.height - height) / 2, 420, height},
                             {0, (screen.height - height) / 2, 420, height},
                             {screen.width / 2 - 150, 40, 300, 240}};
  };
  const double w = 300;
  const double h = 200;
  for (const Size size : {Size{800, 600}, Size{1024, 600}, Size{1280, 800}}) {
    const std::vector<Screen> screens{{Rect{0, 0, size.width, size.height}, Rect{0, 0, size.width, size.height}}};
    for (const Rect& window : windows(size)) {
      for (const double caretY : {size.height * 0.25, size.height * 0.5, size.height * 0.75}) {
        const Rect caret{window.x + window.width / 2, caretY, 2, 18};
        const Rect line = caretLine(caret, screens);
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height << ", the window at " << window.x << ","
                                        << window.y << " " << window.width << " x " << window.height
                                        << ", the caret at " << caretY);
        const Point origin = paletteOrigin(PaletteMode::caret, w, h, std::nullopt, caret, screens);
        const Point at = clearOf(origin, w, h, {line, window}, screens);
        const Rect panel{at.x, at.y, w, h};
        EXPECT_EQ(overlap(panel, line), 0) << "over the caret's line";
        EXPECT_GE(at.x, 8);
        EXPECT_GE(at.y, 8);
        EXPECT_LE(at.x + w, size.width - 8);
        EXPECT_LE(at.y + h, size.height - 8);
        // The least any place inside the screen and 8 or more off the line covers, and the
        // highest place that covers that little.
        double least = -1;
        double highest = 0;
        for (double y = 8; y + h <= size.height - 8; ++y) {
          for (double x = 8; x + w <= size.width - 8; ++x) {
            const Rect place{x, y, w, h};
            if (overlap(Rect{x, y - 8, w, h + 16}, line) > 0) continue;
            const double covered = overlap(place, window);
            if (least < 0 || covered < least) {
              least = covered;
              highest = y;
            } else if (covered == least) {
              highest = std::max(highest, y);
            }
          }
        }
        EXPECT_EQ(overlap(panel, window), least);
        if (least > 0) EXPECT_EQ(at.y, highest) << "a lower place covers as little";
      }
    }
  }
}

}  // namespace
}  // namespace quillory::placement
