#pragma once
// The window the menu-bar (tray) icon opens: frameless, 380 wide, without a taskbar entry. Its
// panel is built only while the window is actually on screen (shown and exposed, not covered),
// so every opening starts with a fresh panel; the report of each change is made on a later turn
// of the event loop, never inside the window event that caused it. It closes when it loses the
// focus and on an Escape that the panel leaves alone.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace quillory {

class MenuBarPopover final : public QWidget {
  Q_OBJECT
 public:
  using PanelFactory = std::function<QWidget*(QWidget* parent)>;
  explicit MenuBarPopover(PanelFactory makePanel, QWidget* parent = nullptr);

  bool isPresented() const { return presented_; }
  QWidget* panel() const { return panel_.data(); }
  // Shows the window near a point of the screen (the icon, or the pointer).
  void popUp(const QPoint& near);

 signals:
  void presentedChanged(bool presented);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void scheduleReport();
  void report();

  PanelFactory makePanel_;
  QPointer<QWidget> panel_;
  bool presented_ = false;
  bool reportPending_ = false;
};

}  // namespace quillory
