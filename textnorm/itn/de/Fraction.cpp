/*
 * Reads German fractions into digits around a slash, with an optional whole number in front. parse
 * takes off a leading "minus", tries the remaining text as a plain fraction, and only then splits
 * it into a whole number and a two-word fraction. Both attempts go through parse_fraction_words,
 * which expects lowered text because the table is matched exactly.
 */
#include "textnorm/itn/de/Fraction.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <utility>

namespace textnorm::itn::de::fraction {
namespace {

using tn::en::joinWords;

constexpr std::pair<std::string_view, int> kDenominators[] = {
    {"nulltel", 0},      {"halb", 2},          {"halbe", 2},        {"halbes", 2},       {"halber", 2},
    {"halben", 2},       {"halbem", 2},        {"drittel", 3},      {"drittels", 3},     {"viertel", 4},
    {"viertels", 4},     {"fünftel", 5},       {"fünftels", 5},     {"sechstel", 6},     {"sechstels", 6},
    {"siebtel", 7},      {"siebtels", 7},      {"achtel", 8},       {"achtels", 8},      {"neuntel", 9},
    {"neuntels", 9},     {"zehntel", 10},      {"zehntels", 10},    {"elftel", 11},      {"elftels", 11},
    {"zwölftel", 12},    {"zwölftels", 12},    {"dreizehntel", 13}, {"vierzehntel", 14}, {"fünfzehntel", 15},
    {"sechzehntel", 16}, {"siebzehntel", 17},  {"achtzehntel", 18}, {"neunzehntel", 19}, {"zwanzigstel", 20},
    {"dreißigstel", 30}, {"dreissigstel", 30}, {"vierzigstel", 40}, {"fünfzigstel", 50}, {"sechzigstel", 60},
    {"siebzigstel", 70}, {"achtzigstel", 80},  {"neunzigstel", 90}, {"hundertstel", 100},
};

// A numerator may be "null", which the number reader does not read.
std::optional<Int128> numerator(std::string_view text) {
  if (text == "null") return 0;
  return cardinal::words_to_number(text);
}

}  // namespace

std::optional<Int128> denominator_value(std::string_view word) {
  for (const auto& [spoken, value] : kDenominators) {
    if (word == spoken) return value;
  }
  return std::nullopt;
}

std::optional<std::string> parse_fraction_words(std::string_view text) {
  const auto words = quillory::text::splitAtWhiteSpace(text);
  const std::size_t n = words.size();
  if (n == 0) return std::nullopt;
  if (n >= 2 && ends_with(words.back(), "stel")) {
    // Denominators of two or more words are tried here, the longest first: "drei zwei hundertstel"
    // splits after "drei", giving 200 below and 3 above. A one-word denominator is left to the
    // table lookup further down.
    for (std::size_t i = 1; i + 2 <= n; ++i) {
      std::string below = joinWords(words, i, n);
      // Drops "stel", four ASCII bytes, so that "zwei hundertstel" becomes the cardinal "zwei
      // hundert".
      below.resize(below.size() - 4);
      const auto denominator = cardinal::words_to_number(below);
      // An unreadable half only rules out this split; a later one may still work.
      if (!denominator) continue;
      const auto above = numerator(joinWords(words, 0, i));
      if (!above) continue;
      return to_digits(*above) + "/" + to_digits(*denominator);
    }
  }
  if (n == 2) {
    if (const auto denominator = denominator_value(words[1])) {
      if (const auto above = numerator(words[0])) return to_digits(*above) + "/" + to_digits(*denominator);
    }
  }
  return std::nullopt;
}

std::optional<std::string> parse(std::string_view span) {
  // Owns the characters that rest and words view, so it must outlive both.
  std::string t = lowered_trimmed(span);
  const bool negative = starts_with(t, "minus ");
  const std::string_view rest = std::string_view(t).substr(negative ? 6 : 0);
  const std::string sign = negative ? "-" : "";
  // Goes before the mixed reading, so "drei zwei hundertstel" is 3/200 rather than 3 and 2/100.
  if (const auto fraction = parse_fraction_words(rest)) return sign + *fraction;
  const auto words = quillory::text::splitAtWhiteSpace(rest);
  const std::size_t n = words.size();
  if (n < 3 || !denominator_value(words.back())) return std::nullopt;
  // The last two words are the fraction and everything before them is the whole: "zwei ein halb"
  // gives "1/2" and 2. The whole is read without the "null" exception that numerators have.
  const auto fraction = parse_fraction_words(joinWords(words, n - 2, n));
  const auto whole = cardinal::words_to_number(joinWords(words, 0, n - 2));
  if (!fraction || !whole) return std::nullopt;
  return sign + to_digits(*whole) + " " + *fraction;
}

}  // namespace textnorm::itn::de::fraction
