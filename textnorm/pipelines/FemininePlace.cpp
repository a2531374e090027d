/*
 * Rewrites a German text word by word: a dotted number that passes the checks on its shape and on
 * the two words before it is put to `say` inside a probe phrase, and the ordinal is cut out of the
 * answer; a word failing any check goes back as written.
 */
#include "textnorm/pipelines/FemininePlace.h"

#include "textnorm/core/WordList.h"
#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <vector>

namespace textnorm::fst {
namespace {

// Singular forms of "werden" and "sein", lowered.
constexpr std::string_view kBecomingVerbs[] = {"wurde", "wird", "würde", "war", "ist", "wäre"};

}  // namespace

std::string with_feminine_places_said(std::string_view text, std::string_view code,
                                      const std::function<std::string(std::string_view)>& say) {
  if (code != "de") return std::string(text);
  return with_words_rewritten(text, [&](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    const std::size_t digits = std::find_if_not(word.begin(), word.end(), tn::en::isDigit) - word.begin();
    // An empty word stops at `digits == 0`, before `word[0]` is read, and `i < 2` keeps `i - 2`
    // below from wrapping round.
    if (digits == 0 || digits > 3 || word[0] == '0' || word.size() != digits + 1 || word.back() != '.' || i < 2) return std::string(word);
    // A word with a mark after it gives an empty string, which matches nothing, so "sie," does not
    // count.
    const auto exact = [&](std::size_t at) { return bare_word(sentence[at]).size() == sentence[at].size() ? bare_word(sentence[at]) : std::string(); };
    const bool woman = (exact(i - 2) == "sie" && textnorm::listed(kBecomingVerbs, exact(i - 1))) ||
                       (exact(i - 1) == "sie" && textnorm::listed(kBecomingVerbs, exact(i - 2)));
    if (!woman) return std::string(word);
    const std::string said = say("die " + std::string(word) + " Frau");
    // "die dritte Frau" has 15 bytes: `end` is 10 and the ordinal the 6 from 4 on. A shorter
    // answer than 9 leaves `end` 0, which keeps `compare` in range.
    const std::size_t end = said.size() >= 9 ? said.size() - 5 : 0;
    const std::string_view ordinal = end > 4 ? std::string_view(said).substr(4, end - 4) : std::string_view();
    const bool oneWord = said.compare(0, 4, "die ") == 0 && said.compare(end, 5, " Frau") == 0 && !ordinal.empty() &&
                         std::none_of(ordinal.begin(), ordinal.end(), [](char c) { return c == ' ' || c == '.' || tn::en::isDigit(c); });
    if (!oneWord) return std::string(word);
    return std::string(ordinal).append(i + 1 == sentence.size() ? "." : "");
  });
}

}  // namespace textnorm::fst
