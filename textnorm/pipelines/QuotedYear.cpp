/*
 * Drops the leading apostrophe from words like "'80", going word by word, and returns a plain copy
 * when the language or the lack of an apostrophe rules that out.
 */
#include "textnorm/pipelines/QuotedYear.h"

#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/tn/en/Ascii.h"

#include <vector>

namespace textnorm::fst {

std::string with_quoted_years_bare(std::string_view text, std::string_view code) {
  if ((code != "es" && code != "it") || (text.find('\'') == std::string_view::npos && text.find("\u2019") == std::string_view::npos)) {
    return std::string(text);
  }
  return with_words_rewritten(text, [](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    // Bytes to skip: the typographic apostrophe takes three in UTF-8, and 0 leaves the word alone.
    const std::size_t mark = word.rfind('\'', 0) == 0 ? 1 : word.rfind("\u2019", 0) == 0 ? 3 : 0;
    const std::string_view rest = word.substr(mark);
    // A third digit or a letter makes bare_word non-empty, so "'800" stays.
    const bool year = mark > 0 && rest.size() >= 2 && tn::en::isDigit(rest[0]) && tn::en::isDigit(rest[1]) &&
                      bare_word(rest.substr(2)).empty() && rest.substr(2).find('"') == std::string_view::npos;
    return std::string(year ? rest : word);
  });
}

}  // namespace textnorm::fst
