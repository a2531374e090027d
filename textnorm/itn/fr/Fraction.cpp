/*
 * Writes spoken fractions in digits, with a slash between the two parts and a space after a whole
 * number. `parse` lower-cases the text and looks for a whole number before " et ";
 * `parse_fraction_words` reads a fraction's last word through the denominator tables and all words
 * before it as one cardinal. A part that can't be read gives an empty optional.
 */
#include "textnorm/itn/fr/Fraction.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <unordered_map>

namespace textnorm::itn::fr::fraction {
namespace {

struct Denominator {
  int value;
  bool plural;  // the word ends in "s"
};

// The lookup compares exact bytes, so the word must be lower case already. "tiers" ends in "s" and
// so counts as plural even after "un".
std::optional<Denominator> denominator(std::string_view word) {
  // "demi", "tiers" and "quart" take only the forms listed; every "ième" word also a plural "s".
  static const std::unordered_map<std::string_view, int> kFixed{
      {"demi", 2}, {"demis", 2}, {"tiers", 3}, {"quart", 4}, {"quarts", 4}};
  static const std::unordered_map<std::string_view, int> kIeme{
      {"quatrième", 4},     {"cinquième", 5},      {"sixième", 6},           {"septième", 7},
      {"huitième", 8},      {"neuvième", 9},       {"dixième", 10},          {"onzième", 11},
      {"douzième", 12},     {"treizième", 13},     {"quatorzième", 14},      {"quinzième", 15},
      {"seizième", 16},     {"dix-septième", 17},  {"dix-huitième", 18},     {"dix-neuvième", 19},
      {"vingtième", 20},    {"trentième", 30},     {"quarantième", 40},      {"cinquantième", 50},
      {"soixantième", 60},  {"soixante-dixième", 70}, {"quatre-vingtième", 80}, {"quatre-vingt-dixième", 90},
      {"centième", 100},
  };
  const bool plural = !word.empty() && word.back() == 's';
  if (const auto found = kFixed.find(word); found != kFixed.end()) return Denominator{found->second, plural};
  if (const auto found = kIeme.find(word); found != kIeme.end()) return Denominator{found->second, false};
  // One "s" is cut and the word looked up again: "seizièmes" becomes "seizième", 16 and plural.
  if (plural) {
    if (const auto found = kIeme.find(word.substr(0, word.size() - 1)); found != kIeme.end()) {
      return Denominator{found->second, true};
    }
  }
  return std::nullopt;
}

std::optional<int128> numerator(std::string_view text) { return cardinal::words_to_number(text); }

}  // namespace

std::optional<std::string> parse_fraction_words(std::string_view text) {
  const std::string t = quillory::text::trimmed(text);
  if (t == "demi") return "1/2";
  const auto words = quillory::text::splitAtWhiteSpace(t);
  // A denominator needs at least one word before it; "demi" alone has returned above.
  if (words.size() < 2) return std::nullopt;
  const auto lower = denominator(words.back());
  if (!lower) return std::nullopt;
  std::string upperText;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (i > 0) upperText.push_back(' ');
    upperText += words[i];
  }
  const auto upper = numerator(upperText);
  if (!upper) return std::nullopt;
  // The check runs one way: "trois quart" is refused, while a numerator of 1 passes with either
  // form, as "un tiers" needs.
  if (*upper > 1 && !lower->plural) return std::nullopt;
  return en::to_decimal(*upper) + "/" + std::to_string(lower->value);
}

std::optional<std::string> parse(std::string_view text) {
  const std::string t = quillory::text::trimmed(quillory::text::toLower(text));
  if (const auto at = t.find(" et "); at != std::string::npos) {
    const auto whole = numerator(quillory::text::trimmed(std::string_view(t).substr(0, at)));
    // The 4 is the length of " et ". In "deux et demi" the match is at 4, so "deux" gives 2,
    // "demi" gives "1/2", and the result is "2 1/2".
    const auto part = parse_fraction_words(std::string_view(t).substr(at + 4));
    if (whole && part) return en::to_decimal(*whole) + " " + *part;
  }
  return parse_fraction_words(t);
}

}  // namespace textnorm::itn::fr::fraction
