/*
 * Computes where a window's content may lie in a work area and applies the result to a real
 * window. The area functions are plain arithmetic on content rectangles, with the frame's margins
 * added or taken off at each edge, and need no screen. `fit` gathers the screen, frame and size
 * limits, bounds the limits first, then sizes and moves the window through those functions.
 */
#include "app/ui-kit/FitWindowOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// The largest window side Qt knows: a window without a maximum has this one.
constexpr int kUnboundedSide = (1 << 24) - 1;

QScreen* mainScreen() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen;
  const auto screens = QGuiApplication::screens();
  return screens.isEmpty() ? nullptr : screens.first();
}

// One axis: a span of `length` starting at `start`, moved into [low, high).
int keptOnAxis(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length)); }

enum class Placement { centre, keep };

void fit(QWindow& window, Placement placement) {
  QScreen* screen = mainScreen();
  if (screen == nullptr) return;
  window.setScreen(screen);
  const QRect area = screen->availableGeometry();
  const QMargins shown = window.frameMargins();
  // Null margins, all four zero, are taken to mean that the frame is not known yet.
  const QMargins frame = shown.isNull() ? kAssumedFrame : shown;
  const QSize room = roomInArea(area, frame);
  QSize maximum = window.maximumSize();
  // Each side is bounded only if it had a maximum, so a resizable window stays open to growth. A
  // window fixed at 420 x 900 on an 800 x 800 area gets 800 - 32 - 1 = 767 for both its least and
  // largest height, and so stays fixed.
  if (maximum.width() < kUnboundedSide) maximum.setWidth(std::min(maximum.width(), room.width()));
  if (maximum.height() < kUnboundedSide) maximum.setHeight(std::min(maximum.height(), room.height()));
  window.setMinimumSize(window.minimumSize().boundedTo(room));
  window.setMaximumSize(maximum);
  const QRect geometry = placement == Placement::centre ? centredInArea(area, frame, window.size())
                                                        : keptInArea(area, frame, QRect(window.position(), window.size()));
  window.resize(geometry.size());
  // The geometry is the content's, but setFramePosition takes the frame's corner: content at (190,
  // 32) with margins of 1 and 32 puts the frame at (189, 0).
  window.setFramePosition(geometry.topLeft() - QPoint(frame.left(), frame.top()));
}

}  // namespace

QSize roomInArea(const QRect& area, const QMargins& frame) {
  // At least one point a side: an area 20 high less 33 of frame would otherwise give -13.
  return QSize(std::max(1, area.width() - frame.left() - frame.right()),
               std::max(1, area.height() - frame.top() - frame.bottom()));
}

QRect keptInArea(const QRect& area, const QMargins& frame, const QRect& geometry) {
  const QSize size = geometry.size().boundedTo(roomInArea(area, frame));
  const int x = keptOnAxis(geometry.x(), size.width(), area.x() + frame.left(), area.x() + area.width() - frame.right());
  // In an area 576 high, content 300 high at y 500 may span 32 to 575 and moves to 275. Where the
  // span cannot fit, the low edge wins, which keeps the title bar in the area.
  const int y = keptOnAxis(geometry.y(), size.height(), area.y() + frame.top(), area.y() + area.height() - frame.bottom());
  return QRect(QPoint(x, y), size);
}

QRect centredInArea(const QRect& area, const QMargins& frame, const QSize& size) {
  const QSize fitted = size.boundedTo(roomInArea(area, frame));
  // The frame's box is centred, so that the title bar counts as part of the window.
  const double outerWidth = fitted.width() + frame.left() + frame.right();
  const double outerHeight = fitted.height() + frame.top() + frame.bottom();
  // Content 600 wide in an area 1440 wide has an outer width of 602, so the frame starts at 419
  // and the content at 420.
  const int x = static_cast<int>(std::lround(area.x() + (area.width() - outerWidth) / 2.0)) + frame.left();
  const int y = static_cast<int>(std::lround(area.y() + (area.height() - outerHeight) / 2.0)) + frame.top();
  // Matters when the frame and the one-point minimum outgrow the area: the centred offset is then
  // negative and the title bar would start above the area.
  return keptInArea(area, frame, QRect(QPoint(x, y), fitted));
}

void fitWindowOnScreen(QWindow& window) { fit(window, Placement::centre); }

void keepWindowOnScreen(QWindow& window) { fit(window, Placement::keep); }

}  // namespace quillory
