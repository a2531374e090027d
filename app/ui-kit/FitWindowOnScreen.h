#pragma once
// Places a window that is about to show on the visible part of the main screen: centred
// horizontally, and vertically too when it fits; a window taller than the visible area has its
// top edge on the area's top. The size never changes, and nothing clamps a window wider than the
// area, which then sticks out equally on both sides.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWindow;

namespace quillory {

// The top-left corner of a window of `size` placed in the visible area `visible`.
QPoint fittedWindowPosition(const QRect& visible, const QSize& size);
// Moves the window (its frame) to that place on the primary screen, or on the first screen when
// there is no primary one; without any screen the window is left where it is.
void fitWindowOnScreen(QWindow& window);

}  // namespace quillory
