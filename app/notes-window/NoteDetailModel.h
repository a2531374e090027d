#pragma once
// The note detail beside the list: the workspace's selected note as the view shows it (title,
// the line of date, application and length, the text, the original and the earlier versions),
// editing its text through the program, and a version compared word by word with the current
// text, and ticking its to-dos. Follows the selection and every change of the notes; a note that disappears (deleted
// here or through sync) leaves the pane empty. Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <optional>

#include "app/notes-model/HistoryStore.h"
#include "app/notes-window/NotesWindowHost.h"
#include "app/notes-window/NotesWorkspace.h"

namespace quillory {

class NoteDetailModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool hasNote READ hasNote NOTIFY noteChanged)
  Q_PROPERTY(QString noteId READ noteId NOTIFY noteChanged)
  Q_PROPERTY(QString title READ title NOTIFY noteChanged)
  Q_PROPERTY(QString text READ text NOTIFY noteChanged)
  // "Dec 16, 2026 at 4:39 PM · Text Editor · 0:42"
  Q_PROPERTY(QString infoLine READ infoLine NOTIFY noteChanged)
  Q_PROPERTY(bool isStarred READ isStarred NOTIFY noteChanged)
  // The text as first dictated, when an earlier version holds it; else empty.
  Q_PROPERTY(QString originalText READ originalText NOTIFY noteChanged)
  // Earlier versions, oldest first; each entry: label, text, date.
  Q_PROPERTY(QVariantList versions READ versions NOTIFY noteChanged)
  // "3 of 10", or empty when the note is not listed.
  Q_PROPERTY(QString position READ position NOTIFY noteChanged)
  // The delivery line: "Inserted into Mail", "Left on the clipboard"...; empty without one.
  Q_PROPERTY(QString deliveryText READ deliveryText NOTIFY noteChanged)
  Q_PROPERTY(QString deliveryResult READ deliveryResult NOTIFY noteChanged)
  // The to-do plan's groups that hold items; each: title, items (each: id, title, detail, done).
  Q_PROPERTY(QVariantList todoGroups READ todoGroups NOTIFY noteChanged)

 public:
  static constexpr std::size_t kCompareLimit = 1200;

  NoteDetailModel(NotesWorkspace& workspace, HistoryStore& notes, NotesWindowHost* host, QObject* parent = nullptr);

  const std::optional<Transcript>& note() const { return note_; }
  bool hasNote() const { return note_.has_value(); }
  QString noteId() const;
  QString title() const;
  QString text() const;
  QString infoLine() const;
  bool isStarred() const { return note_ && note_->isStarred; }
  QString originalText() const;
  QVariantList versions() const;
  QString position() const;
  QString deliveryText() const;
  QString deliveryResult() const;
  QVariantList todoGroups() const;

  // Stores the edited text; nothing when the note has gone meanwhile.
  Q_INVOKABLE void save(const QString& draft);
  Q_INVOKABLE void toggleStar();
  Q_INVOKABLE void toggleTodo(const QString& itemId);
  // The words of `before` against the current text, each entry: kind ("same", "removed",
  // "added") and word.
  Q_INVOKABLE QVariantList comparison(const QString& before) const;

 signals:
  void noteChanged();

 private:
  void refresh();

  NotesWorkspace& workspace_;
  HistoryStore& notes_;
  QPointer<NotesWindowHost> host_;
  std::optional<Transcript> note_;
};

}  // namespace quillory
