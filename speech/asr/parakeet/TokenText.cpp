/*
 * Turns token pieces into text and finds the words in them. Everything rests on decoding UTF-8
 * into scalars: content and isLetterBearing classify a piece, startsWord and wordEnd use those
 * classes to mark off a word, and firstWordPieces and seamWords walk the pieces with that pair.
 * normalizedWordText and wordsMatchLoosely then make words comparable, while the functions at the
 * end decide where a window can be cut and whether it opens in the middle of a word.
 */
#include "speech/asr/parakeet/TokenText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "platform/text/Unicode.h"
#include "speech/runtime/StringUtils.h"

namespace sonwick::TokenText {
namespace {

constexpr std::string_view kMark = ASRConstants::sentencePieceWordBoundary;

// The scalars of a UTF-8 text with their byte ranges; an invalid sequence counts as U+FFFD.
struct Scalar {
  UChar32 c;
  // Half-open byte range in the source text, so callers can cut out the original bytes: in "a"
  // followed by U+2019, the scalars cover [0, 1) and [1, 4).
  std::size_t begin, end;
};
std::vector<Scalar> scalars(std::string_view text) {
  std::vector<Scalar> out;
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    const std::int32_t begin = i;
    UChar32 c;
    // Moves i past the sequence just read, which guarantees that the loop ends, and sets c
    // negative when the bytes are ill-formed.
    U8_NEXT(s, i, length, c);
    if (c < 0) c = 0xFFFD;
    out.push_back({c, static_cast<std::size_t>(begin), static_cast<std::size_t>(i)});
  }
  return out;
}

// Covers the Unicode P categories only; digits and symbols such as "+" or "$" are not punctuation
// and so count as letter-bearing.
bool isPunctuation(UChar32 c) { return u_ispunct(c); }
// Tab and the space separators; line breaks are not included, so trimHorizontal keeps them.
bool isHorizontalSpace(UChar32 c) { return u_isblank(c); }

std::string trimHorizontal(std::string_view text) {
  const auto all = scalars(text);
  std::size_t first = 0, last = all.size();
  while (first < last && isHorizontalSpace(all[first].c)) ++first;
  while (last > first && isHorizontalSpace(all[last - 1].c)) --last;
  if (first == last) return {};
  return std::string(text.substr(all[first].begin, all[last - 1].end - all[first].begin));
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement is never searched again. The
  // string to find must not be empty, as it would match at every position.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

bool isJoiner(std::string_view piece) { return piece == "'" || piece == "\xE2\x80\x99" || piece == "-"; }

// A joiner is punctuation and gives false here; wordEnd handles it separately by looking at the
// piece that follows.
bool continuesWithLetters(std::string_view piece) {
  if (hasBoundaryPrefix(piece)) return false;
  const std::string c = content(piece);
  return c.empty() || isLetterBearing(c);
}

std::string convertTokensToText(std::span<const int> ids, const Vocabulary& vocabulary) {
  std::string joined;
  for (int id : ids) {
    const auto it = vocabulary.find(id);
    if (it == vocabulary.end() || it->second.empty() || it->second == ASRConstants::sentencePieceUnknownToken) continue;
    joined += it->second;
  }
  // Marks become spaces only after joining, so pieces without a mark attach to the one before. The
  // trim then removes the space that the first word's mark leaves in front.
  replaceAll(joined, kMark, " ");
  return quillory::text::trimmed(joined);
}

bool hasBoundaryPrefix(std::string_view piece) { return piece.starts_with(kMark) || piece.starts_with(' '); }

std::optional<std::string> wordCore(std::string_view piece) {
  if (piece == ASRConstants::sentencePieceUnknownToken) return std::nullopt;
  // Strips marks and spaces in any order and number, whereas content removes a single mark: for
  // two marks, a space and "x", this gives "x" and content still keeps the second mark.
  while (true) {
    if (piece.starts_with(kMark)) {
      piece.remove_prefix(kMark.size());
    } else if (piece.starts_with(' ')) {
      piece.remove_prefix(1);
    } else {
      break;
    }
  }
  if (piece.empty()) return std::nullopt;
  return std::string(piece);
}

std::string content(std::string_view piece) {
  if (piece.starts_with(kMark)) piece.remove_prefix(kMark.size());
  return trimHorizontal(piece);
}

bool isLetterBearing(std::string_view text) {
  for (const auto& s : scalars(text)) {
    if (!isPunctuation(s.c)) return true;
  }
  return false;
}

bool containsNonPunctuation(std::string_view text) { return isLetterBearing(text); }

// A bare mark has empty content and is not punctuation-only, which lets startsWord accept it as
// the start of a word.
bool isPunctuationOnlyPiece(std::string_view piece) {
  const std::string c = content(piece);
  return !c.empty() && !isLetterBearing(c);
}

bool startsWord(std::size_t index, std::span<const std::string> pieces) {
  if (index >= pieces.size()) return false;
  const std::string& piece = pieces[index];
  if (!hasBoundaryPrefix(piece)) return false;
  if (!isPunctuationOnlyPiece(piece)) return true;
  // A prefixed punctuation piece starts a word only if it is a joiner with a continuation after
  // it, as in a mark and "'" followed by "s". Before a new word, or as the last piece, it starts
  // none.
  std::string bare = piece;
  replaceAll(bare, kMark, "");
  bare = trimHorizontal(bare);
  if (!isJoiner(bare) || index + 1 >= pieces.size()) return false;
  const std::string& next = pieces[index + 1];
  return !hasBoundaryPrefix(next) && !isPunctuationOnlyPiece(next);
}

// Returns the index after the word's last piece. The piece at start is taken without a check, so
// callers test it with startsWord first.
std::size_t wordEnd(std::size_t start, std::span<const std::string> pieces) {
  std::size_t i = start + 1;
  while (i < pieces.size()) {
    if (continuesWithLetters(pieces[i])) {
      // A joiner belongs to the word only together with the continuation after it, so both are
      // consumed at once; a trailing hyphen or apostrophe stays outside.
      ++i;
    } else if (isJoiner(pieces[i]) && i + 1 < pieces.size() && continuesWithLetters(pieces[i + 1])) {
      i += 2;
    } else {
      break;
    }
  }
  return std::min(i, pieces.size());
}

std::vector<std::string> firstWordPieces(std::span<const std::string> pieces) {
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (startsWord(i, pieces)) {
      const std::size_t end = wordEnd(i, pieces);
      return {pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(end)};
    }
  }
  return {};
}

std::vector<SeamWord> seamWords(std::span<const std::string> pieces, std::span<const int> frames, int limit) {
  std::vector<SeamWord> words;
  // Computed in signed 64 bits, so that a negative limit ends in the return below instead of
  // wrapping to a huge size.
  const auto effective = std::min<std::int64_t>({static_cast<std::int64_t>(pieces.size()),
                                                 static_cast<std::int64_t>(frames.size()), limit});
  if (effective < 1) return words;
  const auto n = static_cast<std::size_t>(effective);
  // Both word rules look one piece ahead; the shortened span keeps them from seeing past the
  // limit.
  const auto within = pieces.first(n);
  std::size_t i = 0;
  while (i < n) {
    if (startsWord(i, within)) {
      const std::size_t end = std::min(wordEnd(i, within), n);
      words.push_back({normalizedWordText(within.subspan(i, end - i)), frames[i], static_cast<int>(i)});
      i = end;
    } else {
      ++i;
    }
  }
  return words;
}

std::string normalizedWordText(std::span<const std::string> pieces) {
  std::string joined;
  for (const auto& p : pieces) joined += p;
  replaceAll(joined, kMark, " ");
  replaceAll(joined, "\xE2\x80\x99", "'");
  // Lower-casing can change byte lengths, so the scalars are taken afterwards and their offsets
  // fit the string that is cut.
  const std::string lower = quillory::text::toLower(joined);
  const auto all = scalars(lower);
  auto strip = [](UChar32 c) { return u_isUWhiteSpace(c) || isPunctuation(c); };
  std::size_t first = 0, last = all.size();
  while (first < last && strip(all[first].c)) ++first;
  while (last > first && strip(all[last - 1].c)) --last;
  if (first == last) return {};
  return lower.substr(all[first].begin, all[last - 1].end - all[first].begin);
}

bool wordsMatchLoosely(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  const auto ca = StringUtils::graphemeClusters(a);
  const auto cb = StringUtils::graphemeClusters(b);
  const auto& shorter = ca.size() <= cb.size() ? ca : cb;
  const auto& longer = ca.size() <= cb.size() ? cb : ca;
  // A prefix of at least two grapheme clusters is enough; a single one must pass the distance test
  // below.
  if (shorter.size() >= 2 && std::equal(shorter.begin(), shorter.end(), longer.begin())) return true;
  const std::size_t distance = StringUtils::levenshteinDistance(ca, cb);
  // The edit distance may be at most half the longer word: "house" and "mouse" differ by 1, and 5
  // >= 2.
  return longer.size() >= 2 * distance;
}

// Any boundary prefix counts here, even before punctuation, which is looser than startsWord.
std::optional<std::size_t> lastWordStartIndex(std::span<const std::string> pieces) {
  for (std::size_t i = pieces.size(); i-- > 0;) {
    if (hasBoundaryPrefix(pieces[i])) return i == 0 ? std::nullopt : std::optional<std::size_t>(i);
  }
  return std::nullopt;
}

std::size_t trailingCutIndex(std::span<const std::string> pieces, std::span<const int> frames,
                             std::optional<AsrModelVersion> version) {
  // An absent version also takes this branch. A result of 0 means that no later word start was
  // found.
  if (version != AsrModelVersion::tdtJa) return lastWordStartIndex(pieces).value_or(0);
  if (frames.size() != pieces.size() || frames.empty()) return 0;
  // Takes the maximum rather than the last element, so the frames need not be sorted.
  const int largest = *std::max_element(frames.begin(), frames.end());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i] >= largest - 12) return i;
  }
  return 0;
}

bool startsInsideWord(std::span<const std::string> pieces, std::optional<AsrModelVersion> version) {
  if (version == AsrModelVersion::tdtJa) return false;
  for (const auto& p : pieces) {
    // Empty and unknown pieces say nothing about a boundary; the first other piece decides.
    if (p.empty() || p == ASRConstants::sentencePieceUnknownToken) continue;
    return !hasBoundaryPrefix(p);
  }
  return false;
}

}  // namespace sonwick::TokenText
