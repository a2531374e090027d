#pragma once
// An area that moves its window when dragged with the left button: the window manager's own move
// when it offers one (_NET_WM_MOVERESIZE), else the window follows the pointer by itself. Lies
// behind the controls of a frameless panel, so a press on a control never starts a drag. Main
// thread.
#include <QPoint>
#include <QQuickItem>

namespace quillory {

class WindowDragArea : public QQuickItem {
  Q_OBJECT
  Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
 public:
  explicit WindowDragArea(QQuickItem* parent = nullptr);
  bool dragging() const { return dragging_; }

 signals:
  void draggingChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;

 private:
  void setDragging(bool value);

  bool dragging_ = false;
  QPoint pressedAt_;     // global position of the press
  QPoint windowAtPress_;  // the window's position then
};

}  // namespace quillory
