#include "textnorm/itn/fr/Cardinal.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace textnorm::itn::fr {

std::string grouped(int128 value) {
  const std::string digits = en::to_decimal(value);
  const std::size_t sign = digits[0] == '-' ? 1 : 0;
  const std::size_t count = digits.size() - sign;
  if (count < 4) return digits;
  std::string out = digits.substr(0, sign);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out.push_back(' ');
    out.push_back(digits[sign + i]);
  }
  return out;
}

std::string with_plain_apostrophes(std::string_view text) { return tn::en::replaceAll(text, "\u2019", "'"); }

}  // namespace textnorm::itn::fr

namespace textnorm::itn::fr::cardinal {
namespace {

using en::power10;
using tn::en::replaceAll;
using tn::en::startsWith;

const std::unordered_map<std::string_view, int128>& scales() {
  static const std::unordered_map<std::string_view, int128> table{
      {"cent", 100},           {"cents", 100},           {"mille", 1000},
      {"million", power10(6)}, {"millions", power10(6)}, {"milliard", power10(9)},
      {"milliards", power10(9)}, {"billion", power10(12)}, {"billions", power10(12)},
      {"billiard", power10(15)}, {"billiards", power10(15)}, {"trillion", power10(18)},
      {"trillions", power10(18)},
  };
  return table;
}

// ONES and TENS together: both add their value to the group.
const std::unordered_map<std::string_view, int>& units() {
  static const std::unordered_map<std::string_view, int> table{
      {"zero", 0},      {"un", 1},        {"une", 1},       {"deux", 2},      {"trois", 3},
      {"quatre", 4},    {"cinq", 5},      {"six", 6},       {"sept", 7},      {"huit", 8},
      {"neuf", 9},      {"dix", 10},      {"onze", 11},     {"douze", 12},    {"treize", 13},
      {"quatorze", 14}, {"quinze", 15},   {"seize", 16},    {"trente", 30},   {"quarante", 40},
      {"cinquante", 50}, {"soixante", 60}, {"septante", 70}, {"huitante", 80}, {"octante", 80},
      {"nonante", 90},
  };
  return table;
}

bool isLoneDigit(std::string_view t) {
  static constexpr std::string_view kDigits[] = {"un", "une", "deux", "trois", "quatre",
                                                 "cinq", "six", "sept", "huit", "neuf"};
  for (const auto digit : kDigits) {
    if (t == digit) return true;
  }
  return false;
}

bool holdsScaleWordOrEt(std::string_view t) {
  static constexpr std::string_view kMarkers[] = {
      "cent",     "cents",     "mille",   "mil",      "million",   "millions", "milliard", "milliards",
      "billion",  "billions",  "billiard", "billiards", "trillion", "trillions", " et "};
  for (const auto marker : kMarkers) {
    if (t.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

std::optional<int128> words_to_number(std::string_view text) {
  // A hyphen joins number words between their letters ("vingt-deux"); a dash standing alone or at
  // a word's edge is the sentence's (a list's dash, "- cinq pommes") and leaves no number.
  const std::string cleaned = en::cardinal::hyphens_as_blanks(text);
  // "et" joins "un" or "onze" to the tens before it ("vingt et un", "soixante et onze") or to
  // "mille"; anywhere else it is the sentence's "and" ("quatre et sept" is no 11).
  static constexpr std::string_view kBeforeEt[] = {"vingt",   "trente",   "quarante", "cinquante", "soixante",
                                                   "septante", "huitante", "octante",  "nonante",   "mille"};
  const auto all = quillory::text::splitAtWhiteSpace(cleaned);
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] != "et") {
      words.push_back(all[i]);
      continue;
    }
    const bool afterTens = i > 0 && std::find(std::begin(kBeforeEt), std::end(kBeforeEt), all[i - 1]) != std::end(kBeforeEt);
    const bool beforeOne = i + 1 < all.size() && (all[i + 1] == "un" || all[i + 1] == "une" || all[i + 1] == "onze");
    if (!afterTens || !beforeOne) return std::nullopt;
  }
  if (words.empty()) return std::nullopt;
  // "mil" is how years spell "mille" ("mil neuf cent quatre-vingt-dix"); said alone or last it is
  // the word (the grain).
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == "mil") words[i] = "mille";
  }
  int128 total = 0;
  int128 group = 0;
  int128 last = 0;
  // What each scale added to the total, in order: a larger scale after smaller ones counts all
  // they added ("mille millions" is a thousand millions, "mille cinq cents millions" 1 500
  // millions), never what a larger one before them did.
  std::vector<std::pair<int128, int128>> scaled;
  // Whether the last unit opened its part of the group, as the multiplier of "quatre-vingts" does;
  // a unit that ended tens ("vingt-deux") multiplies nothing after it.
  bool opened = false;
  for (const auto word : words) {
    if (const auto scale = scales().find(word); scale != scales().end()) {
      if (scale->second == 100) {
        if (group == 0) {
          group = 100;
        } else {
          const auto product = en::checked_mul(group, 100);
          if (!product) return std::nullopt;
          group = *product;
        }
        last = 0;
      } else {
        int128 counted = group;
        while (!scaled.empty() && scaled.back().first < scale->second) {
          counted += scaled.back().second;
          total -= scaled.back().second;
          scaled.pop_back();
        }
        const auto part = en::checked_mul(counted != 0 ? counted : 1, scale->second);
        const auto sum = part ? en::checked_add(total, *part) : std::nullopt;
        if (!sum) return std::nullopt;
        total = *sum;
        scaled.emplace_back(scale->second, *part);
        group = 0;
        last = 0;
      }
    } else if (const auto unit = units().find(word); unit != units().end()) {
      // A unit or a teen ends its group, but for "dix-sept" to "dix-neuf"; the tens take a unit,
      // and sixty and eighty a teen ("soixante-douze"): "trois cinquante" is a price said the
      // short way or two numbers, never 53.
      const bool takes = last == 0 || (last == 10 && unit->second >= 7 && unit->second <= 9) ||
                         (last >= 20 && (unit->second < 10 || ((last == 60 || last == 80) && unit->second < 20)));
      if (!takes) return std::nullopt;
      const auto sum = en::checked_add(group, unit->second);
      if (!sum) return std::nullopt;
      group = *sum;
      opened = last == 0;
      last = unit->second;
    } else if (word == "vingt" || word == "vingts") {
      // "quatre vingt" is 80: a multiplier of 2 to 4 just added turns into that many twenties.
      // Twenty follows nothing else below a hundred: "vingt-deux vingt-trois" is two numbers.
      if (last >= 2 && last <= 4 && opened) {
        const auto sum = en::checked_add(group - last, last * 20);
        if (!sum) return std::nullopt;
        group = *sum;
        last = last * 20;
      } else if (last == 0) {
        const auto sum = en::checked_add(group, 20);
        if (!sum) return std::nullopt;
        group = *sum;
        last = 20;
      } else {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  const auto value = en::checked_add(total, group);
  if (!value || *value == 0) return std::nullopt;
  return value;
}

std::optional<int128> compound_below_hundred(std::string_view text) {
  const auto value = words_to_number(text);
  if (!value || *value >= 100) return std::nullopt;
  const std::string cleaned = replaceAll(text, "-", " ");
  const auto words = quillory::text::splitAtWhiteSpace(cleaned);
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const bool afterEighty = i >= 2 && words[i - 1] == "vingt" && words[i - 2] == "quatre";
    if (word == "zero") return std::nullopt;
    if ((word == "vingt" || word == "vingts") && words[i - 1] != "quatre") return std::nullopt;
    if ((word == "un" || word == "une" || word == "onze") && words[i - 1] != "et" && !afterEighty) return std::nullopt;
  }
  return value;
}

std::optional<std::string> parse(std::string_view text) {
  const std::string t = quillory::text::trimmed(quillory::text::toLower(text));
  if (isLoneDigit(t)) return std::nullopt;
  if (t == "zero") return t;
  if (t.empty()) return std::nullopt;
  const bool negative = startsWith(t, "moins ");
  if (t.find(' ') != std::string::npos) {
    const bool oneSpace = t.find(' ') == t.rfind(' ');
    const std::string_view body = negative ? std::string_view(t).substr(6) : std::string_view(t);
    if (!holdsScaleWordOrEt(t) && !(negative && oneSpace) && !compound_below_hundred(body)) return std::nullopt;
  }
  const auto value = words_to_number(negative ? std::string_view(t).substr(6) : std::string_view(t));
  if (!value) return std::nullopt;
  return (negative ? "-" : "") + en::to_decimal(*value);
}

}  // namespace textnorm::itn::fr::cardinal
