#include "textnorm/core/SpokenCode.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CodeWord.h"
#include "textnorm/core/CountedNoun.h"
#include "textnorm/core/WordList.h"
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Telephone.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/itn/en/Telephone.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/itn/fr/Telephone.h"

#include <algorithm>
#include <string>

namespace textnorm {
namespace {

std::string lower(const Pretoken& token) { return quillory::text::toLower(token.text); }

// Whether the words before `start` name a code of `language`: the name, a word that names it
// after "code", a join and a colon, or the word for a number, "of", a kind, a join and a colon,
// five words at most, a word and an apostrophe glued to it one word ("c'est", "d'ordine").
bool codeBefore(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language) {
  std::vector<std::string> before;
  for (std::size_t k = start - std::min<std::size_t>(start, 8); k < start; ++k) {
    const bool glued = !before.empty() && tokens[k].separator.empty() && (is_apostrophe(tokens[k]) || is_apostrophe(tokens[k - 1]));
    if (glued) {
      before.back() += is_apostrophe(tokens[k]) ? std::string("'") : lower(tokens[k]);
    } else {
      before.push_back(lower(tokens[k]));
    }
  }
  return names_code(language, before);
}

// Whether the word right before `start` labels a room, a platform or a gate in German, Spanish or
// French, whose number is said digit by digit or in a pair and digits as a code's is ("zimmer
// zwanzig eins" is "zimmer 201", "chambre quatre zéro cinq" "chambre 405"; English reads its
// labels' numbers in its classifier), or is the German article of a number said to dial after a
// verb of calling ("ruf die eins eins null an" is "ruf die 110 an").
bool roomOrDialBefore(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language) {
  if (start == 0 || tokens[start].separator.empty()) return false;
  static constexpr std::string_view kGerman[] = {"zimmer", "raum", "büro", "gleis", "flugsteig", "sitzplatz", "zimmernummer"};
  static constexpr std::string_view kSpanish[] = {"habitación", "sala", "oficina", "despacho", "andén", "aula"};
  static constexpr std::string_view kFrench[] = {"chambre", "salle", "bureau", "quai", "bâtiment"};
  const std::string before = lower(tokens[start - 1]);
  if ((language == "de" && listed(kGerman, before)) || (language == "es" && listed(kSpanish, before)) ||
      (language == "fr" && listed(kFrench, before))) {
    return true;
  }
  return start >= 2 && !tokens[start - 1].separator.empty() && dials_number_after(language, lower(tokens[start - 2]), before);
}

// How many times a word says the digit after it in `language`.
std::size_t repeats(std::string_view language, std::string_view word) {
  if (language == "de") return word == "doppel" ? 2 : 0;
  if (language == "es") return word == "doble" ? 2 : word == "triple" ? 3 : 0;
  return word == "double" ? 2 : word == "triple" ? 3 : 0;
}

std::optional<itn::en::int128> numberOf(std::string_view language, std::string_view words) {
  if (language == "de") return itn::de::cardinal::words_to_number(words);
  if (language == "en") return itn::en::cardinal::words_to_number(words);
  if (language == "es") return itn::es::cardinal::words_to_number(words);
  return itn::fr::cardinal::words_to_number(words);
}

}  // namespace

bool dials_number_after(std::string_view language, std::string_view verb, std::string_view article) {
  static constexpr std::string_view kDialing[] = {"ruf", "rufe", "rufen", "wähl", "wähle", "wählen", "anrufen"};
  return language == "de" && article == "die" && listed(kDialing, verb);
}

std::optional<char> spoken_digit(std::string_view language, std::string_view word) {
  if (language == "de") return word == "ein" || word == "eine" ? std::nullopt : itn::de::telephone::digit_char(word);
  if (language == "en") return itn::en::telephone::digit_char(word);
  if (language == "es") {
    // "un" is the article ("un dos" is no code).
    const auto digit = word == "un" ? std::nullopt : itn::es::cardinal::word_to_digit(word);
    return digit ? std::optional<char>(static_cast<char>('0' + *digit)) : std::nullopt;
  }
  if (const auto value = itn::fr::telephone::digit_value(word)) return static_cast<char>('0' + *value);
  return std::nullopt;
}

std::optional<std::pair<std::string, std::size_t>> spoken_pair_at(const std::vector<Pretoken>& tokens, std::size_t k,
                                                                   std::size_t endLimit, std::string_view language) {
  constexpr std::size_t kLongestPair = 3;
  if (spoken_digit(language, lower(tokens[k]))) return std::nullopt;
  std::size_t last = k + 1;
  for (std::size_t words = 1; last < endLimit; ++last) {
    if (!tokens[last].separator.empty() && ++words > kLongestPair) break;
  }
  // The longest run that says the number: a mark glued after it is none of it.
  for (std::size_t end = last; end > k; --end) {
    const auto value = numberOf(language, quillory::text::toLower(join_span(tokens, k, end)));
    if (value && *value >= 10 && *value <= 99) return std::pair{itn::en::to_decimal(*value), end - k};
  }
  return std::nullopt;
}

std::optional<SpanMatch> spoken_code(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                     std::string_view language, const NumberWordTest& isNumberWord) {
  if (language != "de" && language != "fr" && language != "en" && language != "es") return std::nullopt;
  const bool code = codeBefore(tokens, start, language);
  if (!code && !roomOrDialBefore(tokens, start, language)) return std::nullopt;
  const auto apart = [&](std::size_t k) { return k < endLimit && !tokens[k].separator.empty(); };
  std::string digits;
  std::size_t k = start, said = 0, pairs = 0;
  while (apart(k)) {
    const std::string word = lower(tokens[k]);
    const std::size_t times = repeats(language, word);
    const auto repeated = times != 0 && apart(k + 1) ? spoken_digit(language, lower(tokens[k + 1])) : std::nullopt;
    if (repeated) {
      digits.append(times, *repeated);
      k += 2;
    } else if (const auto digit = spoken_digit(language, word)) {
      digits += *digit;
      ++k;
    } else if (const auto pair = spoken_pair_at(tokens, k, endLimit, language)) {
      // A pair among the digits, as postal codes and PINs are said ("zwölf eins drei" is 1213,
      // "soixante-quinze zéro zéro un" 75001).
      digits += pair->first;
      k += pair->second;
      ++pairs;
    } else {
      break;
    }
    ++said;
  }
  // Two digits at least, and a pair only among other numbers, three digits or more in all.
  if (digits.size() < 2 || (pairs > 0 && (said < 2 || digits.size() < 3))) return std::nullopt;
  // The last digit word and a word after it that say one number ("zwei hundert", "quatre vingts")
  // end no code.
  if (k < tokens.size() && !tokens[k].separator.empty() && isNumberWord(lower(tokens[k - 1]) + " " + lower(tokens[k]))) {
    return std::nullopt;
  }
  // A room's last digit before a noun it counts counts that noun ("zimmer zwölf drei leute").
  if (!code && k < tokens.size() && !tokens[k].separator.empty() &&
      (is_counted_noun(language, lower(tokens[k])) || (language == "de" && is_german_counted_by_small_number(tokens[k].text)))) {
    return std::nullopt;
  }
  return SpanMatch{digits, k};
}

}  // namespace textnorm
