/*
 * Turns a word in "-ten" into one in "-te" when the word before it is a listed article and the
 * word after it is a listed noun or a compound of one. Each word is decided from its two
 * neighbours, and the words themselves are handed over by with_words_rewritten. Whatever fails a
 * test is returned as it came.
 */
#include "textnorm/pipelines/AdjectivalNoun.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/WordList.h"
#include "textnorm/pipelines/DashedPair.h"

#include <vector>

namespace textnorm::fst {
namespace {

// The nouns of adjectives and participles said of people, in the nominative singular.
constexpr std::string_view kAdjectivalNouns[] = {
    "Deutsche", "Angestellte", "Bekannte", "Verwandte", "Beamte", "Abgeordnete", "Befragte", "Beschäftigte", "Geflüchtete",
    "Behinderte", "Verletzte", "Tote", "Kranke", "Erwachsene", "Jugendliche", "Arbeitslose", "Obdachlose", "Freiwillige",
    "Gläubige", "Heilige", "Fremde", "Alte", "Selbstständige", "Selbständige", "Verdächtige", "Gefangene", "Betroffene",
    "Verlobte", "Geliebte", "Vorgesetzte", "Intellektuelle", "Prominente", "Schuldige", "Überlebende", "Reisende",
    "Studierende", "Lehrende", "Lernende", "Vorsitzende", "Auszubildende", "Alleinerziehende", "Teilnehmende", "Mitwirkende",
    "Anwesende", "Reiche", "Arme", "Blinde", "Gehörlose", "Geimpfte", "Ungeimpfte", "Infizierte", "Versicherte", "Berufstätige",
    "Wahlberechtigte", "Minderjährige", "Volljährige", "Ehrenamtliche", "Sachverständige", "Beauftragte", "Delegierte",
    "Angehörige", "Hinterbliebene", "Vertriebene", "Bedürftige", "Pflegebedürftige", "Verstorbene"};

// A listed noun shorter than this is no compound's last part: "Spalte" ends as "Alte" does.
constexpr std::size_t kShortestCompoundEnd = 7;

constexpr std::string_view kArticles[] = {"der", "jeder", "dieser", "jener"};

// A whole word must match with its capital, while a compound is compared in lower case, since the
// noun loses its capital inside one: "Bundestagsabgeordnete" ends in "abgeordnete".
bool adjectivalNoun(std::string_view word) {
  const std::string lowered = quillory::text::toLower(word);
  for (const std::string_view noun : kAdjectivalNouns) {
    if (word == noun) return true;
    const std::string end = quillory::text::toLower(noun);
    // The length is in bytes, so "Kranke" with 6 matches only alone. The word must be longer than
    // the ending, which keeps a lone "angestellte" from matching.
    if (noun.size() >= kShortestCompoundEnd && lowered.size() > end.size() && lowered.compare(lowered.size() - end.size(), end.size(), end) == 0) {
      return true;
    }
  }
  return false;
}

bool endsWith(std::string_view word, std::string_view end) { return word.size() > end.size() && word.substr(word.size() - end.size()) == end; }

}  // namespace

std::string with_nominative_ordinals_before_adjectival_nouns(std::string_view spoken) {
  return with_words_rewritten(spoken, [](const std::vector<std::string_view>& words, std::size_t i) {
    const std::string_view word = words[i];
    // The ending is tested with any marks still attached, so "dritten," is left alone.
    if (i == 0 || i + 1 >= words.size() || !endsWith(word, "ten")) return std::string(word);
    // Marks are cut only from this view for the lookup; the noun's own text is not changed here.
    std::string_view noun = words[i + 1];
    while (!noun.empty() && std::string_view(".,;:!?)").find(noun.back()) != std::string_view::npos) noun.remove_suffix(1);
    const bool cue = listed(kArticles, quillory::text::toLower(words[i - 1]));
    // Dropping the final "n" is enough: "fünften" becomes "fünfte".
    return std::string(cue && adjectivalNoun(noun) ? word.substr(0, word.size() - 1) : word);
  });
}

}  // namespace textnorm::fst
