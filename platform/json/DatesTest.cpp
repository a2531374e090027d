/*
 * Checks the date conversions and the UUID text form through their public functions. The date
 * tests compare parsed text with dates built from second counts, so the two readers check each
 * other, and then probe both sides of the accepted range. The UUID tests cover letter case, the
 * required hyphens and the random kind.
 */
#include "platform/json/Dates.h"
#include "platform/json/Uuid.h"

#include <gtest/gtest.h>

#include <limits>

namespace quillory {
namespace {

TEST(Dates, Iso8601RoundTripsInWholeSeconds) {
  // 788,000,000 + 978,307,200 is 1,766,307,200 s after 1970; the .75 is there to show that writing
  // drops the fraction.
  const Date date = *fromReferenceSeconds(788'000'000.75);
  EXPECT_EQ(toIso8601(date), "2025-12-21T08:53:20Z");
  EXPECT_EQ(fromIso8601("2025-12-21T08:53:20Z"), fromReferenceSeconds(788'000'000));
}

TEST(Dates, Iso8601AcceptsOffsetsAndFractions) {
  const auto utc = fromIso8601("2026-01-02T03:04:05Z");
  // Stops the test here on failure, since `utc` is dereferenced below.
  ASSERT_TRUE(utc);
  EXPECT_EQ(fromIso8601("2026-01-02T05:04:05+02:00"), utc);
  EXPECT_EQ(fromIso8601("2026-01-02T00:04:05-0300"), utc);
  const auto fraction = fromIso8601("2026-01-02T03:04:05.250Z");
  ASSERT_TRUE(fraction);
  EXPECT_DOUBLE_EQ(secondsBetween(*utc, *fraction), 0.25);
}

TEST(Dates, Iso8601RejectsMalformedText) {
  for (const char* text : {"", "2026-01-02", "2026-13-02T03:04:05Z", "2026-02-30T03:04:05Z",
                           "2026-01-02T03:04:05", "2026-01-02T03:04:05Zjunk", "2026-01-02 03:04:05Z"}) {
    EXPECT_FALSE(fromIso8601(text)) << text;
  }
}

TEST(Dates, ReferenceDateIsTheStartOf2001) {
  EXPECT_EQ(toIso8601(*fromReferenceSeconds(0)), "2001-01-01T00:00:00Z");
  EXPECT_DOUBLE_EQ(toReferenceSeconds(*fromReferenceSeconds(-86400.5)), -86400.5);
  EXPECT_EQ(fromUnixSeconds(978'307'200.000'001), *fromReferenceSeconds(0) + std::chrono::microseconds(1));
}

// Dates from files and servers beyond what the clock holds read as no date, never as an overflow.
TEST(Dates, DatesBeyondTheClockReadAsNone) {
  // 9.3e9 and -1.2e10 lie beyond the limits counted from 1970 as well as from 2001, so one list
  // serves both readers.
  for (double seconds : {1e300, -1e300, 1e24, -1e24, 9.3e9, -1.2e10, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(fromReferenceSeconds(seconds)) << seconds;
    EXPECT_FALSE(fromUnixSeconds(seconds)) << seconds;
  }
  // The last text has an accepted local year, but its offset moves it to 23:00 on 1677-12-31 in
  // UTC.
  for (const char* text : {"1011-05-01T00:00:00Z", "0000-01-01T00:00:00Z", "2262-06-01T00:00:00Z",
                           "9999-12-31T23:59:59Z", "1678-01-01T00:00:00+01:00"}) {
    EXPECT_FALSE(fromIso8601(text)) << text;
  }
  EXPECT_TRUE(fromIso8601("1678-01-01T00:00:00Z"));
  EXPECT_TRUE(fromIso8601("2261-12-31T23:59:59Z"));
  EXPECT_TRUE(fromUnixSeconds(-9.0e9));
}

TEST(Uuid, ParsesEitherCaseAndWritesUpperCase) {
  const auto id = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  ASSERT_TRUE(id);
  EXPECT_EQ(id->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(Uuid::parse(id->string()), id);
  EXPECT_FALSE(Uuid::parse("e621e1f8c36c495a93fc0c247a3e6e5f"));
  EXPECT_FALSE(Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5g"));
}

TEST(Uuid, RandomIsVersionFourAndDistinct) {
  const Uuid a = Uuid::random();
  const Uuid b = Uuid::random();
  EXPECT_NE(a, b);
  // Index 14 opens the third group: eight digits, a hyphen, four digits and another hyphen come
  // before it.
  EXPECT_EQ(a.string()[14], '4');
}

}  // namespace
}  // namespace quillory
