#pragma once
// What the accessibility bus sees of the tray popover's window: the window, and its panel only
// while the popover is presented. The panel stays in the window between showings (so that a later
// opening draws at once, its scene already made), but a closed popover lists no controls, as if
// its panel did not exist. Answers on the main thread, as all accessibility queries are.
#include <QAccessibleObject>

namespace quillory {

class MenuBarPopover;

class MenuBarPopoverAccessible final : public QAccessibleObject {
 public:
  explicit MenuBarPopoverAccessible(MenuBarPopover* popover);

  // Has the accessibility layer describe every MenuBarPopover through this class; once per process.
  static void install();

  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  QString text(QAccessible::Text kind) const override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;

 private:
  MenuBarPopover* popover() const;
  // The panel's own interface while the popover is presented, else none.
  QAccessibleInterface* panel() const;
};

}  // namespace quillory
