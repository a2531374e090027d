/*
 * Presents the popover's window to the accessibility layer as a node with at most one child, its
 * panel. A factory matches the window by class name and makes the object that describes it. Child
 * count, child lookup, hit test and focus all ask panel() first, which gives nothing unless the
 * popover is presented, so these answers agree with each other. Name, geometry and state come from
 * the window itself, presented or not.
 */
#include "app/shell/tray/MenuBarPopoverAccessible.h"

#include <QGuiApplication>
#include <QQuickItem>

#include "app/shell/tray/MenuBarPopover.h"

namespace quillory {
namespace {

QAccessibleInterface* describe(const QString& className, QObject* object) {
  // Null leaves the object to other factories; the exact name match is what makes the cast below
  // valid.
  if (className != QLatin1String(MenuBarPopover::staticMetaObject.className())) return nullptr;
  return new MenuBarPopoverAccessible(static_cast<MenuBarPopover*>(object));
}

}  // namespace

MenuBarPopoverAccessible::MenuBarPopoverAccessible(MenuBarPopover* popover) : QAccessibleObject(popover) {}

void MenuBarPopoverAccessible::install() {
  // The initialiser runs on the first call only, so every popover's constructor may call this.
  static const bool installed = [] {
    QAccessible::installFactory(&describe);
    return true;
  }();
  (void)installed;
}

MenuBarPopover* MenuBarPopoverAccessible::popover() const { return static_cast<MenuBarPopover*>(object()); }

QAccessibleInterface* MenuBarPopoverAccessible::panel() const {
  MenuBarPopover* window = popover();
  // isPresented() changes in the popover's deferred report, so the panel enters and leaves the
  // tree then, not at the moment of show() or hide().
  if (window == nullptr || !window->isPresented() || window->panel() == nullptr) return nullptr;
  return QAccessible::queryAccessibleInterface(window->panel());
}

QWindow* MenuBarPopoverAccessible::window() const { return popover(); }

QAccessibleInterface* MenuBarPopoverAccessible::parent() const { return QAccessible::queryAccessibleInterface(qApp); }

int MenuBarPopoverAccessible::childCount() const { return panel() != nullptr ? 1 : 0; }

QAccessibleInterface* MenuBarPopoverAccessible::child(int index) const { return index == 0 ? panel() : nullptr; }

int MenuBarPopoverAccessible::indexOfChild(const QAccessibleInterface* child) const {
  return child != nullptr && child == panel() ? 0 : -1;
}

QAccessibleInterface* MenuBarPopoverAccessible::childAt(int x, int y) const {
  QAccessibleInterface* shown = panel();
  if (shown == nullptr || shown->state().invisible) return nullptr;
  // The panel's own child at the point wins; the panel answers only for places inside it that no
  // child covers.
  if (QAccessibleInterface* inner = shown->childAt(x, y)) return inner;
  return shown->rect().contains(x, y) ? shown : nullptr;
}

QAccessibleInterface* MenuBarPopoverAccessible::focusChild() const {
  if (panel() == nullptr) return nullptr;
  QObject* focused = popover()->focusObject();
  QAccessibleInterface* described = focused != nullptr ? QAccessible::queryAccessibleInterface(focused) : nullptr;
  // With no item in focus, a Qt Quick window names itself as the focus object; without this check
  // the window would be its own focused child.
  if (described == nullptr || described == this) return nullptr;
  // A control that holds a part of itself in focus (a list's row) answers with that part.
  QAccessibleInterface* inner = described->focusChild();
  return inner != nullptr ? inner : described;
}

QString MenuBarPopoverAccessible::text(QAccessible::Text kind) const {
  return kind == QAccessible::Name && popover() != nullptr ? popover()->title() : QString();
}

QRect MenuBarPopoverAccessible::rect() const { return popover() != nullptr ? popover()->geometry() : QRect(); }

QAccessible::Role MenuBarPopoverAccessible::role() const { return QAccessible::Window; }

QAccessible::State MenuBarPopoverAccessible::state() const {
  QAccessible::State state;
  MenuBarPopover* window = popover();
  if (window == nullptr) return state;
  state.active = window == QGuiApplication::focusWindow();
  state.invisible = !window->isVisible();
  return state;
}

}  // namespace quillory
