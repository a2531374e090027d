#include "textnorm/itn/de/Electronic.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Measure.h"
#include "textnorm/itn/de/Money.h"
#include "textnorm/itn/de/Words.h"
#include "textnorm/itn/en/AddressNumbers.h"
#include "textnorm/itn/en/AddressParts.h"
#include "textnorm/itn/en/AddressSayings.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace textnorm::itn::de::electronic {
namespace {

constexpr std::pair<std::string_view, std::string_view> kSpokenSymbols[] = {
    {"at", "@"},          {"punkt", "."},        {"doppelpunkt", ":"}, {"slash", "/"},
    {"bindestrich", "-"}, {"minus", "-"},        {"unterstrich", "_"},  {"tilde", "~"},       {"fragezeichen", "?"},
    {"gleichheitszeichen", "="}, {"null", "0"},  {"eins", "1"},        {"eine", "1"},
    {"ein", "1"},         {"zwei", "2"},         {"drei", "3"},        {"vier", "4"},
    {"fünf", "5"},        {"sechs", "6"},        {"sieben", "7"},      {"acht", "8"},
    {"neun", "9"},
};

std::string_view written(std::string_view word) {
  for (const auto& [spoken, symbol] : kSpokenSymbols) {
    if (word == spoken) return symbol;
  }
  return word;
}

}  // namespace

std::optional<std::string> parse(std::string_view span) {
  std::string t;
  for (const auto& word : en::with_address_sayings_plain(quillory::text::splitAtWhiteSpace(lowered_trimmed(span)), "de")) {
    t += (t.empty() ? "" : " ") + word;
  }
  if (!contains(t, " at ") && !contains(t, "doppelpunkt") && !contains(t, " punkt ")) return std::nullopt;
  const auto isNumberWord = [](std::string_view word) { return cardinal::words_to_number(word).has_value(); };
  const auto isDigit = [](std::string_view word) {
    const auto value = cardinal::words_to_number(word);
    return value && *value < 10;
  };
  if (en::name_says_an_amount(t, {"at"}, "punkt", {{money::parse, measure::parse}, isNumberWord, isDigit, "zwei"})) {
    return std::nullopt;
  }
  static const en::AddressNumberWords kNumberWords{
      "punkt", {"doppelpunkt"}, "slash", {"null", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun"},
      cardinal::words_to_number, {"at"}};
  // "Schrägstrich" is the German word for the slash that many say by its English name.
  std::vector<std::string_view> said = quillory::text::splitAtWhiteSpace(t);
  std::replace(said.begin(), said.end(), std::string_view("schrägstrich"), std::string_view("slash"));
  // "ein" after an address is the prefix of the sentence's verb ("gib ... punkt de ein", "tippe
  // ... punkt eins ein"): a digit said last is "eins".
  if (!said.empty() && said.back() == "ein") return std::nullopt;
  const auto spoken = en::with_address_numbers_spelled(said, kNumberWords);
  const std::vector<std::string_view> words(spoken.begin(), spoken.end());
  if (words.size() < 3) return std::nullopt;
  std::string out;
  en::AddressParts parts;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto word = words[i];
    if (en::holds_sentence_mark(word)) return std::nullopt;
    // Articles, pronouns, prepositions and "ist" of the sentence ("ein" and "eine" are digits here).
    static const std::vector<std::string_view> kSentenceWords = {
        "ist", "an",  "und",  "oder", "der",  "die",  "das", "den", "dem", "des",  "mein", "meine", "dein",
        "deine", "sein", "seine", "ihr", "ihre", "mir", "mich", "dir", "dich", "ihm", "uns", "von", "zu",
        "für", "mit", "bei",  "auf",  "in",   "im",   "am",  "um",  "es",  "er",   "sie",  "wir",  "ich",
        "du",  "nicht"};
    const auto separatorAt = [&](std::size_t k) {
      const std::string_view symbol = written(words[k]);
      return symbol != words[k] && !(symbol[0] >= '0' && symbol[0] <= '9');
    };
    // A word between two separators is a label, and so is one the hyphen joins to the next
    // ("meine bindestrich seite punkt de").
    const bool betweenSeparators = i + 1 < words.size() && ((i > 0 && separatorAt(i - 1) && separatorAt(i + 1)) ||
                                                            words[i + 1] == "bindestrich");
    if (en::is_sentence_word(word, i > 0 && words[i - 1] == "punkt", betweenSeparators, kSentenceWords)) return std::nullopt;
    // "at" after "punkt" is Austria's ending ("beispiel punkt at"), never a second "@"; "gleich" in
    // a query is its "=" ("fragezeichen q gleich katzen").
    const std::string_view symbol = i > 0 && word == "at" && words[i - 1] == "punkt"   ? word
                                    : word == "gleich" && out.find('?') != std::string::npos ? std::string_view("=")
                                                                                         : written(word);
    const bool digit = symbol.size() == 1 && symbol[0] >= '0' && symbol[0] <= '9';
    const en::AddressWord kind = symbol == word ? en::spelled_or_plain(word)
                                 : digit        ? en::AddressWord::spelled
                                 : symbol == "/" ? en::AddressWord::pathSeparator
                                                : en::AddressWord::separator;
    if (!parts.take(kind)) return std::nullopt;
    out += symbol;
  }
  if (!en::is_whole_address(out)) return std::nullopt;
  return out;
}

}  // namespace textnorm::itn::de::electronic
