#include "textnorm/itn/zh/Decimal.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"

namespace textnorm::itn::zh::decimal {
namespace {

bool isPoint(char32_t c) { return c == U'点' || c == U'點'; }

// The decimal starting at index `at`: the written form and the index after its last digit. The
// integer part is everything before the first point and must be numerals only, so the search
// for the point ends at the first character that is not a numeral; and since a run longer than
// any readable numeral has no value, it looks no further than one character past that length.
std::optional<std::pair<std::string, std::size_t>> decimalAt(const cjk::ScalarText& chars, std::size_t at) {
  const std::size_t point = chars.runEnd(at, cardinal::is_numeral, cjk::kLongestNumeral + 1);
  if (point == at || point >= chars.size() || !isPoint(chars[point])) return std::nullopt;
  const std::size_t digitsEnd = chars.runEnd(point + 1, cardinal::is_digit);
  if (digitsEnd == point + 1) return std::nullopt;
  const auto whole = cardinal::zh_to_number(chars.scalars(at, point));
  if (!whole) return std::nullopt;
  return std::make_pair(cardinal::format_with_commas(*whole) + "." + digits_to_string(chars.scalars(point + 1, digitsEnd)),
                        digitsEnd);
}

}  // namespace

std::string digits_to_string(std::u32string_view digits) {
  std::string out;
  for (const char32_t c : digits) {
    if (const auto d = cardinal::digit_value(c)) out.push_back(static_cast<char>('0' + *d));
  }
  return out;
}

std::optional<std::pair<std::string, std::size_t>> parse_decimal(std::string_view text) {
  const cjk::ScalarText chars(text);
  auto found = decimalAt(chars, 0);
  if (!found) return std::nullopt;
  return std::make_pair(std::move(found->first), chars.bytes(0, found->second).size());
}

std::string process(std::string_view text) {
  const cjk::ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i < chars.size()) {
    std::optional<std::pair<std::string, std::size_t>> found;
    if (cardinal::is_numeral(chars[i])) {
      found = decimalAt(chars, i);
    } else if (chars[i] == U'负' || chars[i] == U'負') {
      found = decimalAt(chars, i + 1);
      if (found) found->first.insert(0, "-");
    }
    if (!found) {
      ++i;
      continue;
    }
    out += chars.bytes(copied, i);
    out += found->first;
    copied = i = found->second;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace textnorm::itn::zh::decimal
