/*
 * Turns ordinal words into digits with a superscript ending, or into Roman numerals before
 * "siècle". `parse` settles centuries first, then the forms of "premier" and "second", and last
 * the regular "ième" words. For centuries and "ième" words it cuts the ending, repairs the
 * shortened stem through `stem_to_cardinal` and reads the result as a cardinal. Lengths are in
 * bytes throughout, so the accented endings are measured with `size()`.
 */
#include "textnorm/itn/fr/Ordinal.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace textnorm::itn::fr::ordinal {
namespace {

using tn::en::endsWith;

constexpr std::string_view kSuperE = "\u1D49";
constexpr std::string_view kSiecle = " siècle";
constexpr std::string_view kIeme = "ième";
constexpr int kLargestRoman = 3999;

// The view returned is either a table literal or `piece` itself, so the text behind `piece` must
// outlive it. Full cardinals such as "quatre" pass through unchanged, which lets every piece of a
// number be looked up, not just the last.
std::string_view stemCardinal(std::string_view piece) {
  // A stem that is its cardinal already ("dix", "vingt", "sept", "huit", "cent", "million") has
  // no entry.
  static const std::unordered_map<std::string_view, std::string_view> kStems{
      {"quatr", "quatre"},   {"cinqu", "cinq"},       {"neuv", "neuf"},          {"onz", "onze"},
      {"douz", "douze"},     {"treiz", "treize"},     {"quatorz", "quatorze"},   {"quinz", "quinze"},
      {"seiz", "seize"},     {"trent", "trente"},     {"quarant", "quarante"},   {"cinquant", "cinquante"},
      {"soixant", "soixante"}, {"mill", "mille"},
  };
  const auto found = kStems.find(piece);
  return found == kStems.end() ? piece : found->second;
}

// White space at both ends removed, then trailing hyphens and the white space before them.
std::string numberPart(std::string_view text) {
  // Cutting "ième" from "dix-ième" leaves "dix-"; without the hyphen removed, a caller's test for
  // an empty part would also miss a lone "-".
  std::string part = quillory::text::trimmed(text);
  while (!part.empty() && part.back() == '-') part.pop_back();
  return quillory::text::trimmed(part);
}

// Takes the largest symbol that still fits until nothing is left: 19 gives "X", then "IX". The
// table must stay in descending order with its subtractive pairs, or 4 would come out as "IIII".
// Zero gives an empty string.
std::string roman(int128 value) {
  static constexpr std::pair<int, std::string_view> kSymbols[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
  };
  std::string out;
  for (const auto& [worth, symbol] : kSymbols) {
    for (; value >= worth; value -= worth) out += symbol;
  }
  return out;
}

std::optional<int128> readStem(std::string_view stem) {
  const auto words = stem_to_cardinal(stem);
  if (!words) return std::nullopt;
  return cardinal::words_to_number(*words);
}

// `value` is used when no number stands before `word`; `written` is the superscript put after the
// digits.
struct Suffix {
  std::string_view word;
  int value;
  std::string_view written;
};

// In the order the end of a span is tested.
constexpr Suffix kSuffixes[] = {
    {"premiers", 1, "\u1D49\u02B3\u02E2"}, {"premier", 1, "\u1D49\u02B3"},
    {"premières", 1, "\u02B3\u1D49\u02E2"}, {"première", 1, "\u02B3\u1D49"},
    {"seconds", 2, "\u1D48\u02E2"},        {"second", 2, "\u1D48"},
    {"secondes", 2, "\u1D48\u1D49\u02E2"},  {"seconde", 2, "\u1D48\u1D49"},
};

}  // namespace

std::optional<std::string> stem_to_cardinal(std::string_view stem) {
  std::vector<std::string_view> pieces;
  // With a hyphen present, only hyphens split the stem, so a piece may hold several words: "cent
  // vingt-quatr" gives "cent vingt" and "quatr", joined as "cent vingt quatre".
  if (stem.find('-') != std::string_view::npos) {
    pieces = tn::en::splitAt(stem, '-');
  } else {
    pieces = quillory::text::splitAtWhiteSpace(stem);
  }
  std::string joined;
  for (const auto piece : pieces) {
    // Doubled or outer hyphens leave empty pieces, which would otherwise add stray spaces.
    if (piece.empty()) continue;
    if (!joined.empty()) joined.push_back(' ');
    joined += stemCardinal(piece);
  }
  if (!joined.empty()) return joined;
  if (stem.empty()) return std::nullopt;
  // Reached when the stem holds nothing but separators; it is handed back as it stands for the
  // cardinal reader to judge.
  return std::string(stemCardinal(stem));
}

std::optional<std::string> parse(std::string_view text) {
  const std::string t = quillory::text::trimmed(quillory::text::toLower(text));
  const std::size_t n = t.size();
  if (endsWith(t, kSiecle)) {
    const std::size_t tail = kIeme.size() + kSiecle.size();
    // A span ending in " siècle" is decided in this block: it needs "ième" right before that word
    // and never reaches the suffixes below.
    if (!endsWith(std::string_view(t).substr(0, n - kSiecle.size()), kIeme)) return std::nullopt;
    // Both endings have matched, so the subtraction can't wrap. "dix-neuvième siècle" leaves
    // "dix-neuv", read as 19 and written "XIX".
    const std::string stem = numberPart(std::string_view(t).substr(0, n - tail));
    if (stem.empty()) return std::nullopt;
    // Roman numerals stop at 3999; past that a century would be written with a run of "M" as
    // long as its value (a "trillionième siècle" would never finish).
    const auto value = readStem(stem);
    if (!value || *value > kLargestRoman) return std::nullopt;
    return roman(*value) + std::string(kSuperE) + std::string(kSiecle);
  }
  for (const auto& suffix : kSuffixes) {
    if (t == suffix.word) return std::to_string(suffix.value) + std::string(suffix.written);
  }
  for (const auto& suffix : kSuffixes) {
    if (!endsWith(t, suffix.word)) continue;
    const std::string part = numberPart(std::string_view(t).substr(0, n - suffix.word.size()));
    std::optional<int128> value;
    // The bare words returned above, so an empty part means that only hyphens or spaces came
    // first, as in "-premier".
    if (part.empty()) {
      value = suffix.value;
    } else if (part == "premier" || part == "première") {
      value = 1;
    } else if (part == "second" || part == "seconde") {
      value = 2;
    } else {
      value = cardinal::words_to_number(part);
    }
    if (!value) return std::nullopt;
    return en::to_decimal(*value) + std::string(suffix.written);
  }
  for (const auto& [ending, written] : {std::pair<std::string_view, std::string_view>{"ièmes", "\u1D49\u02E2"},
                                        std::pair<std::string_view, std::string_view>{kIeme, kSuperE}}) {
    if (!endsWith(t, ending)) continue;
    // "quatrième" leaves "quatr", which becomes "quatre" and then 4. A lone "ième" leaves an empty
    // stem and gives nothing.
    const auto value = readStem(numberPart(std::string_view(t).substr(0, n - ending.size())));
    if (!value) return std::nullopt;
    return en::to_decimal(*value) + std::string(written);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::fr::ordinal
