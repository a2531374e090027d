#pragma once
// The notes list as the window's list view reads it: one row per listed note, day after day,
// each row knowing its day's title (the list draws it as a section header). Replaced whole by
// each finished rebuild; rows are turned into view values only when the view asks. The rows are
// read in place from the days given, which stay until the next reset. Main thread.
#include <QAbstractListModel>
#include <vector>

#include "app/notes-window/NotesIndex.h"

namespace quillory {

class NoteRowsModel final : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    TitleRole,
    AppNameRole,
    BundleIdRole,
    DurationRole,
    TimeRole,
    StarredRole,
    DeliveryRole,  // "checked", "pasted", "copied", "dropped" or empty
    StyleRole,
    TodosDoneRole,
    TodosTotalRole,
    SnippetRole,
    DayTitleRole,
  };

  using QAbstractListModel::QAbstractListModel;

  void reset(const std::vector<NoteDayGroup>& days);
  const NoteListItem* at(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  struct Row {
    const NoteListItem* item;
    QString dayTitle;
  };
  std::vector<Row> rows_;
};

}  // namespace quillory
