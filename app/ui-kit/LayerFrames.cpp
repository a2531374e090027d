/*
 * A timer tick or a wake grabs the window, and the surface gets the picture only if it differs
 * from the last one.
 */
#include "app/ui-kit/LayerFrames.h"

#include <QQuickWindow>

#include "platform/wayland/LayerSurface.h"

namespace quillory {
namespace {

constexpr int kFrameMs = 50;
// 2000 / 50 = 40 equal grabs in a row.
constexpr int kStillFramesBeforeRest = 2000 / kFrameMs;

}  // namespace

LayerFrames::LayerFrames(QQuickWindow& view) : view_(view) {
  view_.create();
  timer_.setInterval(kFrameMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { draw(); });
}

void LayerFrames::setSurface(LayerSurface* surface) {
  surface_ = surface;
  // A null image equals no real grab, so even an unchanged picture reaches the new surface.
  shown_ = QImage();
}

void LayerFrames::wake() {
  still_ = 0;
  if (!timer_.isActive()) timer_.start();
  draw();
}

void LayerFrames::draw() {
  if (surface_ == nullptr || !surface_->isAvailable() || surface_->isClosed()) {
    // Setting a usable surface later does not restart the timer; only wake does.
    timer_.stop();
    return;
  }
  const QSize size(surface_->config().width, surface_->config().height);
  QImage frame = view_.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (frame.size() != size) frame = frame.scaled(size);  // a scaled screen draws more pixels
  if (frame == shown_) {
    if (++still_ >= kStillFramesBeforeRest) timer_.stop();
    return;
  }
  still_ = 0;
  shown_ = frame;
  // These pixels belong to shown_ and last until it is replaced.
  surface_->show(shown_.constBits(), shown_.width(), shown_.height(), int(shown_.bytesPerLine()));
}

}  // namespace quillory
