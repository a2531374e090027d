/*
 * Turns digit characters into values and values into ASCII text, with the digit and unit tests
 * passed in as functions so that one body serves several numeral systems.
 */
#include "textnorm/itn/cjk/Grouping.h"

#include <algorithm>

namespace textnorm::itn::cjk {

bool read_unit(std::u32string_view chars, std::size_t& p, bool (*unit)(char32_t), std::int64_t weight, DigitValue digit,
               std::int64_t& value) {
  std::size_t at = p;
  while (at < chars.size() && !unit(chars[at])) ++at;
  // p stays put, so a last digit without a unit, as 五 in 三百五 when 十 is looked for, is left for the
  // caller.
  if (at == chars.size()) return true;
  if (at == p) {
    value += weight;
  } else if (at == p + 1) {
    const auto d = digit(chars[p]);
    if (!d) return false;
    value += *d * weight;
  } else {
    return false;
  }
  p = at + 1;
  return true;
}

std::string format_with_commas(std::int64_t n) {
  // The magnitude in unsigned arithmetic, so that the most negative value has one too.
  std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string reversed;
  int digits = 0;
  do {
    // Written before the fourth, seventh and so on digit from the right, so 123456 gets no leading
    // comma.
    if (digits > 0 && digits % 3 == 0) reversed.push_back(',');
    reversed.push_back(static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (n < 0) reversed.push_back('-');
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

std::string ascii_digits(std::u32string_view digits, DigitValue digit) {
  std::string out;
  for (const char32_t c : digits) {
    // `digit` must give 0 to 9 for this to be an ASCII digit.
    if (const auto d = digit(c)) out.push_back(static_cast<char>('0' + *d));
  }
  return out;
}

}  // namespace textnorm::itn::cjk
