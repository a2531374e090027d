// The rescorer's view of a transcript's words: timed words from token timings, and each word's
// place in the transcript text.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "platform/text/Unicode.h"
#include "speech/vocabulary/VocabularyRescorer.h"
#include "speech/vocabulary/WordBoundary.h"

namespace sonwick {
namespace {

namespace text = quillory::text;

// These tokens carry no text. makeWordTimings passes over them, but they still use up an index,
// which is how it notices gaps inside a word.
bool isSkippedToken(std::string_view token) { return token.empty() || token == "<blank>" || token == "<pad>"; }

// Trims spaces and tabs (space separators), not line breaks.
std::string trimmedSpaces(std::string_view s) {
  // A character is blank only if it is a single scalar. A space carrying a combining mark is one
  // character of two scalars and is therefore kept.
  const auto blank = [](std::string_view character) {
    const auto scalars = text::scalars(character);
    return scalars.size() == 1 && (scalars[0] == U'\t' || text::isSpaceSeparator(scalars[0]));
  };
  // The boundaries must hold at least one entry even for an empty string, because the end index is
  // their count minus one.
  const auto bounds = text::graphemeBoundaries(s);
  std::size_t begin = 0, end = bounds.size() - 1;
  while (begin < end && blank(s.substr(bounds[begin], bounds[begin + 1] - bounds[begin]))) ++begin;
  while (end > begin && blank(s.substr(bounds[end - 1], bounds[end] - bounds[end - 1]))) --end;
  return std::string(s.substr(bounds[begin], bounds[end] - bounds[begin]));
}

// Only the first scalar decides, so a letter followed by combining marks still counts as a letter.
bool isLetterOrDigit(std::string_view character) {
  const auto scalars = text::scalars(character);
  return !scalars.empty() && (text::isLetter(scalars.front()) || text::isNumber(scalars.front()));
}

bool inSet(std::string_view character, std::initializer_list<std::string_view> set) {
  return std::find(set.begin(), set.end(), character) != set.end();
}

// The straight quote stands in both lists because it can open or close. Whole characters are
// compared, so multi-byte quotes are never matched by a part of their bytes.
const std::initializer_list<std::string_view> openingQuotes{"\"", "\u201C", "\u00AB", "\u2039", "\u300C", "\u300E"};
const std::initializer_list<std::string_view> closingQuotes{"\"", "\u201D", "\u00BB", "\u203A", "\u300D", "\u300F"};
// The full stop is also a word symbol below: it is stripped at the end of a word but may begin
// one, so ".NET," keeps ".NET". Marks such as "!" and "?" are in neither list, so a word ending in
// one gets no content range.
const std::initializer_list<std::string_view> clausePunctuation{".", ",", ";", "\u2026", "\u3002", "\u3001", "\uFF1B"};
const std::initializer_list<std::string_view> wordSymbols{"#", ".", "@", "%", "&", "*", "/", "\\",
                                                          "_", "-", "`", "'", "\u2019", "^"};

// The characters of a text with their byte positions.
struct Characters {
  explicit Characters(std::string_view s) : text(s), bounds(text::graphemeBoundaries(s)) {}
  // A view, not a copy: the string passed in must outlive this object.
  std::string_view text;
  std::vector<std::size_t> bounds;  // 0, ..., size
  // Index in bounds of a byte position, or npos when it is not a boundary.
  std::size_t indexOf(std::size_t position) const {
    const auto it = std::lower_bound(bounds.begin(), bounds.end(), position);
    return it != bounds.end() && *it == position ? static_cast<std::size_t>(it - bounds.begin()) : std::string::npos;
  }
  // The index must be below count(), since the boundary after it is read too.
  std::string_view at(std::size_t index) const { return text.substr(bounds[index], bounds[index + 1] - bounds[index]); }
  std::size_t count() const { return bounds.size() - 1; }
};

}  // namespace

// Collects tokens into an open word and emits it when the next word starts or the input ends. The
// state is reset where a word starts, not in emit, so a word that trims to nothing is simply
// dropped.
std::vector<VocabularyRescorer::WordTiming> VocabularyRescorer::makeWordTimings(const std::vector<TokenTiming>& timings) {
  std::vector<WordTiming> words;
  std::string word;
  double start = 0, end = 0;
  int first = 0, last = -1;
  bool contiguous = true;
  // Infinity stands for "no confidence seen yet". If it is still there at the end, as for a word
  // of punctuation only, the word gets no confidence.
  float minConfidence = std::numeric_limits<float>::infinity();
  const auto emit = [&] {
    std::string trimmed = trimmedSpaces(word);
    if (trimmed.empty()) return;
    words.push_back({std::move(trimmed), start, end,
                     contiguous ? std::optional<IndexRange>(IndexRange{first, last + 1}) : std::nullopt,
                     std::isinf(minConfidence) ? std::nullopt : std::optional<float>(minConfidence)});
  };
  for (int k = 0; k < static_cast<int>(timings.size()); ++k) {
    const auto& timing = timings[static_cast<std::size_t>(k)];
    if (isSkippedToken(timing.token)) continue;
    // A token without a boundary mark also opens a word when none is open. This covers the first
    // token and the one after a lone mark, which strips to nothing, so the word then starts at the
    // later token.
    if (isWordBoundary(timing.token) || word.empty()) {
      if (!word.empty()) emit();
      word = isWordBoundary(timing.token) ? stripWordBoundaryPrefix(timing.token) : timing.token;
      contiguous = true;
      minConfidence = std::numeric_limits<float>::infinity();
      first = k;
      start = timing.startTime;
    } else {
      // A skipped token in between, such as index 1 between 0 and 2, makes the word's tokens no
      // longer a run. The text is still joined, but the token range is withheld because it would
      // include the skipped one.
      if (last >= 0 && k > last + 1) contiguous = false;
      word += timing.token;
    }
    // Punctuation takes no part in the minimum, so a poorly scored comma does not lower the
    // confidence of its word.
    if (containsAlphanumeric(timing.token) && !std::isnan(timing.confidence)) {
      minConfidence = std::min(minConfidence, timing.confidence);
    }
    end = timing.endTime;
    last = k;
  }
  // No boundary follows the last word, so it has to be emitted here.
  emit();
  return words;
}

// Searches depth first, with an explicit stack, for ways to place all the words in order with no
// letter or digit left over. The result has one entry per word. Ranges are given only if exactly
// one placement exists; with none or several, every entry is empty. Even then a single word may
// lack a range if contentUTF8Range refuses it.
std::vector<std::optional<IndexRange>> VocabularyRescorer::alignWordsToText(const std::vector<std::string>& words,
                                                                            std::string_view textValue) {
  if (words.empty()) return {};
  const std::vector<std::optional<IndexRange>> none(words.size());
  // An empty word would match at every position, so the whole alignment is refused.
  if (std::any_of(words.begin(), words.end(), [](const std::string& w) { return w.empty(); })) return none;

  const Characters chars(textValue);
  const std::size_t endIndex = chars.count();
  // Character index of the first letter or digit at or after `from` (the end when none).
  const auto limitFrom = [&](std::size_t from) {
    std::size_t i = from;
    while (i < endIndex && !isLetterOrDigit(chars.at(i))) ++i;
    return i;
  };
  // One step of the search: the word to place, where the previous word ended, the last start
  // allowed and the next start to try. No next start means the choices are used up. The count at
  // entry shows later whether anything was found below this step.
  struct Frame {
    std::size_t wordIndex;
    std::size_t cursor;  // character index
    std::size_t limit;
    std::optional<std::size_t> next;
    int alignmentsAtEntry;
  };
  // Pairs of word and position from which no full placement exists. Without them, repeated words
  // would make the search walk the same failing tails again and again.
  std::set<std::pair<std::size_t, std::size_t>> dead;
  // The current path, with one entry for each frame except the root, which is why the pops below
  // test for empty; and a copy of the first full placement.
  std::vector<std::pair<std::size_t, std::size_t>> matched, saved;
  int alignments = 0;
  std::vector<Frame> stack{{0, 0, limitFrom(0), 0, 0}};
  while (!stack.empty()) {
    // This reference is invalid after a push or pop on the stack, so the frame's next start is
    // moved on before its child is pushed.
    Frame& frame = stack.back();
    if (frame.wordIndex == words.size()) {
      // All words are placed, but it counts only if no letter or digit remains: "good morning
      // then" fails for two words. A second success means the placement is ambiguous, and the
      // search stops.
      if (frame.limit == endIndex) {
        if (alignments == 0) {
          alignments = 1;
          saved = matched;
        } else {
          alignments = 2;
        }
      }
      stack.pop_back();
      if (!matched.empty()) matched.pop_back();
      if (alignments == 2) return none;
      continue;
    }
    if (!frame.next || *frame.next >= endIndex) {
      // An unchanged count means that nothing below this frame succeeded, so the state can be
      // skipped from now on. A state that did succeed is not marked, so reaching it by another
      // path is counted as a second placement.
      if (alignments == frame.alignmentsAtEntry) dead.insert({frame.wordIndex, frame.cursor});
      stack.pop_back();
      if (!matched.empty()) matched.pop_back();
      continue;
    }
    const std::size_t p = *frame.next;
    // Starts run up to and including the first letter or digit, since only other characters may be
    // skipped between words.
    frame.next = p < frame.limit ? std::optional<std::size_t>(p + 1) : std::nullopt;
    const std::string& word = words[frame.wordIndex];
    const std::size_t byte = chars.bounds[p];
    // The comparison is by bytes and so case-sensitive. Near the end of the text substr returns a
    // shorter piece, which cannot equal the word.
    if (textValue.substr(byte, word.size()) != word) continue;
    const std::size_t matchEnd = chars.indexOf(byte + word.size());
    if (matchEnd == std::string::npos) continue;  // the match would end inside a character
    if (dead.contains({frame.wordIndex + 1, matchEnd})) continue;
    const std::size_t wordIndex = frame.wordIndex + 1;
    matched.emplace_back(p, matchEnd);
    stack.push_back({wordIndex, matchEnd, limitFrom(matchEnd), matchEnd, alignments});
  }
  if (alignments == 0) return none;
  std::vector<std::optional<IndexRange>> ranges;
  for (const auto& [from, to] : saved) ranges.push_back(contentUTF8Range(textValue, chars.bounds[from], chars.bounds[to]));
  return ranges;
}

// Narrows a byte range to the word inside it by peeling off opening quotes at the front and
// closing quotes and clause punctuation at the back. Both ends must fall on character boundaries,
// and a range with nothing left gives no value.
std::optional<IndexRange> VocabularyRescorer::contentUTF8Range(std::string_view textValue, std::size_t from,
                                                               std::size_t to) {
  const Characters chars(textValue);
  std::size_t s = chars.indexOf(from), e = chars.indexOf(to);
  if (s == std::string::npos || e == std::string::npos || s >= e) return std::nullopt;
  while (inSet(chars.at(s), openingQuotes)) {
    if (++s >= e) return std::nullopt;
  }
  // Quotes and punctuation can come in either order, so both are tested on each round: in
  // "Berlin," inside straight quotes, the closing quote goes first and then the comma.
  for (;;) {
    const auto lastChar = chars.at(e - 1);
    if (!inSet(lastChar, closingQuotes) && !inSet(lastChar, clausePunctuation)) break;
    if (--e <= s) return std::nullopt;
  }
  // What is left must begin and end in word characters. "morning!" still ends in "!" here and so
  // has no range.
  if (!isWordCharacter(chars.at(s)) || !isWordCharacter(chars.at(e - 1))) return std::nullopt;
  return IndexRange{static_cast<int>(chars.bounds[s]), static_cast<int>(chars.bounds[e])};
}

// Accepts letters, digits, the listed symbols, and mathematical or currency signs with any
// combining marks. A combining mark alone is not enough, so at least one real sign must be seen.
bool VocabularyRescorer::isWordCharacter(std::string_view character) {
  const auto scalars = text::scalars(character);
  if (scalars.empty()) return false;
  if (text::isLetter(scalars.front()) || text::isNumber(scalars.front())) return true;
  if (inSet(character, wordSymbols)) return true;
  bool symbol = false;
  for (char32_t c : scalars) {
    const bool isSymbol = text::isMathSymbol(c) || text::isCurrencySymbol(c);
    if (!isSymbol && !text::isMark(c)) return false;
    symbol = symbol || isSymbol;
  }
  return symbol;
}

std::optional<std::string> VocabularyRescorer::substring(std::string_view textValue, IndexRange range) {
  // The signs are checked before the casts, because a negative int would become a huge unsigned
  // position. An empty range is allowed and gives an empty string.
  if (range.lower < 0 || range.lower > range.upper || static_cast<std::size_t>(range.upper) > textValue.size()) {
    return std::nullopt;
  }
  const Characters chars(textValue);
  if (chars.indexOf(static_cast<std::size_t>(range.lower)) == std::string::npos ||
      chars.indexOf(static_cast<std::size_t>(range.upper)) == std::string::npos) {
    return std::nullopt;
  }
  return std::string(textValue.substr(static_cast<std::size_t>(range.lower), static_cast<std::size_t>(range.count())));
}

// Raises the first letter of the replacement only when the original starts with a capital and the
// replacement with a small letter; otherwise the replacement is returned unchanged.
std::string VocabularyRescorer::preserveLeadingCapital(std::string_view original, std::string_view replacement) {
  // The first scalars are read below, so empty input has to leave here.
  if (original.empty() || replacement.empty()) return std::string(replacement);
  const auto originalScalars = text::scalars(original);
  const auto replacementScalars = text::scalars(replacement);
  if (!text::isUppercase(originalScalars.front()) || !text::isLowercase(replacementScalars.front())) {
    return std::string(replacement);
  }
  // Takes the whole first character, including its combining marks. The result is built anew
  // because upper case can be longer: one sharp s becomes "SS".
  const auto bounds = text::graphemeBoundaries(replacement);
  const std::string_view first = replacement.substr(0, bounds[1]);
  return text::toUpper(first) + std::string(replacement.substr(bounds[1]));
}

}  // namespace sonwick
