#include "textnorm/itn/en/Decimal.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <utility>

namespace textnorm::itn::en::decimal {
namespace {

using tn::en::endsWith;
using tn::en::startsWith;

// The scale word that ends a lower-cased text, by its spelling at the very end (it need not be a
// word of its own).
std::string_view trailingScale(std::string_view lower) {
  for (const std::string_view scale : {"trillion", "billion", "million", "thousand"}) {
    if (endsWith(lower, scale)) return scale;
  }
  return {};
}

// The decimal of a share of one said before a scale ("half a million" is 0.5 million, as "a
// quarter million" is 0.25 million).
std::string_view shareOfOne(std::string_view number) {
  static constexpr std::pair<std::string_view, std::string_view> kShares[] = {
      {"half a", "0.5"}, {"a half", "0.5"}, {"a quarter of a", "0.25"}, {"quarter of a", "0.25"},
      {"a quarter", "0.25"}, {"three quarters of a", "0.75"}, {"three quarter", "0.75"}, {"three quarters", "0.75"}};
  for (const auto& [share, digits] : kShares) {
    if (number == share) return digits;
  }
  return {};
}

// A share of one of a hundred or a thousand is the whole number it names, written in full as
// whole hundreds and thousands are ("half a thousand" is 500, "a quarter of a hundred" 25); a
// share of a larger scale keeps the scale's word ("half a million" is 0.5 million).
std::optional<std::string> shareOfHundredOrThousand(std::string_view lower) {
  for (const auto& [scale, value] : {std::pair<std::string_view, int>{" hundred", 100}, {" thousand", 1000}}) {
    if (!endsWith(lower, scale)) continue;
    const std::string_view digits = shareOfOne(lower.substr(0, lower.size() - scale.size()));
    if (digits.empty()) return std::nullopt;
    // "0.5", "0.25", "0.75": the figures after the point over their power of ten.
    const std::string_view figures = digits.substr(2);
    int denominator = 1;
    for (std::size_t i = 0; i < figures.size(); ++i) denominator *= 10;
    return std::to_string(value * std::stoi(std::string(figures)) / denominator);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse_point_words(std::string_view text) {
  bool negative = false;
  for (const std::string_view sign : {"minus ", "negative "}) {
    if (startsWith(text, sign)) {
      text.remove_prefix(sign.size());
      negative = true;
      break;
    }
  }
  std::string_view whole, fraction;
  if (startsWith(text, "point ")) {
    fraction = text.substr(6);
  } else {
    const auto at = text.find(" point ");
    if (at == std::string_view::npos || text.find(" point ", at + 1) != std::string_view::npos) return std::nullopt;
    whole = text.substr(0, at);
    fraction = text.substr(at + 7);
  }
  std::string out = negative ? "-" : "";
  if (!whole.empty()) {
    // "nought point five" is 0.5.
    const auto value = whole == "nought" || whole == "naught" ? std::optional<int128>(0) : cardinal::words_to_number(whole);
    if (!value) return std::nullopt;
    out += to_decimal(*value);
  }
  const auto fractionWords = quillory::text::splitAtWhiteSpace(fraction);
  if (fractionWords.empty()) return std::nullopt;
  out += '.';
  for (const auto word : fractionWords) {
    if (const auto digit = cardinal::digit_word_to_char(word)) {
      out += *digit;
    } else if (const auto value = cardinal::words_to_number(word)) {
      out += to_decimal(*value);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::optional<std::string> whole_and_share(std::string_view number) {
  static constexpr std::pair<std::string_view, std::string_view> kShares[] = {
      {" and a half", ".5"},       {" and one half", ".5"}, {" and a quarter", ".25"},
      {" and one quarter", ".25"}, {" and three quarters", ".75"}, {" and three quarter", ".75"}};
  for (const auto& [share, digits] : kShares) {
    if (!endsWith(number, share)) continue;
    const std::string_view wholeWords = number.substr(0, number.size() - share.size());
    // After a scale word the share is the scale's: a million or more keeps its word as a decimal
    // before it does ("a million and a half" is 1.5 million), and a hundred or a thousand is
    // written in full ("a thousand and a half" is 1500).
    for (const std::string_view scale : {" hundred", " thousand", " million", " billion", " trillion"}) {
      if (!endsWith(wholeWords, scale)) continue;
      const std::string count(wholeWords.substr(0, wholeWords.size() - scale.size()));
      const auto value = count == "a" ? std::optional<int128>(1) : cardinal::words_to_number(count);
      if (!value) return std::nullopt;
      if (scale == " hundred" || scale == " thousand") {
        const int128 unit = scale == " hundred" ? 100 : 1000;
        const std::string_view figures = digits.substr(1);
        const int128 part = unit * std::stoi(std::string(figures)) / (figures.size() == 1 ? 10 : 100);
        return to_decimal(*value * unit + part);
      }
      return to_decimal(*value) + std::string(digits) + std::string(scale);
    }
    const auto whole = cardinal::words_to_number(wholeWords);
    if (!whole) return std::nullopt;
    return to_decimal(*whole) + std::string(digits);
  }
  return std::nullopt;
}

std::optional<std::string> share_before_scale(std::string_view number) {
  if (const auto share = shareOfOne(number); !share.empty()) return std::string(share);
  return whole_and_share(number);
}

std::optional<std::string> parse(std::string_view text) {
  const std::string trimmed = quillory::text::trimmed(text);
  const std::string lower = quillory::text::toLower(trimmed);
  if (auto whole = shareOfHundredOrThousand(lower)) return whole;
  if (const auto scale = trailingScale(lower); !scale.empty()) {
    const std::string number = quillory::text::trimmed(std::string_view(lower).substr(0, lower.size() - scale.size()));
    const std::string written =
        trimmed.size() == lower.size() ? trimmed.substr(trimmed.size() - scale.size()) : std::string(scale);
    if (number.find(" point ") != std::string::npos) {
      if (auto decimal = parse_point_words(number)) return *decimal + " " + written;
    } else if (const auto value = cardinal::count_of_scale(number, scale)) {
      // "a thousand" is written in full, as "a hundred" is; "a million" keeps its word.
      if (number == "a" && scale == "thousand") return std::nullopt;
      return to_decimal(*value) + " " + written;
    } else if (const auto shared = share_before_scale(number)) {
      return *shared + " " + written;
    }
  }
  // A share after a scale word is the scale's ("a million and a half people"); after a smaller
  // whole number it stays a word ("two and a half").
  if (const auto share = lower.rfind(" and "); share != std::string::npos) {
    const std::string_view whole = std::string_view(lower).substr(0, share);
    if (!trailingScale(whole).empty() || endsWith(whole, "hundred")) {
      if (auto shared = whole_and_share(lower)) return shared;
    }
  }
  return parse_point_words(lower);
}

}  // namespace textnorm::itn::en::decimal
