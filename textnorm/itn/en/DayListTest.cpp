// The days said before a month, with a reader that writes three day words.
#include "textnorm/itn/en/DayList.h"

#include <gtest/gtest.h>

namespace textnorm::itn::en {
namespace {

std::optional<std::string> day(std::string_view text) {
  if (text == "one") return "1";
  if (text == "two") return "2";
  if (text == "three") return "3";
  return std::nullopt;
}

// Every day of a list is written, each but the last followed by the point, or none is: a piece
// that is no day (a fourth word, a comma without its blank, a second joiner) leaves the list unread.
TEST(DayList, WritesEveryDayOrNone) {
  const struct {
    const char* spoken;
    std::string_view point;
    std::optional<std::string> written;
  } cases[] = {
      {"one", ".", "1"},
      {"one and two", ".", "1. and 2"},
      {"one, two and three", ".", "1., 2. and 3"},
      {"one, two, three or one", ".", "1., 2., 3. or 1"},
      {"one, two and three", "", "1, 2 and 3"},
      {"one or two", "", "1 or 2"},
      {"four", ".", std::nullopt},
      {"one and four", ".", std::nullopt},
      {"one, four and two", ".", std::nullopt},
      {"one,two and three", ".", std::nullopt},
      {"one and two and three", ".", std::nullopt},
      {"one or two and three", ".", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joined_days(c.spoken, day, {" and ", " or "}, c.point), c.written) << c.spoken;
  }
}

}  // namespace
}  // namespace textnorm::itn::en
