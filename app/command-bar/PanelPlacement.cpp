/*
 * Works out where the command bar and the palette go, from the caret, the pointer, the screens and
 * areas to keep free. The y axis points up, so a rectangle's y is its bottom edge and "below"
 * means smaller y. A screen is found by its full frame, but windows are fitted into its visible
 * part. The bar takes two steps: barAnchor picks a fixed edge, then barOrigin turns it into an
 * origin for a given height.
 */
#include "app/command-bar/PanelPlacement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillory::placement {
namespace {

constexpr double kMargin = 8;

// Edges count as inside here, so a point on the border of two screens belongs to the first listed.
// In intersects, rectangles that merely touch don't meet.
bool contains(const Rect& r, double x, double y) { return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height; }
bool intersects(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
double overlap(const Rect& a, const Rect& b) {
  const double across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const double up = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  // Both extents must be positive: for rectangles apart in both directions, two negatives would
  // multiply to a false area.
  return across > 0 && up > 0 ? across * up : 0;
}
double midX(const Rect& r) { return r.x + r.width / 2; }
double midY(const Rect& r) { return r.y + r.height / 2; }

// The result points into the caller's vector and lasts only as long as its elements stay put.
const Screen* screenAt(const std::vector<Screen>& screens, double x, double y) {
  for (const auto& screen : screens) {
    if (contains(screen.frame, x, y)) return &screen;
  }
  return nullptr;
}

Rect mainVisible(const std::vector<Screen>& screens) {
  return screens.empty() ? Rect{0, 0, 800, 600} : screens.front().visible;
}

}  // namespace

// The upper limit is applied last, so it wins when the window doesn't fit: 900 wide in an area
// from 0 to 800 gives x = -108, with the right edge at 792 and the left side cut off.
Point clamped(Point origin, double w, double h, const Rect& v) {
  origin.x = std::min(std::max(origin.x, v.x + kMargin), v.x + v.width - w - kMargin);
  origin.y = std::min(std::max(origin.y, v.y + kMargin), v.y + v.height - h - kMargin);
  return origin;
}

BarAnchor barAnchor(const std::optional<Rect>& caret, Point pointer, const std::vector<Screen>& screens) {
  BarAnchor anchor;
  if (caret && caret->width < 2000 && caret->height < 600) {
    if (const Screen* screen = screenAt(screens, midX(*caret), midY(*caret))) {
      const Rect& v = screen->visible;
      anchor.visible = v;
      anchor.x = std::min(std::max(caret->x - 16, v.x + kMargin), v.x + v.width - kBarWidth - kMargin);
      const double below = (caret->y - 10) - v.y;
      const double above = (v.y + v.height) - (caret->y + caret->height + 10);
      // With a visible height of 800 from 0 and a caret at y 300, 20 high, below is 290 and above
      // is 470, so the bar's bottom edge goes to 330 and it grows upward.
      anchor.top = below >= 420 || below >= above;
      anchor.y = anchor.top ? caret->y - 10 : caret->y + caret->height + 10;
      return anchor;
    }
  }
  const Screen* screen = screenAt(screens, pointer.x, pointer.y);
  if (screen == nullptr && !screens.empty()) screen = &screens.front();
  const Rect v = screen ? screen->visible : Rect{0, 0, 800, 600};
  // Without a screen, visible stays unset, and barOrigin then skips the clamping.
  if (screen) anchor.visible = v;
  anchor.top = true;
  anchor.y = v.y + v.height - 0.22 * v.height;
  anchor.x = midX(v) - kBarWidth / 2;
  return anchor;
}

Point barOrigin(const BarAnchor& anchor, double x, double height) {
  Point origin{x, anchor.top ? anchor.y - height : anchor.y};
  if (!anchor.visible) return origin;
  return clamped(origin, kBarWidth, height, *anchor.visible);
}

Point paletteOrigin(PaletteMode mode, double w, double h, const std::optional<Point>& savedOrigin,
                    const std::optional<Rect>& caret, const std::vector<Screen>& screens) {
  const Rect m = mainVisible(screens);
  if (mode == PaletteMode::lastMoved) {
    if (savedOrigin) {
      const Rect frame{savedOrigin->x, savedOrigin->y, w, h};
      for (const auto& screen : screens) {
        // Any overlap with a visible area is enough, and the saved place is returned unclamped,
        // even if partly off screen.
        if (intersects(frame, screen.visible)) return *savedOrigin;
      }
    }
    mode = PaletteMode::caret;
  }
  if (mode == PaletteMode::caret) {
    if (caret) {
      if (const Screen* screen = screenAt(screens, midX(*caret), midY(*caret))) {
        const Rect& v = screen->visible;
        Point origin{midX(*caret) - w / 2, caret->y - h - 12};
        // Below the caret is the first choice. With a caret at y 100, 20 high, and h 200, that
        // gives -112, so the palette goes above it, to 132.
        if (origin.y < v.y + kMargin) origin.y = caret->y + caret->height + 12;
        return clamped(origin, w, h, v);
      }
    }
    mode = PaletteMode::bottomCenter;
  }
  if (mode == PaletteMode::topCenter) return clamped({midX(m) - w / 2, m.y + m.height - h - 48}, w, h, m);
  return clamped({midX(m) - w / 2, m.y + 48}, w, h, m);
}

Rect caretLine(const Rect& caret, const std::vector<Screen>& screens) {
  const Screen* screen = screenAt(screens, midX(caret), midY(caret));
  const Rect v = screen != nullptr ? screen->visible : mainVisible(screens);
  return Rect{v.x, caret.y, v.width, caret.height};
}

Point clearOf(Point origin, double w, double h, const std::vector<Rect>& obstacles, const std::vector<Screen>& screens) {
  const auto covers = [w, h](Point at, const Rect& obstacle) { return intersects(Rect{at.x, at.y, w, h}, obstacle); };
  const auto coversAny = [&](Point at) {
    return std::any_of(obstacles.begin(), obstacles.end(), [&](const Rect& o) { return covers(at, o); });
  };
  if (!coversAny(origin)) return origin;
  const Screen* screen = screenAt(screens, origin.x + w / 2, origin.y + h / 2);
  const Rect v = screen != nullptr ? screen->visible : mainVisible(screens);
  // Where it stands, or 8 above, below, left or right of an obstacle, in each direction: a tall
  // window leaves room only beside it.
  std::vector<double> xs{origin.x};
  // Each obstacle adds two values per axis and all pairs are tried, so one obstacle yields up to 3
  // × 3 − 1 = 8 places.
  std::vector<double> ys{origin.y};
  for (const Rect& o : obstacles) {
    xs.push_back(o.x - w - kMargin);
    xs.push_back(o.x + o.width + kMargin);
    ys.push_back(o.y + o.height + kMargin);
    ys.push_back(o.y - h - kMargin);
  }
  std::vector<Point> places;
  for (const double y : ys) {
    for (const double x : xs) {
      if (x != origin.x || y != origin.y) places.push_back(clamped({x, y}, w, h, v));
    }
  }
  // Clamping can push a place back over an obstacle, so each is tested again below, nearest first.
  std::stable_sort(places.begin(), places.end(), [&](Point a, Point b) {
    return std::hypot(a.x - origin.x, a.y - origin.y) < std::hypot(b.x - origin.x, b.y - origin.y);
  });
  for (const Point& at : places) {
    if (!coversAny(at)) return at;
  }
  // No place covers none: the one that covers the least of the first, then the least of the
  // others (where it stands among them); at a tie the higher, which keeps a window's bottom row of
  // buttons clear, then the nearer.
  places.insert(places.begin(), origin);
  // This point is reached only when some obstacle is covered, so front() exists. Pairs compare
  // their first members first: covering 0 of the first obstacle and 900 of the others beats 10 and
  // 0.
  const auto cost = [&](Point at) {
    const Rect panel{at.x, at.y, w, h};
    double others = 0;
    for (auto o = obstacles.begin() + 1; o != obstacles.end(); ++o) others += overlap(panel, *o);
    return std::pair(overlap(panel, obstacles.front()), others);
  };
  Point best = places.front();
  auto least = cost(best);
  for (const Point& at : places) {
    const auto covered = cost(at);
    if (covered < least || (covered == least && at.y > best.y)) {
      best = at;
      least = covered;
    }
  }
  return best;
}

}  // namespace quillory::placement
