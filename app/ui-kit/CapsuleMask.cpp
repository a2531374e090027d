#include "app/ui-kit/CapsuleMask.h"

#include <algorithm>

namespace quillory {

bool capsuleContains(double width, double height, double x, double y) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x > width || y > height) return false;
  // The ends are half circles of the shorter side; between them the capsule is a rectangle.
  const double r = std::min(width, height) / 2;
  const double cx = std::clamp(x, r, width - r);
  const double cy = std::clamp(y, r, height - r);
  const double dx = x - cx;
  const double dy = y - cy;
  return dx * dx + dy * dy <= r * r;
}

}  // namespace quillory
