#include "app/notes-window/NoteRowsModel.h"

#include <QDateTime>
#include <QLocale>

namespace quillory {
namespace {

QString optionalText(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

void NoteRowsModel::reset(const std::vector<NoteDayGroup>& days) {
  beginResetModel();
  rows_.clear();
  std::size_t count = 0;
  for (const NoteDayGroup& day : days) count += day.items.size();
  rows_.reserve(count);
  for (const NoteDayGroup& day : days) {
    const QString title = QString::fromStdString(day.title);
    for (const NoteListItem& item : day.items) rows_.push_back(Row{&item, title});
  }
  endResetModel();
}

const NoteListItem* NoteRowsModel::at(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].item : nullptr;
}

int NoteRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant NoteRowsModel::data(const QModelIndex& index, int role) const {
  const NoteListItem* item = at(index.row());
  if (item == nullptr) return {};
  switch (role) {
    case IdRole: return QString::fromStdString(item->id.string());
    case TitleRole: return QString::fromStdString(item->title);
    case AppNameRole: return optionalText(item->appName);
    case BundleIdRole: return optionalText(item->bundleID);
    case DurationRole: return QString::fromStdString(item->duration);
    case TimeRole: {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(item->createdAt.time_since_epoch()).count();
      // The locale's short time, without seconds even where its short form has them.
      QString format = QLocale().timeFormat(QLocale::ShortFormat);
      format.remove(QStringLiteral(":ss"));
      return QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms).time(), format);
    }
    case StarredRole: return item->isStarred;
    case DeliveryRole:
      return item->delivery ? QString::fromUtf8(deliveryResultName(*item->delivery).data()) : QString();
    case StyleRole: return optionalText(item->style);
    case TodosDoneRole: return item->todosDone;
    case TodosTotalRole: return item->todosTotal;
    case SnippetRole: return optionalText(item->snippet);
    case DayTitleRole: return rows_[static_cast<std::size_t>(index.row())].dayTitle;
    default: return {};
  }
}

QHash<int, QByteArray> NoteRowsModel::roleNames() const {
  return {{IdRole, "noteId"},        {TitleRole, "title"},         {AppNameRole, "appName"},
          {BundleIdRole, "bundleID"}, {DurationRole, "duration"},   {TimeRole, "time"},
          {StarredRole, "isStarred"}, {DeliveryRole, "delivery"},   {StyleRole, "style"},
          {TodosDoneRole, "todosDone"}, {TodosTotalRole, "todosTotal"}, {SnippetRole, "snippet"},
          {DayTitleRole, "dayTitle"}};
}

}  // namespace quillory
