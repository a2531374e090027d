/*
 * Builds a window mask from a card's position in the scene and rebuilds it when the card's
 * geometry signals fire. Separately, it asks the X server whether a compositing manager is
 * running, which needs the program's X11 connection and the number of its screen.
 */
#include "app/ui-kit/WindowShape.h"

#include <QQuickItem>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/ui-kit/XcbConnection.h"

namespace quillory {

QRegion roundedRegion(const QRect& frame, int radius) {
  if (frame.isEmpty()) return {};
  // Half the shorter side is the limit, so the corner circles never reach past the frame; a
  // negative radius gives a plain rectangle.
  const int r = std::clamp(radius, 0, std::min(frame.width(), frame.height()) / 2);
  if (r == 0) return QRegion(frame);
  const int d = 2 * r;
  // Two overlapping bands form a cross that leaves only the corner squares open, and a circle
  // fills each.
  QRegion region(frame.adjusted(r, 0, -r, 0));
  region += QRegion(frame.adjusted(0, r, 0, -r));
  // QRect::right() is left + width - 1, hence the + 1: in a frame 100 wide at 0 with r = 10, the
  // right circles start at 80 and end at 99.
  for (const QPoint corner : {frame.topLeft(), QPoint(frame.right() + 1 - d, frame.top()),
                              QPoint(frame.left(), frame.bottom() + 1 - d),
                              QPoint(frame.right() + 1 - d, frame.bottom() + 1 - d)}) {
    region += QRegion(QRect(corner, QSize(d, d)), QRegion::Ellipse);
  }
  return region;
}

void shapeToCard(QWindow& window, QQuickItem& card, std::function<double()> radius, std::function<void()> reshaped) {
  // Holds the card and window by reference. The connections have the card as sender and the window
  // as context, so Qt drops them when either is destroyed.
  auto reshape = [&window, &card, radius = std::move(radius), reshaped = std::move(reshaped)] {
    const QRect at = card.mapRectToScene(QRectF(0, 0, card.width(), card.height())).toAlignedRect();
    window.setMask(roundedRegion(at, int(std::lround(radius()))));
    if (reshaped) reshaped();
  };
  for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                      &QQuickItem::heightChanged}) {
    QObject::connect(&card, signal, &window, reshape);
  }
  reshape();
}

bool desktopComposites() {
  xcb_connection_t* connection = programXcbConnection();
  if (connection == nullptr) return true;
  // The screen the display's name points at (":0.1" is screen 1), as Qt opened it; 0 when the
  // name does not parse (a failed parse writes nothing).
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  xcb_parse_display(nullptr, &host, &display, &screen);
  free(host);
  const xcb_atom_t selection = internAtom(connection, "_NET_WM_CM_S" + std::to_string(screen));
  // No reply: the connection is gone, and nothing shows anyway.
  if (selection == XCB_ATOM_NONE) return false;
  const xcb_get_selection_owner_cookie_t ownerCookie = xcb_get_selection_owner(connection, selection);
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(connection, ownerCookie, nullptr);
  if (owner == nullptr) return false;
  const bool owned = owner->owner != XCB_WINDOW_NONE;
  // xcb allocates replies with malloc and leaves freeing them to the caller.
  free(owner);
  return owned;
}

}  // namespace quillory
