/*
 * Lists the desktop's screens with y flipped to run upward, measured from the lowest screen edge
 * of the whole desktop, so that all rectangles share one origin.
 */
#include "app/windows/DesktopScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace quillory {
namespace {

Rect upward(const QRect& r, double top) {
  // With top 1080, a work area at y 30 and 1010 high gets y 1080 - 30 - 1010 = 40.
  return Rect{static_cast<double>(r.x()), top - r.y() - r.height(), static_cast<double>(r.width()),
              static_cast<double>(r.height())};
}

}  // namespace

double desktopTopEdge() {
  double top = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    // y + height, because QRect::bottom() is one less.
    top = std::max(top, static_cast<double>(screen->geometry().y() + screen->geometry().height()));
  }
  return top;
}

std::vector<placement::Screen> desktopScreens() {
  const double top = desktopTopEdge();
  QList<QScreen*> list = QGuiApplication::screens();
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    list.removeAll(primary);
    list.prepend(primary);
  }
  std::vector<placement::Screen> out;
  for (const QScreen* screen : list) {
    out.push_back({upward(screen->geometry(), top), upward(screen->availableGeometry(), top)});
  }
  return out;
}

}  // namespace quillory
