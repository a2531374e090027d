#include "app/ui-kit/WindowShape.h"

#include <QQuickItem>
#include <QWindow>
#include <algorithm>
#include <cmath>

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

}  // namespace quillory
