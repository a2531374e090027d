/*
 * Reads an ordinal from its last word: that word must be in the table, and any words before it
 * must make a cardinal. The two values are multiplied or added, and the digits get the suffix
 * their ending calls for. Hyphens count as blanks and case is ignored, so "Twenty-First" takes the
 * same path as "twenty first". Text that fails a step gives nothing.
 */
#include "textnorm/itn/en/Ordinal.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <unordered_map>

namespace textnorm::itn::en::ordinal {
namespace {

// The ordinal words with their values; scales multiply what comes before them.
struct OrdinalWord {
  int value;
  bool scale;
};

const std::unordered_map<std::string_view, OrdinalWord>& ordinalWords() {
  static const std::unordered_map<std::string_view, OrdinalWord> table{
      {"zeroth", {0, false}},        {"first", {1, false}},        {"second", {2, false}},
      {"third", {3, false}},         {"fourth", {4, false}},       {"fifth", {5, false}},
      {"sixth", {6, false}},         {"seventh", {7, false}},      {"eighth", {8, false}},
      {"ninth", {9, false}},         {"tenth", {10, false}},       {"eleventh", {11, false}},
      {"twelfth", {12, false}},      {"thirteenth", {13, false}},  {"fourteenth", {14, false}},
      {"fifteenth", {15, false}},    {"sixteenth", {16, false}},   {"seventeenth", {17, false}},
      {"eighteenth", {18, false}},   {"nineteenth", {19, false}},  {"twentieth", {20, false}},
      {"thirtieth", {30, false}},    {"fortieth", {40, false}},    {"fiftieth", {50, false}},
      {"sixtieth", {60, false}},     {"seventieth", {70, false}},  {"eightieth", {80, false}},
      {"ninetieth", {90, false}},    {"hundredth", {100, true}},   {"thousandth", {1000, true}},
      {"millionth", {1000000, true}}, {"billionth", {1000000000, true}},
  };
  return table;
}

std::string_view suffix(int128 number) {
  const int lastTwo = static_cast<int>(number % 100), last = static_cast<int>(number % 10);
  // The teens are tested first because they end in 1, 2 or 3 yet take "th": 111 leaves 11 and
  // stops here, while 121 leaves 21 and goes on to "st".
  if (lastTwo == 11 || lastTwo == 12 || lastTwo == 13) return "th";
  if (last == 1) return "st";
  if (last == 2) return "nd";
  if (last == 3) return "rd";
  return "th";
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  const auto words = tn::en::words(cardinal::hyphens_as_blanks(quillory::text::toLower(text)));
  if (words.empty()) return std::nullopt;
  const auto found = ordinalWords().find(words.back());
  if (found == ordinalWords().end()) return std::nullopt;
  const int128 last = found->second.value;
  int128 number = last;
  if (words.size() > 1) {
    std::string before = words[0];
    for (std::size_t i = 1; i + 1 < words.size(); ++i) before += " " + words[i];
    const auto prefix = cardinal::words_to_number(before);
    if (!prefix) return std::nullopt;
    std::optional<int128> value;
    if (found->second.scale) {
      // "two hundredth" is 2 * 100 = 200.
      value = checked_mul(*prefix, last);
    } else {
      // The number before must have zeros where the last word goes: one for a word below ten, two
      // from ten up. "one hundred twentieth" passes with 100 % 100 = 0 and gives 120; "twenty
      // tenth" leaves 20 and is refused.
      if (*prefix % (last < 10 ? 10 : 100) != 0) return std::nullopt;
      value = checked_add(*prefix, last);
    }
    if (!value) return std::nullopt;
    number = *value;
  }
  return to_decimal(number) + std::string(suffix(number));
}

}  // namespace textnorm::itn::en::ordinal
