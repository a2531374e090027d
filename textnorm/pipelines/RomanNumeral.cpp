#include "textnorm/pipelines/RomanNumeral.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/WordList.h"
#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/tn/en/Roman.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace textnorm::fst {
namespace {

// The largest numeral read: the rulers and centuries written in roman are below forty.
constexpr uint32_t kLargest = 39;

// What a language writes in digits for the roman numerals of its rulers, centuries and parts.
struct RomanWords {
  std::string_view code;
  uint32_t lastOrdinal;                       // a ruler's number up to this is an ordinal
  std::string_view masculine, feminine;       // an ordinal's ending after the digits
  std::string_view centuryEnding;             // a century's ending after the digits
  std::vector<std::string_view> queens;       // the names of women that rule, lowered
  std::vector<std::string_view> notNames;     // capitalised words that are no name
  std::vector<std::string_view> centuries;    // words of centuries, lowered
  std::vector<std::string_view> parts;        // words of a text's parts, lowered
  std::vector<std::string_view> months;       // months' names, lowered, before which a numeral is a day
  // German says a ruler's number as an ordinal written out after its article, and writes the
  // ordinal's point after the numeral ("Friedrich II." -> "Friedrich der Zweite").
  std::string_view article, feminineArticle;
};

const RomanWords kRomanWords[] = {
    {"es", 10, ".º", ".ª", "", {"isabel", "juana", "maría", "catalina", "leonor", "cristina", "urraca"},
     {"el", "la", "los", "las", "un", "una", "en", "de", "del", "al", "a", "y", "o", "con", "por", "para", "su", "sus"},
     {"siglo", "siglos", "s."}, {"capítulo", "tomo", "volumen", "parte", "libro", "acto", "título", "artículo"}},
    {"fr", 1, "er", "re", "", {"élisabeth", "elisabeth", "marie", "catherine", "anne", "jeanne"},
     {"le", "la", "les", "un", "une", "en", "de", "du", "des", "au", "aux", "à", "et", "ou", "sa", "son", "ses"},
     {}, {"chapitre", "tome", "volume", "partie", "livre", "acte", "titre", "article"}},
    {"it", kLargest, "°", "ª", "°", {"elisabetta", "maria", "caterina", "giovanna", "anna", "vittoria"},
     {"il", "lo", "la", "i", "gli", "le", "un", "una", "in", "di", "del", "della", "al", "alla", "nel", "nella", "da", "dal", "e", "o"},
     {"secolo", "secoli", "sec."}, {"capitolo", "tomo", "volume", "parte", "libro", "atto", "titolo", "articolo"},
     // The streets and squares named after a day ("Via XX Settembre", "Piazza IV Novembre").
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"}},
    {"de", kLargest, "", "", "", {"elisabeth", "katharina", "maria", "viktoria", "christina", "margarethe", "margarete", "isabella", "johanna",
                                  "anna", "beatrix", "juliana", "wilhelmina", "luise", "sophie", "mathilde"},
     {"der", "die", "das", "den", "dem", "des", "ein", "eine", "einen", "einem", "einer", "im", "am", "um", "in", "an", "auf", "zu", "zum",
      "zur", "von", "vom", "mit", "und", "oder", "für", "nach", "bei", "aus"},
     {}, {"kapitel", "teil", "band", "buch", "akt", "szene", "artikel", "abschnitt", "anhang", "staffel", "folge", "phase", "stufe",
          "klasse", "typ", "gruppe", "liga", "kategorie", "level", "absatz", "paragraph", "tafel", "abbildung"},
     {}, "der", "die"},
};

// German prepositions that take the dative or the accusative before a ruler's name.
const std::vector<std::string_view> kGermanDativePrepositions{"mit", "von", "unter", "nach", "bei", "seit", "zu", "aus", "vor", "vom", "zum", "beim", "gegenüber"};
const std::vector<std::string_view> kGermanAccusativePrepositions{"für", "gegen", "ohne", "durch", "um"};

// A German ordinal of 1 to `kLargest` written out as it stands after its article in the
// nominative, with its capital as a ruler's name has it ("Zweite", "Einundzwanzigste").
std::string germanOrdinal(uint32_t value) {
  static constexpr std::string_view kFirst[] = {"",           "Erste",      "Zweite",     "Dritte",      "Vierte",      "Fünfte",     "Sechste",
                                                "Siebte",     "Achte",      "Neunte",     "Zehnte",      "Elfte",       "Zwölfte",    "Dreizehnte",
                                                "Vierzehnte", "Fünfzehnte", "Sechzehnte", "Siebzehnte",  "Achtzehnte",  "Neunzehnte"};
  static constexpr std::string_view kUnits[] = {"", "Ein", "Zwei", "Drei", "Vier", "Fünf", "Sechs", "Sieben", "Acht", "Neun"};
  if (value < 20) return std::string(kFirst[value]);
  const std::string_view tens = value < 30 ? "wanzigste" : "reißigste";
  if (value % 10 == 0) return (value < 30 ? "Z" : "D") + std::string(tens);
  return std::string(kUnits[value % 10]).append("und").append(value < 30 ? "z" : "d").append(tens);
}

const RomanWords* romanWordsOf(std::string_view code) {
  const auto found = std::find_if(std::begin(kRomanWords), std::end(kRomanWords), [&](const RomanWords& w) { return w.code == code; });
  return found == std::end(kRomanWords) ? nullptr : found;
}


// The value of a numeral of I, V and X in capitals, 1 to `kLargest`, or nothing.
std::optional<uint32_t> numeralValue(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c == 'I' || c == 'V' || c == 'X'; })) return std::nullopt;
  const auto value = tn::en::roman::roman_value(text);
  if (!value || *value > kLargest) return std::nullopt;
  return value;
}

// Whether `word` is a name: a capital, then lower-case letters, and no word of `notNames`.
bool nameWord(std::string_view word, const RomanWords& words) {
  const std::u32string scalars = quillory::text::scalars(word);
  if (scalars.size() < 2 || !quillory::text::isUppercase(scalars[0])) return false;
  if (!std::all_of(scalars.begin() + 1, scalars.end(), [](char32_t c) { return quillory::text::isLowercase(c); })) return false;
  return !listed(words.notNames, quillory::text::toLower(word));
}

// A French ordinal's endings glued to a numeral, and what the digits take in their place.
struct Ending {
  std::string_view written, digits;
};
constexpr Ending kFrenchEndings[] = {{"er", "er"}, {"re", "re"}, {"ère", "re"}, {"ème", "e"}, {"e", "e"}};

// The French numeral with its ordinal's ending that `word` is ("XXIe", "Ier", "IIIème"), in
// digits ("21e", "1er"), or nothing.
std::optional<std::string> frenchOrdinal(std::string_view word) {
  for (const auto& ending : kFrenchEndings) {
    if (word.size() <= ending.written.size() || word.substr(word.size() - ending.written.size()) != ending.written) continue;
    const auto value = numeralValue(word.substr(0, word.size() - ending.written.size()));
    if (!value) continue;
    // The first alone takes "er" or "re", every other number "e".
    if ((*value == 1) != (ending.digits != "e")) return std::nullopt;
    return std::to_string(*value) + std::string(ending.digits);
  }
  return std::nullopt;
}

}  // namespace

std::string with_roman_numerals_in_digits(std::string_view text, std::string_view code) {
  const RomanWords* words = romanWordsOf(code);
  if (words == nullptr) return std::string(text);
  return with_words_rewritten(text, [&](const std::vector<std::string_view>& sentence, std::size_t i) {
    // The numeral is ASCII: where it reads, the lowered word without its marks is as long.
    const std::string_view word = sentence[i], numeral = word.substr(0, bare_word(word).size()), marks = word.substr(numeral.size());
    if (code == "fr") {
      if (auto ordinal = frenchOrdinal(numeral)) return ordinal->append(marks);
    }
    const auto value = numeralValue(numeral);
    if (!value) return std::string(word);
    const std::string before = i > 0 ? quillory::text::toLower(sentence[i - 1]) : std::string();
    const std::string after = i + 1 < sentence.size() ? bare_word(sentence[i + 1]) : std::string();
    // A numeral before a month's name is its day.
    if (*value <= 31 && marks.empty() && listed(words->months, after)) return std::to_string(*value);
    // A century takes its ending, a part of a text none, a ruler an ordinal's up to the last.
    const bool century = listed(words->centuries, before) || (!words->centuryEnding.empty() && listed(words->centuries, after));
    const bool part = !century && listed(words->parts, before);
    const bool ruler = !century && !part && i > 0 && nameWord(sentence[i - 1], *words) &&
                       !(code == "it" && numeral == "I" && marks.empty() && i + 1 < sentence.size());
    if (!century && !part && !ruler) return std::string(word);
    if (ruler && !words->article.empty()) {
      // The ruler's numeral takes the ordinal's point, which ends the sentence too where the
      // numeral ends the text.
      if (marks.empty() || marks[0] != '.') return std::string(word);
      const std::string_view after = i + 1 == sentence.size() ? marks : marks.substr(1);
      const bool queen = listed(words->queens, before);
      // The ruler takes the case of a preposition before the name ("unter Friedrich II." -> "unter
      // Friedrich dem Zweiten", "für Elisabeth II." -> "für Elisabeth die Zweite").
      const auto prepositionAt = [&](std::size_t at) {
        const std::string word = bare_word(sentence[at]);
        return listed(kGermanDativePrepositions, word) || listed(kGermanAccusativePrepositions, word);
      };
      std::size_t opening = i - 1;
      while (opening > 0 && nameWord(sentence[opening - 1], *words) && !prepositionAt(opening - 1)) --opening;
      const std::string preposition = opening > 0 ? bare_word(sentence[opening - 1]) : std::string();
      const bool dative = listed(kGermanDativePrepositions, preposition), accusative = listed(kGermanAccusativePrepositions, preposition);
      const std::string_view article = dative ? (queen ? "der" : "dem") : accusative && !queen ? "den" : queen ? words->feminineArticle : words->article;
      const bool weak = dative || (accusative && !queen);
      return std::string(article).append(" ").append(germanOrdinal(*value)).append(weak ? "n" : "").append(after);
    }
    std::string digits = std::to_string(*value);
    if (century) digits.append(words->centuryEnding);
    if (ruler && *value <= words->lastOrdinal) digits.append(listed(words->queens, before) ? words->feminine : words->masculine);
    return digits.append(marks);
  });
}

}  // namespace textnorm::fst
