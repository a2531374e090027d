/*
 * Turns a decimal, or a whole number with a scale, into words, and gives nothing for a span of
 * another shape. The span is first cut into a number and a scale, then the number is cut at its
 * point: what stands before it is said as a whole number, what follows it digit by digit. The
 * scale goes last, as it was written, so "2.5 K" ends in "K". A whole number without a scale is
 * refused, since it is no decimal.
 */
#include "textnorm/tn/en/Decimal.h"

#include "textnorm/tn/en/NumberWords.h"

namespace textnorm::tn::en::decimal {
namespace {

struct Split {
  std::string number;
  std::string scale;
};

// The number part and the scale of a trimmed span, or nothing when the test of `word` fails.
std::optional<Split> scaleWord(const std::string& span, std::string_view word) {
  if (!endsWith(span, word)) return std::nullopt;
  std::string number = trimEnd(std::string_view(span).substr(0, span.size() - word.size()));
  if (number.empty()) return std::nullopt;
  return Split{std::move(number), std::string(word)};
}

// The span must not be empty, because its last character is read. A scale word may touch the
// number ("5million"), but a single letter needs a blank before it: "2.5K" gets no scale here, and
// parse then refuses it.
Split findScale(const std::string& span) {
  if (span.size() >= 7) {
    for (const auto word : {"billion", "million"}) {
      if (auto split = scaleWord(span, word)) return *split;
    }
  }
  if (span.size() >= 8) {
    if (auto split = scaleWord(span, "trillion")) return *split;
    if (span.size() >= 11) {
      for (const auto word : {"quadrillion", "quintillion"}) {
        if (auto split = scaleWord(span, word)) return *split;
      }
    }
    if (auto split = scaleWord(span, "thousand")) return *split;
  }
  const char last = span.back();
  if (std::string_view("BGKMT").find(last) != std::string_view::npos && span.size() > 1 &&
      span[span.size() - 2] == ' ') {
    std::string number = trimEnd(std::string_view(span).substr(0, span.size() - 1));
    if (!number.empty()) return {std::move(number), std::string(1, last)};
  }
  return {span, ""};
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  const std::string span = trim(text);
  if (span.empty()) return std::nullopt;
  const auto [number, scale] = findScale(span);
  const std::string scaleText = scale.empty() ? "" : " " + scale;
  const auto point = number.find('.');
  if (point == std::string::npos) {
    if (scale.empty()) return std::nullopt;
    std::string_view digits = number;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    if (!allDigits(digits)) return std::nullopt;
    const auto value = parseInt64(digits);
    if (!value) return std::nullopt;
    return (negative ? "minus " : "") + number_to_words(*value) + scaleText;
  }
  const bool negative = number.front() == '-';
  // In "-3.14" the point is at 2, so one character from index 1 is taken, "3". In ".5" the part is
  // empty, and the result is "point five" with no "zero".
  const std::string_view integer = std::string_view(number).substr(negative ? 1 : 0, point - (negative ? 1 : 0));
  const std::string_view fraction = std::string_view(number).substr(point + 1);
  for (const char c : integer) {
    if (!isDigit(c)) return std::nullopt;
  }
  // A second point is caught here: "1.2.3" leaves "2.3" as its fraction.
  if (!allDigits(fraction)) return std::nullopt;
  const std::string sign = negative ? "minus " : "";
  if (integer.empty()) return sign + "point " + spell_digits(fraction) + scaleText;
  const auto value = parseInt64(integer);
  if (!value) return std::nullopt;
  return sign + number_to_words(*value) + " point " + spell_digits(fraction) + scaleText;
}

}  // namespace textnorm::tn::en::decimal
