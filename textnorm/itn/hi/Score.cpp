#include "textnorm/itn/hi/Score.h"

#include "textnorm/itn/hi/Telephone.h"
#include "textnorm/itn/hi/Words.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace textnorm::itn::hi::score {
namespace {

// The verbs of winning, beating and losing after "से" ("२-१ से जीता", "से हराया"), and the nouns of a
// win, a loss or a lead after "की" ("२-१ की बढ़त").
constexpr std::string_view kVerbsAfterBy[] = {"जीता", "जीती", "जीते", "जीत", "जीतकर", "जीतने", "हारा", "हारी", "हारे", "हार",
                                              "हारकर", "हारने", "हरा", "हराया", "हराकर", "हराते", "हराने", "मात", "पराजित", "शिकस्त"};
constexpr std::string_view kNounsAfterOf[] = {"जीत", "हार", "बढ़त"};
// The words of a score before its counts ("स्कोर ३ १ रहा").
constexpr std::string_view kScoreWords[] = {"स्कोर", "स्कोरलाइन"};

// A side of a score: one word of one or two Devanagari digits (three bytes each).
constexpr std::size_t kDigitBytes = 3, kLongestSide = 2;
bool isSide(std::string_view word) { return telephone::is_digit_token(word) && word.size() <= kLongestSide * kDigitBytes; }

template <std::size_t N>
bool listed(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

}  // namespace

bool score_at(const Words& words, std::size_t first) {
  if (first > 0 && listed(kScoreWords, words[first - 1])) return true;
  const std::size_t at = first + 2;
  if (at + 1 >= words.size()) return false;
  const std::string_view word = without_trailing_marks(words[at + 1]);
  return (words[at] == "से" && listed(kVerbsAfterBy, word)) || (words[at] == "की" && listed(kNounsAfterOf, word));
}

std::string process(std::string_view text) {
  const Words words = split_words(text);
  Pieces pieces;
  for (std::size_t i = 0; i < words.size();) {
    // A count before the two makes them a list of counts, no score.
    const bool result = (i == 0 || !telephone::is_digit_token(words[i - 1])) && i + 1 < words.size() && isSide(words[i]) && isSide(words[i + 1]) &&
                        score_at(words, i);
    if (result) {
      pieces.push_back(std::string(words[i]) + "-" + std::string(words[i + 1]));
      i += 2;
    } else {
      pieces.push_back(words[i++]);
    }
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::score
