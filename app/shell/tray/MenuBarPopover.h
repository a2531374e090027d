#pragma once
// The window the menu-bar (tray) icon opens: frameless, 380 wide, without a taskbar entry,
// under the icon (above it when the icon sits at the bottom of its screen). Its panel is built
// as the window is first asked to show (so that the first frame holds it) and kept: a later click
// only shows it. When the window leaves the screen the panel's `startAfresh()` (when it has one)
// clears what the user left in it, so every opening starts as a fresh panel would; the panel stays
// in the window, but its controls leave the accessibility tree until the next opening
// (MenuBarPopoverAccessible). The report of
// each change is made on a later turn of the event loop, never inside the window event that
// caused it. It closes when it loses the focus and on an Escape
// that the panel leaves alone. The window's height follows the panel. The program makes one for
// each opening and lets it go after (TrayPanelWindow).
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <functional>

namespace quillory {

class MenuBarPopover final : public QQuickView {
  Q_OBJECT
 public:
  // Makes the panel, with the window's engine, as a child of the window's content item.
  using PanelFactory = std::function<QQuickItem*(QQmlEngine& engine, QQuickItem* parent)>;
  explicit MenuBarPopover(PanelFactory makePanel);
  ~MenuBarPopover() override;

  bool isPresented() const { return presented_; }
  QQuickItem* panel() const { return panel_.data(); }
  // Shows the window near a point of the screen (the icon, or the pointer).
  void popUp(const QPoint& near);

 signals:
  void presentedChanged(bool presented);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void place();
  // Makes the panel when there is none, and has the window follow its height.
  void buildPanel();
  void scheduleReport();
  void report();

  PanelFactory makePanel_;
  QPointer<QQuickItem> panel_;
  QPoint near_;
  bool presented_ = false;
  bool reportPending_ = false;
};

}  // namespace quillory
