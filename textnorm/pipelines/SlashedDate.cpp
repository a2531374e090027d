#include "textnorm/pipelines/SlashedDate.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/WordList.h"
#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/tn/en/Ascii.h"
#include "textnorm/tn/en/Date.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace textnorm::fst {
namespace {

// How a language names a day of a month (the month names its grammar reads), and the words that
// make a slashed pair one.
struct DayWords {
  std::string_view code;
  std::array<std::string_view, 12> months;
  std::string_view of;                    // between the day and the month's name ("5 de junio")
  std::string_view first;                 // the first day as its ordinal is written ("1er"), or empty
  std::vector<std::string_view> before;   // articles of a day right before the pair
  std::vector<std::string_view> glued;    // elided articles glued to the pair ("l'8/3")
  std::vector<std::string_view> after;    // postpositions of a day right after it
  std::vector<std::string_view> shares;   // words of "of" after a pair that make it a share
};

const DayWords kDayWords[] = {
    {"es",
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"},
     " de ", "", {"el", "del", "al"}, {}, {}, {"de", "del"}},
    {"fr",
     {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre", "novembre", "décembre"},
     " ", "1er", {"le", "du", "au"}, {}, {}, {"de", "des", "du", "d'"}},
    {"it",
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"},
     " ", "1°", {"il", "del", "al", "dal"}, {"l'", "dell'", "all'", "dall'", "nell'"}, {}, {"di", "dei", "del", "della", "degli", "delle"}},
    {"de",
     {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember"},
     ". ", "", {}, {}, {}, {}},
    {"hi",
     {"जनवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्टूबर", "नवंबर", "दिसंबर"},
     " ", "", {}, {}, {"तक", "को", "से"}, {}},
};

const DayWords* dayWordsOf(std::string_view code) {
  const auto found = std::find_if(std::begin(kDayWords), std::end(kDayWords), [&](const DayWords& w) { return w.code == code; });
  return found == std::end(kDayWords) ? nullptr : found;
}

}  // namespace

const std::array<std::string_view, 12>* month_names_of(std::string_view code) {
  const DayWords* words = dayWordsOf(code);
  return words == nullptr ? nullptr : &words->months;
}

namespace {

// The day and the month of a pair that `word` starts with at `at` ("5/6", "30/06"), and where the
// marks after it begin.
struct DayMonth {
  int day, month;
  std::size_t end;
};
std::optional<DayMonth> dayMonthAt(std::string_view word, std::size_t at) {
  std::size_t slash = at;
  while (slash < word.size() && tn::en::isDigit(word[slash])) ++slash;
  if (slash == at || slash - at > 2 || slash >= word.size() || word[slash] != '/') return std::nullopt;
  std::size_t end = slash + 1;
  while (end < word.size() && tn::en::isDigit(word[end])) ++end;
  if (end == slash + 1 || end - slash - 1 > 2) return std::nullopt;
  if (!bare_word(word.substr(end)).empty()) return std::nullopt;
  const int day = std::stoi(std::string(word.substr(at, slash - at)));
  const int month = std::stoi(std::string(word.substr(slash + 1, end - slash - 1)));
  if (!tn::en::date::is_day_of_month(month, day)) return std::nullopt;
  return DayMonth{day, month, end};
}

// The day and the month of a German pair with their points that `word` is, with the marks that
// close it after it ("01.10.", "1.10.)", "24.12.,").
std::optional<DayMonth> dottedDayMonth(std::string_view word) {
  std::size_t point = 0;
  while (point < word.size() && tn::en::isDigit(word[point])) ++point;
  if (point == 0 || point > 2 || point >= word.size() || word[point] != '.') return std::nullopt;
  std::size_t end = point + 1;
  while (end < word.size() && tn::en::isDigit(word[end])) ++end;
  if (end == point + 1 || end - point - 1 > 2 || end >= word.size() || word[end] != '.') return std::nullopt;
  if (word.find_first_not_of(".,;:!?)", end + 1) != std::string_view::npos) return std::nullopt;
  const int day = std::stoi(std::string(word.substr(0, point)));
  const int month = std::stoi(std::string(word.substr(point + 1, end - point - 1)));
  if (!tn::en::date::is_day_of_month(month, day)) return std::nullopt;
  return DayMonth{day, month, end + 1};
}

}  // namespace

std::string with_named_dotted_months(std::string_view text) {
  const DayWords* words = dayWordsOf("de");
  return with_words_rewritten(text, [&](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    const auto pair = dottedDayMonth(word);
    const std::string_view before = i > 0 ? sentence[i - 1] : std::string_view();
    const bool unnamed = before.empty() || before.back() == ':' || before.back() == '(' || before.back() == '.' ||
                         before.back() == '!' || before.back() == '?';
    if (!pair || !unnamed) return std::string(word);
    return std::to_string(pair->day).append(words->of).append(words->months[static_cast<std::size_t>(pair->month - 1)]).append(word.substr(pair->end));
  });
}

std::string with_named_slashed_months(std::string_view text, std::string_view code) {
  const DayWords* words = dayWordsOf(code);
  if (words == nullptr || text.find('/') == std::string_view::npos) return std::string(text);
  return with_words_rewritten(text, [&](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    const std::string lowered = quillory::text::toLower(word);
    // An elided article glued to the pair keeps its place before the day ("l'8/3" -> "l'8 marzo").
    std::size_t at = 0;
    for (const std::string_view article : words->glued) {
      if (lowered.compare(0, article.size(), article) == 0) at = article.size();
    }
    const auto pair = dayMonthAt(word, at);
    const bool articleBefore = at > 0 || (i > 0 && listed(words->before, bare_word(sentence[i - 1])));
    const std::string next = i + 1 < sentence.size() ? bare_word(sentence[i + 1]) : std::string();
    const bool closed = pair && pair->end < word.size();
    const bool postpositionAfter = !closed && listed(words->after, next);
    const bool share = !closed && (listed(words->shares, next) || std::any_of(words->shares.begin(), words->shares.end(), [&](std::string_view s) {
                         return s.back() == '\'' && next.compare(0, s.size(), s) == 0;
                       }));
    if (!pair || !(articleBefore || postpositionAfter) || share) return std::string(word);
    std::string said(word.substr(0, at));
    said += pair->day == 1 && !words->first.empty() ? std::string(words->first) : std::to_string(pair->day);
    return said.append(words->of).append(words->months[static_cast<std::size_t>(pair->month - 1)]).append(word.substr(pair->end));
  });
}

}  // namespace textnorm::fst
