/*
 * Runs the statistics on a store in a temporary folder with a virtual clock, first empty and then
 * with four notes. The figures are read again without a call to refresh, so the test also covers
 * that adding a note makes the cached ones stale.
 */
#include "app/notes-window/InsightsModel.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

using namespace std::chrono;
using Result = Transcript::Delivery::Result;

TEST(InsightsModel, FiguresPlaceholdersAndTheChartScale) {
  const QLocale before;
  // Number formats and weekday names follow the default locale, which is shared by the whole
  // process; it is put back at the end.
  QLocale::setDefault(QLocale("en_US"));
  files::PrivateTempDir folder;
  VirtualScheduler clock(WallTime(sys_days{year{2026} / 12 / 16} + hours(15)));
  HistoryStore store(HistoryStore::Options{.file = folder.path() / "history.json", .clock = &clock, .write = {}});
  InsightsModel insights(store, clock, [] { return Calendar("Europe/Berlin", "en_US"); });

  // No notes: zeros, and dashes where nothing can be worked out.
  EXPECT_EQ(insights.timeSaved(), "0 min");
  // Fetches the cards anew at each call, so it can be used both before and after the notes are
  // added.
  auto value = [&](int card) { return insights.cards()[card].toMap()["value"].toString(); };
  EXPECT_EQ(value(0), "0");
  EXPECT_EQ(value(2), "\u2013");
  EXPECT_EQ(value(3), "\u2013");
  EXPECT_EQ(insights.peak(), -1);
  EXPECT_EQ(insights.top(), 1);
  ASSERT_EQ(insights.dayLabels().size(), 7);
  EXPECT_EQ(insights.dayLabels().back(), "Today");
  // 16 December 2026 is a Wednesday, so six days earlier is a Thursday.
  EXPECT_EQ(insights.dayLabels().front(), "Thu");

  // Three checkable deliveries, two checked; waits of 1 s and 2 s.
  const std::vector<std::tuple<Result, double, int>> takes = {
      {Result::checked, 1.0, 2}, {Result::checked, 2.0, 2}, {Result::dropped, 0, 1}, {Result::pasted, 0, 1}};
  for (const auto& [result, wait, daysAgo] : takes) {
    std::optional<Transcript::Latency> latency;
    // A wait of 0 stands for no latency, so only 1 and 2 enter the median of 1.5.
    if (wait > 0) latency = Transcript::Latency{wait, wait, 0};
    Transcript note = Transcript::make("one two three", clock.wallNow() - hours(24 * daysAgo), 2, "m", latency);
    note.delivery = Transcript::Delivery{"Mail", std::nullopt, result, note.createdAt};
    store.add(note);
  }
  EXPECT_EQ(value(1), "4");
  EXPECT_EQ(value(2), "67%");
  EXPECT_EQ(value(3), "1.5 s");
  // Yesterday holds 6 words as well, at index 5, so this also checks the tie.
  EXPECT_EQ(insights.peak(), 4);  // two days ago holds 6 words, the first of the largest
  EXPECT_EQ(insights.top(), 6);
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace quillory
