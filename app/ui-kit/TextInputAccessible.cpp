/*
 * Describes a Qt Quick text input to assistive technology as an editable text with one selection
 * and a focus action. install() registers a factory, which makes a TextInputAccessible for each
 * text input that carries an `Accessible`. The object keeps no copy of the field's state: every
 * answer is read from the item's properties by name, and changes go back through its properties
 * and methods. Text answers and character counts all start from shown(), so offsets refer to what
 * the field displays, masked or not.
 */
#include "app/ui-kit/TextInputAccessible.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace quillory {
namespace {

// The text input's echo modes (Qt Quick's TextInput.EchoMode): everything but the first masks.
constexpr int kUnmaskedEchoMode = 0;

// The view's `Accessible` attached to the item, which Qt Quick makes for an item it describes.
QObject* accessibleAttached(QObject* item) {
  for (QObject* child : item->children()) {
    if (child->inherits("QQuickAccessibleAttached")) return child;
  }
  return nullptr;
}

// Qt Quick describes an item by its class's ancestors, most derived first: answered at the text
// input, ahead of the plain item where Qt Quick's own description would answer, for the inputs it
// would describe.
QAccessibleInterface* describeTextInput(const QString& className, QObject* object) {
  if (className != QLatin1String("QQuickTextInput") || accessibleAttached(object) == nullptr) return nullptr;
  return new TextInputAccessible(static_cast<QQuickItem*>(object));
}

}  // namespace

// The base class tracks the item without owning it.
TextInputAccessible::TextInputAccessible(QQuickItem* field) : QAccessibleObject(field) {}

void TextInputAccessible::install() {
  // The function-local static runs the registration once, however often install() is called.
  static const bool installed = [] {
    QAccessible::installFactory(&describeTextInput);
    return true;
  }();
  (void)installed;
}

// object() turns null once the item is destroyed, and the methods here use the result unchecked,
// so they may be called only while the interface is valid.
QQuickItem* TextInputAccessible::field() const { return static_cast<QQuickItem*>(object()); }

bool TextInputAccessible::masked() const { return field()->property("echoMode").toInt() != kUnmaskedEchoMode; }

// A masked field answers with what it displays, not with its content. The value, the ranges and
// the count all pass through here, so a method that read "text" directly would give the content
// away.
QString TextInputAccessible::shown() const {
  return field()->property(masked() ? "displayText" : "text").toString();
}

QString TextInputAccessible::attached(const char* property) const {
  QObject* described = accessibleAttached(field());
  if (described == nullptr) return {};
  // Qt Quick marks a masked field's `Accessible` as a password once accessibility is on, and then
  // answers no name for it. The mark says nothing here, where the echo mode says it.
  if (described->property("passwordEdit").toBool()) described->setProperty("passwordEdit", false);
  return described->property(property).toString();
}

// The result is an untyped pointer, so each case must first cast to the exact base asked for: the
// bases lie at different addresses within the object, and a plain `this` would be read as the
// wrong one.
void* TextInputAccessible::interface_cast(QAccessible::InterfaceType type) {
  switch (type) {
    case QAccessible::TextInterface:
      return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::ActionInterface:
      return static_cast<QAccessibleActionInterface*>(this);
    default:
      return nullptr;
  }
}

QWindow* TextInputAccessible::window() const { return field()->window(); }

// The nearest item above that the bus knows (an item with no accessible description is passed
// over, as Qt Quick passes it over), or the window at the top.
QAccessibleInterface* TextInputAccessible::parent() const {
  QQuickWindow* window = field()->window();
  QQuickItem* top = window != nullptr ? window->contentItem() : nullptr;
  for (QQuickItem* above = field()->parentItem(); above != nullptr; above = above->parentItem()) {
    // The content item stands for the window itself, so the window's interface is answered in its
    // place.
    if (above == top) return QAccessible::queryAccessibleInterface(window);
    if (QAccessibleInterface* described = QAccessible::queryAccessibleInterface(above)) return described;
  }
  return window != nullptr ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

QString TextInputAccessible::text(QAccessible::Text kind) const {
  switch (kind) {
    case QAccessible::Name:
      return attached("name");
    case QAccessible::Description:
      return attached("description");
    case QAccessible::Value:
      return shown();
    default:
      return {};
  }
}

// Goes from item to scene to screen coordinates, so the item's position and scale among its
// parents are counted in. Without a window there is no screen position and the rectangle is empty.
QRect TextInputAccessible::rect() const {
  QQuickItem* item = field();
  if (item->window() == nullptr) return {};
  const QRectF scene = item->mapRectToScene(item->boundingRect());
  return {item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize()};
}

QAccessible::State TextInputAccessible::state() const {
  QQuickItem* item = field();
  QAccessible::State state;
  state.focusable = item->isEnabled();
  // Active focus, not merely focus within a focus scope: only the former means that keys arrive
  // here.
  state.focused = item->hasActiveFocus();
  state.disabled = !item->isEnabled();
  state.invisible = item->window() == nullptr || !item->window()->isVisible() || !item->isVisible() ||
                    qFuzzyIsNull(item->opacity());
  state.readOnly = item->property("readOnly").toBool();
  state.editable = !state.readOnly;
  state.selectableText = true;
  state.passwordEdit = masked();
  return state;
}

// Offers a single selection, at index 0. Another index, or a selection with equal ends, gives 0
// and 0, in line with a selectionCount() of 0.
void TextInputAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const int start = field()->property("selectionStart").toInt();
  const int end = field()->property("selectionEnd").toInt();
  const bool any = selectionIndex == 0 && start != end;
  *startOffset = any ? start : 0;
  *endOffset = any ? end : 0;
}

int TextInputAccessible::selectionCount() const {
  return field()->property("selectionStart").toInt() != field()->property("selectionEnd").toInt() ? 1 : 0;
}

// The field can hold one selection, so adding one replaces what was selected.
void TextInputAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TextInputAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) QMetaObject::invokeMethod(field(), "deselect");
}

// Offsets are brought into the text: with 5 characters, 3 to 99 selects 3 to 5. A negative end
// becomes 0 here and does not mean the end of the text, as it does in text().
void TextInputAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  const int count = characterCount();
  QMetaObject::invokeMethod(field(), "select", Q_ARG(int, std::clamp(startOffset, 0, count)),
                            Q_ARG(int, std::clamp(endOffset, 0, count)));
}

int TextInputAccessible::cursorPosition() const { return field()->property("cursorPosition").toInt(); }

void TextInputAccessible::setCursorPosition(int position) {
  field()->setProperty("cursorPosition", std::clamp(position, 0, characterCount()));
}

// The end is settled first and then bounds the start, so a reversed range comes out empty. For
// "hello", 1 to -1 gives "ello", and 4 to 2 gives nothing.
QString TextInputAccessible::text(int startOffset, int endOffset) const {
  const QString whole = shown();
  const int end = endOffset < 0 ? int(whole.size()) : std::min(endOffset, int(whole.size()));
  const int start = std::clamp(startOffset, 0, end);
  return whole.mid(start, end - start);
}

int TextInputAccessible::characterCount() const { return int(shown().size()); }

QRect TextInputAccessible::characterRect(int offset) const {
  QQuickItem* item = field();
  if (item->window() == nullptr || offset < 0 || offset >= characterCount()) return {};
  QRectF at;
  QMetaObject::invokeMethod(item, "positionToRectangle", Q_RETURN_ARG(QRectF, at), Q_ARG(int, offset));
  QRectF next;
  QMetaObject::invokeMethod(item, "positionToRectangle", Q_RETURN_ARG(QRectF, next), Q_ARG(int, offset + 1));
  // positionToRectangle answers the cursor's narrow rectangle, so the width is taken from the
  // distance to the next position: left edges at 10 and 18 make 8. Where the next position is not
  // further right, the cursor's width is the least it can be.
  const QRectF character(at.topLeft(), QSizeF(std::max<qreal>(next.left() - at.left(), at.width()), at.height()));
  const QRectF scene = item->mapRectToScene(character);
  return {item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize()};
}

// The offset of the character under the point: the last whose left edge lies at or before it.
int TextInputAccessible::offsetAtPoint(const QPoint& point) const {
  const QRect whole = rect();
  if (!whole.contains(point)) return -1;
  // Stays 0 for an empty field and for a point ahead of the first character. The loop stops at the
  // first left edge past the point, so it counts on the edges growing with the offset.
  int found = 0;
  for (int offset = 0; offset < characterCount(); ++offset) {
    if (characterRect(offset).left() > point.x()) break;
    found = offset;
  }
  return found;
}

void TextInputAccessible::scrollToSubstring(int startIndex, int) {
  QMetaObject::invokeMethod(field(), "ensureVisible", Q_ARG(int, std::clamp(startIndex, 0, characterCount())));
}

// No formatting is reported, so the whole text is one run whatever offset is asked about.
QString TextInputAccessible::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

// The half-open range of the part that holds `offset`; an offset outside the text gives an empty
// range at that offset, which answer() then clamps. A word is a run of characters that are all
// spaces or all not: in "one two", offset 5 gives 4 to 7, and offset 3 gives the space alone, 3 to
// 4. Boundaries other than character and word take the whole text.
std::pair<int, int> TextInputAccessible::partAt(const QString& whole, int offset,
                                                QAccessible::TextBoundaryType boundaryType) {
  const int count = int(whole.size());
  if (offset < 0 || offset >= count) return {offset, offset};
  switch (boundaryType) {
    case QAccessible::CharBoundary:
      return {offset, offset + 1};
    case QAccessible::WordBoundary: {
      const bool space = whole.at(offset).isSpace();
      int start = offset;
      while (start > 0 && whole.at(start - 1).isSpace() == space) --start;
      int end = offset + 1;
      while (end < count && whole.at(end).isSpace() == space) ++end;
      return {start, end};
    }
    default:
      return {0, count};
  }
}

QString TextInputAccessible::answer(const QString& whole, std::pair<int, int> part, int* startOffset, int* endOffset) {
  const int count = int(whole.size());
  const int start = std::clamp(part.first, 0, count);
  // Clamped from `start` on, so the length below cannot be negative.
  const int end = std::clamp(part.second, start, count);
  *startOffset = start;
  *endOffset = end;
  return whole.mid(start, end - start);
}

QString TextInputAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const {
  const QString whole = shown();
  return answer(whole, partAt(whole, offset, boundaryType), startOffset, endOffset);
}

QString TextInputAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                              int* endOffset) const {
  const QString whole = shown();
  const int count = int(whole.size());
  // At the end, the part before is the one holding the last character.
  const int at = offset >= count ? count : partAt(whole, offset, boundaryType).first;
  // Steps to the part that ends where the current one starts: in "one two", offset 5 lies in the
  // word starting at 4, so the answer is the space at 3. Nothing precedes the first part, and the
  // answer is then empty at 0.
  if (offset < 0 || at <= 0) return answer(whole, {0, 0}, startOffset, endOffset);
  return answer(whole, partAt(whole, at - 1, boundaryType), startOffset, endOffset);
}

QString TextInputAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
  const QString whole = shown();
  const int count = int(whole.size());
  // An offset of -1 is let through as the place just before the text, and the part after it is the
  // first one. From the last part, `next` equals the count and partAt() gives an empty range at
  // the end.
  if (offset < -1 || offset >= count) return answer(whole, {count, count}, startOffset, endOffset);
  const int next = offset < 0 ? 0 : partAt(whole, offset, boundaryType).second;
  return answer(whole, partAt(whole, next, boundaryType), startOffset, endOffset);
}

QStringList TextInputAccessible::actionNames() const {
  return field()->isEnabled() ? QStringList{QAccessibleActionInterface::setFocusAction()} : QStringList{};
}

void TextInputAccessible::doAction(const QString& actionName) {
  // Asked again here, since the field may have been disabled after actionNames() offered the
  // action.
  if (actionName == QAccessibleActionInterface::setFocusAction() && field()->isEnabled()) {
    field()->forceActiveFocus(Qt::OtherFocusReason);
  }
}

}  // namespace quillory
