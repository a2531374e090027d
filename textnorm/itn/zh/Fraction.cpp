#include "textnorm/itn/zh/Fraction.h"

#include "textnorm/itn/cjk/Fraction.h"
#include "textnorm/itn/zh/Cardinal.h"
#include "textnorm/itn/zh/Decimal.h"

#include <iterator>
#include <optional>
#include <utility>

namespace textnorm::itn::zh::fraction {
namespace {

// A share said with 百分之 (per cent) or 千分之 (per mille) and a number: written with its sign
// ("百分之五十" -> "50%", "百分之十二点五" -> "12.5%", "千分之三" -> "3‰"). After a numeral not yet
// read, 百 or 千 ends a larger denominator ("三百分之一" is a three-hundredth).
struct Share {
  std::u32string_view said;
  std::string_view sign;
};
constexpr Share kShares[] = {{U"百分之", "%"}, {U"千分之", "‰"}};

// The number at `at`, a decimal or a whole numeral, read no further than `end`: what is written and
// the index after it.
std::optional<std::pair<std::string, std::size_t>> numberAt(const cjk::ScalarText& chars, std::size_t at, std::size_t end) {
  const cjk::ScalarText within(chars.bytes(at, end));
  if (auto decimal = decimal::decimal_at(within, 0)) return std::make_pair(std::move(decimal->first), at + decimal->second);
  const std::size_t runEnd = within.runEnd(0, cardinal::is_numeral, cjk::kLongestNumeral + 1);
  const auto value = cardinal::zh_to_number(within.scalars(0, runEnd));
  if (!value) return std::nullopt;
  return std::make_pair(std::to_string(*value), at + runEnd);
}

// The share of a range said once for both numbers is written on each ("百分之十到二十" ->
// "10%到20%"), where what follows the second number is no counter: the end, a mark, or a word
// that follows a share (之间, 的, 左右, 以上, 以下, 不等).
bool endsShareRange(const cjk::ScalarText& chars, std::size_t at) {
  static constexpr std::u32string_view kAfter[] = {U"之间", U"的", U"左右", U"以上", U"以下", U"不等"};
  if (at == chars.size() || chars[at] < U'\u3400' || (chars[at] >= U'\uFF00' && chars[at] <= U'\uFF65')) return true;
  for (const auto word : kAfter) {
    if (chars.startsWith(at, word)) return true;
  }
  return false;
}

std::string shares(std::string_view text) {
  const cjk::ScalarText chars(text);
  // Where each share word is next found, searched again only once passed.
  std::size_t found[std::size(kShares)];
  for (std::size_t k = 0; k < std::size(kShares); ++k) found[k] = chars.find(kShares[k].said, 0);
  const auto next = [&](std::size_t from) {
    std::size_t first = 0;
    for (std::size_t k = 0; k < std::size(kShares); ++k) {
      if (found[k] < from) found[k] = chars.find(kShares[k].said, from);
      if (found[k] < found[first]) first = k;
    }
    return first;
  };
  std::string out;
  std::size_t copied = 0;
  for (std::size_t pos = 0;;) {
    const std::size_t k = next(pos), at = found[k];
    if (at == chars.size()) break;
    pos = at + 1;
    if (at > copied && cardinal::is_numeral(chars[at - 1])) continue;
    // The 百 or 千 of a later share is no unit after this one's number.
    const std::size_t from = at + kShares[k].said.size();
    const auto number = numberAt(chars, from, found[next(from)]);
    if (!number) continue;
    out += chars.bytes(copied, at);
    out += number->first;
    out += kShares[k].sign;
    copied = number->second;
    if (copied < chars.size() && cardinal::joins_range(chars[copied])) {
      const auto second = numberAt(chars, copied + 1, found[next(copied + 1)]);
      if (second && endsShareRange(chars, second->second)) {
        out += chars.bytes(copied, copied + 1);
        out += second->first;
        out += kShares[k].sign;
        copied = second->second;
      }
    }
    pos = copied;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace

std::string process(std::string_view text) {
  static constexpr cjk::FractionForm kForm{
      U"分之", cardinal::is_numeral, [](std::u32string_view run) { return cardinal::zh_to_number(run); }, U"又", "又", {},
      decimal::decimal_at};
  return cjk::rewrite_fractions(shares(text), kForm);
}

}  // namespace textnorm::itn::zh::fraction
