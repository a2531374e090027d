/*
 * Reads a spoken fraction from its end: the denominator is settled first, then the words before it
 * become the numerator, or a whole number and a numerator on either side of the last "and". The
 * denominator may be one word or a tens word with a digit's ordinal, and number and denominator
 * must agree as singular or plural. Nothing is reduced, so "two quarters" stays "2/4".
 */
#include "textnorm/itn/en/Fraction.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <unordered_map>

namespace textnorm::itn::en::fraction {
namespace {

struct Denominator {
  int128 value;
  // Kept beside the value because `agrees` needs the spoken form to accept "three quarters" and
  // refuse "three quarter".
  bool plural;
};

std::optional<Denominator> denominator(std::string_view word) {
  if (word == "half") return Denominator{2, false};
  if (word == "halves") return Denominator{2, true};
  if (word == "quarter") return Denominator{4, false};
  if (word == "quarters") return Denominator{4, true};
  static const std::unordered_map<std::string_view, int> ordinals{
      {"third", 3},       {"fourth", 4},      {"fifth", 5},         {"sixth", 6},        {"seventh", 7},
      {"eighth", 8},      {"ninth", 9},       {"tenth", 10},        {"eleventh", 11},    {"twelfth", 12},
      {"thirteenth", 13}, {"fourteenth", 14}, {"fifteenth", 15},    {"sixteenth", 16},   {"seventeenth", 17},
      {"eighteenth", 18}, {"nineteenth", 19}, {"twentieth", 20},    {"thirtieth", 30},   {"fortieth", 40},
      {"fiftieth", 50},   {"sixtieth", 60},   {"seventieth", 70},   {"eightieth", 80},   {"ninetieth", 90},
  };
  // Only their plurals are denominators: "one hundredth" is an ordinal.
  static const std::unordered_map<std::string_view, int> pluralOnly{
      {"hundredth", 100}, {"thousandth", 1000}, {"millionth", 1000000}, {"billionth", 1000000000}};
  // One final "s" is cut before the lookups, so "sixths" is found as "sixth". "halves" would not
  // become "half" this way, which is why it is matched whole above.
  const bool plural = !word.empty() && word.back() == 's';
  if (plural) word.remove_suffix(1);
  if (const auto found = ordinals.find(word); found != ordinals.end()) return Denominator{found->second, plural};
  if (const auto found = pluralOnly.find(word); plural && found != pluralOnly.end()) return Denominator{found->second, true};
  return std::nullopt;
}

// Reads the words from `from` up to but not including `to` as one number. The ranges `parse`
// passes hold at least one word.
std::optional<int128> cardinalOf(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    if (!text.empty()) text += ' ';
    text += words[i];
  }
  return cardinal::words_to_number(text);
}

// One goes with either form, a larger count needs the plural, and zero or less is refused: "two
// fifth" gives nothing.
bool agrees(int128 numerator, const Denominator& d) { return numerator >= 1 && (numerator == 1 || d.plural); }

// A denominator said as a tens word and the ordinal of a digit, which ends the words ("twenty
// fifth", "thirty seconds" is no share of a whole but a time); the tens word is at `tens`.
std::optional<Denominator> tensAndUnits(const std::vector<std::string>& words, std::size_t tens) {
  static constexpr std::string_view kTens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
  static constexpr std::string_view kUnits[] = {"first", "second", "third", "fourth", "fifth",
                                                "sixth", "seventh", "eighth", "ninth"};
  const auto tensAt = std::find(std::begin(kTens), std::end(kTens), words[tens]);
  if (tensAt == std::end(kTens)) return std::nullopt;
  std::string_view units = words[tens + 1];
  // "seconds" keeps its "s" and so is not found in `kUnits`; the singular is, so "one thirty
  // second" gives 1/32.
  const bool plural = units.back() == 's' && units != "seconds";
  if (plural) units.remove_suffix(1);
  const auto unitsAt = std::find(std::begin(kUnits), std::end(kUnits), units);
  if (unitsAt == std::end(kUnits)) return std::nullopt;
  // The arrays' order carries the values: "twenty" at 0 gives (0 + 2) * 10 and "fifth" at 4 gives
  // 4 + 1, together 25.
  return Denominator{(tensAt - std::begin(kTens) + 2) * 10 + (unitsAt - std::begin(kUnits) + 1), plural};
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  const auto words = tn::en::words(cardinal::hyphens_as_blanks(quillory::text::toLower(text)));
  if (words.size() < 2) return std::nullopt;
  // The tens and units of a denominator are two words after a numerator that is no scale word
  // ("one twenty fifth" is 1/25; "one hundred twenty fifth" is an ordinal).
  std::optional<Denominator> d;
  std::size_t last = words.size() - 1;
  static constexpr std::string_view kNoNumerator[] = {"hundred", "thousand", "million", "billion", "trillion", "and"};
  // Three words are needed so that one is left for the numerator. After "and" the tens word is the
  // numerator itself: "two and twenty fifths" is "2 20/5".
  if (words.size() >= 3 && std::find(std::begin(kNoNumerator), std::end(kNoNumerator), words[last - 2]) == std::end(kNoNumerator)) {
    d = tensAndUnits(words, last - 1);
    // `last` is the first word of the denominator from here on, so everything before it belongs to
    // the number.
    if (d) --last;
  }
  if (!d) d = denominator(words.back());
  if (!d) return std::nullopt;
  // Searched from the right, and only the last "and" is considered, so an earlier one stays inside
  // the whole number.
  for (std::size_t i = last; i-- > 0;) {
    if (words[i] != "and") continue;
    if (i != 0 && i + 1 != last) {
      const auto whole = cardinalOf(words, 0, i);
      if (!whole) return std::nullopt;
      const auto numerator = cardinalOf(words, i + 1, last);
      if (!numerator) return std::nullopt;
      if (agrees(*numerator, *d)) return to_decimal(*whole) + " " + to_decimal(*numerator) + "/" + to_decimal(d->value);
    }
    break;
  }
  const auto numerator = cardinalOf(words, 0, last);
  if (!numerator || !agrees(*numerator, *d)) return std::nullopt;
  return to_decimal(*numerator) + "/" + to_decimal(d->value);
}

}  // namespace textnorm::itn::en::fraction
