/*
 * Finds the first screen whose frame holds the caret's centre and fits the window into its visible
 * part; failing that, it centres the window on the main screen, or on the first when `main` is out
 * of range.
 */
#include "app/ui-kit/PillPlacement.h"

#include <algorithm>

namespace quillory {
namespace {

// The far edges are excluded, so a point on the border of two adjoining screens belongs to one of
// them.
bool contains(const Rect& r, double x, double y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

std::optional<PillOrigin> placePill(const std::optional<Rect>& caret, const std::vector<ScreenArea>& screens,
                                    std::size_t main) {
  if (caret) {
    const double midX = caret->x + caret->width / 2;
    const double midY = caret->y + caret->height / 2;
    for (const ScreenArea& screen : screens) {
      if (!contains(screen.frame, midX, midY)) continue;
      const Rect& v = screen.visible;
      double x = caret->x - 30;
      double y = caret->y + caret->height - 18;
      // With a caret at y 500, 20 high, y is 502; a visible top of 540 is under 562, so y becomes
      // 434.
      if (y + 60 > v.y + v.height) y = caret->y - 66;
      // Lower bound first, upper bound last: the upper one wins when they cross.
      x = std::min(std::max(x, v.x - 16), v.x + v.width - 552);
      y = std::min(std::max(y, v.y - 16), v.y + v.height - 68);
      return PillOrigin{x, y, true};
    }
  }
  if (screens.empty()) return std::nullopt;
  const Rect& v = screens[main < screens.size() ? main : 0].visible;
  return PillOrigin{v.x + v.width / 2 - 284, v.y + 32, false};
}

}  // namespace quillory
