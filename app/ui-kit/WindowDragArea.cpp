#include "app/ui-kit/WindowDragArea.h"

#include <QMouseEvent>
#include <QQuickWindow>

namespace quillory {

WindowDragArea::WindowDragArea(QQuickItem* parent) : QQuickItem(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
}

void WindowDragArea::mousePressEvent(QMouseEvent* event) {
  QWindow* view = window();
  if (view == nullptr || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  // The window manager's move ends by itself; the window reports its new place as it moves.
  if (view->startSystemMove()) return;
  pressedAt_ = event->globalPosition().toPoint();
  windowAtPress_ = view->position();
  setDragging(true);
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || window() == nullptr) return;
  window()->setPosition(windowAtPress_ + (event->globalPosition().toPoint() - pressedAt_));
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ && window() != nullptr) {
    window()->setPosition(windowAtPress_ + (event->globalPosition().toPoint() - pressedAt_));
  }
  setDragging(false);
}

void WindowDragArea::mouseUngrabEvent() { setDragging(false); }

void WindowDragArea::setDragging(bool value) {
  if (dragging_ == value) return;
  dragging_ = value;
  emit draggingChanged();
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_WindowDragArea.cpp"
