#include "textnorm/itn/ja/Decimal.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/ja/Cardinal.h"

namespace textnorm::itn::ja::decimal {
namespace {

bool isDigit(char32_t c) { return cardinal::digit_value(c).has_value(); }

// The decimal starting at index `at`: the written form and the index after its last digit.
std::optional<std::pair<std::string, std::size_t>> decimalAt(const cjk::ScalarText& chars, std::size_t at) {
  // A run longer than any readable numeral has no value: looking one character past that
  // length is enough to know, and keeps the attempt at every character of a long run cheap.
  const std::size_t runEnd = chars.runEnd(at, cardinal::is_numeral, cjk::kLongestNumeral + 1);
  if (runEnd == at || runEnd >= chars.size() || chars[runEnd] != U'点') return std::nullopt;
  const std::size_t digitsEnd = chars.runEnd(runEnd + 1, isDigit);
  if (digitsEnd == runEnd + 1) return std::nullopt;
  const auto whole = cardinal::kanji_to_number(chars.scalars(at, runEnd));
  if (!whole) return std::nullopt;
  std::string written = std::to_string(*whole) + ".";
  digits_to_ascii(chars.scalars(runEnd + 1, digitsEnd), written);
  return std::make_pair(std::move(written), digitsEnd);
}

}  // namespace

void digits_to_ascii(std::u32string_view digits, std::string& out) {
  for (const char32_t c : digits) {
    if (const auto d = cardinal::digit_value(c)) out.push_back(static_cast<char>('0' + *d));
  }
}

std::optional<std::pair<std::string, std::size_t>> parse_decimal_at(std::string_view text) {
  const cjk::ScalarText chars(text);
  auto found = decimalAt(chars, 0);
  if (!found) return std::nullopt;
  return std::make_pair(std::move(found->first), chars.bytes(0, found->second).size());
}

std::string process(std::string_view text) {
  static constexpr std::u32string_view kMinus = U"マイナス";
  const cjk::ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i < chars.size()) {
    const std::size_t start = i;
    std::optional<std::pair<std::string, std::size_t>> found;
    if (cardinal::is_numeral(chars[i])) {
      found = decimalAt(chars, i);
    } else if (chars.startsWith(i, kMinus)) {
      found = decimalAt(chars, i + kMinus.size());
      if (found) found->first.insert(0, "-");
    }
    if (!found) {
      ++i;
      continue;
    }
    out += chars.bytes(copied, start);
    out += found->first;
    copied = i = found->second;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace textnorm::itn::ja::decimal
