#pragma once
// The notes list as the window's list view reads it: one row per listed note, day after day,
// each row knowing its day's title (the list draws it as a section header). Each finished
// rebuild moves it to the new days: when the notes that stay listed keep their order, as the
// rows of a search that changed by a key mostly do, only the rows that went, came or changed are
// signalled, so the view keeps the delegates of the others; otherwise, or when that would take
// more than kMostRuns runs of rows, the model is reset. Rows are turned into view values only
// when the view asks. The rows are read in place from the days given, which stay until the next
// update. Main thread.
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
    MetaRole,  // the row's line of time, application and length: "4:39 PM · Mail · 0:42"
  };

  static constexpr std::size_t kMostRuns = 64;

  using QAbstractListModel::QAbstractListModel;

  // Moves to these days; the days given before may go once this returns.
  void update(const std::vector<NoteDayGroup>& days);
  const NoteListItem* at(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  struct Row {
    const NoteListItem* item;
    QString dayTitle;
  };
  void reset(std::vector<Row> rows);
  std::vector<Row> rows_;
};

}  // namespace quillory
