/*
 * Shows the status pill on a layer surface and replaces that surface when its place changes.
 * Status signals and placement calls wake the frame drawing, and setSurface hands each new surface
 * to the frames. In moveTo a fresh configuration is compared with the current surface's, so a
 * repeated call for the same place costs no new surface. Positions arrive y-up and are turned to
 * the compositor's y-down space with desktopTop, which screens uses for the way back.
 */
#include "app/ui-kit/LayerShellPillWindow.h"

#include <algorithm>
#include <cmath>

#include "app/ui-kit/PillPlacement.h"
#include "platform/wayland/WaylandConnection.h"

namespace quillory {
namespace {

// The window's bottom 32 points above the panels: the pill's 56 points above them.
constexpr int kBottomMargin = 32;

// The bottom edge of the compositor's space: y-up coordinates count from there.
double desktopTop(const std::vector<WaylandOutput>& outputs) {
  // The maximum starts at 0, so an empty list gives 0. Outputs 1080 high at y 0 and 1440 high at y
  // 200 give 1640.
  double top = 0;
  for (const WaylandOutput& o : outputs) top = std::max(top, double(o.y + o.height));
  return top;
}

LayerSurface::Config pillSurface() {
  return {.width = int(std::lround(kPillWindowWidth)),
          .height = int(std::lround(kPillWindowHeight)),
          .bottomMargin = kBottomMargin,
          .nameSpace = "quillory-status"};
}

}  // namespace

bool LayerShellPillWindow::isOffered(const WaylandConnection& connection) { return LayerSurface::isOffered(connection); }

LayerShellPillWindow::LayerShellPillWindow(DictationStatus& status, WaylandConnection& connection)
    : connection_(connection), pill_(status), frames_(pill_.view()) {
  for (auto signal : {&DictationStatus::phaseChanged, &DictationStatus::pasteDroppedChanged,
                      &DictationStatus::recorderChanged}) {
    QObject::connect(&status, signal, &pill_.view(), [this] { frames_.wake(); });
  }
}

void LayerShellPillWindow::setSurface(std::unique_ptr<LayerSurface> surface) {
  surface_ = std::move(surface);
  // The assignment above destroyed the old surface, so the frames need the new pointer before they
  // draw again.
  frames_.setSurface(surface_.get());
}

void LayerShellPillWindow::setCaretAlignment(bool atCaret) {
  atCaret_ = atCaret;
  pill_.setCaretAlignment(atCaret);
  frames_.wake();
}

void LayerShellPillWindow::moveTo(double x, double y) {
  LayerSurface::Config config = pillSurface();
  if (atCaret_) {
    // The output that holds the middle of the window, in the compositor's y-down space.
    const std::vector<WaylandOutput> outputs = connection_.outputs();
    const double left = x;
    // y is the window's bottom edge: on a desktop 1080 high, y 100 puts that edge at 980 y-down,
    // and the top lies one window height above.
    const double top = desktopTop(outputs) - y - kPillWindowHeight;
    const double midX = left + kPillWindowWidth / 2;
    const double midY = top + kPillWindowHeight / 2;
    for (const WaylandOutput& o : outputs) {
      // The ranges are half open, so a middle on the edge shared by two outputs belongs to one of
      // them. When no output holds it, the configuration stays that of the bottom placement.
      if (midX < o.x || midX >= o.x + o.width || midY < o.y || midY >= o.y + o.height) continue;
      config.output = o.output;
      config.offset = LayerSurface::Offset{int(std::lround(left - o.x)), int(std::lround(top - o.y))};
      break;
    }
  }
  // A closed surface is replaced even when the place is the same.
  if (surface_ && !surface_->isClosed() && surface_->config().output == config.output &&
      surface_->config().offset == config.offset) {
    return;
  }
  const bool wasShown = surface_ != nullptr;
  setSurface(std::make_unique<LayerSurface>(connection_, std::move(config)));
  // A first surface leaves the waking to orderFront.
  if (wasShown) frames_.wake();
}

void LayerShellPillWindow::orderFront() {
  if (!surface_) setSurface(std::make_unique<LayerSurface>(connection_, pillSurface()));
  frames_.wake();
}

std::vector<ScreenArea> LayerShellPillWindow::screens() const {
  const std::vector<WaylandOutput> outputs = connection_.outputs();
  const double top = desktopTop(outputs);
  std::vector<ScreenArea> areas;
  for (const WaylandOutput& o : outputs) {
    // The flip to y-up: an output at y 0 and 1080 high on a desktop of 1440 has its bottom edge at
    // 360.
    const Rect frame{double(o.x), top - o.y - o.height, double(o.width), double(o.height)};
    areas.push_back({frame, frame});
  }
  return areas;
}

}  // namespace quillory
