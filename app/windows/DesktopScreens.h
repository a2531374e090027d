#pragma once
// The desktop's screens as the panel placements take them: frames and visible frames with y
// upward (the accessibility layer's convention), the primary screen first, and the conversion of
// a window's top edge between that convention and Qt's.
#include <vector>

#include "app/command-bar/PanelPlacement.h"

namespace quillory {

std::vector<placement::Screen> desktopScreens();
// The highest top edge of the screens in Qt's coordinates: y upward = this − y downward − height.
double desktopTopEdge();

}  // namespace quillory
