#pragma once
// Token ids to text, and the piece and word rules that the window-seam code uses to find where
// words begin and end and to compare words across two windows. A piece that begins a word starts
// with U+2581 or a space (a boundary prefix); a joiner is a piece that is exactly an apostrophe,
// U+2019 or a hyphen; "letter-bearing" means holding a scalar outside the Unicode punctuation
// categories. All functions are pure.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "speech/asr/parakeet/AsrConstants.h"
#include "speech/asr/parakeet/AsrModelVersion.h"

namespace sonwick::TokenText {

// Pieces of the known ids (unknown ids skipped) without empty and "<unk>" pieces, joined, U+2581
// made a space, trimmed.
std::string convertTokensToText(std::span<const int> ids, const Vocabulary& vocabulary);

bool hasBoundaryPrefix(std::string_view piece);
// Absent for "<unk>" and for a piece of marks and spaces only; else the piece without them in front.
std::optional<std::string> wordCore(std::string_view piece);
// The piece without one leading U+2581, trimmed of horizontal white space.
std::string content(std::string_view piece);
bool isLetterBearing(std::string_view text);
bool isPunctuationOnlyPiece(std::string_view piece);
// Exactly "'", U+2019 or "-".
bool isJoiner(std::string_view piece);
// A continuation piece whose content is empty or letter-bearing: it carries on the word before it.
bool continuesWithLetters(std::string_view piece);
bool startsWord(std::size_t index, std::span<const std::string> pieces);
std::size_t wordEnd(std::size_t start, std::span<const std::string> pieces);
std::vector<std::string> firstWordPieces(std::span<const std::string> pieces);

struct SeamWord {
  std::string text;  // normalised
  int frame = 0;     // frame of its first piece
  int index = 0;     // position of its first piece
  bool operator==(const SeamWord&) const = default;
};
std::vector<SeamWord> seamWords(std::span<const std::string> pieces, std::span<const int> frames, int limit);

// Joined, U+2581 made a space, U+2019 made an apostrophe, lower-cased, with white space and
// punctuation removed at both ends.
std::string normalizedWordText(std::span<const std::string> pieces);
bool wordsMatchLoosely(const std::string& a, const std::string& b);
// The last piece with a boundary prefix; absent when there is none or it is the first.
std::optional<std::size_t> lastWordStartIndex(std::span<const std::string> pieces);
// Where the unfinished last word of a window begins (tdtJa: by frames, 12 frames before the last).
std::size_t trailingCutIndex(std::span<const std::string> pieces, std::span<const int> frames,
                             std::optional<AsrModelVersion> version);
bool startsInsideWord(std::span<const std::string> pieces, std::optional<AsrModelVersion> version);
// Letter-bearing: false for "", "." and "?!", true for "a." and " ".
bool containsNonPunctuation(std::string_view text);

}  // namespace sonwick::TokenText
