#include "textnorm/pipelines/ClauseYear.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/WordList.h"
#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/pipelines/IsoDate.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <vector>

namespace textnorm::fst {
namespace {

// Verbs of a time before a year, lowered: the singular of "sein" and "werden", which say a year
// only of "es", "das" or "dies" beside them ("Das war 1999", "Damals war es 1999"; "Die Summe
// ist 1999" and "Es sind 1999" are counts), and "schreiben".
constexpr std::string_view kCopulas[] = {"war", "ist", "wurde", "wird"};
constexpr std::string_view kYearSubjects[] = {"es", "das", "dies"};
constexpr std::string_view kTimeVerbs[] = {"schreiben", "schrieben", "schreibt", "schrieb", "schreibe"};
// Adverbs between the verb and the year.
constexpr std::string_view kAdverbsBeforeYear[] = {"erst", "schon", "noch", "bereits", "genau", "etwa", "damals", "wohl", "vermutlich",
                                         "also", "ja", "doch", "eben", "gerade", "endlich"};
// Labels of a year before their colon, lowered, beside those of a birth's or a death's date.
constexpr std::string_view kYearLabels[] = {"gegründet", "erbaut", "baujahr", "jahrgang", "jahr", "erschienen"};
constexpr std::string_view kYearClauseEnds = ".,;:!?";

// Whether `word` is a year's label with its colon ("Geboren:").
bool isLabel(std::string_view word) {
  if (word.size() < 2 || word.back() != ':') return false;
  const std::string label = quillory::text::toLower(word.substr(0, word.size() - 1));
  return textnorm::listed(kYearLabels, label) || textnorm::listed(kGermanPastDateWords, label);
}
constexpr std::size_t kMostAdverbsBeforeYear = 2;

}  // namespace

std::string with_clause_end_years_said(std::string_view text, std::string_view code,
                                       const std::function<std::string(std::string_view)>& say) {
  if (code != "de") return std::string(text);
  return with_words_rewritten(text, [&](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    if (word.size() < 4 || !std::all_of(word.begin(), word.begin() + 4, tn::en::isDigit)) return std::string(word);
    const std::string_view marks = word.substr(4);
    const bool endsClause = marks.empty() ? i + 1 == sentence.size() : kYearClauseEnds.find(marks[0]) != std::string_view::npos;
    const bool labelled = i > 0 && isLabel(sentence[i - 1]);
    const int year = std::stoi(std::string(word.substr(0, 4)));
    if ((!endsClause && !(labelled && marks.empty())) || year < 1100 || year > 1999 ||
        !std::all_of(marks.begin(), marks.end(), [](char c) { return kYearClauseEnds.find(c) != std::string_view::npos; })) {
      return std::string(word);
    }
    bool cued = labelled;
    for (std::size_t back = i; !cued && back-- > 0 && i - back <= kMostAdverbsBeforeYear + 1;) {
      const std::string before = bare_word(sentence[back]);
      // A mark after a word ends the clause before the year.
      if (before.size() != sentence[back].size()) break;
      const auto subjectAt = [&](std::size_t at) { return at < sentence.size() && textnorm::listed(kYearSubjects, bare_word(sentence[at])); };
      const bool copula = textnorm::listed(kCopulas, before) && ((back > 0 && subjectAt(back - 1)) || (back + 1 < i && subjectAt(back + 1)));
      if ((cued = copula || textnorm::listed(kTimeVerbs, before))) break;
      if (!textnorm::listed(kAdverbsBeforeYear, before) && !textnorm::listed(kYearSubjects, before)) break;
    }
    if (!cued) return std::string(word);
    constexpr std::string_view kCue = "Jahr ";
    const std::string said = say(std::string(kCue).append(word.substr(0, 4)));
    const std::string_view spoken = std::string_view(said).substr(std::min(said.size(), kCue.size()));
    const bool oneWord = said.compare(0, kCue.size(), kCue) == 0 && !spoken.empty() &&
                         std::none_of(spoken.begin(), spoken.end(), [](char c) { return c == ' ' || tn::en::isDigit(c); });
    return oneWord ? std::string(spoken).append(marks) : std::string(word);
  });
}

}  // namespace textnorm::fst
