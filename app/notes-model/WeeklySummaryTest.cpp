/*
 * Checks which notes fall inside the week, what each one adds to the figures, and how the figures
 * are shown. The fixed times are in UTC while the calendar is Berlin's, so the tests also prove
 * that days are cut at local midnight and not at UTC midnight.
 */
#include "app/notes-model/WeeklySummary.h"

#include <gtest/gtest.h>

#include "app/notes-model/NoteFixtures.h"

namespace quillory {
namespace {

using namespace std::chrono;
using Result = Transcript::Delivery::Result;

using testing::utc;
using testing::berlin;

const Date kSummaryNow = utc(2026, 12, 16, 9);    // Wednesday 10:00 in Berlin
const Date kWeekStart = utc(2026, 12, 9, 23);     // Thursday 00:00 in Berlin, six days before today

// Defaults describe a note with ten seconds of audio and neither delivery nor latency, so each
// test names only what matters to it.
Transcript note(Date created, const std::string& text, double duration = 10,
                std::optional<Result> result = std::nullopt, std::optional<Transcript::Latency> latency = {}) {
  Transcript n = Transcript::make(text, created, duration, "m", latency);
  if (result) n.delivery = Transcript::Delivery{"App", std::nullopt, *result, created};
  return n;
}

TEST(WeeklySummary, CountsNotesInsideTheSevenCalendarDays) {
  Transcript cleaned = note(utc(2026, 12, 15, 12), "Cleaned up text", 5, Result::dropped, Transcript::Latency{2, 1.5, 0.5});
  // The no-break space separates words like any other white space, so the first version has five
  // words. The three words of the cleaned-up text must not be counted.
  cleaned.versions = {{"one two\nthree\u00a0four\tfive", "Dictated", cleaned.createdAt}};
  const std::vector<Transcript> notes = {
      note(kWeekStart, "first day words", 10, Result::checked, Transcript::Latency{4, 3, 1}),
      note(kWeekStart - seconds(1), "too early", 10, Result::checked),
      note(kSummaryNow + seconds(1), "in the future", 10, Result::checked),
      note(kSummaryNow, "now", 0, Result::checked, Transcript::Latency{9, 9, 0}),  // no audio: never counts
      cleaned,
      note(kSummaryNow, "  today  counts ", 3, Result::checked, Transcript::Latency{1, 1, 0}),
      note(kSummaryNow, "pasted", 2, Result::pasted),
  };
  const WeeklySummary summary(notes, kSummaryNow, berlin());
  EXPECT_EQ(summary.words, 3 + 5 + 2 + 1);
  EXPECT_EQ(summary.dictations, 4);
  // 10 + 5 + 3 + 2 seconds; the notes outside the window and the one without audio add nothing.
  EXPECT_EQ(summary.spokenSeconds, 20);
  // The window's first instant falls in slot 0, yesterday's five words in slot 5, and today's two
  // notes share slot 6 with 2 + 1 words.
  EXPECT_EQ(summary.perDay, (std::array<std::int64_t, 7>{3, 0, 0, 0, 0, 5, 3}));
  // Waits keep the order of the notes, and the pasted note has no latency to add.
  EXPECT_EQ(summary.waits, (std::vector<double>{4, 2, 1}));
  EXPECT_EQ(summary.cleanupWaits, (std::vector<double>{1, 0.5, 0}));
  EXPECT_EQ(summary.checked, 2);
  // Two checked and one dropped; the pasted delivery is left out.
  EXPECT_EQ(summary.checkable, 3);
  EXPECT_NEAR(*summary.arrivedFirstTimeShare(), 2.0 / 3.0, 1e-12);
  EXPECT_EQ(summary.timeSavedSeconds(), 0);  // 11 words take 16.5 s to type, less than 20 s spoken

  const WeeklySummary empty({}, kSummaryNow, berlin());
  EXPECT_EQ(empty.perDay, (std::array<std::int64_t, 7>{}));
  EXPECT_FALSE(empty.arrivedFirstTimeShare());
  // A copied delivery leaves checkable at 0, which must give no share instead of a division by
  // zero.
  EXPECT_FALSE(WeeklySummary({note(kSummaryNow, "a", 1, Result::copied)}, kSummaryNow, berlin()).arrivedFirstTimeShare());
}

TEST(WeeklySummary, TheWeekStartsByCalendarDaysAcrossADaylightSavingChange) {
  const Date now = utc(2026, 10, 28, 11);                  // after the clocks went back on 25 October
  const Date startOfWindow = utc(2026, 10, 21, 22);        // 22 October 00:00 summer time
  // Local midnight today is 27 October 23:00 UTC. Going back six times 24 hours would give 21
  // October 23:00 UTC and lose the first note, made at 22:30 UTC.
  const WeeklySummary summary({note(startOfWindow + minutes(30), "counted"), note(startOfWindow - seconds(1), "not")},
                              now, berlin());
  EXPECT_EQ(summary.dictations, 1);
  EXPECT_EQ(summary.perDay[0], 1);
}

TEST(WeeklySummary, FiguresAndTexts) {
  WeeklySummary summary;
  summary.words = 400;
  summary.spokenSeconds = 120;
  EXPECT_EQ(summary.timeSavedSeconds(), 480);

  EXPECT_EQ(WeeklySummary::median({4, 1, 3}), 3);
  // With an even count the two middle values are averaged: (2 + 3) / 2.
  EXPECT_EQ(WeeklySummary::median({4, 1, 3, 2}), 2.5);
  EXPECT_FALSE(WeeklySummary::median({}));

  // Minutes are cut off, not rounded, so 59.9 shows as 59; 1e300 is beyond the integer range and
  // shows as 0.
  for (auto [seconds, text] : std::vector<std::pair<double, std::string>>{
           {0, "0 min"}, {59.9 * 60, "59 min"}, {90 * 60, "1 h 30 min"}, {1e300, "0 min"}}) {
    EXPECT_EQ(WeeklySummary::minutesText(seconds), text) << seconds;
  }
  EXPECT_EQ(WeeklySummary::numberText(2.46, "en_US"), "2.5 s");
  EXPECT_EQ(WeeklySummary::numberText(1234.5, "en_US"), "1,234.5 s");
  EXPECT_EQ(WeeklySummary::numberText(2.46, "de_DE"), "2,5 s");
  EXPECT_EQ(WeeklySummary::dayLabels(kSummaryNow, berlin()), (std::vector<std::string>{"T", "F", "S", "S", "M", "T", "W"}));
}

}  // namespace
}  // namespace quillory
