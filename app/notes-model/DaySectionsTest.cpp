/*
 * Checks how notes are grouped and titled by local day, and how their deliveries are counted by
 * application. The day tests pass the Berlin zone and a fixed current time, so they do not depend
 * on the machine's clock or zone. noteAt builds the notes for both subjects, and the delivery test
 * adds a Delivery to them and a desktop entry in a scoped home.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/notes-model/AppDeliveryStats.h"
#include "app/notes-model/NoteFixtures.h"
#include "app/notes-model/TranscriptSection.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

using namespace std::chrono;

using testing::utc;
using testing::berlin;

const Date kNow = utc(2026, 12, 16, 9);  // Wednesday, 10:00 in Berlin

Transcript noteAt(Date created, const std::string& text = "x") { return Transcript::make(text, created, 1, "m"); }

TEST(TranscriptSection, GroupsByLocalDayNewestFirst) {
  // Berlin is one hour ahead of UTC in December, so 22:59 and 23:01 UTC on the 14th lie on either
  // side of local midnight: the first note belongs to Monday the 14th, the next two to Tuesday the
  // 15th. The notes go in oldest first, so the expected order of sections cannot come from the
  // input order.
  const std::vector<Transcript> notes = {noteAt(utc(2026, 12, 14, 22, 59), "23:59"),
                                         noteAt(utc(2026, 12, 14, 23, 1), "00:01"),
                                         noteAt(utc(2026, 12, 14, 23, 1), "00:01 second"),
                                         noteAt(utc(2026, 12, 16, 8), "today")};
  const auto sections = TranscriptSection::sections(notes, berlin(), kNow);
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].title, "Earlier today");
  // The id is the start of the local day written in UTC: midnight of 15 December in Berlin is
  // 23:00 on the 14th.
  EXPECT_EQ(sections[1].id, "2026-12-14T23:00:00Z");
  EXPECT_EQ(sections[1].title, "Yesterday");
  ASSERT_EQ(sections[1].items.size(), 2u);
  EXPECT_EQ(sections[1].items[0].text, "00:01");  // equal times keep their order
  EXPECT_EQ(sections[1].items[1].text, "00:01 second");
  EXPECT_EQ(sections[2].title, "Monday");
  EXPECT_EQ(sections[2].items[0].text, "23:59");
  EXPECT_TRUE(TranscriptSection::sections({}, berlin(), kNow).empty());
}

TEST(TranscriptSection, DayTitlesByDistance) {
  // The rows at 23:00 UTC fall exactly on local midnight and so test the first instant of a day:
  // 23:00 on the 9th is already Thursday the 10th. Seven days back the weekday would be the same
  // as today's, so the title changes to month and day, and a different year adds the year.
  const std::vector<std::pair<Date, std::string>> cases = {
      {utc(2026, 12, 15, 23, 30), "Earlier today"},
      {utc(2026, 12, 14, 23, 0), "Yesterday"},
      {utc(2026, 12, 9, 23, 0), "Thursday"},     // six days before today
      {utc(2026, 12, 8, 23, 0), "December 9"},   // seven days before today
      {utc(2025, 3, 4, 23, 0), "Mar 5, 2025"},  // the previous year
  };
  for (const auto& [date, title] : cases) {
    EXPECT_EQ(TranscriptSection::dayTitle(date, berlin(), kNow), title) << toIso8601(date);
  }
}

TEST(AppDeliveryStats, CountsByApplicationSinceAndSortsByTotalThenName) {
  using Result = Transcript::Delivery::Result;
  testing::ScopedHome home;
  const auto folder = home.path() / ".local/share/applications";
  std::filesystem::create_directories(folder);
  // The temporary stream is closed at the end of this statement, so the entry is completely
  // written before compute runs.
  std::ofstream(folder / "org.test.pad.desktop") << "[Desktop Entry]\nName=Testpad\nExec=testpad %U\n";
  const Date since = utc(2026, 12, 1);
  auto delivered = [&](std::string app, std::optional<std::string> bundle, Result result, Date date) {
    Transcript n = noteAt(date);
    n.delivery = Transcript::Delivery{std::move(app), std::move(bundle), result, date};
    return n;
  };
  // The start time is inclusive: notes dated exactly `since` count, while "Early", one second
  // before, does not. The last note has no delivery and adds nothing.
  const std::vector<Transcript> notes = {
      delivered("Zed", std::nullopt, Result::pasted, since),
      delivered("alpha", std::nullopt, Result::checked, since),
      delivered("Mail", "org.mail", Result::dropped, since),
      delivered("Mail (renamed)", "org.mail", Result::checked, since),
      delivered("Mail", std::nullopt, Result::copied, since),
      delivered("Mail", std::nullopt, Result::copied, since),
      delivered("Mail", "org.mail", Result::copied, since),
      // One application under the identifiers of two of its windows, and under its name alone.
      delivered("Testpad", "org.test.pad", Result::checked, since),
      delivered("Testpad", "Testpad", Result::checked, since),
      delivered("testpad", std::nullopt, Result::dropped, since),
      delivered("Early", std::nullopt, Result::checked, since - seconds(1)),
      noteAt(since),
  };
  const auto stats = AppDeliveryStats::compute(notes, since);
  // Ten of the twelve notes count, in totals of 3, 3, 2, 1 and 1. For "org.mail" that is one
  // checked, one copied and one dropped, with the note named "Mail (renamed)" included because the
  // identifier decides.
  ASSERT_EQ(stats.size(), 5u);
  // Larger totals first, equal totals by name (upper case first).
  EXPECT_EQ(stats[0], (AppDeliveryStats{"Mail", "org.mail", 1, 0, 1, 1}));
  EXPECT_EQ(stats[0].id(), "org.mail");
  EXPECT_EQ(stats[1], (AppDeliveryStats{"Testpad", "org.test.pad", 2, 0, 0, 1}));
  // Notes that carry only the name "Mail" stay apart from those with "org.mail", and the id then
  // falls back to the name.
  EXPECT_EQ(stats[2], (AppDeliveryStats{"Mail", std::nullopt, 0, 0, 2, 0}));
  EXPECT_EQ(stats[2].id(), "Mail");
  EXPECT_EQ(stats[3].appName, "Zed");
  EXPECT_EQ(stats[4].appName, "alpha");
  EXPECT_TRUE(AppDeliveryStats::compute(notes, utc(2027, 1, 1)).empty());
}

}  // namespace
}  // namespace quillory
