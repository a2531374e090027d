/*
 * Works through the text from left to right, cutting at the last break that fits and trimming each
 * piece before it is stored. Positions are indices into the caller's character list, so no text is
 * copied into the result.
 */
#include "speech/tts/shared/TextChunks.h"

#include <stdexcept>

#include "platform/text/Unicode.h"

namespace sonwick {

namespace {

// The character's own white-space property: that of its first scalar.
bool isWhiteSpaceCharacter(const std::string& character) {
  auto scalars = quillory::text::scalars(character);
  return !scalars.empty() && quillory::text::isWhiteSpace(scalars.front());
}

// For trimming, every scalar of the character must be white space.
bool trimsAway(const std::string& character) {
  auto scalars = quillory::text::scalars(character);
  for (char32_t c : scalars) {
    if (!quillory::text::isWhiteSpace(c)) return false;
  }
  return true;
}

// Narrows [lo, hi) from both ends and adds nothing if only white space was left.
void emitTrimmed(const std::vector<std::string>& characters, std::size_t lo, std::size_t hi,
                 std::vector<CharacterRange>& out) {
  while (lo < hi && trimsAway(characters[lo])) ++lo;
  while (hi > lo && trimsAway(characters[hi - 1])) --hi;
  if (lo < hi) out.emplace_back(lo, hi);
}

}  // namespace

const std::set<std::string>& chunkBreakCharacters() {
  static const std::set<std::string> characters = {",", ".", ";", ":", "!", "?", "\u2026", "\u2014", "/"};
  return characters;
}

std::vector<CharacterRange> splitTextIntoChunks(const std::vector<std::string>& characters,
                                                std::size_t maxLength,
                                                const std::set<std::string>& breakCharacters) {
  if (maxLength < 1) throw std::invalid_argument("splitTextIntoChunks needs a maxLength of at least 1");
  std::vector<CharacterRange> out;
  const std::size_t n = characters.size();
  // A text within the limit stays one piece even when it contains break characters.
  if (n <= maxLength) {
    emitTrimmed(characters, 0, n, out);
    return out;
  }
  std::size_t start = 0;
  while (start < n && isWhiteSpaceCharacter(characters[start])) ++start;
  // Here start is at most n, so the unsigned difference cannot wrap.
  while (n - start > maxLength) {
    const std::size_t limit = start + maxLength;
    std::size_t cut = limit;
    // Searches backwards for the latest break. For "ab.cdefgh" and a limit of 6, i runs from 5
    // down to 2, the cut falls at 3, and the ranges are {0, 3} and {3, 9}.
    for (std::size_t i = limit - 1; i > start; --i) {
      if (isWhiteSpaceCharacter(characters[i]) || breakCharacters.contains(characters[i])) {
        cut = i + 1;
        break;
      }
    }
    emitTrimmed(characters, start, cut, out);
    start = cut;
    while (start < n && isWhiteSpaceCharacter(characters[start])) ++start;
  }
  if (start < n) emitTrimmed(characters, start, n, out);
  return out;
}

}  // namespace sonwick
