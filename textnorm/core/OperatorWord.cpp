#include "textnorm/core/OperatorWord.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/Determiner.h"
#include "textnorm/core/SubjectPronoun.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace textnorm {

bool is_operator_word(std::string_view language, std::string_view words) {
  const std::string lower = quillory::text::toLower(words);
  if (language == "en") return lower == "plus" || lower == "equals";
  if (language == "fr") return lower == "plus" || lower == "égal";
  return false;
}

bool minus_is_no_sign(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language) {
  if ((language != "en" && language != "de") || start == 0 || start >= tokens.size() || tokens[start].separator.empty() ||
      quillory::text::toLower(tokens[start].text) != "minus") {
    return false;
  }
  const std::string before = quillory::text::toLower(tokens[start - 1].text);
  if (before.empty() || !quillory::text::hasLetterOrNumber(before)) return false;
  // "it's": the form of "be" after its apostrophe.
  if (before == "s" && start >= 2 && is_apostrophe(tokens[start - 2])) return false;
  static constexpr std::string_view kAbout[] = {"about", "around", "roughly", "nearly", "almost", "like", "approximately",
                                                "etwa", "ungefähr", "circa", "fast", "knapp", "rund"};
  if (std::find(std::begin(kAbout), std::end(kAbout), before) != std::end(kAbout)) return false;
  if (before == "plus") return true;
  // "plus or minus" is the word; "or" after anything else offers a second number, its sign said
  // ("two or minus three degrees").
  if (before == "or" || before == "oder") return start >= 2 && quillory::text::toLower(tokens[start - 2].text) == "plus";
  // A word after a determiner is a noun, though a verb be spelled so ("the total minus ...").
  if (start >= 2 && is_determiner(language, tokens[start - 2].text, false)) return true;
  if (is_copula(language, before) || is_modal(language, before) || has_a_past_ending(language, before) ||
      is_a_verb(language, before, true) || is_preposition_before_noun(language, before) ||
      is_perfect_auxiliary(language, before)) {
    return false;
  }
  // A German verb in "-t" ("es hat minus fünf", "zeigt minus drei").
  if (language == "de" && before.size() > 2 && before.back() == 't') return false;
  static constexpr std::string_view kGermanQuantifiers[] = {"alle", "alles", "jeder", "jede", "jedes", "viele", "beide"};
  return is_quantifier(language, before) ||
         std::find(std::begin(kGermanQuantifiers), std::end(kGermanQuantifiers), before) != std::end(kGermanQuantifiers) ||
         !is_function_word(language, before);
}

}  // namespace textnorm
