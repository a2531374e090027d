#include "app/ui-kit/WindowShape.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace quillory {

QRegion roundedRegion(const QRect& frame, int radius) {
  if (frame.isEmpty()) return {};
  const int r = std::clamp(radius, 0, std::min(frame.width(), frame.height()) / 2);
  if (r == 0) return QRegion(frame);
  const int d = 2 * r;
  QRegion region(frame.adjusted(r, 0, -r, 0));
  region += QRegion(frame.adjusted(0, r, 0, -r));
  for (const QPoint corner : {frame.topLeft(), QPoint(frame.right() + 1 - d, frame.top()),
                              QPoint(frame.left(), frame.bottom() + 1 - d),
                              QPoint(frame.right() + 1 - d, frame.bottom() + 1 - d)}) {
    region += QRegion(QRect(corner, QSize(d, d)), QRegion::Ellipse);
  }
  return region;
}

void shapeToCard(QWindow& window, QQuickItem& card, std::function<double()> radius, std::function<void()> reshaped) {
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
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return true;
  xcb_connection_t* connection = x11->connection();
  // The screen the display's name points at (":0.1" is screen 1), as Qt opened it.
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) screen = 0;
  free(host);
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  const xcb_intern_atom_cookie_t atomCookie =
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.c_str());
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
  // An atom no client has made yet is named by none: no manager has claimed it.
  if (atom == nullptr) return false;
  const xcb_atom_t selection = atom->atom;
  free(atom);
  if (selection == XCB_ATOM_NONE) return false;
  const xcb_get_selection_owner_cookie_t ownerCookie = xcb_get_selection_owner(connection, selection);
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(connection, ownerCookie, nullptr);
  if (owner == nullptr) return false;
  const bool owned = owner->owner != XCB_WINDOW_NONE;
  free(owner);
  return owned;
}

}  // namespace quillory
