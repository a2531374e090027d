#pragma once
// What the accessibility bus sees of a one-line text field (TextInput, TextField): a field named
// as the view names it, and, while it masks what is typed into it (an API key's field), a password
// field whose text is the mask it shows, never what was typed. Qt Quick's own description of a
// field hands out the typed text whatever its echo mode, so a screen reader, or any program on the
// bus, could read a key in clear. Shown in clear, the field reads as shown.
//
// Every field Qt Quick would describe is described this way, whatever its echo mode when the bus
// first asks (a field can be asked about while it is made, before its echo mode is set), and the
// echo mode is read at each call. Answers on the main thread, as all accessibility queries are.
#include <QAccessibleObject>

#include <utility>

class QQuickItem;

namespace quillory {

class TextInputAccessible final : public QAccessibleObject,
                                   public QAccessibleTextInterface,
                                   public QAccessibleActionInterface {
 public:
  explicit TextInputAccessible(QQuickItem* field);

  // Has the accessibility layer describe every text field through this class; once per process.
  static void install();

  void* interface_cast(QAccessible::InterfaceType type) override;
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override;
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::EditableText; }
  QAccessible::State state() const override;

  // The text: the field's shown text (the mask while masked).
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;
  // A character, a word (a run of letters or of spaces: the mask is one word) or, for any larger
  // boundary, the whole one line. Answered here: the layer's own search through a text without a
  // word in it (the mask) never ends.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QQuickItem* field() const;
  // What the field shows: its text in clear, or the mask.
  QString shown() const;
  bool masked() const;
  // The part by the boundary that holds the character at `offset`, as [start, end) of `whole`;
  // empty past either end.
  static std::pair<int, int> partAt(const QString& whole, int offset, QAccessible::TextBoundaryType boundaryType);
  static QString answer(const QString& whole, std::pair<int, int> part, int* startOffset, int* endOffset);
  // A property of the view's `Accessible` attached to the field (its name, its description).
  // Takes off the password mark Qt Quick sets there, which hides the name.
  QString attached(const char* property) const;
};

}  // namespace quillory
