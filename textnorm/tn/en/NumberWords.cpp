/*
 * Turns integers and digit text into lower-case English words, and tests whether text has the
 * shape of a written number. Both cardinal writers peel off groups of three digits from the
 * largest scale down, speak each group through the same helper and handle the remainder below 1000
 * last. One appender joins the pieces and places the space between them. The shape tests produce
 * no words; the grouped one cuts at spaces first and puts the plain test to the pieces.
 */
#include "textnorm/tn/en/NumberWords.h"

#include <array>
#include <utility>

namespace textnorm::tn::en {
namespace {

constexpr std::array<std::string_view, 20> kOnes = {
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
    "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<std::string_view, 8> kTens = {"twenty", "thirty", "forty", "fifty",
                                                   "sixty", "seventy", "eighty", "ninety"};

constexpr uint64_t kTen3 = 1000;
// Must stay in descending order: each scale divides what the one above left over, which keeps the
// quotients below 1000.
constexpr std::array<std::pair<uint64_t, std::string_view>, 6> kScales = {{
    {kTen3 * kTen3 * kTen3 * kTen3 * kTen3 * kTen3, "quintillion"},
    {kTen3 * kTen3 * kTen3 * kTen3 * kTen3, "quadrillion"},
    {kTen3 * kTen3 * kTen3 * kTen3, "trillion"},
    {kTen3 * kTen3 * kTen3, "billion"},
    {kTen3 * kTen3, "million"},
    {kTen3, "thousand"},
}};

constexpr std::array<std::string_view, 12> kLongScaleWords = {
    "undecillion", "decillion", "nonillion", "octillion", "septillion", "sextillion",
    "quintillion", "quadrillion", "trillion", "billion", "million", "thousand"};

void appendWord(std::string& out, std::string_view word) {
  // An empty piece must not add its space, or the output would hold a double or trailing blank.
  if (word.empty()) return;
  if (!out.empty()) out += ' ';
  out += word;
}

}  // namespace

std::string_view ones_word(unsigned n) { return kOnes[n]; }

std::string group_to_words(unsigned n) {
  std::string out;
  if (n >= 100) {
    // Below 2000 the modulus changes nothing and the index stays inside the table: 1900 gives
    // index 19, "nineteen hundred".
    appendWord(out, kOnes[n / 100 % 20]);
    appendWord(out, "hundred");
    n %= 100;
  }
  if (n >= 20) {
    // The table starts at twenty, so 45 takes index 4 - 2 = 2, "forty".
    appendWord(out, kTens[n / 10 - 2]);
    if (n % 10 != 0) appendWord(out, kOnes[n % 10]);
  } else if (n != 0) {
    appendWord(out, kOnes[n]);
  }
  return out;
}

std::string number_to_words(int64_t n) {
  if (n == 0) return "zero";
  // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude 2^63 has no
  // positive int64_t. That is about 9.2 quintillion, so the top quotient is at most 9.
  uint64_t magnitude = n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string out;
  for (const auto& [scale, word] : kScales) {
    if (magnitude >= scale) {
      appendWord(out, group_to_words(static_cast<unsigned>(magnitude / scale)));
      appendWord(out, word);
      magnitude %= scale;
    }
  }
  if (magnitude != 0) appendWord(out, group_to_words(static_cast<unsigned>(magnitude)));
  return n < 0 ? "minus " + out : out;
}

std::string number_to_words_and(uint128 n) {
  if (n == 0) return "zero";
  std::string out;
  uint128 scale = 1;
  // Reaches 10^36, the value of the first word in kLongScaleWords, so the count must equal the
  // length of that table. The largest uint128 is about 3.4 * 10^38, which makes the first quotient
  // at most 340.
  for (int i = 0; i < 12; ++i) scale *= 1000;
  for (const auto word : kLongScaleWords) {
    if (n >= scale) {
      const auto q = static_cast<unsigned>(n / scale);
      appendWord(out, group_to_words(q));
      appendWord(out, word);
      n -= static_cast<uint128>(q) * scale;
    }
    // Runs for skipped groups too, to keep the scale in step with the word.
    scale /= 1000;
  }
  const auto r = static_cast<unsigned>(n);
  // Earlier groups get no "and": 101101 is "one hundred one thousand one hundred and one". A
  // remainder below 100 gets none either, so 1005 is "one thousand five".
  if (r >= 100 && r % 100 != 0) {
    appendWord(out, std::string(kOnes[r / 100]) + " hundred and " + group_to_words(r % 100));
  } else if (r >= 100) {
    appendWord(out, std::string(kOnes[r / 100]) + " hundred");
  } else if (r != 0) {
    appendWord(out, group_to_words(r));
  }
  return out;
}

std::string spell_digits(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (isDigit(c)) appendWord(out, kOnes[static_cast<unsigned>(c - '0')]);
  }
  return out;
}

std::string remove_commas(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ',') out += c;
  }
  return out;
}

}  // namespace textnorm::tn::en

namespace textnorm::tn {
namespace {

bool isMark(char c) { return c == ',' || c == '.'; }

std::vector<std::string_view> groupsAtSpaces(std::string_view text) {
  // Cut at U+0020, U+00A0 (C2 A0) and U+202F (E2 80 AF).
  std::vector<std::string_view> groups;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t width = 0;
    if (text[i] == ' ') width = 1;
    else if (text.substr(i, 2) == "\xC2\xA0") width = 2;
    else if (text.substr(i, 3) == "\xE2\x80\xAF") width = 3;
    if (width) {
      // Two spaces in a row, or one at either end, give an empty group, which looks_like_number
      // refuses. The views point into the caller's text.
      groups.push_back(text.substr(start, i - start));
      i += width;
      start = i;
    } else {
      ++i;
    }
  }
  groups.push_back(text.substr(start));
  return groups;
}

}  // namespace

bool looks_like_number(std::string_view text) {
  // Lets ".5" through, while "..5" still fails because its new front is no digit.
  if (!text.empty() && isMark(text[0])) text.remove_prefix(1);
  if (text.empty() || !en::isDigit(text.front()) || !en::isDigit(text.back())) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!en::isDigit(text[i]) && !isMark(text[i])) return false;
    if (i > 0 && isMark(text[i]) && isMark(text[i - 1])) return false;
  }
  return true;
}

bool looks_like_grouped_number(std::string_view text) {
  const auto groups = groupsAtSpaces(text);
  if (groups.size() == 1) return looks_like_number(text);
  if (!looks_like_number(groups[0])) return false;
  for (std::size_t i = 1; i < groups.size(); ++i) {
    const auto group = groups[i];
    if (!looks_like_number(group) || group.size() < 3 || !en::allDigits(group.substr(0, 3))) return false;
    // A fourth character must be a mark: "1 234.5" passes, "1 2345" does not.
    if (group.size() > 3 && !isMark(group[3])) return false;
  }
  return true;
}

}  // namespace textnorm::tn
