#pragma once
// Places the program's windows in the work area of the main screen (the screen less the desktop's
// panels): a window never opens larger than the area or outside it, and never asks for a least
// size the area cannot hold, down to an 800 x 600 screen. Its content scrolls where it is taller.
// The window manager's frame (the title bar) is counted: the frame the window knows once shown,
// else `kAssumedFrame`.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWindow;

namespace quillory {

// A title bar and thin borders, as most window managers draw them, for a window not yet shown.
inline constexpr QMargins kAssumedFrame{1, 32, 1, 1};

// The largest content a window can have in the work area `area` with `frame` around it.
QSize roomInArea(const QRect& area, const QMargins& frame);
// The content rectangle `geometry` made no larger than the room and moved (the least way) so that
// it and its frame lie inside the area.
QRect keptInArea(const QRect& area, const QMargins& frame, const QRect& geometry);
// The content rectangle of a window of `size` centred in the area horizontally, and vertically
// too when it fits, then kept inside it.
QRect centredInArea(const QRect& area, const QMargins& frame, const QSize& size);

// Moves the window to the centre of the main screen's work area (or the first screen's without a
// main one; without any screen it is left as it is), no larger than the room there; its least
// size, and a maximum it has, are bounded by the room too.
void fitWindowOnScreen(QWindow& window);
// The same, keeping the window where it is as far as the area allows: a restored frame.
void keepWindowOnScreen(QWindow& window);

}  // namespace quillory
