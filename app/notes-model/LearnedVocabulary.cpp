/*
 * Splits both texts into words and compares them in one of two ways, chosen by the word counts.
 * Equal counts are compared position by position; one word fewer is treated as a merge and
 * compared against the set of old words. Any other difference yields an empty result. The words
 * are views into the arguments, and only the learned terms are copied.
 */
#include "app/notes-model/LearnedVocabulary.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <unordered_set>

#include "platform/text/Unicode.h"

namespace quillory {
namespace {

// Maximal runs of characters that are not white space (line breaks included).
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> result;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  // -1 means that no word is open.
  int32_t start = -1;
  for (int32_t i = 0; i < length;) {
    const int32_t at = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    // Malformed UTF-8 gives a negative c and counts as part of a word.
    const bool space = c >= 0 && u_isUWhiteSpace(c);
    if (!space && start < 0) start = at;
    if (space && start >= 0) {
      result.push_back(text.substr(start, at - start));
      start = -1;
    }
  }
  if (start >= 0) result.push_back(text.substr(start));
  return result;
}

// Removes punctuation characters (general category P) at both ends.
std::string_view trimPunctuation(std::string_view word) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
  int32_t begin = 0;
  auto end = static_cast<int32_t>(word.size());
  while (begin < end) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(bytes, next, end, c);
    if (c < 0 || !u_ispunct(c)) break;
    begin = next;
  }
  while (end > begin) {
    int32_t previous = end;
    UChar32 c;
    U8_PREV(bytes, begin, previous, c);
    if (c < 0 || !u_ispunct(c)) break;
    end = previous;
  }
  return word.substr(begin, end - begin);
}

// Counts graphemes, not bytes, so a lone "Æ" is too short although it takes two bytes.
bool longEnough(std::string_view word) { return text::graphemeCount(word) >= 2; }

}  // namespace

std::vector<std::string> learnedTerms(std::string_view oldText, std::string_view correctedText) {
  const auto before = words(oldText);
  const auto after = words(correctedText);
  std::vector<std::string> learned;

  if (before.size() == after.size() + 1) {
    std::unordered_set<std::string> known;
    for (auto word : before) known.insert(text::toLower(trimPunctuation(word)));
    std::vector<std::string_view> candidates;
    for (auto word : after) {
      const auto trimmed = trimPunctuation(word);
      if (longEnough(trimmed) && known.count(text::toLower(trimmed)) == 0) {
        candidates.push_back(trimmed);
      }
    }
    // With two new words it is unclear which one is the merge, so neither is learned.
    if (candidates.size() == 1) learned.emplace_back(candidates.front());
  } else if (before.size() == after.size()) {
    for (std::size_t i = 0; i < after.size(); ++i) {
      const auto was = trimPunctuation(before[i]);
      const auto now = trimPunctuation(after[i]);
      // A word of punctuation alone trims to nothing and fails the length test. Repeated
      // replacements are each added.
      if (longEnough(now) && text::caseFolded(was) != text::caseFolded(now)) {
        learned.emplace_back(now);
      }
    }
  }
  return learned;
}

}  // namespace quillory
