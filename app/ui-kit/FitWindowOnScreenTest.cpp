#include "app/ui-kit/FitWindowOnScreen.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

struct Placed {
  QRect area;
  QRect geometry;
  QRect expected;
};

// A title bar of 32 and borders of 1 around every window. A window that fits is centred with its
// frame; one larger than the area is made as large as the room and placed in it.
TEST(FitWindowOnScreenTest, CentresWhatFitsAndShrinksWhatDoesNot) {
  const QMargins frame(1, 32, 1, 1);
  // The area's size, and the expected content rectangle of each window size.
  for (const Placed& c : {
           // Below a 25-point top bar.
           Placed{{0, 25, 1440, 875}, {0, 0, 600, 400}, {420, 278, 600, 400}},
           // The first-run window on 800 x 600 with a 24-point panel at the bottom: as tall as the room.
           Placed{{0, 0, 800, 576}, {0, 0, 420, 640}, {190, 32, 420, 543}},
           // The notes window on 1024 x 600 with a 28-point top bar: the whole room.
           Placed{{0, 28, 1024, 572}, {0, 0, 1180, 760}, {1, 60, 1022, 539}},
           // Exactly the room: no border is lost.
           Placed{{0, 0, 800, 600}, {0, 0, 798, 567}, {1, 32, 798, 567}},
           // A second screen to the right.
           Placed{{1440, 0, 1920, 1080}, {0, 0, 940, 680}, {1930, 216, 940, 680}},
       }) {
    EXPECT_EQ(centredInArea(c.area, frame, c.geometry.size()), c.expected) << c.geometry.width() << "x" << c.geometry.height();
  }
}

// A frame kept from an earlier run is moved the least way into the area and shrunk to the room.
TEST(FitWindowOnScreenTest, KeepsARestoredFrameInsideTheArea) {
  const QMargins frame(1, 32, 1, 1);
  for (const Placed& c : {
           // Inside already: unchanged.
           Placed{{0, 0, 800, 576}, {100, 100, 400, 300}, {100, 100, 400, 300}},
           // The notes window of a wider screen, its left edge off the screen: the whole room.
           Placed{{0, 0, 800, 576}, {-188, 40, 1180, 760}, {1, 32, 798, 543}},
           // Past the right and the bottom edge.
           Placed{{0, 0, 800, 576}, {700, 500, 400, 300}, {399, 275, 400, 300}},
           // Its title bar under a top bar.
           Placed{{0, 28, 1024, 572}, {200, 10, 400, 300}, {200, 60, 400, 300}},
           // A screen to the left of the main one.
           Placed{{-1280, 0, 1280, 1024}, {-2000, 10, 600, 400}, {-1279, 32, 600, 400}},
       }) {
    EXPECT_EQ(keptInArea(c.area, frame, c.geometry), c.expected) << c.geometry.x() << "," << c.geometry.y();
  }
  EXPECT_EQ(roomInArea({0, 0, 800, 600}, frame), QSize(798, 567));
  // An area smaller than the frame still leaves a window of one point.
  EXPECT_EQ(roomInArea({0, 0, 20, 20}, frame), QSize(18, 1));
}

// The offscreen platform's screen is 800 x 800, all of it the work area; a window not yet shown
// counts the assumed frame. A fixed window taller than the room stays fixed at the room's size; a
// resizable one's least size is bounded by the room and its maximum stays open.
TEST(FitWindowOnScreenTest, BoundsAWindowsSizesByTheRoom) {
  testing::OffscreenViews::Application application;
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
  QWindow fixed;
  fixed.setMinimumSize({420, 900});
  fixed.setMaximumSize({420, 900});
  fixed.resize(420, 900);
  fitWindowOnScreen(fixed);
  EXPECT_EQ(fixed.size(), QSize(420, 767));
  EXPECT_EQ(fixed.minimumSize(), QSize(420, 767));
  EXPECT_EQ(fixed.maximumSize(), QSize(420, 767));
  EXPECT_EQ(fixed.framePosition(), QPoint(189, 0));

  QWindow resizable;
  resizable.setMinimumSize({980, 600});
  resizable.resize(1180, 760);
  resizable.setPosition(-188, 40);
  keepWindowOnScreen(resizable);
  EXPECT_EQ(resizable.size(), QSize(798, 760));
  EXPECT_EQ(resizable.minimumSize(), QSize(798, 600));
  EXPECT_EQ(resizable.maximumSize(), QSize((1 << 24) - 1, (1 << 24) - 1));
  EXPECT_EQ(resizable.framePosition(), QPoint(0, 7));
}

}  // namespace
}  // namespace quillory
