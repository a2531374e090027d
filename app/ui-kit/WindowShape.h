#pragma once
// The shape of a transparent, frameless window: the rounded card it shows. On a desktop without a
// compositor the transparent rest of such a window is drawn black, so the window is cut to its
// card; with the shape, clicks on the cut corners reach the windows below too. Whether the
// desktop composites at all says whether a translucent card can show what lies below it.
#include <QRegion>
#include <functional>

class QQuickItem;
class QWindow;

namespace quillory {

// A rectangle with corners rounded to `radius` (at most half its shorter side: a capsule).
QRegion roundedRegion(const QRect& frame, int radius);

// Keeps `window` shaped to `card`'s rounded rectangle (of `radius`, or a capsule when the radius
// is half its height) as the card moves and resizes, from now until either goes. `reshaped` runs
// after each new shape.
void shapeToCard(QWindow& window, QQuickItem& card, std::function<double()> radius,
                 std::function<void()> reshaped = {});

// Whether the desktop draws windows through a compositor, so that a translucent window blends
// with what lies below it: on X11, whether a compositing manager holds the selection
// _NET_WM_CM_S<screen> of the display's screen (asked now: one may start or stop at any time);
// off X11 (a Wayland session, the offscreen platform) the desktop is taken to composite. Without
// a compositing manager X11 shows a window's colours as they are, their translucency dropped.
bool desktopComposites();

}  // namespace quillory
