/*
 * Reads written ordinals by cutting off the two-letter suffix, parsing the digits before it and
 * comparing the suffix with the one the number calls for. A match goes through the cardinal words,
 * whose last word is then made ordinal; a mismatch keeps the cardinal or the digits and speaks the
 * suffix after them. A hyphenated word is split off first and the part before it parsed by the
 * same function.
 */
#include "textnorm/tn/en/Ordinal.h"

#include "textnorm/tn/en/NumberWords.h"

#include <algorithm>
#include <unordered_map>

namespace textnorm::tn::en::ordinal {
namespace {

// The number words whose ordinal is not the word with "th" after it.
const std::unordered_map<std::string_view, std::string_view>& ordinalForms() {
  static const std::unordered_map<std::string_view, std::string_view> forms{
      {"one", "first"},        {"two", "second"},       {"three", "third"},     {"five", "fifth"},
      {"eight", "eighth"},     {"nine", "ninth"},       {"twelve", "twelfth"},  {"twenty", "twentieth"},
      {"thirty", "thirtieth"}, {"forty", "fortieth"},   {"fifty", "fiftieth"},  {"sixty", "sixtieth"},
      {"seventy", "seventieth"}, {"eighty", "eightieth"}, {"ninety", "ninetieth"},
  };
  return forms;
}

std::string_view expectedSuffix(int64_t n) {
  const int64_t last = n % 10, lastTwo = n % 100;
  // The teens come before the last-digit tests: 112 ends in 2 but takes "th", while 122 takes
  // "nd".
  if (lastTwo >= 11 && lastTwo <= 13) return "th";
  if (last == 1) return "st";
  if (last == 2) return "nd";
  if (last == 3) return "rd";
  return "th";
}

}  // namespace

std::string words_to_ordinal(std::string_view cardinalWords) {
  const auto parts = words(cardinalWords);
  if (parts.empty()) return std::string(cardinalWords);
  const auto& forms = ordinalForms();
  const auto found = forms.find(parts.back());
  // A last word without an entry takes a plain "th": "two hundred" -> "two hundredth". The words
  // before it stay cardinal in both branches.
  if (found == forms.end()) {
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : " ") + part;
    return joined + "th";
  }
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) out += parts[i] + " ";
  return out + std::string(found->second);
}

std::string number_to_ordinal_words(int64_t n) { return words_to_ordinal(number_to_words(n)); }

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  // An ordinal joined by a hyphen to the word it ranks ("3rd-floor", "21st-century") is the
  // ordinal and the word.
  if (const auto hyphen = text.find('-'); hyphen != std::string::npos && hyphen + 1 < text.size()) {
    const std::string_view word = std::string_view(text).substr(hyphen + 1);
    if (!std::all_of(word.begin(), word.end(), isLetter)) return std::nullopt;
    const std::string_view written = std::string_view(text).substr(0, hyphen);
    // The part before the first hyphen holds no hyphen itself, so the recursion goes one level
    // deep.
    const auto ordinal = parse(written);
    // Only an ordinal with its own suffix ("3th-floor" stays as written).
    if (!ordinal || endsWith(*ordinal, " " + std::string(written.substr(written.size() - 2)))) return std::nullopt;
    return *ordinal + " " + std::string(word);
  }
  if (text.size() < 2) return std::nullopt;
  const std::string_view suffix = std::string_view(text).substr(text.size() - 2);
  if (suffix != "st" && suffix != "nd" && suffix != "rd" && suffix != "th") return std::nullopt;
  const std::string number = remove_commas(std::string_view(text).substr(0, text.size() - 2));
  if (!allDigits(number)) return std::nullopt;
  const auto value = parseInt64(number);
  if (!value) return std::nullopt;
  if (suffix == expectedSuffix(*value)) return number_to_ordinal_words(*value);
  // A mismatch above 99 is read digit by digit: "103th" -> "one zero three th".
  const std::string spoken = *value > 99 ? spell_digits(number) : number_to_words(*value);
  return spoken + " " + std::string(suffix);
}

}  // namespace textnorm::tn::en::ordinal
