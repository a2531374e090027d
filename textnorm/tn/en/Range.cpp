#include "textnorm/tn/en/Range.h"

#include "textnorm/tn/en/Cardinal.h"
#include "textnorm/tn/en/Date.h"
#include "textnorm/tn/en/Decimal.h"
#include "textnorm/tn/en/Measure.h"
#include "textnorm/tn/en/Money.h"
#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Time.h"

#include <algorithm>

namespace textnorm::tn::en::range {
namespace {

// The currency symbol a side begins with, or nothing.
std::optional<std::string_view> currencyOf(std::string_view side) {
  for (const auto& currency : money::currencies()) {
    if (startsWith(side, currency.symbol)) return currency.symbol;
  }
  return std::nullopt;
}

bool isDecade(std::string_view side) {
  if (!side.empty() && side.front() == '\'') side.remove_prefix(1);
  return side.size() >= 2 && side.back() == 's' && allDigits(side.substr(0, side.size() - 1));
}

std::optional<std::string> joinedBy(const std::optional<std::string>& left, std::string_view word,
                                    const std::optional<std::string>& right) {
  if (!left || !right) return std::nullopt;
  return *left + std::string(word) + *right;
}

// A side read as a plain number: a count or a decimal ("5", "1,500", "1.5").
std::optional<std::string> numberOf(std::string_view side) {
  if (auto count = cardinal::parse(side)) return count;
  if (side.find('.') == std::string_view::npos ||
      !std::all_of(side.begin(), side.end(), [](char c) { return isDigit(c) || c == '.' || c == ','; })) {
    return std::nullopt;
  }
  return decimal::parse(side);
}

// A scale written after the second amount belongs to both, the first written bare or with the
// same scale ("5-10k", "$1.5-2 million", "$50k-60k"): said once, after the second ("five to ten
// thousand", "one point five to two million dollars"). `currency` is the symbol written before
// the first amount, or empty.
std::optional<std::string> sharedScale(std::string_view currency, const std::string& left, const std::string& right) {
  const auto high = money::find_scale(right);
  if (!high) return std::nullopt;
  std::string low = left;
  if (const auto lowScale = money::find_scale(left)) {
    // Each side its own scale: each is said whole ("$500k-1.2m").
    if (lowScale->scale != high->scale) {
      if (currency.empty()) return joinedBy(decimal::parse(left), " to ", decimal::parse(right));
      return joinedBy(money::parse(std::string(currency) + left), " to ", money::parse(std::string(currency) + right));
    }
    low = lowScale->number;
  }
  const auto second = currency.empty() ? decimal::parse(high->number + " " + std::string(high->scale))
                                       : money::parse(std::string(currency) + right);
  return joinedBy(numberOf(low), " to ", second);
}

// Splits at the first `mark` into trimmed sides; nothing when either is empty.
std::optional<std::pair<std::string, std::string>> sides(const std::string& text, char mark) {
  const auto at = text.find(mark);
  if (at == std::string::npos) return std::nullopt;
  std::string left = trim(std::string_view(text).substr(0, at));
  std::string right = trim(std::string_view(text).substr(at + 1));
  if (left.empty() || right.empty()) return std::nullopt;
  return std::make_pair(std::move(left), std::move(right));
}

}  // namespace

const std::array<std::string_view, 5>& decade_prefixes() {
  static constexpr std::array<std::string_view, 5> prefixes = {"mid", "early", "late", "pre", "post"};
  return prefixes;
}

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  for (const std::string_view prefix : decade_prefixes()) {
    if (text.size() > prefix.size() + 1 && startsWith(text, prefix) && text[prefix.size()] == '-') {
      const auto date = date::parse(std::string_view(text).substr(prefix.size() + 1));
      if (!date) return std::nullopt;
      return std::string(prefix) + " " + *date;
    }
  }
  if (text.find('+') != std::string::npos) {
    if (const auto plus = sides(text, '+')) {
      return joinedBy(cardinal::parse(plus->first), " plus ", cardinal::parse(plus->second));
    }
  }
  if (const auto times = sides(text, 'x')) {
    if (auto spoken = joinedBy(cardinal::parse(times->first), " x ", cardinal::parse(times->second))) return spoken;
  }
  if (text.find('-') == std::string::npos) return std::nullopt;
  const auto dash = sides(text, '-');
  if (!dash) return std::nullopt;
  const auto& [left, right] = *dash;
  if (const auto currency = currencyOf(left)) {
    if (currencyOf(right)) return joinedBy(money::parse(left), " to ", money::parse(right));
    // "$5-10": the currency written once before the first amount is said once, after the second;
    // on both sides when the first has cents ("$5.50-7.50").
    const std::string first = left.substr(currency->size());
    if (auto scaled = sharedScale(*currency, first, right)) return scaled;
    if (!money::is_valid_amount(first)) return std::nullopt;
    if (!allDigits(remove_commas(first))) return joinedBy(money::parse(left), " to ", money::parse(std::string(*currency) + right));
    const auto amount = parseInt64(remove_commas(first));
    if (!amount) return std::nullopt;
    return joinedBy(money::verbalize_amount(*amount), " to ", money::parse(std::string(*currency) + right));
  }
  if (auto spoken = joinedBy(time::parse(left), " to ", time::parse(right))) return spoken;
  // An hour before a time with a half of the day or a zone shares it ("5-6 pm").
  if (const auto hour = parseUint32(left); hour && *hour >= 1 && *hour <= 12 && allDigits(left) && left.front() != '0' &&
                                           std::any_of(right.begin(), right.end(), isLetter)) {
    if (auto spoken = joinedBy(number_to_words(*hour), " to ", time::parse(right))) return spoken;
  }
  if (const auto measure = measure::parse(right)) return joinedBy(numberOf(left), " to ", measure);
  if (auto scaled = sharedScale("", left, right)) return scaled;
  if (isDecade(left) && isDecade(right)) return joinedBy(date::parse(left), " to ", date::parse(right));
  if (left.size() == 4 && allDigits(left) && allDigits(right)) {
    const std::string first = date::verbalize_year(*parseUint32(left));
    if (right.size() == 4) return first + " to " + date::verbalize_year(*parseUint32(right));
    return joinedBy(first, " to ", cardinal::parse(right));
  }
  // Two plain counts keep the blanks the text has around the dash ("3-5" -> "three-five"), which
  // may part a score or a code; a decimal side makes a range ("1.5-2.5" -> "one point five to two
  // point five").
  const auto at = text.find('-');
  const bool decimalSide = left.find('.') != std::string::npos || right.find('.') != std::string::npos;
  const std::string mark =
      decimalSide ? " to " : std::string(text[at - 1] == ' ' ? " " : "") + "-" + (text[at + 1] == ' ' ? " " : "");
  return joinedBy(numberOf(left), mark, numberOf(right));
}

}  // namespace textnorm::tn::en::range
