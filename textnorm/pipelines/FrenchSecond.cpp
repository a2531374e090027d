/*
 * Replaces a French "2d", "2nde" and the like with the spoken word, looking each word of the text
 * up in a small table and keeping what follows the ending.
 */
#include "textnorm/pipelines/FrenchSecond.h"

#include "textnorm/pipelines/DashedPair.h"

#include <utility>
#include <vector>

namespace textnorm::fst {
namespace {

// The endings of "second" written after a 2, and the word each says.
constexpr std::pair<std::string_view, std::string_view> kSeconds[] = {
    {"2d", "second"},    {"2de", "seconde"},    {"2nd", "second"},    {"2nde", "seconde"},
    {"2ds", "seconds"},  {"2des", "secondes"},  {"2nds", "seconds"},  {"2ndes", "secondes"}};

}  // namespace

std::string with_french_seconds_said(std::string_view text, std::string_view code) {
  if (code != "fr" || text.find('2') == std::string_view::npos) return std::string(text);
  return with_words_rewritten(text, [](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    const std::string bare = bare_word(word);
    for (const auto& [written, said] : kSeconds) {
      // The bare word must equal the whole entry, so "2d" does not match inside "2de". The word
      // must also start with it, so the cut leaves just the marks: "2de." gives "seconde" and ".".
      if (bare == written && word.compare(0, written.size(), written) == 0) return std::string(said).append(word.substr(written.size()));
    }
    return std::string(word);
  });
}

}  // namespace textnorm::fst
