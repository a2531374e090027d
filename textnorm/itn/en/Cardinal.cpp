/*
 * Number words become signed 128-bit values in stages: prepared lowers and splits the text and
 * drops the permitted "a" and "and", a run of digit words is then joined figure by figure, and
 * other wordings go to parse_word_sequence, which peels off year-like hundreds and leaves the rest
 * to generalLoop. The aviation reading takes the same stages but sets small numbers side by side
 * when no scale word occurs. parse_signed wraps a reading, handling the sign and the written form.
 * The word tables are constant and built on first use, and an unknown word or an overflow makes
 * the result empty.
 */
#include "textnorm/itn/en/Cardinal.h"

#include "platform/text/Unicode.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

namespace textnorm::itn::en {

std::string to_decimal(int128 value) {
  __extension__ typedef unsigned __int128 uint128;
  const bool negative = value < 0;
  // Negating in the unsigned type also works for the lowest value, whose magnitude 2^127 has no
  // positive int128.
  uint128 magnitude = negative ? uint128(0) - static_cast<uint128>(value) : static_cast<uint128>(value);
  std::string digits;
  // The figures come out last first and are reversed below. Testing at the end lets 0 give "0"
  // rather than an empty string.
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits.push_back('-');
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::optional<int128> checked_add(int128 a, int128 b) {
  int128 sum;
  // Signed overflow is undefined in C++, so it cannot be looked for after a plain a + b; the
  // builtin reports it while adding.
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

std::optional<int128> checked_mul(int128 a, int128 b) {
  int128 product;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

int128 power10(int exponent) {
  int128 value = 1;
  for (int i = 0; i < exponent; ++i) value *= 10;
  return value;
}

}  // namespace textnorm::itn::en

namespace textnorm::itn::en::cardinal {
namespace {


// "o" and "oh" are absent, so they count only as digits of a run, through digit_word_to_char.
const std::unordered_map<std::string_view, int>& ones() {
  static const std::unordered_map<std::string_view, int> table{
      {"zero", 0},     {"one", 1},        {"two", 2},        {"three", 3},      {"four", 4},
      {"five", 5},     {"six", 6},        {"seven", 7},      {"eight", 8},      {"nine", 9},
      {"ten", 10},     {"eleven", 11},    {"twelve", 12},    {"thirteen", 13},  {"fourteen", 14},
      {"fifteen", 15}, {"sixteen", 16},   {"seventeen", 17}, {"eighteen", 18},  {"nineteen", 19},
  };
  return table;
}

const std::unordered_map<std::string_view, int>& tens() {
  static const std::unordered_map<std::string_view, int> table{
      {"twenty", 20}, {"thirty", 30},  {"forty", 40},  {"fifty", 50},
      {"sixty", 60},  {"seventy", 70}, {"eighty", 80}, {"ninety", 90},
  };
  return table;
}

// "hundred" is listed so that the guards on "a" and "and" accept it, though generalLoop treats it
// apart from the larger scales.
const std::unordered_map<std::string_view, int128>& scales() {
  static const std::unordered_map<std::string_view, int128> table{
      {"hundred", 100},          {"thousand", 1000},         {"million", power10(6)},
      {"billion", power10(9)},   {"trillion", power10(12)},  {"quadrillion", power10(15)},
      {"quintillion", power10(18)}, {"sextillion", power10(21)}, {"lakh", 100000},
      {"crore", 10000000},
  };
  return table;
}

template <typename Table>
std::optional<typename Table::mapped_type> lookUp(const Table& table, std::string_view word) {
  const auto found = table.find(word);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

bool isScale(std::string_view word) { return scales().count(word) != 0; }

// A string of ASCII digits as a signed 128-bit value; nothing when it does not fit.
std::optional<int128> readDigits(std::string_view digits) {
  // 2^127 does not fit, so 2^127 - 1 is summed from two halves, the 1 taken off before the second
  // is added.
  const int128 limit = (int128(1) << 126) - 1 + (int128(1) << 126);  // the largest value
  int128 value = 0;
  for (const char c : digits) {
    const int digit = c - '0';
    // The test comes before the multiplication so that the sum is never formed when it would not
    // fit. With a limit of 127 and value 12, digit 8 gives (127 - 8) / 10 = 11 and is refused,
    // while digit 7 gives 12 and passes.
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The words of a reading after the preparation and the guards on "a" and "and"; `removed` tells
// whether any "a" or "and" was dropped.
struct NumberWords {
  std::vector<std::string> words;
  bool removed = false;
};

std::optional<NumberWords> prepared(std::string_view text) {
  const std::string lower = hyphens_as_blanks(quillory::text::toLower(text));
  const auto all = quillory::text::splitAtWhiteSpace(lower);
  if (all.empty()) return std::nullopt;
  // These refusals also keep the indexing below in range: without a leading "and" there is an
  // all[i - 1], and without a closing "a" there is an all[1].
  if (all.front() == "and" || all.back() == "a" || all.back() == "and") return std::nullopt;
  NumberWords out;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == "a") {
      if (i != 0 || !isScale(all[1])) return std::nullopt;
    } else if (all[i] == "and") {
      if (!isScale(all[i - 1])) return std::nullopt;
    } else {
      out.words.emplace_back(all[i]);
      continue;
    }
    out.removed = true;
  }
  if (out.words.empty()) return std::nullopt;
  return out;
}

// An empty range counts as all digits, so callers first check that at least two words are left.
template <typename Words>
bool allDigitWords(const Words& words, std::size_t from) {
  return std::all_of(words.begin() + static_cast<std::ptrdiff_t>(from), words.end(),
                     [](const auto& word) { return digit_word_to_char(word).has_value(); });
}

// The words must have passed allDigitWords, since each optional is dereferenced unchecked.
template <typename Words>
std::optional<int128> digitRun(const Words& words, std::size_t from) {
  std::string digits;
  for (std::size_t i = from; i < words.size(); ++i) digits.push_back(*digit_word_to_char(words[i]));
  return readDigits(digits);
}

// The general loop over words[from..]: units, tens and scales with the order they may come in.
std::optional<int128> generalLoop(const std::vector<std::string_view>& words, std::size_t from) {
  enum class Kind { Start, Unit, Tens, Scale };
  // total holds the groups closed by a scale above hundred, current the group still open. "two
  // hundred five thousand six" takes current to 205, moves 205000 into total, and ends with 6 in
  // current: 205006.
  int128 total = 0, current = 0;
  // The group the last scale above hundred made, and that scale: a larger scale straight after it
  // multiplies the group ("a thousand million" is 1000000000).
  int128 group = 0, groupScale = 0;
  Kind previous = Kind::Start;
  bool read = false;
  for (std::size_t i = from; i < words.size(); ++i) {
    const auto word = words[i];
    if (const auto one = lookUp(ones(), word)) {
      // A number under ten may follow tens ("twenty five") but not another unit; ten to nineteen
      // must open a group, so "twenty twelve" is refused.
      if (*one < 10 ? previous == Kind::Unit : previous != Kind::Start && previous != Kind::Scale) return std::nullopt;
      current += *one;
      previous = Kind::Unit;
    } else if (const auto ten = lookUp(tens(), word)) {
      if (previous != Kind::Start && previous != Kind::Scale) return std::nullopt;
      current += *ten;
      previous = Kind::Tens;
    } else if (const auto scale = lookUp(scales(), word)) {
      if (*scale == 100) {
        // "twenty five hundred" arrives with 25 and gives 2500; "two hundred hundred" arrives with
        // 200 and is refused. This also keeps current at 9999 or below.
        if (current > 99) return std::nullopt;
        current = (current == 0 ? 1 : current) * 100;
      } else if (previous == Kind::Scale && current == 0 && groupScale != 0 && *scale > groupScale) {
        const auto stacked = checked_mul(group, *scale);
        if (!stacked) return std::nullopt;
        // The group is already in total, so it is taken out before its multiple goes in: 1000 -
        // 1000 + 1000000000 for "one thousand million".
        const auto sum = checked_add(total - group, *stacked);
        if (!sum) return std::nullopt;
        total = *sum;
        group = *stacked;
        groupScale = *scale;
      } else {
        // A scale with no count before it stands for one. The product needs no check: at most 9999
        // times 10^21 is far below the int128 limit.
        group = (current == 0 ? 1 : current) * *scale;
        const auto sum = checked_add(total, group);
        if (!sum) return std::nullopt;
        total = *sum;
        groupScale = *scale;
        current = 0;
      }
      previous = Kind::Scale;
    } else {
      return std::nullopt;
    }
    read = true;
  }
  if (!read) return std::nullopt;
  return checked_add(total, current);
}

// The value of a leading "<teen or tens> hundred" at words[at], as hundreds.
std::optional<int128> hundredsHead(const std::vector<std::string_view>& words, std::size_t at) {
  if (words.size() - at < 2 || words[at + 1] != "hundred") return std::nullopt;
  // A scale word right after the hundreds multiplies them ("thirteen hundred thousand" is
  // 1300000): they are no head of their own.
  if (words.size() - at > 2 && lookUp(scales(), words[at + 2])) return std::nullopt;
  auto value = lookUp(ones(), words[at]);
  // The tens table has nothing under twenty, so "five hundred" and "ten hundred" make no head and
  // are left to generalLoop.
  if (!value || *value < 11) value = lookUp(tens(), words[at]);
  if (!value) return std::nullopt;
  return int128(*value) * 100;
}

// The views borrow from the strings, so `words` must outlive the result.
std::vector<std::string_view> views(const std::vector<std::string>& words) {
  return std::vector<std::string_view>(words.begin(), words.end());
}

}  // namespace

std::optional<char> digit_word_to_char(std::string_view word) {
  if (word == "o" || word == "oh" || word == "zero") return '0';
  static constexpr std::string_view kDigits[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (std::size_t i = 0; i < std::size(kDigits); ++i) {
    if (word == kDigits[i]) return static_cast<char>('1' + i);
  }
  return std::nullopt;
}

std::optional<int128> parse_word_sequence(const std::vector<std::string_view>& words) {
  // A year-like head ("nineteen hundred ...") adds its hundreds to the standard reading of the
  // words after it, and falls back to the general loop when they do not read. The rest may begin
  // with such a head again, so the heads are collected first and the values built from the
  // innermost outwards: tens of thousands of leading pairs cost no stack.
  std::vector<std::pair<std::size_t, int128>> heads;
  std::optional<int128> inner;
  std::size_t at = 0;
  while (true) {
    const auto head = hundredsHead(words, at);
    if (head && words.size() - at == 2) {
      inner = *head;
      break;
    }
    if (!head) {
      inner = generalLoop(words, at);
      break;
    }
    heads.emplace_back(at, *head);
    at += 2;
    // "nineteen hundred oh five" leaves "oh five", which reads as 5 and makes 1905; generalLoop
    // does not know "oh".
    if (words.size() - at >= 2 && allDigitWords(words, at)) {
      inner = digitRun(words, at);
      break;
    }
  }
  // For "nineteen hundred twenty five" the inner value 25 is added to the head 1900. Where the
  // inner part is empty or the sum overflows, generalLoop tries the words again from that head
  // onwards.
  for (auto level = heads.rbegin(); level != heads.rend(); ++level) {
    inner = inner ? checked_add(level->second, *inner) : std::nullopt;
    if (!inner) inner = generalLoop(words, level->first);
  }
  return inner;
}

std::string hyphens_as_blanks(std::string_view text) {
  std::string out(text);
  // The bounds leave out the first and last characters, so both neighbours exist; i + 1 < size
  // also holds for empty text, where size - 1 would wrap around.
  for (std::size_t i = 1; i + 1 < out.size(); ++i) {
    if (out[i] == '-' && tn::en::isLetter(out[i - 1]) && tn::en::isLetter(out[i + 1])) out[i] = ' ';
  }
  return out;
}

std::optional<int128> words_to_number(std::string_view text) {
  // The qualified name is needed because the new variable already hides the function in its own
  // initializer.
  const auto prepared = cardinal::prepared(text);
  if (!prepared) return std::nullopt;
  const auto& words = prepared->words;
  // "one two three" is 123 here; generalLoop would refuse a unit straight after a unit.
  if (words.size() >= 2 && !prepared->removed && allDigitWords(words, 0)) return digitRun(words, 0);
  return parse_word_sequence(views(words));
}

std::optional<int128> count_of_scale(std::string_view text, std::string_view scale) {
  const auto own = lookUp(scales(), scale);
  if (!own) return std::nullopt;
  // prepared refuses a lone "a", so it is answered before the general reading.
  if (text == "a") return 1;
  for (const auto word : quillory::text::splitAtWhiteSpace(text)) {
    const auto larger = lookUp(scales(), word);
    // Before "thousand", "one million two hundred" stops at "million"; before "million", "one
    // thousand" passes and gives 1000.
    if (larger && *larger > *own) return std::nullopt;
  }
  return words_to_number(text);
}

std::optional<int128> words_to_number_aviation(std::string_view text) {
  const auto prepared = cardinal::prepared(text);
  if (!prepared) return std::nullopt;
  const auto& words = prepared->words;
  if (words.size() >= 2 && !prepared->removed && allDigitWords(words, 0)) return digitRun(words, 0);
  const auto all = views(words);
  if (std::any_of(all.begin(), all.end(), isScale)) return parse_word_sequence(all);
  // Small numbers side by side are digit groups: "one twenty three" is 1 and 23, written 123.
  std::string digits;
  std::size_t groups = 0;
  for (std::size_t i = 0; i < all.size(); ++groups) {
    if (const auto ten = lookUp(tens(), all[i])) {
      const auto unit = i + 1 < all.size() ? lookUp(ones(), all[i + 1]) : std::nullopt;
      // Only one to nine join the tens before them. "twenty three" is the single group 23, while
      // "twenty twelve" is "20" and "12", written 2012.
      const bool joined = unit && *unit >= 1 && *unit <= 9;
      digits += std::to_string(*ten + (joined ? *unit : 0));
      i += joined ? 2 : 1;
    } else if (const auto one = lookUp(ones(), all[i])) {
      digits += std::to_string(*one);
      ++i;
    } else {
      return parse_word_sequence(all);
    }
  }
  if (groups == 1) return parse_word_sequence(all);
  return readDigits(digits);
}

std::optional<std::string> parse_signed(std::string_view text, Reading reading) {
  const std::string trimmed = quillory::text::trimmed(text);
  const std::string lower = quillory::text::toLower(trimmed);
  if (lower == "zero") return trimmed;
  if (lower == "twelve" && trimmed.find(' ') == std::string::npos) {
    const auto first = quillory::text::scalars(trimmed);
    // "Twelve" is returned as it stands, while "twelve" goes on and becomes "12".
    if (!first.empty() && quillory::text::isUppercase(first.front())) return trimmed;
  }
  std::string_view number = lower;
  bool negative = false;
  for (const std::string_view sign : {"minus ", "negative "}) {
    if (tn::en::startsWith(number, sign)) {
      number.remove_prefix(sign.size());
      negative = true;
      break;
    }
  }
  // The reading alone decides whether this is a number, so a digit run too long for 128 bits
  // yields nothing even though its figures could be copied.
  const auto value = reading(number);
  if (!value) return std::nullopt;
  // Digits said one by one are written as said, leading zeros too ("oh two three" -> "023").
  const auto words = prepared(number);
  // This repeats the test by which the readings recognise a digit run; the two must change
  // together, or the figures written could differ from the value read.
  const bool digitsSaid = words && words->words.size() >= 2 && !words->removed && allDigitWords(words->words, 0);
  std::string digits;
  if (digitsSaid) {
    for (const auto& word : words->words) digits += *digit_word_to_char(word);
  }
  return (negative ? "-" : "") + (digitsSaid ? digits : to_decimal(*value));
}

}  // namespace textnorm::itn::en::cardinal
