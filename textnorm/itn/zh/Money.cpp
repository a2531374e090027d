#include "textnorm/itn/zh/Money.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"
#include "textnorm/itn/zh/Decimal.h"

#include <optional>

namespace textnorm::itn::zh::money {
namespace {

bool isPoint(char32_t c) { return c == U'点' || c == U'點'; }
bool isAmountChar(char32_t c) { return cardinal::is_numeral(c) || isPoint(c); }
bool isSmallBig(char32_t c) { return c == U'万' || c == U'萬'; }
bool isLargeBig(char32_t c) { return c == U'亿' || c == U'億'; }

// "三点五" -> "3.5", "三点五万" -> "3.5万": the digit characters after the point (others are left
// out); none when there is none.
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
  const std::string digits = decimal::digits_to_string(fraction);
  if (digits.empty()) return std::nullopt;
  return *value + "." + digits + unit;
}

std::optional<std::string> amount(std::u32string_view run) {
  auto point = run.find(U'点');
  if (point == std::u32string_view::npos) point = run.find(U'點');
  if (point != std::u32string_view::npos) return decimalAmount(run, point);
  std::size_t small = 0;
  while (small < run.size() && !isSmallBig(run[small])) ++small;
  bool largeBefore = false;
  for (std::size_t i = 0; i < small; ++i) largeBefore = largeBefore || isLargeBig(run[i]);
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
    if (word == U"元" && at > 0 && (chars[at - 1] == U'公' || chars[at - 1] == U'纪')) continue;
    const std::size_t run = chars.runStart(at, copied, isAmountChar);
    if (run == at) continue;
    out += chars.bytes(copied, run);
    out += symbol;
    if (const auto written = amount(chars.scalars(run, at))) {
      out += *written;
    } else {
      out += chars.bytes(run, at);
    }
    copied = from;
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
