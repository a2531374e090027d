#pragma once
// Where the status pill's window (568 x 168, the pill at its bottom inside a 24-point margin, with
// room above for a long message) stands, in y-up screen coordinates: beside the caret on the screen
// that holds it, else at the bottom centre of the main screen. The origin is the window's bottom
// left corner; the places are those of the one-line pill, which grows upwards.
#include <optional>
#include <vector>

#include "platform/accessibility/Accessibility.h"

namespace quillory {

struct ScreenArea {
  Rect frame;
  Rect visible;  // the frame less panels and docks
};

struct PillOrigin {
  double x = 0;
  double y = 0;
  bool atCaret = false;
  bool operator==(const PillOrigin&) const = default;
};

inline constexpr double kPillWindowWidth = 568;
inline constexpr double kPillWindowHeight = 168;

// Above the caret (6 points over its top, the pill's edge 6 points left of it), below it when
// the pill would pass the top of the visible frame, clamped so the pill stays 8 points inside.
// Without a caret, or with one on no screen: the bottom centre of `screens[main]` (56 points
// above its visible bottom). None when there is no screen at all.
std::optional<PillOrigin> placePill(const std::optional<Rect>& caret, const std::vector<ScreenArea>& screens,
                                    std::size_t main);

}  // namespace quillory
