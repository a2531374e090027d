#include "app/ui-kit/CardShadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quillory {
namespace {

// The radii of three box blurs whose sum spreads like a Gaussian of deviation `sigma`: boxes of
// two neighbouring odd widths, as many of each as bring the variance closest.
std::array<int, 3> boxRadii(double sigma) {
  constexpr int passes = 3;
  const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = (12 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) / (-4.0 * lower - 4);
  const int narrow = std::clamp(static_cast<int>(std::lround(m)), 0, passes);
  std::array<int, 3> radii{};
  for (int i = 0; i < passes; ++i) radii[static_cast<std::size_t>(i)] = ((i < narrow ? lower : upper) - 1) / 2;
  return radii;
}

// One box blur of `radius` along `count` values `stride` apart from `first`, reading zero beyond
// the ends; `scratch` holds a copy of the line.
void boxBlurLine(std::uint8_t* first, int count, std::ptrdiff_t stride, int radius, std::vector<int>& scratch) {
  scratch.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = first[i * stride];
  const int width = 2 * radius + 1;
  int sum = 0;
  for (int i = 0; i < std::min(radius, count); ++i) sum += scratch[static_cast<std::size_t>(i)];
  for (int i = 0; i < count; ++i) {
    if (i + radius < count) sum += scratch[static_cast<std::size_t>(i + radius)];
    if (i - radius - 1 >= 0) sum -= scratch[static_cast<std::size_t>(i - radius - 1)];
    first[i * stride] = static_cast<std::uint8_t>((sum + width / 2) / width);
  }
}

}  // namespace

QImage cardShadowImage(QSize size, double scale, const CardShadowLook& look) {
  if (size.isEmpty()) return {};
  const double margin = look.margin * scale;
  const QRectF card(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
  // The card's shape, sharp, moved down by `down` device pixels.
  const auto shape = [&](double down) {
    QImage alpha(size, QImage::Format_Alpha8);
    alpha.fill(0);
    if (card.width() > 0 && card.height() > 0) {
      QPainter painter(&alpha);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0, 0, 0, 255));
      painter.drawRoundedRect(card.translated(0, down), look.radius * scale, look.radius * scale);
    }
    return alpha;
  };
  QImage blurred = shape(look.offsetY * scale);
  const double sigma = look.blur / 2 * scale;
  if (sigma > 0) {
    std::vector<int> scratch;
    const int width = size.width(), height = size.height();
    const std::ptrdiff_t line = blurred.bytesPerLine();
    for (const int radius : boxRadii(sigma)) {
      if (radius <= 0) continue;
      for (int y = 0; y < height; ++y) boxBlurLine(blurred.scanLine(y), width, 1, radius, scratch);
      for (int x = 0; x < width; ++x) boxBlurLine(blurred.bits() + x, height, line, radius, scratch);
    }
  }
  // The card's own shape lies over its shadow at the same strength, as a canvas fills the shape
  // it casts the shadow of: it shows through a translucent card.
  const QImage sharp = shape(0);
  QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
  const double strength = std::clamp(look.strength, 0.0, 1.0);
  for (int y = 0; y < size.height(); ++y) {
    const std::uint8_t* under = blurred.constScanLine(y);
    const std::uint8_t* over = sharp.constScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(shadow.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const double top = over[x] / 255.0 * strength;
      const double bottom = under[x] / 255.0 * strength;
      to[x] = qRgba(0, 0, 0, static_cast<int>(std::lround(255 * (top + bottom * (1 - top)))));
    }
  }
  shadow.setDevicePixelRatio(scale);
  return shadow;
}

CardShadow::CardShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void CardShadow::change(double& field, double value) {
  if (field == value) return;
  field = value;
  emit lookChanged();
  update();
}

void CardShadow::paint(QPainter* painter) {
  const double scale = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize size(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
  if (image_.size() != size || imageScale_ != scale || !(imageLook_ == look_)) {
    image_ = cardShadowImage(size, scale, look_);
    imageLook_ = look_;
    imageScale_ = scale;
  }
  if (!image_.isNull()) painter->drawImage(QPointF(0, 0), image_);
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_CardShadow.cpp"
