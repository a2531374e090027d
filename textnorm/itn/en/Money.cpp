#include "textnorm/itn/en/Money.h"
#include "textnorm/itn/en/AmountList.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Decimal.h"
#include "textnorm/itn/en/Telephone.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <array>

namespace textnorm::itn::en::money {
namespace {

using tn::en::endsWith;
using tn::en::joinWords;
using tn::en::startsWith;

constexpr std::array<std::string_view, 3> kScaleWords{"trillion", "billion", "million"};

// The pieces of a text split at every occurrence of `separator`.
std::vector<std::string_view> splitAll(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size()) {
    pieces.push_back(text.substr(start, at - start));
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::string cents(int128 value) {
  std::string digits = to_decimal(value);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return digits;
}

std::string withoutEnd(std::string_view text, std::string_view end) {
  return std::string(text.substr(0, text.size() - end.size()));
}

// Amounts in won, yen and yuan with a scale word ("five million won").
std::optional<std::string> scaledAsian(std::string_view lower) {
  static constexpr std::string_view kCurrencies[] = {"won", "yen", "yuan"};
  for (const auto currency : kCurrencies) {
    for (const auto scale : kScaleWords) {
      const std::string suffix = " " + std::string(scale) + " " + std::string(currency);
      if (!endsWith(lower, suffix)) continue;
      const std::string number = withoutEnd(lower, suffix);
      if (currency == "yuan") {
        const auto pieces = splitAll(number, " point ");
        if (number.find(" point ") != std::string::npos && pieces.size() == 2) {
          const auto whole = cardinal::words_to_number(pieces[0]);
          const auto digits = fraction_digits(pieces[1]);
          if (whole && digits) return to_decimal(*whole) + "." + *digits + " " + std::string(scale) + " yuan";
          return std::nullopt;
        }
        if (const auto value = cardinal::count_of_scale(number, scale)) return to_decimal(*value) + " " + std::string(scale) + " yuan";
        return std::nullopt;
      }
      const auto value = cardinal::count_of_scale(number, scale);
      if (!value) return std::nullopt;
      return std::string(currency == "won" ? "\u20A9" : "\u00A5") + to_decimal(*value) + " " + std::string(scale);
    }
  }
  return std::nullopt;
}

std::optional<std::string> scaledDollars(std::string_view lower, std::string_view trimmed) {
  for (const auto scale : kScaleWords) {
    const std::string suffix = " " + std::string(scale) + " dollars";
    if (!endsWith(lower, suffix)) continue;
    const std::string number = withoutEnd(lower, suffix);
    // The scale word as spoken: the bytes right before " dollars" in the trimmed span.
    const std::string written = trimmed.size() == lower.size()
                                    ? std::string(trimmed.substr(trimmed.size() - 8 - scale.size(), scale.size()))
                                    : std::string(scale);
    if (number.find(" point ") != std::string::npos) {
      const auto pieces = splitAll(number, " point ");
      if (pieces.size() != 2) return std::nullopt;
      const auto whole = cardinal::words_to_number(pieces[0]);
      const auto digits = fraction_digits(pieces[1]);
      if (!whole || !digits) return std::nullopt;
      return "$" + to_decimal(*whole) + "." + *digits + " " + written;
    }
    if (const auto shared = decimal::share_before_scale(number)) return "$" + *shared + " " + written;
    const auto value = cardinal::count_of_scale(number, scale);
    if (!value) return std::nullopt;
    return "$" + to_decimal(*value) + " " + written;
  }
  return std::nullopt;
}

// The figures of a decimal ("2.5", ".25") times a thousand, as an amount with its cents ("2500",
// "250", "1234.50"); nothing where a part of a cent is left.
std::optional<std::string> thousandTimes(std::string_view decimal) {
  const std::size_t point = std::min(decimal.find('.'), decimal.size());
  std::string whole(decimal.substr(0, point));
  std::string fraction(point < decimal.size() ? decimal.substr(point + 1) : std::string_view());
  if (fraction.size() < 3) fraction.append(3 - fraction.size(), '0');
  whole += fraction.substr(0, 3);
  fraction.erase(0, 3);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (fraction.size() > 2) return std::nullopt;
  if (fraction.empty()) return whole;
  if (fraction.size() == 1) fraction += '0';
  return whole + "." + fraction;
}

// A share or a decimal of a thousand dollars is written in full, as whole thousands are ("half a
// thousand dollars" -> "$500", "two point five thousand dollars" -> "$2500").
std::optional<std::string> partOfThousandDollars(std::string_view lower) {
  static constexpr std::string_view kEnd = " thousand dollars";
  if (!endsWith(lower, kEnd)) return std::nullopt;
  const std::string number = withoutEnd(lower, kEnd);
  const bool point = startsWith(number, "point ") || number.find(" point ") != std::string::npos;
  const auto decimal = point ? decimal::parse_point_words(number) : decimal::share_before_scale(number);
  if (!decimal || startsWith(*decimal, "-")) return std::nullopt;
  const auto amount = thousandTimes(*decimal);
  if (!amount) return std::nullopt;
  return "$" + *amount;
}

std::optional<std::string> decimalDollars(std::string_view lower) {
  if (!endsWith(lower, " dollars")) return std::nullopt;
  if (const auto at = lower.find(" point "); at != std::string_view::npos) {
    const std::string_view rest = lower.substr(0, lower.size() - 8);
    const auto split = rest.find(" point ");
    if (split == std::string_view::npos) return std::nullopt;
    const auto wholeWords = rest.substr(0, split);
    std::string out = "$";
    if (!wholeWords.empty()) {
      const auto whole = cardinal::words_to_number(wholeWords);
      if (!whole) return std::nullopt;
      out += to_decimal(*whole);
    }
    const auto digits = fraction_digits(rest.substr(split + 7));
    if (!digits) return std::nullopt;
    return out + "." + *digits;
  }
  if (startsWith(lower, "point ") && lower.size() >= 14) {
    const auto digits = fraction_digits(lower.substr(6, lower.size() - 6 - 8));
    // No digit said ("point  dollars") is no amount.
    if (digits && !digits->empty()) return "$." + *digits;
  }
  return std::nullopt;
}

std::optional<std::string> written(std::string_view dollarWords, std::string_view centWords, std::string_view sign = "$") {
  // "a dollar fifty" is one dollar and its cents.
  const auto dollars = dollarWords == "a" ? std::optional<int128>(1) : cardinal::words_to_number(dollarWords);
  const auto cents = cardinal::words_to_number(centWords);
  if (!dollars || !cents) return std::nullopt;
  return std::string(sign) + to_decimal(*dollars) + "." + money::cents(*cents);
}

// A price said the short way, a count of another currency and its cents as a number from 1 to 99
// ("a euro fifty", "two pounds fifty", "a buck fifty"), is one amount written with the currency's
// sign, as dollars are; the currency alone, or with a word for its cents, stays a word ("five
// euros", "twenty euros fifty cents").
// The currencies of a short price, by their names between blanks, with their signs.
constexpr struct {
  std::string_view one, more, sign;
} kShortPriceCurrencies[] = {{" euro ", " euros ", "\u20AC"}, {" pound ", " pounds ", "\u00A3"}, {" quid ", " quid ", "\u00A3"},
                             {" buck ", " bucks ", "$"}};

std::optional<std::string> shortPrice(std::string_view lower) {
  for (const auto& currency : kShortPriceCurrencies) {
    for (const std::string_view word : {currency.one, currency.more}) {
      const auto at = lower.find(word);
      if (at == std::string_view::npos || at == 0) continue;
      const std::string_view count = lower.substr(0, at);
      const std::string_view centWords = lower.substr(at + word.size());
      // One takes the singular, more the plural ("a euro fifty", "two euros fifty").
      const bool one = count == "a" || count == "one";
      if (word != currency.more && !one) continue;
      if (word != currency.one && one) continue;
      const auto cents = cardinal::words_to_number(centWords);
      if (!cents || *cents < 1 || *cents > 99) continue;
      return written(count, centWords, currency.sign);
    }
  }
  return std::nullopt;
}

std::optional<std::string> dollarsAndCents(std::string_view lower) {
  for (const std::string_view separator : {" united states dollars and ", " dollar and ", " dollars and "}) {
    const auto at = lower.find(separator);
    if (at == std::string_view::npos) continue;
    const std::string_view rest = lower.substr(at + separator.size());
    if (!endsWith(rest, " cents") && !endsWith(rest, " cent")) continue;
    std::string centWords(rest);
    if (endsWith(centWords, " cents")) centWords = withoutEnd(centWords, " cents");
    if (endsWith(centWords, " cent")) centWords = withoutEnd(centWords, " cent");
    return written(lower.substr(0, at), centWords);
  }
  const std::string_view plural = " dollars ", singular = " dollar ";
  const bool one = lower.find(plural) == std::string_view::npos;
  const auto at = lower.find(one ? singular : plural);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t width = (one ? singular : plural).size();
  const std::string_view dollarWords = lower.substr(0, at);
  std::string_view centWords = lower.substr(at + width);
  if (endsWith(lower, " cents") && lower.size() - at - width >= 6) {
    centWords.remove_suffix(6);
    return written(dollarWords, centWords);
  }
  const auto cents = cardinal::words_to_number(centWords);
  if (!cents || *cents < 1 || *cents > 99) return std::nullopt;
  return written(dollarWords, centWords);
}

}  // namespace

std::string_view short_price_sign(std::string_view word) {
  for (const auto& currency : kShortPriceCurrencies) {
    if (" " + std::string(word) + " " == currency.one || " " + std::string(word) + " " == currency.more) return currency.sign;
  }
  return {};
}

std::optional<std::string> fraction_digits(std::string_view text) {
  std::string digits;
  for (const auto word : quillory::text::splitAtWhiteSpace(text)) {
    const auto digit = cardinal::digit_word_to_char(word);
    if (!digit) return std::nullopt;
    digits += *digit;
  }
  return digits;
}

std::optional<int128> words_to_amount(std::string_view text) {
  const auto words = quillory::text::splitAtWhiteSpace(text);
  if (words.size() >= 2 && words.back() == "hundred") {
    const auto value = cardinal::words_to_number(joinWords(words, 0, words.size() - 1));
    if (value && *value < 100) return *value * 100;
  }
  if (words.size() >= 2) {
    const auto digit = cardinal::digit_word_to_char(words.front());
    if (digit && *digit != '0' && words.front() != "o" && words.front() != "oh") {
      const auto rest = cardinal::words_to_number(joinWords(words, 1, words.size()));
      if (rest && *rest >= 10 && *rest <= 99) return int128(*digit - '0') * 100 + *rest;
    }
    // A teen or tens word before a pair is said as a year is ("twelve ninety nine dollars" is
    // $1299), its first half one word or a tens word and a digit.
    for (std::size_t split = 1; split <= 2 && split < words.size(); ++split) {
      const auto first = cardinal::words_to_number(joinWords(words, 0, split));
      const auto rest = cardinal::words_to_number(joinWords(words, split, words.size()));
      const bool firstIsWord = split == 1 || telephone::is_tens_word(words.front());
      if (firstIsWord && first && *first >= 10 && *first <= 99 && rest && *rest >= 10 && *rest <= 99 &&
          (telephone::is_tens_word(words[split]) || telephone::is_teen_word(words[split]))) {
        return *first * 100 + *rest;
      }
    }
  }
  return cardinal::words_to_number(text);
}

namespace {

// One amount.
std::optional<std::string> single(std::string_view text) {
  const std::string trimmed = quillory::text::trimmed(text);
  const std::string lower = quillory::text::toLower(trimmed);
  if (lower == "one dollars") return std::nullopt;
  if (auto amount = scaledAsian(lower)) return amount;
  if (auto amount = scaledDollars(lower, trimmed)) return amount;
  if (auto amount = partOfThousandDollars(lower)) return amount;
  if (auto amount = decimalDollars(lower)) return amount;
  if (auto amount = dollarsAndCents(lower)) return amount;
  if (auto amount = shortPrice(lower)) return amount;
  if (lower == "one dollar") return "$1";
  // A share said after the dollars is of a dollar ("two dollars and a half" is $2.50).
  for (const auto& [share, cents] : {std::pair<std::string_view, std::string_view>{" and a half", ".50"}, {" and a quarter", ".25"}}) {
    if (!endsWith(lower, share)) continue;
    const std::string amount = withoutEnd(lower, share);
    for (const std::string_view end : {" dollar", " dollars"}) {
      if (!endsWith(amount, end)) continue;
      const std::string number = withoutEnd(amount, end);
      const auto value = number == "a" ? std::optional<int128>(1) : words_to_amount(number);
      if (value && (*value == 1) == (end == " dollar")) return "$" + to_decimal(*value) + std::string(cents);
    }
  }
  for (const std::string_view end : {" dollar", " dollars"}) {
    if (!endsWith(lower, end)) continue;
    const std::string number = withoutEnd(lower, end);
    const auto amount = words_to_amount(number);
    if (amount) return "$" + to_decimal(*amount);
    // A share of a hundred is its whole number of dollars ("half a hundred dollars" is $50).
    if (const auto whole = decimal::parse(number); whole && std::all_of(whole->begin(), whole->end(), tn::en::isDigit)) {
      return "$" + *whole;
    }
    // A share of a dollar is written in cents: "one and a half dollars" -> "$1.50".
    if (auto shared = decimal::whole_and_share(number)) {
      if (shared->size() - shared->find('.') == 2) *shared += '0';
      return "$" + *shared;
    }
    break;
  }
  if (lower == "one cent") return "$0.01";
  if (endsWith(lower, " cents")) {
    if (const auto value = cardinal::words_to_number(withoutEnd(lower, " cents"))) return "$0." + cents(*value);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  if (auto amount = single(text)) return amount;
  const auto count = [](std::string_view spoken) -> std::optional<std::string> {
    const auto value = cardinal::words_to_number(spoken);
    if (!value) return std::nullopt;
    return to_decimal(*value);
  };
  return joined_amounts(quillory::text::toLower(quillory::text::trimmed(text)), single, count, {" or ", " and ", " to "});
}

}  // namespace textnorm::itn::en::money
