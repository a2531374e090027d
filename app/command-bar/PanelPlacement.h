#pragma once
// Where the floating panels go, in screen coordinates with y upward (the accessibility layer's
// convention): the command bar below or above the caret line (or high on the screen under the
// pointer), held inside the visible frame while its height follows the content; the palette near
// the caret, at the bottom or top centre, or where it was last dragged. Every panel stays 8
// points inside the visible frame of its screen; when it does not fit, the upper bound wins.
#include <optional>
#include <vector>

#include "platform/accessibility/Accessibility.h"

namespace quillory::placement {

struct Screen {
  Rect frame;
  Rect visible;  // without panels and docks
};

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

// Clamps an origin so that a panel of w × h stays 8 inside `visible`.
Point clamped(Point origin, double w, double h, const Rect& visible);

// The command bar's vertical anchor: its top edge stays at `y` (it grows downward) or its bottom
// edge does (it grows upward).
struct BarAnchor {
  bool top = true;
  double y = 0;
  double x = 0;
  std::optional<Rect> visible;  // of the chosen screen
};
inline constexpr double kBarWidth = 580;
// From a usable caret rectangle (under 2000 × 600 with its midpoint on a screen), else high on
// the screen under the pointer.
BarAnchor barAnchor(const std::optional<Rect>& caret, Point pointer, const std::vector<Screen>& screens);
// The bar's origin for a content height.
Point barOrigin(const BarAnchor& anchor, double x, double height);

enum class PaletteMode { caret, bottomCenter, topCenter, lastMoved };
Point paletteOrigin(PaletteMode mode, double w, double h, const std::optional<Point>& savedOrigin,
                    const std::optional<Rect>& caret, const std::vector<Screen>& screens);

// The line of text a caret stands on, as wide as the visible frame of the caret's screen: the
// field around the caret is not known, only that its line runs left and right of it.
Rect caretLine(const Rect& caret, const std::vector<Screen>& screens);

// A panel of w × h at `origin` moved off `obstacles` (the line the text arrived on, the status
// pill, which stands above every window, the first-run window), the first counting most. A panel
// that covers none stays where it is; else it goes to the nearest place that covers none, moved
// across and up or down to 8 points beside, above or below any of them, held inside the visible
// frame of the screen that holds the panel's middle; where every such place covers one, to the one
// that covers the least of the first, then the least of the others (at a tie the higher, which
// keeps a window's bottom row of buttons clear, then the nearest).
Point clearOf(Point origin, double w, double h, const std::vector<Rect>& obstacles, const std::vector<Screen>& screens);

}  // namespace quillory::placement
