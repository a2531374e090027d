#include "textnorm/core/CountedNoun.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/Determiner.h"
#include "textnorm/core/SubjectPronoun.h"
#include "textnorm/core/WordList.h"

#include <algorithm>

namespace textnorm {
namespace {

// Words of time a count of them is said before, alone or in the plural ("a 3-4 day trip").
constexpr std::string_view kCountedTimeWords[] = {"second", "seconds", "minute", "minutes", "hour",    "hours",
                                                  "day",    "days",    "week",   "weeks",   "month",   "months",
                                                  "year",   "years",   "decade", "decades", "century", "centuries"};
// Plurals without an "s".
constexpr std::string_view kIrregularPlurals[] = {"people", "men", "women", "children", "feet", "teeth", "mice", "geese"};

bool englishCountedNoun(std::string_view word) {
  if (listed(kCountedTimeWords, word) || listed(kIrregularPlurals, word)) return true;
  if (word.size() < 3 || word.back() != 's' || !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return false;
  }
  const std::string_view before = word.substr(word.size() - 2, 1);
  if (before == "s" || before == "u" || before == "i") return false;
  // The forms of "be" and "have" in "-s", which no verb list holds as verbs.
  if (word == "was" || word == "has") return false;
  return !is_function_word("en", word) && !is_chiefly_a_verb("en", word);
}

bool lettersOnly(std::u32string_view scalars) {
  return !scalars.empty() && std::all_of(scalars.begin(), scalars.end(), [](char32_t c) { return quillory::text::isLetter(c); });
}

}  // namespace

bool is_counted_noun(std::string_view language, std::string_view word) {
  if (language == "en") return englishCountedNoun(word);
  const std::u32string scalars = quillory::text::scalars(word);
  if (!lettersOnly(scalars) || is_discourse_word(language, word)) return false;
  if (language == "de") return scalars.size() >= 2 && quillory::text::isUppercase(scalars.front());
  if (language != "es" && language != "fr") return false;
  const std::string lower = quillory::text::toLower(word);
  const char last = lower.back();
  if (scalars.size() < 3 || (last != 's' && !(language == "fr" && last == 'x'))) return false;
  return !is_function_word(language, lower) && !is_a_verb(language, lower, true);
}

}  // namespace textnorm
