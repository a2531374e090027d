#pragma once
// The hit shape of the kit's capsule and circle controls: a point hits when it lies inside the
// capsule (or, for a square, the circle) laid over the control's frame, so the empty room beside
// a short label belongs to the control and the corners outside the rounded ends do not.
#include <QObject>
#include <QPointF>

namespace quillory {

// Whether (x, y) lies inside the capsule of a `width` x `height` frame at the origin.
bool capsuleContains(double width, double height, double x, double y);

// For QML: `containmentMask: CapsuleMask { width: control.width; height: control.height }`.
class CapsuleMask : public QObject {
  Q_OBJECT
  Q_PROPERTY(double width MEMBER width_ NOTIFY changed)
  Q_PROPERTY(double height MEMBER height_ NOTIFY changed)
 public:
  using QObject::QObject;
  Q_INVOKABLE bool contains(const QPointF& point) const { return capsuleContains(width_, height_, point.x(), point.y()); }

 signals:
  void changed();

 private:
  double width_ = 0;
  double height_ = 0;
};

}  // namespace quillory
