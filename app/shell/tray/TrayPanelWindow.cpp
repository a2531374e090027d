#include "app/shell/tray/TrayPanelWindow.h"

namespace quillory {

TrayPanelWindow::TrayPanelWindow(MenuBarPopover::PanelFactory makePanel) : makePanel_(std::move(makePanel)) {}

TrayPanelWindow::~TrayPanelWindow() = default;

void TrayPanelWindow::popUp(const QPoint& near) {
  if (!window_) {
    window_ = std::make_unique<MenuBarPopover>(makePanel_);
    MenuBarPopover* window = window_.get();
    QObject::connect(window, &QWindow::visibleChanged, window, [this, window](bool visible) {
      if (!visible && window == window_.get()) release();
    });
  }
  window_->popUp(near);
}

void TrayPanelWindow::hide() {
  if (window_) window_->hide();
}

bool TrayPanelWindow::isVisible() const { return window_ && window_->isVisible(); }

void TrayPanelWindow::close() {
  if (window_) window_->close();
}

void TrayPanelWindow::release() {
  // Later in the loop: the window is inside its own signal, and its hide is still being handled.
  window_.release()->deleteLater();
}

}  // namespace quillory
