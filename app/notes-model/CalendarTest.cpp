#include "app/notes-model/Calendar.h"

#include <gtest/gtest.h>

#include "app/notes-model/NoteFixtures.h"

namespace quillory {
namespace {

using testing::utc;

TEST(Calendar, WritesEveryFormTheWayTheLocaleDoes) {
  // Wednesday 5 March 2025, 14:15 in Berlin. Thailand counts the Buddhist era and Iran the
  // Persian calendar (the 15th of Esfand 1403), each with its own digits and words.
  const Date date = utc(2025, 3, 5, 13, 15);
  struct Case {
    const char* locale;
    const char *weekday, *narrow, *monthAndDay, *monthDayYear, *dateAndTime, *time;
  };
  const Case cases[] = {
      {"en_US", "Wednesday", "W", "March 5", "Mar 5, 2025", "Mar 5, 2025 at 2:15\u202fPM", "2:15\u202fPM"},
      {"de_DE", "Mittwoch", "M", "5. März", "5. März 2025", "05.03.2025 um 14:15", "14:15"},
      {"fr_FR", "mercredi", "M", "5 mars", "5 mars 2025", "5 mars 2025 à 14:15", "14:15"},
      {"es_ES", "miércoles", "X", "5 de marzo", "5 mar 2025", "5 mar 2025, 14:15", "14:15"},
      {"ja_JP", "水曜日", "水", "3月5日", "2025年3月5日", "2025/03/05 14:15", "14:15"},
      {"th_TH", "วันพุธ", "พ", "5 มีนาคม", "5 มี.ค. 2568", "5 มี.ค. 2568 เวลา 14:15", "14:15"},
      {"fa_IR", "چهارشنبه", "چ", "۱۵ اسفند", "۱۵ اسفند ۱۴۰۳", "۱۵ اسفند ۱۴۰۳ ساعت ۱۴:۱۵", "۱۴:۱۵"},
  };
  for (const Case& c : cases) {
    const Calendar calendar("Europe/Berlin", c.locale);
    EXPECT_EQ(calendar.weekdayName(date), c.weekday) << c.locale;
    EXPECT_EQ(calendar.narrowWeekdayName(date), c.narrow) << c.locale;
    EXPECT_EQ(calendar.monthAndDay(date), c.monthAndDay) << c.locale;
    EXPECT_EQ(calendar.shortMonthDayYear(date), c.monthDayYear) << c.locale;
    EXPECT_EQ(calendar.dateAndTime(date), c.dateAndTime) << c.locale;
    EXPECT_EQ(calendar.shortTime(date), c.time) << c.locale;
  }
}

TEST(Calendar, CountsDaysAndYearsInItsZoneAndCalendar) {
  const Calendar newYork("America/New_York", "en_US");
  const Date fifthEvening = utc(2025, 3, 6, 1);  // 20:00 on the 5th
  struct Days {
    Date from, to;
    int days;
  };
  const Days days[] = {
      {fifthEvening, utc(2025, 3, 6, 3), 0},                  // later the same day
      {fifthEvening, utc(2025, 3, 7, 0), 0},                  // the next day, 23 hours on
      {fifthEvening, utc(2025, 3, 7, 1), 1},                  // the next day at the same time
      {utc(2025, 3, 7, 1), fifthEvening, -1},                 // backwards
      {utc(2025, 3, 8, 17), utc(2025, 3, 9, 16), 1},          // noon to noon over the spring change: 23 hours
  };
  for (const Days& d : days) EXPECT_EQ(newYork.daysBetween(d.from, d.to), d.days) << d.days;
  EXPECT_EQ(newYork.addingDays(utc(2025, 3, 8, 17), 1), utc(2025, 3, 9, 16));
  EXPECT_TRUE(newYork.isSameDay(fifthEvening, utc(2025, 3, 5, 5)));
  EXPECT_FALSE(newYork.isSameDay(fifthEvening, utc(2025, 3, 6, 5)));

  // A midnight the clocks skipped (São Paulo, 4 November 2018): the day starts at 01:00.
  EXPECT_EQ(Calendar("America/Sao_Paulo", "en_US").startOfDay(utc(2018, 11, 4, 12)), utc(2018, 11, 4, 3));

  // The Persian year begins at the March equinox.
  EXPECT_TRUE(Calendar("Asia/Tehran", "en_US").isSameYear(utc(2025, 3, 19), utc(2025, 3, 22)));
  EXPECT_FALSE(Calendar("Asia/Tehran", "fa_IR").isSameYear(utc(2025, 3, 19), utc(2025, 3, 22)));
  EXPECT_TRUE(Calendar("Asia/Tehran", "fa_IR").isSameYear(utc(2025, 3, 22), utc(2026, 3, 19)));
}

TEST(Calendar, DecimalsRoundTheWrittenNumberHalfToEven) {
  struct Case {
    double value;
    int digits;
    const char* locale;
    const char* text;
  };
  const Case cases[] = {
      {2.25, 1, "en_US", "2.2"},  {2.35, 1, "en_US", "2.4"},         {0.05, 1, "en_US", "0.0"},
      {-1.25, 1, "en_US", "-1.2"}, {2.5, 0, "de_DE", "2"},            {3.5, 0, "de_DE", "4"},
      {2.46, 1, "de_DE", "2,5"},   {12345.678, 2, "de_DE", "12.345,68"}, {1234.5, 1, "en_US", "1,234.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatDecimal(c.value, c.digits, c.locale), c.text) << c.value << " " << c.digits;
}

}  // namespace
}  // namespace quillory
