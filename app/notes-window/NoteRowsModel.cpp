/*
 * Turns the grouped days of a rebuild into flat rows and works out the smallest set of remove,
 * change and insert signals that leads there from the rows shown now. The new rows are first
 * matched to the old ones by note id; only then is anything signalled, so falling back to a reset
 * is still possible after the matching. Rows hold pointers into the days rather than copies, and
 * the read functions format values from them on demand.
 */
#include "app/notes-window/NoteRowsModel.h"

#include <QDateTime>
#include <QLocale>
#include <optional>
#include <unordered_map>

namespace quillory {
namespace {

QString optionalText(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

// The locale's short time, without seconds even where its short form has them.
QString shortTime(Date date) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
  const QLocale locale;
  QString format = locale.timeFormat(QLocale::ShortFormat);
  // A short form such as "h:mm:ss AP" becomes "h:mm AP".
  format.remove(QStringLiteral(":ss"));
  return locale.toString(QDateTime::fromMSecsSinceEpoch(ms).time(), format);
}

}  // namespace

void NoteRowsModel::reset(std::vector<Row> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// The days of the previous update must still be alive during this call: the ids and contents of
// the old rows are read through their pointers until the staying rows have been moved over.
void NoteRowsModel::update(const std::vector<NoteDayGroup>& days) {
  std::vector<Row> next;
  std::size_t count = 0;
  for (const NoteDayGroup& day : days) count += day.items.size();
  next.reserve(count);
  for (const NoteDayGroup& day : days) {
    const QString title = QString::fromStdString(day.title);
    for (const NoteListItem& item : day.items) next.push_back(Row{&item, title});
  }
  // Nothing listed before (the first load): all rows come, without looking for staying ones.
  if (rows_.empty()) {
    // With nothing before and nothing now, no signal is due, and the last row below would come out
    // as -1.
    if (next.empty()) return;
    beginInsertRows({}, 0, static_cast<int>(next.size()) - 1);
    rows_ = std::move(next);
    endInsertRows();
    return;
  }
  // Maps a note's id to its place in the new list. If an id came twice, emplace would keep the
  // first place and the second row would count as one that comes.
  std::unordered_map<Uuid, std::size_t> place;
  place.reserve(next.size());
  for (std::size_t j = 0; j < next.size(); ++j) place.emplace(next[j].item->id, j);
  // Which old rows stay and which new rows were listed before; the staying rows must keep their
  // order. Runs of rows that go or come are counted on the way.
  std::vector<char> stays(rows_.size(), 0), listed(next.size(), 0);
  // From 1, 2, 3 to 0, 1, 3 there are two runs: row 2 goes and row 0 comes. Each run costs one
  // pair of begin and end signals below.
  std::size_t runs = 0;
  std::optional<std::size_t> last;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const auto found = place.find(rows_[i].item->id);
    if (found == place.end()) {
      runs += (i == 0 || stays[i - 1]) ? 1 : 0;
      continue;
    }
    // Places of staying rows must strictly rise. From 0, 1, 2 to 0, 2, 1 the old rows find places
    // 0, 2, 1, and the step from 2 back to 1 resets. Nothing has been signalled yet, so next can
    // still be handed over whole.
    if (last && found->second <= *last) return reset(std::move(next));
    last = found->second;
    stays[i] = 1;
    listed[found->second] = 1;
  }
  for (std::size_t j = 0; j < next.size(); ++j) runs += !listed[j] && (j == 0 || listed[j - 1]) ? 1 : 0;
  if (runs > kMostRuns) return reset(std::move(next));

  // The rows that go, last first, so that the places before them hold.
  for (std::size_t end = rows_.size(); end > 0;) {
    // Here end is one past the row looked at, while the row numbers signalled to Qt include the
    // last one, hence end - 1 below.
    if (stays[end - 1]) {
      --end;
      continue;
    }
    std::size_t first = end - 1;
    while (first > 0 && !stays[first - 1]) --first;
    beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end - 1));
    rows_.erase(rows_.begin() + static_cast<long>(first), rows_.begin() + static_cast<long>(end));
    endRemoveRows();
    end = first;
  }
  // The staying rows read the new days, in order; those that show something else are marked.
  std::vector<char> changed(next.size(), 0);
  // After the removals rows_ holds just the staying rows, in the order of their new places, so the
  // k-th of them belongs to the k-th listed place. This runs before the insertions, so a view that
  // reads rows while they are signalled already gets the new contents.
  for (std::size_t j = 0, k = 0; j < next.size(); ++j) {
    if (!listed[j]) continue;
    Row& row = rows_[k++];
    // Compared before the row is overwritten, while its pointer still leads to the old item.
    changed[j] = !row.item->sameAs(*next[j].item) || row.dayTitle != next[j].dayTitle;
    row = next[j];
  }
  // The rows that come, first first: the rows before each run are already in their places.
  for (std::size_t first = 0; first < next.size();) {
    if (listed[first]) {
      ++first;
      continue;
    }
    std::size_t end = first + 1;
    while (end < next.size() && !listed[end]) ++end;
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(end - 1));
    rows_.insert(rows_.begin() + static_cast<long>(first), next.begin() + static_cast<long>(first),
                 next.begin() + static_cast<long>(end));
    endInsertRows();
    first = end;
  }
  // Marks are kept by new place, which matches the model's row numbers only once all insertions
  // are done. Neighbouring changed rows share one signal.
  for (std::size_t first = 0; first < next.size();) {
    if (!changed[first]) {
      ++first;
      continue;
    }
    std::size_t end = first + 1;
    while (end < next.size() && changed[end]) ++end;
    emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(end - 1)));
    first = end;
  }
}

const NoteListItem* NoteRowsModel::at(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].item : nullptr;
}

int NoteRowsModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent is a row, and rows have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant NoteRowsModel::data(const QModelIndex& index, int role) const {
  // An invalid index has row -1, for which at() gives null, so the answer is an empty value. The
  // direct access to rows_ for the day title relies on this check.
  const NoteListItem* item = at(index.row());
  if (item == nullptr) return {};
  switch (role) {
    case IdRole: return QString::fromStdString(item->id.string());
    case TitleRole: return QString::fromStdString(item->title);
    case AppNameRole: return optionalText(item->appName);
    case BundleIdRole: return optionalText(item->bundleID);
    case DurationRole: return QString::fromStdString(item->duration);
    case TimeRole: return shortTime(item->createdAt);
    case StarredRole: return item->isStarred;
    case DeliveryRole:
      return item->delivery ? QString::fromUtf8(deliveryResultName(*item->delivery).data()) : QString();
    case StyleRole: return optionalText(item->style);
    case TodosDoneRole: return item->todosDone;
    case TodosTotalRole: return item->todosTotal;
    case SnippetRole: return optionalText(item->snippet.text());
    case DayTitleRole: return rows_[static_cast<std::size_t>(index.row())].dayTitle;
    case MetaRole: {
      QString line = shortTime(item->createdAt);
      // A missing application is passed as null and skipped like an empty text, so no separator is
      // left dangling: "4:39 PM · 0:42".
      for (const std::string* part : {item->appName ? &*item->appName : nullptr, &item->duration}) {
        if (part == nullptr || part->empty()) continue;
        if (!line.isEmpty()) line += QStringLiteral(" · ");
        line += QString::fromStdString(*part);
      }
      return line;
    }
    default: return {};
  }
}

QHash<int, QByteArray> NoteRowsModel::roleNames() const {
  return {{IdRole, "noteId"},        {TitleRole, "title"},         {AppNameRole, "appName"},
          {BundleIdRole, "bundleID"}, {DurationRole, "duration"},   {TimeRole, "time"},
          {StarredRole, "isStarred"}, {DeliveryRole, "delivery"},   {StyleRole, "style"},
          {TodosDoneRole, "todosDone"}, {TodosTotalRole, "todosTotal"}, {SnippetRole, "snippet"},
          {DayTitleRole, "dayTitle"}, {MetaRole, "meta"}};
}

}  // namespace quillory
