#include "app/notes-window/NoteRowsModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace quillory {
namespace {

using namespace std::chrono;

const Date kDay = sys_days{year{2026} / December / 16} + hours{12};

// Notes "0" to "n-1", each an hour older than the one before, so that a list of them is in the
// order a rebuild gives.
std::vector<Transcript> notes(int count) {
  std::vector<Transcript> made;
  for (int i = 0; i < count; ++i) made.push_back(Transcript::make(std::to_string(i), kDay - hours{i}, 3, "m"));
  return made;
}

// One day listing the given notes in the given order.
std::vector<NoteDayGroup> listing(const std::vector<Transcript>& all, const std::vector<int>& order) {
  NoteDayGroup day{kDay, "Today", {}};
  for (int i : order) day.items.emplace_back(all[static_cast<std::size_t>(i)], std::nullopt);
  return {day};
}

std::vector<QString> titles(const NoteRowsModel& model) {
  std::vector<QString> shown;
  for (int row = 0; row < model.rowCount(); ++row) shown.push_back(model.data(model.index(row), NoteRowsModel::TitleRole).toString());
  return shown;
}

// Each move of the list ends with the rows of the new days, signalled consistently (the model
// tester checks each signal); the notes that stay keep their rows (a persistent index follows
// them, as a list view keeps their delegates) unless their order changed or the change comes in
// too many runs, which reset.
TEST(NoteRowsModel, MovesToTheNewDaysKeepingTheRowsThatStayInOrder) {
  const int most = static_cast<int>(NoteRowsModel::kMostRuns);
  std::vector<Transcript> all = notes(2 * most + 3);
  // Notes 0 to `last`, and the even ones among them: every odd one goes, one run each.
  const auto upTo = [](int last, bool evenOnly) {
    std::vector<int> order;
    for (int i = 0; i <= last; i += evenOnly ? 2 : 1) order.push_back(i);
    return order;
  };
  struct Case {
    const char* what;
    std::vector<int> before, after;
    bool resets;
  };
  const Case cases[] = {
      {"unchanged", {0, 1, 2}, {0, 1, 2}, false},
      {"one goes from the middle, one comes on top", {1, 2, 3}, {0, 1, 3}, false},
      {"all go", {0, 1, 2}, {}, false},
      {"all come", {}, {0, 1, 2}, false},
      {"none stays", {0, 1}, {2, 3}, false},
      {"two swap", {0, 1, 2}, {0, 2, 1}, true},
      {"as many runs as allowed", upTo(2 * most, false), upTo(2 * most, true), false},
      {"more runs than allowed", upTo(2 * most + 2, false), upTo(2 * most + 2, true), true},
  };
  for (const Case& c : cases) {
    NoteRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto before = listing(all, c.before);
    model.update(before);
    std::vector<QPersistentModelIndex> kept;
    for (int row = 0; row < model.rowCount(); ++row) kept.emplace_back(model.index(row));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    auto after = listing(all, c.after);
    model.update(after);
    before.clear();  // the rows read only the new days
    std::vector<QString> expected;
    for (int i : c.after) expected.push_back(QString::number(i));
    EXPECT_EQ(titles(model), expected) << c.what;
    EXPECT_EQ(resets.count(), c.resets ? 1 : 0) << c.what;
    if (c.resets) continue;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const QString note = QString::number(c.before[k]);
      const bool stays = std::find(expected.begin(), expected.end(), note) != expected.end();
      EXPECT_EQ(kept[k].isValid(), stays) << c.what << " " << k;
      if (stays) EXPECT_EQ(kept[k].data(NoteRowsModel::TitleRole).toString(), note) << c.what;
    }
  }

  // A staying note that shows something else, and one whose day is titled anew, are signalled
  // changed; the others are not.
  NoteRowsModel model;
  auto before = listing(all, {0, 1, 2});
  model.update(before);
  QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
  all[1].isStarred = true;
  auto after = listing(all, {0, 1, 2});
  model.update(after);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 1);
  EXPECT_EQ(changes[0][1].value<QModelIndex>().row(), 1);
  EXPECT_TRUE(model.data(model.index(1), NoteRowsModel::StarredRole).toBool());
  changes.clear();
  auto renamed = listing(all, {0, 1, 2});
  renamed[0].title = "Yesterday";
  model.update(renamed);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes[0][1].value<QModelIndex>().row(), 2);
  EXPECT_EQ(model.data(model.index(2), NoteRowsModel::DayTitleRole).toString(), "Yesterday");
}

// The line under a title: the time, then the application and the length where the note has them.
TEST(NoteRowsModel, MetaLineJoinsTimeApplicationAndLength) {
  std::vector<Transcript> all = notes(2);
  all[0].delivery = Transcript::Delivery{"Mail", std::nullopt, Transcript::Delivery::Result::checked, kDay};
  auto days = listing(all, {0, 1});
  NoteRowsModel model;
  model.update(days);
  for (int row = 0; row < 2; ++row) {
    const QModelIndex at = model.index(row);
    const QString time = model.data(at, NoteRowsModel::TimeRole).toString();
    const QString app = row == 0 ? QStringLiteral(" · Mail") : QString();
    ASSERT_FALSE(time.isEmpty());
    EXPECT_EQ(model.data(at, NoteRowsModel::MetaRole).toString(),
              time + app + " · " + model.data(at, NoteRowsModel::DurationRole).toString());
  }
}

}  // namespace
}  // namespace quillory
