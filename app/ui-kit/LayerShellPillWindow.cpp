#include "app/ui-kit/LayerShellPillWindow.h"

#include <cmath>

#include "app/ui-kit/PillPlacement.h"
#include "platform/wayland/WaylandConnection.h"

namespace quillory {
namespace {

constexpr int kFrameMs = 50;
constexpr int kStillFramesBeforeRest = 2000 / kFrameMs;

}  // namespace

bool LayerShellPillWindow::isOffered(const WaylandConnection& connection) {
  return connection.layerShell() != nullptr && connection.compositor() != nullptr && connection.shm() != nullptr;
}

LayerShellPillWindow::LayerShellPillWindow(DictationStatus& status, WaylandConnection& connection)
    : pill_(status),
      surface_(connection, {.width = int(std::lround(kPillWindowWidth)),
                            .height = int(std::lround(kPillWindowHeight)),
                            .bottomMargin = 0,
                            .nameSpace = "quillory-status"}) {
  // Drawn off screen: the view needs a native window that is never shown.
  pill_.view().create();
  frames_.setInterval(kFrameMs);
  QObject::connect(&frames_, &QTimer::timeout, [this] { drawFrame(); });
  for (auto signal : {&DictationStatus::phaseChanged, &DictationStatus::pasteDroppedChanged,
                      &DictationStatus::recorderChanged}) {
    QObject::connect(&status, signal, &frames_, [this] { drawFrames(); });
  }
}

void LayerShellPillWindow::setCaretAlignment(bool atCaret) {
  pill_.setCaretAlignment(atCaret);
  drawFrames();
}

void LayerShellPillWindow::moveTo(double, double) {}

void LayerShellPillWindow::orderFront() { drawFrames(); }

std::vector<ScreenArea> LayerShellPillWindow::screens() const { return pill_.screens(); }

std::size_t LayerShellPillWindow::mainScreen() const { return pill_.mainScreen(); }

void LayerShellPillWindow::drawFrames() {
  stillFrames_ = 0;
  if (!frames_.isActive()) frames_.start();
  drawFrame();
}

void LayerShellPillWindow::drawFrame() {
  if (!surface_.isAvailable() || surface_.isClosed()) {
    frames_.stop();
    return;
  }
  const QSize size(int(std::lround(kPillWindowWidth)), int(std::lround(kPillWindowHeight)));
  QImage frame = pill_.view().grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (frame.size() != size) frame = frame.scaled(size);  // a scaled screen draws more pixels
  if (frame == shown_) {
    if (++stillFrames_ >= kStillFramesBeforeRest) frames_.stop();
    return;
  }
  stillFrames_ = 0;
  shown_ = frame;
  surface_.show(shown_.constBits(), shown_.width(), shown_.height(), int(shown_.bytesPerLine()));
}

}  // namespace quillory
