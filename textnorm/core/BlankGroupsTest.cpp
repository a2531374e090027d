#include "textnorm/core/BlankGroups.h"

#include <gtest/gtest.h>

namespace textnorm {
namespace {

constexpr GroupMarks kCommas{',', '.', false};
constexpr GroupMarks kPoints{'.', ',', true};

// Each shape with the group mark of English (commas, no marks before a decimal point) and of the
// languages that group with points; a number that is not one run of thousands stays as written.
TEST(BlankGroups, JoinsThousandsPartedByBlanksWithTheLanguagesMark) {
  const struct {
    const char* text;
    const char* commas;
    const char* points;
  } cases[] = {
      // Groups of three after a head of one, two and three digits.
      {"5 000", "5,000", "5.000"},
      {"21 000", "21,000", "21.000"},
      {"999 999", "999,999", "999.999"},
      {"1 000 000", "1,000,000", "1.000.000"},
      {"123 456 789", "123,456,789", "123.456.789"},
      // A head of four digits or from a zero, a group of two or four inside or at the end.
      {"1234 000", "1234 000", "1234 000"},
      {"021 000", "021 000", "021 000"},
      {"12 34 567", "12 34 567", "12 34 567"},
      {"12 3456 789", "12 3456 789", "12 3456 789"},
      {"21 0000", "21 0000", "21 0000"},
      {"21 00", "21 00", "21 00"},
      {"21  000", "21  000", "21  000"},
      // A decimal part: English writes the whole part ungrouped, also from commas.
      {"21 000.5 km", "21000.5 km", "21.000.5 km"},
      {"21 000,5 km", "21,000,5 km", "21.000,5 km"},
      {"10,000.5", "10000.5", "10,000.5"},
      {"1,234,567.89", "1234567.89", "1,234,567.89"},
      {"10,000", "10,000", "10,000"},
      {"10.000,5", "10.000,5", "10.000,5"},
      // A sign, a range, and dashes of a code.
      {"-21 000", "-21,000", "-21.000"},
      {"(-21 000)", "(-21,000)", "(-21.000)"},
      {"10 000-20 000", "10,000-20,000", "10.000-20.000"},
      {"x-21 000", "x-21 000", "x-21 000"},
      {"5-21 000", "5-21 000", "5-21 000"},
      // A year-like number alone and before a count.
      {"In 2024 we", "In 2024 we", "In 2024 we"},
      {"In 2024 500 came", "In 2024 500 came", "In 2024 500 came"},
      // In a sentence, at its end, before a unit, a unit or a suffix glued.
      {"It was 21 000.", "It was 21,000.", "It was 21.000."},
      {"It was 21 000", "It was 21,000", "It was 21.000"},
      {"21 000 km and 3 500 m", "21,000 km and 3,500 m", "21.000 km and 3.500 m"},
      {"21 000km", "21,000km", "21.000km"},
      {"at 5 101th St.", "at 5 101th St.", "at 5 101th St."},
      {"5 101ST 5 102nd 5 103rd", "5 101ST 5 102nd 5 103rd", "5 101ST 5 102nd 5 103rd"},
      {"5 101thx 5 101s", "5,101thx 5,101s", "5.101thx 5.101s"},
      {"$21 000", "$21,000", "$21.000"},
      // Digits that go on from a mark, a bracket or a plus before them.
      {"1,5 000", "1,5 000", "1,5 000"},
      {"v1.5 000", "v1.5 000", "v1.5 000"},
      {"1/2 000", "1/2 000", "1/2 000"},
      {"10:30 100", "10:30 100", "10:30 100"},
      // The second side of a ratio: no clock's minutes, or only zeros after them.
      {"a 1:50 000 map", "a 1:50,000 map", "a 1:50.000 map"},
      {"1:100 000", "1:100,000", "1:100.000"},
      {"1:5 000", "1:5,000", "1:5.000"},
      {"1:1 000 000", "1:1,000,000", "1:1.000.000"},
      {"1:62 500", "1:62 500", "1:62 500"},
      {"x:50 000", "x:50 000", "x:50 000"},
      {":50 000", ":50 000", ":50 000"},
      {"+34 612 345 678", "+34 612 345 678", "+34 612 345 678"},
      {"+ 612 345", "+ 612 345", "+ 612 345"},
      {"(030) 123 456", "(030) 123 456", "(030) 123 456"},
      {"555 123 4567", "555 123 4567", "555 123 4567"},
      {"1,000 500 000", "1,000 500 000", "1,000 500 000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(with_joined_blank_groups(c.text, kCommas), c.commas) << c.text;
    EXPECT_EQ(with_joined_blank_groups(c.text, kPoints), c.points) << c.text;
  }
}

// The language's telephone numbers keep their blanks, or get them for their group marks, but lose
// them before a word, which the grammar reads as a noun they count or not; a number of another
// shape is joined.
TEST(BlankGroups, KeepsTheBlanksOfATelephoneNumber) {
  const auto mobile = [](std::string_view digits) { return digits.size() == 9 && digits[0] == '6'; };
  const std::pair<const char*, const char*> cases[] = {
      {"Llama al 612 345 678.", "Llama al 612 345 678."},
      {"Llama al 612 345 678", "Llama al 612 345 678"},
      {"Son 612 345 678 euros.", "Son 612345678 euros."},
      {"612 345 678 es mi número", "612345678 es mi número"},
      {"Son 612 345 678 €", "Son 612345678 €"},
      {"Son 612 345 678  euros", "Son 612 345 678  euros"},
      {"Son 612 345 678 ", "Son 612 345 678 "},
      {"Son 512 345 678 euros.", "Son 512.345.678 euros."},
      {"Son 512 345 678.", "Son 512.345.678."},
      {"Son 612 345.", "Son 612.345."},
      {"Son 61 234 567 8", "Son 61 234 567 8"},
      // Written with the group mark, read as with blanks.
      {"Llama al 612.345.678.", "Llama al 612 345 678."},
      {"(612.345.678)", "(612 345 678)"},
      {"Son 612.345.678 euros.", "Son 612345678 euros."},
      {"Son 512.345.678.", "Son 512.345.678."},
      {"Son 612.345.67", "Son 612.345.67"},
  };
  for (const auto& [text, joined] : cases) EXPECT_EQ(with_joined_blank_groups(text, kPoints, mobile), joined) << text;
}

// Only the bytes of the view are read: a digit or a blank right beside it in the larger text is
// no part of the number.
TEST(BlankGroups, ReadsNothingBesideTheTextItIsGiven) {
  const std::string larger = "5 21 000 5";
  const struct {
    std::size_t start, length;
    const char* joined;
  } cases[] = {
      {2, 6, "21,000"},   // a blank before the view
      {3, 5, "1,000"},    // a digit before it
      {2, 7, "21,000 "},  // a blank at its end and a digit after it
      {2, 5, "21 00"},    // a digit right after it: its last group has two digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(with_joined_blank_groups(std::string_view(larger).substr(c.start, c.length), kCommas), c.joined) << c.start;
  }
}

}  // namespace
}  // namespace textnorm
