#include "textnorm/itn/de/Cardinal.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace textnorm::itn::de::cardinal {
namespace {

using Table = std::unordered_map<std::string_view, Int128>;

// "zwo" is "zwei" as said on the telephone and over a loudspeaker, where it cannot be heard as "drei".
const Table& ones() {
  static const Table table = {
      {"null", 0},       {"eins", 1},      {"ein", 1},       {"eine", 1},       {"einer", 1},      {"zwei", 2},       {"zwo", 2},
      {"drei", 3},       {"vier", 4},      {"fünf", 5},      {"sechs", 6},      {"sieben", 7},     {"acht", 8},
      {"neun", 9},       {"zehn", 10},     {"elf", 11},      {"zwölf", 12},     {"dreizehn", 13},  {"vierzehn", 14},
      {"fünfzehn", 15},  {"sechzehn", 16}, {"siebzehn", 17}, {"achtzehn", 18},  {"neunzehn", 19},
  };
  return table;
}

const Table& tens() {
  static const Table table = {
      {"zwanzig", 20}, {"dreißig", 30}, {"dreissig", 30}, {"vierzig", 40}, {"fünfzig", 50},
      {"sechzig", 60}, {"siebzig", 70}, {"achtzig", 80},  {"neunzig", 90},
  };
  return table;
}

constexpr Int128 power(int exponent) {
  Int128 value = 1;
  for (int k = 0; k < exponent; ++k) value *= 10;
  return value;
}

const Table& scales() {
  static const Table table = {
      {"hundert", 100},           {"tausend", 1000},          {"million", power(6)},      {"millionen", power(6)},
      {"milliarde", power(9)},    {"milliarden", power(9)},   {"billion", power(12)},     {"billionen", power(12)},
      {"billiarde", power(15)},   {"billiarden", power(15)},  {"trillion", power(18)},    {"trillionen", power(18)},
  };
  return table;
}

// Every word before the words that are its prefixes, so the first match is the longest.
constexpr std::array<std::string_view, 46> kSplitVocabulary = {
    "trillionen", "trillion", "billiarden", "billiarde", "billionen", "billion",  "milliarden", "milliarde", "millionen",
    "million",    "tausend",  "hundert",    "und",       "neunzehn",  "achtzehn", "siebzehn",   "sechzehn",  "fünfzehn",
    "vierzehn",   "dreizehn", "zwölf",      "elf",       "neunzig",   "achtzig",  "siebzig",    "sechzig",   "fünfzig",
    "vierzig",    "dreißig",  "dreissig",   "zwanzig",   "sieben",    "einer",    "eine",       "eins",      "ein",
    "neun",       "acht",     "fünf",       "vier",      "drei",      "zwei",     "zwo",        "sechs",     "zehn",       "null",
};

constexpr std::array<std::string_view, 14> kDigitWords = {"null", "eins", "ein",  "eine", "einer", "zwei", "zwo", "drei",
                                                          "vier", "fünf", "sechs", "sieben", "acht", "neun"};

constexpr std::array<std::string_view, 12> kSignalWords = {
    "hundert", "tausend",   "million",    "millionen", "milliarde", "milliarden",
    "billion", "billionen", "billiarde",  "billiarden", "trillion", "trillionen"};
constexpr std::array<std::string_view, 8> kSignalParts = {"hundert",  "tausend",  "million", "milliard",
                                                          "billion", "billiard", "trillion", "und"};

bool isKnownWord(std::string_view word) {
  return ones().count(word) || tens().count(word) || scales().count(word) || word == "minus" || word == "und";
}

// The parts of one compound word, or none when the vocabulary does not cover it wholly.
std::optional<std::vector<std::string_view>> decompose(std::string_view word) {
  std::vector<std::string_view> parts;
  while (!word.empty()) {
    bool found = false;
    for (const auto part : kSplitVocabulary) {
      if (starts_with(word, part)) {
        parts.push_back(part);
        word.remove_prefix(part.size());
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return parts;
}

std::string replacedAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, at)) {
    out.append(text.substr(at, hit - at)).append(to);
    at = hit + from.size();
  }
  out.append(text.substr(at));
  return out;
}

bool add(Int128& into, Int128 value) { return !__builtin_add_overflow(into, value, &into); }
bool multiply(Int128& into, Int128 value) { return !__builtin_mul_overflow(into, value, &into); }

bool isSignalWord(std::string_view word) {
  for (const auto signal : kSignalWords) {
    if (word == signal) return true;
  }
  if (word == "und" || word == "minus") return true;
  if (word.size() < 10) return false;
  for (const auto part : kSignalParts) {
    if (contains(word, part)) return true;
  }
  return false;
}

}  // namespace

std::string split_compounds(std::string_view text) {
  // A hyphen joins number words between their letters; a dash standing alone or at a word's edge
  // is the sentence's (a list's dash, "- fünf Äpfel") and leaves the word no number word.
  const std::string copy = itn::en::cardinal::hyphens_as_blanks(text);
  std::string out;
  for (const auto word : quillory::text::splitAtWhiteSpace(copy)) {
    if (!out.empty()) out += ' ';
    if (isKnownWord(word)) {
      out += word;
      continue;
    }
    const auto parts = decompose(word);
    if (!parts) {
      out += word;
      continue;
    }
    for (std::size_t k = 0; k < parts->size(); ++k) {
      if (k > 0) out += ' ';
      out += (*parts)[k];
    }
  }
  return out;
}

bool is_scale_word(std::string_view word) { return scales().count(word) != 0; }

std::optional<Int128> words_to_number(std::string_view text) {
  const std::string split = split_compounds(text);
  std::vector<std::string_view> words;
  // "und" joins a unit to the tens after it ("vier und zwanzig") or follows "hundert" or
  // "tausend" ("hundert und fünf"), and a unit follows no unit: "vier und sieben" and "zwei drei"
  // are two numbers of a sentence, not 11 and 5.
  const auto isUnit = [](std::string_view word) {
    const auto one = ones().find(word);
    return one != ones().end() && one->second >= 1 && one->second <= 9;
  };
  const auto all = quillory::text::splitAtWhiteSpace(split);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string_view word = all[i];
    if (word == "und") {
      const bool last = i + 1 == all.size();
      const bool beforeTens = i > 0 && !last && isUnit(all[i - 1]) && tens().count(all[i + 1]) != 0;
      const bool afterScale = i > 0 && !last && (all[i - 1] == "hundert" || all[i - 1] == "tausend");
      if (!beforeTens && !afterScale) return std::nullopt;
      continue;
    }
    if (!words.empty() && isUnit(word) && isUnit(words.back())) return std::nullopt;
    // The tens follow their unit only after "und" ("drei und zwanzig"); "drei zwanzig" is a price
    // said the short way or two numbers, never 23, and one tens word follows no other.
    if (i > 0 && tens().count(word) != 0 && (isUnit(all[i - 1]) || tens().count(all[i - 1]) != 0)) return std::nullopt;
    words.push_back(word);
  }
  if (words.empty()) return std::nullopt;
  if (words.size() == 1) {
    if (const auto one = ones().find(words[0]); one != ones().end()) {
      if (one->second == 0) return std::nullopt;
      return one->second;
    }
    if (const auto ten = tens().find(words[0]); ten != tens().end()) return ten->second;
    // "hundert" alone is how a hundred is said ("hundert euro"); the larger scale words alone are
    // nouns that want a number before them.
    if (words[0] == "hundert") return 100;
    return std::nullopt;
  }
  // Past 128 bits there is no value: a wrapped one would be a wrong number.
  Int128 total = 0, thousands = 0, current = 0;
  // Below a hundred a group holds one number word, or a unit with "und" and its tens: a word of
  // one to ninety-nine after a group's ones or teens or tens ("zwölf vierunddreißig",
  // "vierunddreißig sechsundfünfzig") starts another number, which is no part of this one.
  bool tensMayFollow = false;
  // A scale counts the words since the scale before it, which is larger: "hundert zweihundert" and
  // "tausend zweitausend" are two numbers, never 10200 and 3000 (a scale right after a scale
  // multiplies it: "hundert hundert", "tausend millionen").
  Int128 lastLarge = 0;
  for (const auto word : words) {
    if (const auto scale = scales().find(word); scale != scales().end()) {
      const Int128 value = scale->second;
      if (value == 100) {
        if (current == 0) {
          current = 100;
        } else if ((current > 100 && current % 100 != 0) || !multiply(current, 100)) {
          return std::nullopt;
        }
      } else if (value == 1000) {
        Int128 added = current == 0 ? 1 : current;
        if ((thousands != 0 && current != 0) || !multiply(added, 1000) || !add(thousands, added)) return std::nullopt;
        current = 0;
      } else {
        if (lastLarge != 0 && value >= lastLarge && (thousands != 0 || current != 0)) return std::nullopt;
        lastLarge = value;
        Int128 group = 0;
        if (!add(group, thousands) || !add(group, current)) return std::nullopt;
        if (group == 0) group = 1;
        if (!multiply(group, value) || !add(total, group)) return std::nullopt;
        thousands = 0;
        current = 0;
      }
      continue;
    }
    auto number = ones().find(word);
    const bool isTens = number == ones().end();
    if (isTens) {
      number = tens().find(word);
      if (number == tens().end()) return std::nullopt;
    }
    if (current % 100 != 0 && !(isTens && tensMayFollow)) return std::nullopt;
    tensMayFollow = !isTens && current % 100 == 0 && isUnit(word);
    if (!add(current, number->second)) return std::nullopt;
  }
  Int128 result = total;
  if (!add(result, thousands) || !add(result, current) || result == 0) return std::nullopt;
  return result;
}

std::optional<std::string> parse(std::string_view span) {
  std::string t = lowered_trimmed(span);
  if (t.empty()) return std::nullopt;
  for (const auto word : kDigitWords) {
    if (t == word) return t;
  }
  if (contains(t, " ")) {
    bool signalled = false;
    for (const auto word : quillory::text::splitAtWhiteSpace(t)) signalled = signalled || isSignalWord(word);
    if (!signalled) return std::nullopt;
  }
  const bool negative = starts_with(t, "minus ");
  const auto value = words_to_number(std::string_view(t).substr(negative ? 6 : 0));
  if (!value) return std::nullopt;
  return (negative ? "-" : "") + to_digits(*value);
}

}  // namespace textnorm::itn::de::cardinal
