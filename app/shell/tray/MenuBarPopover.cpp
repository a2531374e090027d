#include "app/shell/tray/MenuBarPopover.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace quillory {

MenuBarPopover::MenuBarPopover(PanelFactory makePanel, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      makePanel_(std::move(makePanel)) {
  setFixedWidth(380);
  // The height follows the panel; before the panel exists the window still needs an area to be
  // shown at all.
  setMinimumHeight(120);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void MenuBarPopover::popUp(const QPoint& near) {
  adjustSize();
  QPoint at = near - QPoint(width() / 2, 0);
  if (QScreen* screen = QGuiApplication::screenAt(near)) {
    const QRect area = screen->availableGeometry();
    // Below the point when there is room (a panel at the top), else above it.
    if (at.y() + height() > area.bottom()) at.setY(near.y() - height());
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  }
  move(at);
  show();
  raise();
  activateWindow();
}

bool MenuBarPopover::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      // Exposure (being covered or uncovered) is reported on the native window.
      if (windowHandle() != nullptr) {
        windowHandle()->removeEventFilter(this);
        windowHandle()->installEventFilter(this);
      }
      scheduleReport();
      break;
    case QEvent::WindowDeactivate:
      // Another window took the focus: the popover closes, as a menu does.
      hide();
      scheduleReport();
      break;
    case QEvent::Hide:
    case QEvent::Paint:  // the first paint follows the window's exposure
    case QEvent::WindowActivate:
      scheduleReport();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void MenuBarPopover::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool MenuBarPopover::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose) scheduleReport();
  return QWidget::eventFilter(watched, event);
}

void MenuBarPopover::scheduleReport() {
  if (reportPending_) return;
  reportPending_ = true;
  QPointer<MenuBarPopover> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->report();
  });
}

void MenuBarPopover::report() {
  reportPending_ = false;
  const bool visible = isVisible() && windowHandle() != nullptr && windowHandle()->isExposed();
  if (visible == presented_) return;
  presented_ = visible;
  if (visible) {
    if (makePanel_ && !panel_) {
      panel_ = makePanel_(this);
      if (panel_) {
        layout()->addWidget(panel_);
        panel_->setFocus();
      }
    }
  } else if (panel_) {
    // The panel and its own state (search text, highlighted row) go with the window.
    delete panel_.data();
  }
  emit presentedChanged(visible);
}

}  // namespace quillory
