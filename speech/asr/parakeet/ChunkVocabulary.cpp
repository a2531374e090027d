// The word view of token lists that the seam code decides with: which ids start a word, which are
// punctuation only, which differ only in letter case, and the keys that compare two words while
// ignoring case, diacritics, punctuation and the word mark.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <map>

#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ChunkProcessor.h"

namespace sonwick {

namespace {

constexpr std::string_view kWordMark = "\u2581";

// Accepts a plain leading space as well as the word mark. `pieceCore` strips just the mark, so a
// leading space stays in the text it returns.
bool beginsWord(std::string_view piece) { return piece.starts_with(kWordMark) || piece.starts_with(" "); }

// Null means the id is not in the vocabulary. `wordKey` relies on this to tell an unknown id from
// a known piece that is empty.
const std::string* pieceOf(const Vocabulary& vocabulary, int id) {
  const auto it = vocabulary.find(id);
  return it == vocabulary.end() ? nullptr : &it->second;
}

}  // namespace

// Walks the UTF-8 text one code point at a time and copies the bytes of those it keeps: "▁don't,"
// gives "dont" and "$5" gives "5". A piece made of marks and punctuation alone gives an empty
// string.
std::string ChunkProcessor::pieceCore(std::string_view piece) {
  std::string core;
  std::int32_t i = 0;
  const auto length = static_cast<std::int32_t>(piece.size());
  while (i < length) {
    const std::int32_t begin = i;
    UChar32 c = 0;
    U8_NEXT(piece.data(), i, length, c);
    if (c == 0x2581) continue;
    // `U8_NEXT` sets `c` negative for malformed bytes. The sign is tested before the category
    // lookup, and such bytes are copied unchanged.
    if (c >= 0 && (U_GET_GC_MASK(c) & (U_GC_P_MASK | U_GC_S_MASK)) != 0) continue;
    core.append(piece.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(i - begin)));
  }
  return core;
}

// Punctuation-only ids go in beside the word starts, so membership alone does not prove that a
// word begins; `isWordStart` makes that distinction. An empty vocabulary gives no set at all,
// which callers treat differently from an empty set.
std::optional<ChunkProcessor::TokenSet> ChunkProcessor::boundaryTokenIds(const Vocabulary& vocabulary) {
  if (vocabulary.empty()) return std::nullopt;
  TokenSet set;
  for (const auto& [id, piece] : vocabulary) {
    if (!piece.empty() && (beginsWord(piece) || !hasLexicalContent(piece))) set.insert(id);
  }
  return set;
}

// Groups ids by lowercased piece and maps each member of a group to one canonical id, itself
// included. With 7 = "▁The" and 9 = "▁the", both map to 9. Ids without a case variant get no
// entry.
std::optional<ChunkProcessor::CaseFoldMap> ChunkProcessor::caseFoldMap(const Vocabulary& vocabulary) {
  if (vocabulary.empty()) return std::nullopt;
  std::map<std::string, std::vector<int>> groups;
  for (const auto& [id, piece] : vocabulary) groups[quillory::text::toLower(piece)].push_back(id);
  CaseFoldMap map;
  for (const auto& [lower, ids] : groups) {
    if (ids.size() < 2) continue;
    const auto lowerMember =
        std::find_if(ids.begin(), ids.end(), [&vocabulary, &lower = lower](int id) { return vocabulary.at(id) == lower; });
    // Without an all-lowercase member the smallest id wins, so the choice does not depend on the
    // vocabulary's iteration order: 4 = "THE" and 7 = "The" both map to 4.
    const int canonical = lowerMember != ids.end() ? *lowerMember : *std::min_element(ids.begin(), ids.end());
    for (const int id : ids) map[id] = canonical;
  }
  if (map.empty()) return std::nullopt;
  return map;
}

std::optional<ChunkProcessor::TokenSet> ChunkProcessor::punctuationOnlyTokenIds(const Vocabulary& vocabulary) {
  if (vocabulary.empty()) return std::nullopt;
  TokenSet set;
  for (const auto& [id, piece] : vocabulary) {
    if (!piece.empty() && !hasLexicalContent(piece)) set.insert(id);
  }
  return set;
}

// Joins the cores before folding, so the split into pieces does not matter: "▁un" + "do" and
// "▁undo" both give the key of "undo". An unknown id adds "#" and its number, so it matches the
// same id and not other unknown ones. Punctuation alone gives an empty key.
std::string ChunkProcessor::wordKey(const std::vector<int>& ids, const Vocabulary& vocabulary) {
  std::string key;
  for (const int id : ids) {
    const std::string* piece = pieceOf(vocabulary, id);
    key += piece ? pieceCore(*piece) : "#" + std::to_string(id);
  }
  return key.empty() ? key : quillory::text::foldedForSearch(key);
}

// Without a set each token counts as a word of its own. A member of the set that is punctuation
// only is refused, so a full stop stays with the word before it; an unknown or empty member is
// accepted.
bool ChunkProcessor::isWordStart(int id, const std::optional<TokenSet>& set, const Vocabulary& vocabulary) {
  if (!set) return true;
  if (!set->contains(id)) return false;
  const std::string* piece = pieceOf(vocabulary, id);
  if (!piece || piece->empty()) return true;
  return hasLexicalContent(*piece);
}

// Empties the list when it holds no word start.
void ChunkProcessor::dropLeadingContinuations(TokenList& list, const std::optional<TokenSet>& set,
                                              const Vocabulary& vocabulary) {
  const auto first = std::find_if(list.begin(), list.end(),
                                  [&](const Token& t) { return isWordStart(t.token, set, vocabulary); });
  list.erase(list.begin(), first);
}

// Half-open index ranges that cover the list without gaps. With word starts at 0, 2 and 3 in five
// tokens the result is (0,2), (2,3), (3,5). The first range begins at 0 even if that token
// continues a word.
std::vector<std::pair<std::size_t, std::size_t>> ChunkProcessor::wordSpans(const TokenList& list,
                                                                           const std::optional<TokenSet>& set,
                                                                           const Vocabulary& vocabulary) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  if (list.empty()) return spans;
  std::size_t s = 0;
  for (std::size_t i = 1; i <= list.size(); ++i) {
    if (i == list.size() || isWordStart(list[i].token, set, vocabulary)) {
      spans.emplace_back(s, i);
      s = i;
    }
  }
  return spans;
}

std::string ChunkProcessor::spanKey(std::size_t start, std::size_t end, const TokenList& list,
                                    const Vocabulary& vocabulary) {
  std::vector<int> ids;
  for (std::size_t i = start; i < end; ++i) ids.push_back(list.at(i).token);
  return wordKey(ids, vocabulary);
}

// Steps from `index` over punctuation to the nearest other token, then returns the key of the
// whole word around it and the time of that word's first token. For "▁new" at 10, "s" at 12, "."
// at 13, index 2 and step -1 give the key of "news" and time 10. `index` must lie inside the list
// and `step` must not be 0, or a punctuation token would never be left.
ChunkProcessor::WordAt ChunkProcessor::wordAround(const TokenList& list, std::size_t index, int step,
                                                  const std::optional<TokenSet>& set, const Vocabulary& vocabulary) {
  auto a = static_cast<std::ptrdiff_t>(index);
  const auto count = static_cast<std::ptrdiff_t>(list.size());
  for (;;) {
    const std::ptrdiff_t n = a + step;
    if (n < 0 || n >= count) break;
    const std::string* piece = pieceOf(vocabulary, list[static_cast<std::size_t>(a)].token);
    if (!piece || piece->empty() || hasLexicalContent(*piece)) break;
    a = n;
  }
  const Token& anchor = list.at(static_cast<std::size_t>(a));
  if (!set) return {wordKey({anchor.token}, vocabulary), anchor.timestamp};
  std::size_t p = 0;
  while (!(list[p].token == anchor.token && list[p].timestamp == anchor.timestamp)) ++p;
  std::size_t start = 0;
  for (std::size_t s = p; s >= 1; --s) {
    if (isWordStart(list[s].token, set, vocabulary)) {
      start = s;
      break;
    }
  }
  std::size_t end = start + 1;
  while (end < list.size() && !isWordStart(list[end].token, set, vocabulary)) ++end;
  return {spanKey(start, end, list, vocabulary), list[start].timestamp};
}

// Raises each timestamp to the largest one before it: 5, 9, 7, 12 becomes 5, 9, 9, 12. Order and
// token count stay as they were.
ChunkProcessor::TokenList ChunkProcessor::makeTimestampsNonDecreasing(TokenList list) {
  if (list.size() < 2) return list;
  int m = list.front().timestamp;
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i].timestamp < m) {
      list[i].timestamp = m;
    } else {
      m = list[i].timestamp;
    }
  }
  return list;
}

}  // namespace sonwick
