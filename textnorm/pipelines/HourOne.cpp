/*
 * Rewrites a bare hour one as "1:00", word by word, where its neighbours show a clock time. The
 * language's row of words is looked up first, and a language without a row, or text without a "1",
 * comes back unchanged. Each word is then tested for the digit's position and for what follows it.
 */
#include "textnorm/pipelines/HourOne.h"

#include "textnorm/core/WordList.h"
#include "textnorm/pipelines/DashedPair.h"

#include <algorithm>
#include <vector>

namespace textnorm::fst {
namespace {

// What stands around the hour one in a language.
struct HourWords {
  std::string_view code;
  std::vector<std::string_view> before;  // words before "la" (Spanish) or glued to the digit (Italian)
  std::vector<std::string_view> after;   // words that may follow an hour
};

const HourWords kHourWords[] = {
    {"es", {"a", "hasta", "desde", "para", "sobre", "de", "es", "era"}, {"de", "y", "menos", "en", "a", "hasta"}},
    {"it", {"all'", "dall'", "sull'", "l'"}, {"di", "del", "e", "meno", "in", "alle", "fino"}},
};

}  // namespace

std::string with_hour_one_as_clock(std::string_view text, std::string_view code) {
  const auto words = std::find_if(std::begin(kHourWords), std::end(kHourWords), [&](const HourWords& w) { return w.code == code; });
  if (words == std::end(kHourWords) || text.find('1') == std::string_view::npos) return std::string(text);
  return with_words_rewritten(text, [&](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    const std::string lowered = bare_word(word);
    // The hour's digit and what comes before it in its word.
    std::size_t at = std::string::npos;
    // The article must be bare lower-case "la", so "a la, 1." stays.
    if (code == "es" && lowered == "1" && i >= 2 && bare_word(sentence[i - 1]) == "la" && sentence[i - 1] == bare_word(sentence[i - 1]) &&
        listed(words->before, bare_word(sentence[i - 2]))) {
      at = 0;
    }
    // Only Italian glues these words to the digit; with the Spanish list "a1" would match. The
    // exact length keeps "all'11" out.
    for (const std::string_view glued : code == "it" ? words->before : std::vector<std::string_view>{}) {
      if (lowered.size() == glued.size() + 1 && lowered.compare(0, glued.size(), glued) == 0 && lowered.back() == '1') at = glued.size();
    }
    const bool closed = at != std::string::npos && word.size() > at + 1;
    // A mark after the digit is enough; otherwise the next word decides, so "a la 1 persona"
    // stays.
    const bool hourAfter = i + 1 == sentence.size() || closed || listed(words->after, bare_word(sentence[i + 1]));
    if (at == std::string::npos || !hourAfter) return std::string(word);
    // For "all'1." `at` is 4, giving "all'1", ":00" and ".".
    return std::string(word.substr(0, at + 1)).append(":00").append(word.substr(at + 1));
  });
}

}  // namespace textnorm::fst
