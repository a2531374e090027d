#include "textnorm/itn/zh/Money.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"
#include "textnorm/itn/zh/Decimal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace textnorm::itn::zh::money {
namespace {

bool isPoint(char32_t c) { return c == U'点' || c == U'點'; }
bool isAmountChar(char32_t c) { return cardinal::is_numeral(c) || isPoint(c); }
bool isSmallBig(char32_t c) { return c == U'万' || c == U'萬'; }
bool isLargeBig(char32_t c) { return c == U'亿' || c == U'億'; }

// "三点五" -> "3.5", "三点五万" -> "3.5万": digit characters after the point (and that 万); none
// when there is none or another character.
std::optional<std::string> decimalAmount(std::u32string_view run, std::size_t point) {
  const std::u32string_view whole = run.substr(0, point);
  std::u32string_view fraction = run.substr(point + 1);
  if (whole.empty() || fraction.empty()) return std::nullopt;
  for (const char32_t c : whole) {
    if (!cardinal::is_numeral(c)) return std::nullopt;
  }
  const auto value = cardinal::zh_to_digits(whole);
  if (!value) return std::nullopt;
  std::string unit;
  if (fraction.size() > 1 && isSmallBig(fraction.back())) {
    cjk::append(unit, fraction.back());
    fraction.remove_suffix(1);
  }
  // Digits only: "八点三十" has no decimal reading, and no character of it is dropped.
  if (!std::all_of(fraction.begin(), fraction.end(), cardinal::is_digit)) return std::nullopt;
  const std::string digits = decimal::digits_to_string(fraction);
  return *value + "." + digits + unit;
}

std::optional<std::string> amount(std::u32string_view run) {
  auto point = run.find(U'点');
  if (point == std::u32string_view::npos) point = run.find(U'點');
  if (point != std::u32string_view::npos) return decimalAmount(run, point);
  std::size_t small = 0;
  while (small < run.size() && !isSmallBig(run[small])) ++small;
  const bool largeBefore = std::any_of(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(small), isLargeBig);
  // "三万元" keeps its 万 ("¥3万"). With a 亿 in front the multiplier would be a number of 亿
  // plus a section ("三亿五千万" is 350000000, not 300005000 万), so such a run is read whole.
  if (small < run.size() && !largeBefore) {
    const bool last = small + 1 == run.size() || (small + 2 == run.size() && run[small + 1] == U'零');
    if (last) {
      const auto multiplier = small == 0 ? std::optional<std::string>("1") : cardinal::zh_to_digits(run.substr(0, small));
      if (!multiplier) return std::nullopt;
      std::string written = *multiplier;
      cjk::append(written, run[small]);
      return written;
    }
  }
  return cardinal::zh_to_digits(run);
}

// Digits with a point or none: an amount with no 万 or 亿 left in it.
bool isPlain(const std::string& written) {
  return !written.empty() && std::all_of(written.begin(), written.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// The first side of an amount range, written as the second: a side below the number of 万 or 亿
// the second ends in counts that unit too, since a range runs upward ("两到三万" is 2万 to 3万,
// "一千到两万" 1000 to 20000).
// Whether the plain amount `low` ("3", "3.5") is below `high`.
bool below(std::string_view low, std::string_view high) {
  const auto split = [](std::string_view written) {
    const auto point = written.find('.');
    return std::make_pair(written.substr(0, point), point == std::string_view::npos ? std::string_view() : written.substr(point + 1));
  };
  const auto [lowWhole, lowFraction] = split(low);
  const auto [highWhole, highFraction] = split(high);
  if (lowWhole.size() != highWhole.size()) return lowWhole.size() < highWhole.size();
  if (lowWhole != highWhole) return lowWhole < highWhole;
  std::string a(lowFraction), b(highFraction);
  a.resize(std::max(a.size(), b.size()), '0');
  b.resize(a.size(), '0');
  return a < b;
}

std::optional<std::string> firstOfRange(std::u32string_view first, std::u32string_view second) {
  const bool big = isSmallBig(second.back()) || isLargeBig(second.back());
  const auto low = amount(first);
  if (big && low && isPlain(*low)) {
    const auto multiplier = amount(second.substr(0, second.size() - 1));
    if (multiplier && isPlain(*multiplier) && below(*low, *multiplier)) {
      if (auto shared = amount(std::u32string(first) + second.back())) return shared;
    }
  }
  return low;
}

bool isWhole(const std::string& written) {
  return std::all_of(written.begin(), written.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The tenths (角, or 毛 as it is said) and hundredths (分) of a yuan right after 元, as the
// decimals they write, and the index after them: "五角八分" -> ".58", "三毛" -> ".3", "零八分" and
// "八分" -> ".08". A 零 right after 元 fills the missing place before either: "零五角" -> ".5".
std::optional<std::pair<std::string, std::size_t>> fractionAfter(const cjk::ScalarText& chars, std::size_t at) {
  const auto digitBefore = [&](std::size_t i, char32_t unit) -> std::optional<int> {
    if (i + 1 >= chars.size() || chars[i + 1] != unit) return std::nullopt;
    return cardinal::digit_value(chars[i]);
  };
  std::size_t p = at;
  if (p < chars.size() && chars[p] == U'零') ++p;
  std::optional<int> tenths = digitBefore(p, U'角');
  if (!tenths) tenths = digitBefore(p, U'毛');
  if (tenths) p += 2;
  const auto hundredths = digitBefore(p, U'分');
  if (hundredths) p += 2;
  if (!tenths && !hundredths) return std::nullopt;
  std::string written = "." + std::to_string(tenths.value_or(0));
  if (hundredths) written += std::to_string(*hundredths);
  return std::make_pair(written, p);
}

std::string rewriteCurrency(std::string_view text, std::u32string_view word, std::string_view symbol) {
  const cjk::ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = chars.find(word, from);
    if (at == chars.size()) break;
    from = at + word.size();
    const std::size_t run = chars.runStart(at, copied, isAmountChar);
    // No amount before the word: "公元", "纪元" stay as they are; nor one that is part of a word
    // with it ("一元复始").
    if (run == at || cardinal::in_word(chars, run, at)) continue;
    const auto written = amount(chars.scalars(run, at));
    // The first side of a range that names the currency once, after its second side, is an amount
    // of that currency too, and is written as the second is: "一千到两千元" -> "¥1000到¥2000".
    const bool range = written && run > copied + 1 && cardinal::joins_range(chars[run - 1]);
    const std::size_t first = range ? chars.runStart(run - 1, copied, isAmountChar) : run;
    const auto firstWritten = first + 1 < run && !cardinal::in_word(chars, first, run - 1)
                                  ? firstOfRange(chars.scalars(first, run - 1), chars.scalars(run, at))
                                  : std::nullopt;
    if (firstWritten) {
      out += chars.bytes(copied, first);
      out += symbol;
      out += *firstWritten;
      out += chars.bytes(run - 1, run);
    } else {
      out += chars.bytes(copied, run);
    }
    out += symbol;
    if (written) {
      out += *written;
    } else {
      out += chars.bytes(run, at);
    }
    copied = from;
    if (word == U"元" && written && isWhole(*written)) {
      if (const auto cents = fractionAfter(chars, from)) {
        out += cents->first;
        copied = from = cents->second;
      }
    }
    // 钱 after a yuan amount is said with it ("三元钱", "三元五角钱"): the symbol writes it.
    if (word == U"元" && written && from < chars.size() && chars[from] == U'钱') copied = ++from;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace

std::string process(std::string_view text) {
  std::string out(text);
  for (const auto& [word, symbol] : CURRENCIES) out = rewriteCurrency(out, word, symbol);
  return out;
}

}  // namespace textnorm::itn::zh::money
