#include "app/shell/tray/MenuBarPopover.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/shell/tray/MenuBarPopoverAccessible.h"
#include "app/ui-kit/OutOfTaskbar.h"

namespace quillory {

MenuBarPopover::MenuBarPopover(PanelFactory makePanel) : makePanel_(std::move(makePanel)) {
  setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  OutOfTaskbar::keep(*this);
  setTitle(QStringLiteral("Quillory"));
  MenuBarPopoverAccessible::install();
  // Qt Quick looks the accessibility properties of its items up through a function that it
  // resolves once per process: the module must be loaded before the desktop first asks this
  // window about its items, which it may do before the panel is built.
  QQmlComponent preload(engine());
  preload.setData("import QtQuick\nQtObject {}", QUrl());
  // Before the panel exists the window still needs an area to be shown at all.
  resize(380, 120);
}

MenuBarPopover::~MenuBarPopover() { delete panel_.data(); }

void MenuBarPopover::popUp(const QPoint& near) {
  near_ = near;
  // Built before the window is mapped, so that its first frame already holds the panel at its
  // size, rather than an empty window resized a frame later.
  buildPanel();
  place();
  show();
  raise();
  requestActivate();
}

void MenuBarPopover::place() {
  QPoint at = near_ - QPoint(width() / 2, 0);
  if (QScreen* screen = QGuiApplication::screenAt(near_)) {
    const QRect area = screen->availableGeometry();
    // Below the point when there is room (a panel at the top), else above it.
    if (at.y() + height() > area.bottom()) at.setY(near_.y() - height());
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  }
  setPosition(at);
}

bool MenuBarPopover::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusOut:
      // Another window took the focus: the popover closes, as a menu does.
      if (isVisible()) hide();
      scheduleReport();
      break;
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::Hide:
      scheduleReport();
      break;
    default:
      break;
  }
  return QQuickView::event(event);
}

void MenuBarPopover::keyPressEvent(QKeyEvent* event) {
  QQuickView::keyPressEvent(event);
  if (!event->isAccepted() && event->key() == Qt::Key_Escape) {
    event->accept();
    hide();
  }
}

void MenuBarPopover::scheduleReport() {
  if (reportPending_) return;
  reportPending_ = true;
  QPointer<MenuBarPopover> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->report();
  });
}

void MenuBarPopover::buildPanel() {
  if (!makePanel_ || panel_) return;
  panel_ = makePanel_(*engine(), contentItem());
  if (!panel_) return;
  auto follow = [this] {
    if (!panel_) return;
    resize(380, std::max(1, int(std::ceil(panel_->height()))));
    place();
  };
  connect(panel_, &QQuickItem::heightChanged, this, follow);
  follow();
}

void MenuBarPopover::report() {
  reportPending_ = false;
  const bool visible = isVisible() && isExposed();
  if (visible == presented_) return;
  presented_ = visible;
  if (visible) {
    buildPanel();
    if (panel_) panel_->forceActiveFocus();
  } else if (panel_) {
    // The panel's own state (search text, highlighted row) goes with the window. The panel stays
    // in it, its scene made, so that the next opening draws at once; the window's accessible
    // description lists it only while presented.
    const int method = panel_->metaObject()->indexOfMethod("startAfresh()");
    if (method >= 0) panel_->metaObject()->method(method).invoke(panel_.data());
  }
  emit presentedChanged(visible);
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_MenuBarPopover.cpp"
