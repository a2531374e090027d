/*
 * Rejoins a French clock time whose "h" stands between blanks. The text is cut into words, and
 * each hour is tested with the two words after it; other words are copied with one blank between
 * them.
 */
#include "textnorm/pipelines/FrenchClock.h"

#include "textnorm/pipelines/DashedPair.h"

#include <algorithm>
#include <vector>

namespace textnorm::fst {
namespace {

bool allDigits(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The minutes of a clock, with the marks that end its word: two digits below 60.
bool minutesWord(std::string_view word) {
  // With digits alone the search gives npos, so the minimum turns it into the word's length.
  const std::size_t digits = std::min(word.find_first_not_of("0123456789"), word.size());
  if (digits != 2 || word[0] > '5') return false;
  return std::all_of(word.begin() + 2, word.end(), [](char c) { return std::string_view(".,;:!?)").find(c) != std::string_view::npos; });
}

}  // namespace

std::string with_french_clocks_glued(std::string_view text, std::string_view code) {
  if (code != "fr" || text.find(" h ") == std::string_view::npos) return std::string(text);
  const std::vector<std::string_view> words = words_parted_by_blanks(text);
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ' ';
    // The length and digit tests come first, so std::stoi gets one or two digits and cannot throw.
    const bool hour = words[i].size() <= 2 && allDigits(words[i]) && std::stoi(std::string(words[i])) <= 24;
    if (hour && i + 2 < words.size() && words[i + 1] == "h" && minutesWord(words[i + 2])) {
      out.append(words[i]).append("h").append(words[i + 2]);
      i += 2;
      continue;
    }
    out.append(words[i]);
  }
  return out;
}

}  // namespace textnorm::fst
