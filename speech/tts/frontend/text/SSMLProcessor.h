#pragma once
// Plain text for synthesis from text carrying a small subset of SSML: <phoneme> (a word with an
// explicit pronunciation), <sub> (a spoken substitute) and <say-as> (a typed value read out in
// words). Every other piece of markup stays as written; entities are not decoded. Stateless.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sonwick {

struct TtsPhoneticOverride {
  std::int64_t wordIndex = 0;             // words before the element's text in the returned text
  std::vector<std::string> tokens;        // `ph` trimmed and split on spaces (one token without a space)
  std::vector<std::string> scalarTokens;  // one per Unicode scalar of `ph` as written
  std::string raw;                        // `ph` as written
  std::string word;                       // the element's content, trimmed
  bool operator==(const TtsPhoneticOverride&) const = default;
};

struct SSMLProcessingResult {
  std::string text;
  std::vector<TtsPhoneticOverride> phoneticOverrides;  // by ascending word index
};

namespace SSMLProcessor {

SSMLProcessingResult process(std::string_view text);

// The completed words before byte offset `position`: runs of letters, numbers, apostrophes and
// emoji ended by any other character. A word running up to the position is not counted.
std::int64_t countWordsBefore(std::string_view text, std::size_t position);

}  // namespace SSMLProcessor

}  // namespace sonwick
