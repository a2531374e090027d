#include "textnorm/pipelines/MarkPair.h"

#include "platform/text/Unicode.h"
#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace textnorm::fst {
namespace {

// What a language says around a mark, lower case.
struct MarkWords {
  std::string_view code;
  std::string_view outOf;                   // said between the count and the whole
  std::vector<std::string_view> before;     // verbs of getting or giving a mark, a mark's nouns
  std::vector<std::string_view> articles;   // articles of one between such a word and the mark
  std::vector<std::string_view> after;      // words of points after the mark
};

const MarkWords kMarkWords[] = {
    {"de", "von",
     {"gebe", "gibt", "gab", "gaben", "geben", "bekam", "bekommen", "erhielt", "erhalten", "hatte", "schrieb", "note", "bewertung",
      "punktzahl", "ergebnis"},
     {"eine", "die"},
     {"punkten", "punkte", "punkt", "sternen", "sterne"}},
    {"es", "sobre",
     {"doy", "da", "dio", "dan", "dieron", "saqué", "sacó", "sacaste", "obtuvo", "obtuve", "tuvo", "nota", "calificación",
      "puntuación"},
     {"un", "una"},
     {"puntos", "punto", "estrellas"}},
    {"fr", "sur",
     {"eu", "obtenu", "donne", "donné", "donnent", "mets", "met", "mis", "note", "noté", "notée", "moyenne", "obtient"},
     {"un", "une"},
     {"points", "point", "étoiles"}},
    {"it", "su",
     {"do", "dà", "diede", "dato", "preso", "presa", "ottenuto", "avuto", "voto", "punteggio", "valutazione"},
     {"un", "una"},
     {"punti", "punto", "stelle"}},
};

const MarkWords* markWordsOf(std::string_view code) {
  const auto found = std::find_if(std::begin(kMarkWords), std::end(kMarkWords), [&](const MarkWords& w) { return w.code == code; });
  return found == std::end(kMarkWords) ? nullptr : found;
}

bool listed(const std::vector<std::string_view>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// A word without an opening bracket and the marks that end it, lowered.
std::string markWordOf(std::string_view word) {
  if (!word.empty() && word.front() == '(') word.remove_prefix(1);
  while (!word.empty() && std::string_view(".,;:!?)\"").find(word.back()) != std::string_view::npos) word.remove_suffix(1);
  return quillory::text::toLower(word);
}

// The count and the whole of a mark that `word` starts with, and where the marks after it begin.
struct Mark {
  std::string_view count, whole;
  std::size_t end;
};
std::optional<Mark> markOf(std::string_view word) {
  std::size_t at = 0;
  while (at < word.size() && tn::en::isDigit(word[at])) ++at;
  if (at == 0 || at > 3 || at >= word.size() || word[at] != '/') return std::nullopt;
  std::size_t end = at + 1;
  while (end < word.size() && tn::en::isDigit(word[end])) ++end;
  const std::string_view count = word.substr(0, at), whole = word.substr(at + 1, end - at - 1);
  if (!std::all_of(word.begin() + static_cast<std::ptrdiff_t>(end), word.end(),
                   [](char c) { return std::string_view(".,;:!?)\"").find(c) != std::string_view::npos; })) {
    return std::nullopt;
  }
  if (whole != "5" && whole != "10" && whole != "20" && whole != "100") return std::nullopt;
  if ((count.size() > 1 && count[0] == '0') || std::stoi(std::string(count)) > std::stoi(std::string(whole))) return std::nullopt;
  return Mark{count, whole, end};
}

}  // namespace

std::string with_read_marks(std::string_view text, std::string_view code) {
  const MarkWords* words = markWordsOf(code);
  if (words == nullptr || text.find('/') == std::string_view::npos) return std::string(text);
  const std::vector<std::string_view> sentence = words_parted_by_blanks(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    if (i > 0) out += ' ';
    const auto mark = markOf(sentence[i]);
    std::size_t word = i;  // the word before the mark, past an article of one
    if (word > 0 && listed(words->articles, markWordOf(sentence[word - 1]))) --word;
    const bool markBefore = word > 0 && listed(words->before, markWordOf(sentence[word - 1]));
    const bool pointsAfter = i + 1 < sentence.size() && listed(words->after, markWordOf(sentence[i + 1]));
    if (!mark || !(markBefore || pointsAfter)) {
      out.append(sentence[i]);
      continue;
    }
    out.append(mark->count).append(" ").append(words->outOf).append(" ").append(mark->whole).append(sentence[i].substr(mark->end));
  }
  return out;
}

}  // namespace textnorm::fst
