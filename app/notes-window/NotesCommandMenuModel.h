#pragma once
// The command menu over the notes window (Ctrl+K): one field that runs one of five commands,
// finds notes by their words, or asks the notes a question. Its list is made afresh from the text
// on every change: an ask row (two characters or more), the commands whose titles hold the text
// (all five for an empty field, else at most two) and the first six notes, newest first, that
// hold every search term. A highlight moves through it with wrapping. Asking itself is
// `AskNotesModel`'s. Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <vector>

#include "app/notes-window/AskNotesModel.h"
#include "app/notes-window/NotesWorkspace.h"

namespace quillory {

class NotesCommandMenuModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
  // Each row: kind ("ask", "command", "note"), id, section (shown when `header`), title, symbol,
  // shortcut, question (ask), date and bundleId (note).
  Q_PROPERTY(QVariantList items READ itemsForView NOTIFY changed)
  Q_PROPERTY(int highlighted READ highlighted WRITE setHighlighted NOTIFY changed)

 public:
  static constexpr int kCommandsWhenEmpty = 5;
  static constexpr int kCommandsWhenTyped = 2;
  static constexpr int kNotes = 6;

  struct Item {
    enum class Kind { ask, command, note };
    enum class Command { newDictation, importMedia, attention, starred, settings };
    Kind kind;
    std::string text;  // the question, or the command's title
    Command command = Command::newDictation;
    std::optional<Transcript> note;
    std::string id() const;
  };

  NotesCommandMenuModel(NotesWorkspace& workspace, HistoryStore& notes, AskNotesModel& ask, NotesWindowHost* host,
                        QObject* parent = nullptr);

  QString query() const { return query_; }
  // An edit: the highlight goes back to the first row and the answer gives way to the list.
  void setQuery(const QString& query);
  int highlighted() const { return highlighted_; }
  void setHighlighted(int index);
  std::vector<Item> items() const;
  QVariantList itemsForView() const;

  // Opens the menu with the text given (the list's search text, or nothing).
  Q_INVOKABLE void open(const QString& prefill = QString());
  Q_INVOKABLE void close();
  // Up and Down: false (not handled) while an answer shows or the list is empty.
  Q_INVOKABLE bool move(int step);
  // Return: runs the highlighted row; nothing when the highlight is outside the list.
  Q_INVOKABLE void runHighlighted();
  Q_INVOKABLE void run(int index);
  // Ctrl+Return: asks the trimmed text at once (even one character); false for a blank field.
  Q_INVOKABLE bool askNow();

 signals:
  void changed();
  // The command "Import audio or video…": the window opens its file dialog.
  void importRequested();

 private:
  void run(const Item& item);

  NotesWorkspace& workspace_;
  HistoryStore& notes_;
  AskNotesModel& ask_;
  QPointer<NotesWindowHost> host_;
  QString query_;
  int highlighted_ = 0;
};

}  // namespace quillory
