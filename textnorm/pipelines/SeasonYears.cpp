/*
 * Writes the second year of a season in full, so "2023/24" becomes "2023-2024", by testing each
 * word's shape, then its arithmetic, and returning it unchanged at the first test it fails.
 */
#include "textnorm/pipelines/SeasonYears.h"

#include "textnorm/pipelines/DashedPair.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <vector>

namespace textnorm::fst {

std::string with_season_years_whole(std::string_view text, std::string_view code) {
  if (code != "de" && code != "es" && code != "fr" && code != "it") return std::string(text);
  return with_words_rewritten(text, [](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    const std::size_t start = word.compare(0, 1, "(") == 0 ? 1 : 0;
    const std::string_view rest = word.substr(start);
    // The size test comes first, so a short word never has digits read past its end.
    const auto digitsAt = [&](std::size_t at, std::size_t count) {
      return rest.size() >= at + count && std::all_of(rest.begin() + at, rest.begin() + at + count, tn::en::isDigit);
    };
    if (!digitsAt(0, 4)) return std::string(word);
    std::size_t join = 0;
    // The mark's length in bytes, 3 for the en dash; 0 means no mark follows the year.
    for (const std::string_view mark : {"/", "-", "\u2013"}) {
      if (rest.compare(4, mark.size(), mark) == 0) join = mark.size();
    }
    if (join == 0 || !digitsAt(4 + join, 2) || (rest[0] != '1' && rest[0] != '2')) return std::string(word);
    const std::string_view marks = rest.substr(4 + join + 2);
    // Further digits fail here, so "2023/2024" stays as written.
    if (!std::all_of(marks.begin(), marks.end(), [](char c) { return std::string_view(".,;:!?)").find(c) != std::string_view::npos; })) {
      return std::string(word);
    }
    const int first = std::stoi(std::string(rest.substr(0, 4))), last = std::stoi(std::string(rest.substr(4 + join, 2)));
    // The modulo lets a season cross a century: 1999 and "00" match, giving "1999-2000", while
    // "2010-15" stays.
    if ((first + 1) % 100 != last) return std::string(word);
    return std::string(word.substr(0, start + 4)).append("-").append(std::to_string(first + 1)).append(marks);
  });
}

}  // namespace textnorm::fst
