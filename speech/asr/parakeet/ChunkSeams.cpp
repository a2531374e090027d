// Joining the token lists of two overlapping windows so that the overlap is said once, and
// removing the words a seam still doubled with a different letter case.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ChunkProcessor.h"
#include "speech/streaming/SequenceMatch.h"

namespace sonwick {

namespace {

// Timestamps count frames of 0.08 s, so frame 125 starts at 10.0 s.
double startOf(const ChunkProcessor::Token& t) { return t.timestamp * 0.08; }
double endOf(const ChunkProcessor::Token& t) { return t.timestamp * 0.08 + 0.08; }

// An absent set behaves like an empty one, which lets callers pass the optional through unchecked.
bool contains(const std::optional<ChunkProcessor::TokenSet>& set, int id) { return set && set->contains(id); }

// Punctuation and white space at both ends.
std::string trimPunctuationAndSpace(const std::string& text) {
  return quillory::text::trimmedWhere(
      text, [](char32_t c) { return quillory::text::isPunctuation(c) || quillory::text::isWhiteSpace(c); });
}

// U8_NEXT yields a negative code point for ill-formed UTF-8, hence the sign test before u_isalpha.
// Empty text returns early because the macro needs at least one byte to read.
bool startsWithLetter(const std::string& text) {
  if (text.empty()) return false;
  std::int32_t i = 0;
  UChar32 c = 0;
  U8_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), c);
  return c >= 0 && u_isalpha(c);
}

}  // namespace

// Different ids pair when both are in the fold map and map to the same id; an id absent from the
// map pairs with itself alone. The time test is strict, so starts exactly one tolerance apart do
// not match.
bool ChunkProcessor::tokensMatch(const IndexedToken& a, const IndexedToken& b,
                                 const std::optional<CaseFoldMap>& caseFoldMap, double tolerance) {
  if (a.token.token != b.token.token) {
    if (!caseFoldMap || caseFoldMap->empty()) return false;
    const auto x = caseFoldMap->find(a.token.token);
    const auto y = caseFoldMap->find(b.token.token);
    if (x == caseFoldMap->end() || y == caseFoldMap->end() || x->second != y->second) return false;
  }
  return std::abs(a.start - b.start) < tolerance;
}

// Drops at most one token: the first of the current window, when it repeats the last id of the
// previous one and that id is punctuation. A repeated word is kept, since saying a word twice can
// be real speech.
ChunkProcessor::TokenList ChunkProcessor::appendAcrossSeam(const TokenList& previous, const TokenList& current,
                                                           const std::optional<TokenSet>& punctuationTokenIds) {
  TokenList merged = previous;
  auto from = current.begin();
  if (punctuationTokenIds && !previous.empty() && !current.empty() &&
      previous.back().token == current.front().token && punctuationTokenIds->contains(current.front().token)) {
    ++from;
  }
  merged.insert(merged.end(), from, current.end());
  return merged;
}

// Tries the joins from surest to crudest: plain append without overlap, append after cutting
// grazing punctuation, the longest unbroken run of matches, the longest common subsequence, and
// last a cut in the middle of the overlap. Both alignments hand their pairs to assembleSeamMerge,
// the one place where frames is used.
ChunkProcessor::TokenList ChunkProcessor::mergeSeam(const TokenList& previous, const TokenList& current,
                                                    const std::optional<TokenSet>& boundaryTokenIds,
                                                    const std::optional<CaseFoldMap>& caseFoldMap,
                                                    const std::optional<TokenSet>& punctuationTokenIds,
                                                    std::optional<std::pair<WindowFrames, WindowFrames>> frames,
                                                    double overlapSeconds) {
  if (previous.empty()) return current;
  if (current.empty()) return previous;
  // With an overlap of 2.0 s the tolerance is 1.0 s, so matching tokens may lie 12 frames apart
  // but not 13.
  const double tolerance = overlapSeconds * 0.5;
  const double prevEnd = endOf(previous.back());
  const double curStart = startOf(current.front());
  if (prevEnd <= curStart) return appendAcrossSeam(previous, current, punctuationTokenIds);

  // Trailing punctuation of the previous window that only grazes the start of the next one.
  if (punctuationTokenIds && !punctuationTokenIds->empty()) {
    // After the loop, w counts the tokens up to and including the last one that is not
    // punctuation. It is 0 when the previous window holds nothing but punctuation, and then this
    // shortcut is skipped.
    std::size_t w = previous.size();
    while (w > 0 && punctuationTokenIds->contains(previous[w - 1].token)) --w;
    const auto firstWord = std::find_if(current.begin(), current.end(), [&](const Token& t) {
      return !punctuationTokenIds->contains(t.token);
    });
    if (w > 0 && firstWord != current.end()) {
      std::size_t keep = w;
      // Looks from the end for the last trailing mark that finished before the current window
      // starts. If none did, keep stays at w and the marks all go. For a word at frame 124, a full
      // stop at 150 and a current start at 150, the stop ends at 12.08 s against 12.0 s, so keep
      // is 1.
      for (std::size_t k = previous.size(); k > w; --k) {
        if (endOf(previous[k - 1]) <= curStart) {
          keep = k;
          break;
        }
      }
      // The gap between the last and the first word must reach the tolerance. In time-ordered
      // lists no two words could then pair, so skipping the alignment loses nothing.
      if (keep < previous.size() && endOf(previous[keep - 1]) <= curStart &&
          startOf(*firstWord) - endOf(previous[w - 1]) >= tolerance) {
        return appendAcrossSeam(TokenList(previous.begin(), previous.begin() + static_cast<std::ptrdiff_t>(keep)),
                                current, punctuationTokenIds);
      }
    }
  }

  // The regions hold the tokens near the overlap, widened by overlapSeconds on either side to
  // allow for timing drift. Their index field leads back to the full list, while the pairs built
  // below hold positions within the regions.
  std::vector<IndexedToken> prevRegion;
  std::vector<IndexedToken> curRegion;
  for (std::size_t i = 0; i < previous.size(); ++i) {
    if (endOf(previous[i]) > curStart - overlapSeconds) {
      prevRegion.push_back({static_cast<int>(i), previous[i], startOf(previous[i]), endOf(previous[i])});
    }
  }
  for (std::size_t i = 0; i < current.size(); ++i) {
    if (startOf(current[i]) < prevEnd + overlapSeconds) {
      curRegion.push_back({static_cast<int>(i), current[i], startOf(current[i]), endOf(current[i])});
    }
  }
  if (prevRegion.size() >= 2 && curRegion.size() >= 2) {
    const auto match = [&](std::size_t p, std::size_t q) {
      return tokensMatch(prevRegion[p], curRegion[q], caseFoldMap, tolerance);
    };
    std::vector<Pair> best;
    // Tries each pair of starting positions and extends it while tokens match. A later run
    // replaces the best one just when it is strictly longer, so the earliest wins a tie.
    for (std::size_t p = 0; p < prevRegion.size(); ++p) {
      for (std::size_t q = 0; q < curRegion.size(); ++q) {
        std::size_t length = 0;
        while (p + length < prevRegion.size() && q + length < curRegion.size() && match(p + length, q + length)) {
          ++length;
        }
        if (length > best.size()) {
          best.clear();
          for (std::size_t k = 0; k < length; ++k) best.emplace_back(static_cast<int>(p + k), static_cast<int>(q + k));
        }
      }
    }
    // The run must cover about half of the previous region, in integer arithmetic: 2 or 3 tokens
    // need 1 match, 4 or 5 need 2. The floor of 3 keeps the limit at 1 or more, so best is not
    // empty here, as assembleSeamMerge requires.
    if (best.size() >= std::max<std::size_t>(3, prevRegion.size()) / 2) {
      return assembleSeamMerge(best, prevRegion, curRegion, previous, current, boundaryTokenIds, frames);
    }
    // Among the longest alignments, the one whose tokens lie closest in time: a word said twice
    // within the match tolerance would otherwise let the last token of the previous window pair
    // with the later repetition in the current one and drop the words between them.
    std::vector<Pair> pairs;
    for (const SequenceMatch& m : closestCommonSubsequenceMatches(
             prevRegion.size(), curRegion.size(), match,
             [&](std::size_t p, std::size_t q) { return std::abs(prevRegion[p].start - curRegion[q].start); })) {
      pairs.emplace_back(m.leftStartIndex, m.rightStartIndex);
    }
    if (!pairs.empty()) {
      return assembleSeamMerge(pairs, prevRegion, curRegion, previous, current, boundaryTokenIds, frames);
    }
  }

  // Cut at the middle of the overlap, keeping the word that runs across it whole.
  const double mid = (prevEnd + curStart) / 2;
  // Gives the list size when each token starts before the middle, so the whole list lies before
  // the cut.
  const auto firstAtOrAfter = [&](const TokenList& list) {
    std::size_t i = 0;
    while (i < list.size() && startOf(list[i]) < mid) ++i;
    return i;
  };
  std::size_t cutPrev = firstAtOrAfter(previous);
  std::size_t cutCur = firstAtOrAfter(current);
  if (boundaryTokenIds) {
    // Moves the cut forward to the next word start, or to the end of the list, so that the
    // previous window finishes its word. A cut at 0 stays there, as nothing of the previous window
    // is kept.
    if (cutPrev > 0 && cutPrev < previous.size()) {
      while (cutPrev < previous.size() && !boundaryTokenIds->contains(previous[cutPrev].token)) ++cutPrev;
    }
    // The current window goes on from its next word start, unless the kept previous tokens end
    // with the token the current window has just before the cut: then the continuation pieces
    // after the cut finish that word, which the previous window's end had cut short.
    const bool finishesKeptWord = cutPrev > 0 && cutCur > 0 && cutCur < current.size() &&
                                  previous[cutPrev - 1].token == current[cutCur - 1].token &&
                                  std::abs(startOf(previous[cutPrev - 1]) - startOf(current[cutCur - 1])) < tolerance;
    // For "New" kept at frame 124 and a current window of "New" 124, "York" 130, "dog" 140, the
    // cut falls on "York". Skipping to the next word start would lose it.
    if (cutCur < current.size() && !finishesKeptWord) {
      std::size_t next = cutCur;
      while (next < current.size() && !boundaryTokenIds->contains(current[next].token)) ++next;
      // Without a later word start the cut stays where it is, as moving it to the end would
      // discard the rest of the window.
      if (next < current.size()) cutCur = next;
    }
  }
  TokenList merged(previous.begin(), previous.begin() + static_cast<std::ptrdiff_t>(cutPrev));
  merged.insert(merged.end(), current.begin() + static_cast<std::ptrdiff_t>(cutCur), current.end());
  return merged;
}

// Builds the result from the previous tokens before the first match, the matches with the longer
// run between each two, and the rest of the current window. Pairs must not be empty and must rise
// on both sides, because the first and last are read unchecked and the runs are cut between
// neighbours.
ChunkProcessor::TokenList ChunkProcessor::assembleSeamMerge(const std::vector<Pair>& pairs,
                                                            const std::vector<IndexedToken>& previousRegion,
                                                            const std::vector<IndexedToken>& currentRegion,
                                                            const TokenList& previous, const TokenList& current,
                                                            const std::optional<TokenSet>& boundaryTokenIds,
                                                            std::optional<std::pair<WindowFrames, WindowFrames>> frames) {
  const std::size_t n = pairs.size();
  std::vector<std::size_t> p(n);
  std::vector<std::size_t> c(n);
  TokenList matched(n);
  for (std::size_t k = 0; k < n; ++k) {
    p[k] = static_cast<std::size_t>(previousRegion[static_cast<std::size_t>(pairs[k].first)].index);
    c[k] = static_cast<std::size_t>(currentRegion[static_cast<std::size_t>(pairs[k].second)].index);
    const Token& a = previous[p[k]];
    const Token& b = current[c[k]];
    matched[k] = a;
    if (frames) {
      // Here d is the distance of the current token from its window's decode start, and e that of
      // the previous token to its window's end. The previous timing stays for d = 4 and e = 10; d
      // = 4 with e = 2, or d = 8, takes the current timing. The id and confidence stay those of
      // the previous token.
      const std::int64_t d = b.timestamp - frames->second.decodeStart;
      const std::int64_t e = frames->first.end - a.timestamp;
      if (!(d < 6 && e >= d)) {
        matched[k].timestamp = b.timestamp;
        matched[k].duration = b.duration;
      }
    }
  }
  TokenList result(previous.begin(), previous.begin() + static_cast<std::ptrdiff_t>(p[0]));
  for (std::size_t k = 0; k < n; ++k) {
    result.push_back(matched[k]);
    if (k + 1 == n) break;
    // Returns the tokens strictly between two matches, and an empty list when the matches are
    // adjacent.
    const auto run = [](const TokenList& list, std::size_t from, std::size_t to) {
      return to > from + 1 ? TokenList(list.begin() + static_cast<std::ptrdiff_t>(from + 1),
                                       list.begin() + static_cast<std::ptrdiff_t>(to))
                           : TokenList{};
    };
    const TokenList previousRun = run(previous, p[k], p[k + 1]);
    const TokenList currentRun = run(current, c[k], c[k + 1]);
    // The longer run is taken as the one that missed fewer pieces; on equal length the previous
    // window wins.
    const bool takeCurrent = currentRun.size() > previousRun.size();
    TokenList chosen = takeCurrent ? currentRun : previousRun;
    if (frames) {
      // If the match before a previous run took the current window's time, the run moves along
      // with it: a match shifted from 10 to 12 turns a following 11 into 13. The clamp below then
      // holds the run between its two matches.
      const int shift = takeCurrent ? 0 : matched[k].timestamp - previous[p[k]].timestamp;
      for (Token& t : chosen) {
        t.timestamp = std::min(matched[k + 1].timestamp, std::max(matched[k].timestamp, t.timestamp + shift));
      }
    }
    result.insert(result.end(), chosen.begin(), chosen.end());
  }
  const std::size_t t = c[n - 1] + 1;
  if (t >= current.size()) return result;
  const auto appendCurrentFrom = [&](std::size_t from) {
    result.insert(result.end(), current.begin() + static_cast<std::ptrdiff_t>(from), current.end());
  };
  if (!boundaryTokenIds || boundaryTokenIds->contains(current[t].token)) {
    appendCurrentFrom(t);
    return result;
  }
  // The last match lies inside a word that the current window continues. That word is replaced
  // whole by the current window's version, so pieces of two different spellings are not glued
  // together. The result is cut after a word start has been found in the current list, never
  // before.
  if (const auto w = lastWordStartIndex(current, c[n - 1], boundaryTokenIds)) {
    if (dropTrailingPartialWord(result, boundaryTokenIds)) {
      appendCurrentFrom(*w);
      return result;
    }
  }
  // With no word start to go back to, the previous window finishes its own word, and the current
  // one resumes at its next word start. If it has none, everything after the last match is
  // appended. The set is present here, since the absent case returned above.
  for (std::size_t i = p[n - 1] + 1; i < previous.size() && !boundaryTokenIds->contains(previous[i].token); ++i) {
    result.push_back(previous[i]);
  }
  std::size_t from = t;
  while (from < current.size() && !boundaryTokenIds->contains(current[from].token)) ++from;
  appendCurrentFrom(from < current.size() ? from : t);
  return result;
}

// Searches backwards from index, which is itself included and is clamped to the end of the list.
std::optional<std::size_t> ChunkProcessor::lastWordStartIndex(const TokenList& list, std::size_t index,
                                                              const std::optional<TokenSet>& boundaryTokenIds) {
  if (!boundaryTokenIds || boundaryTokenIds->empty()) return std::nullopt;
  for (std::size_t j = std::min(index + 1, list.size()); j-- > 0;) {
    if (boundaryTokenIds->contains(list[j].token)) return j;
  }
  return std::nullopt;
}

// Erases from the last word start to the end, and leaves the list untouched with a false result
// when there is none.
bool ChunkProcessor::dropTrailingPartialWord(TokenList& list, const std::optional<TokenSet>& boundaryTokenIds) {
  for (std::size_t j = list.size(); j-- > 0;) {
    if (contains(boundaryTokenIds, list[j].token)) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(j), list.end());
      return true;
    }
  }
  return false;
}

// Groups tokens into words, strips each word to its core, then compares each with the last
// surviving word. It walks the whole list, not just the seams, and relies on the time limit to
// spare distant repeats. Exact repeats stay.
ChunkProcessor::TokenList ChunkProcessor::dedupeSeamWords(const TokenList& tokens, const Vocabulary& vocabulary,
                                                          double overlapSeconds) {
  if (vocabulary.empty() || tokens.size() < 2) return tokens;
  struct Word {
    std::size_t first = 0;
    std::size_t end = 0;
    std::string core;
    int startTimestamp = 0;
    bool endsSentence = false;
    bool kept = true;
  };
  const auto piece = [&](int id) {
    // An id missing from the vocabulary reads as an empty piece, so it joins the word before it.
    const auto it = vocabulary.find(id);
    return it == vocabulary.end() ? std::string_view{} : std::string_view(it->second);
  };
  const auto opens = [](std::string_view p) { return p.starts_with("\u2581") || p.starts_with(" "); };
  std::vector<Word> words;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // The first token opens a word even if it is a continuation piece, so words.back() exists on
    // the next line.
    if (i == 0 || opens(piece(tokens[i].token))) words.push_back({i, i, "", tokens[i].timestamp, false, true});
    words.back().end = i + 1;
  }
  for (Word& w : words) {
    std::string text;
    for (std::size_t i = w.first; i < w.end; ++i) {
      std::string_view p = piece(tokens[i].token);
      if (p.starts_with("\u2581")) {
        // The word mark U+2581 takes three bytes in UTF-8.
        p.remove_prefix(3);
      } else if (p.starts_with(" ")) {
        p.remove_prefix(1);
      }
      text += p;
    }
    w.core = trimPunctuationAndSpace(text);
    // Read from the untrimmed text, because the core has already lost its closing punctuation.
    w.endsSentence = !text.empty() && std::string_view(".?!:").find(text.back()) != std::string_view::npos;
  }
  // Rounding matters because the division may land just below a whole number; 2.0 s gives 25
  // frames.
  const auto overlapFrames = static_cast<int>(std::lround(overlapSeconds / 0.08));
  const auto isLower = [](const std::string& s) { return quillory::text::toLower(s) == s; };
  Word* previous = nullptr;
  for (Word& c : words) {
    // The words must differ as written and agree once lower-cased. Comparing in NFC keeps a mere
    // difference in accent composition from passing as a case difference. An empty core, such as a
    // lone comma, matches nothing and so separates its neighbours.
    if (previous && !previous->core.empty() && !c.core.empty() &&
        quillory::text::nfc(previous->core) != quillory::text::nfc(c.core) &&
        quillory::text::nfc(quillory::text::toLower(previous->core)) ==
            quillory::text::nfc(quillory::text::toLower(c.core)) &&
        startsWithLetter(c.core) && !previous->endsSentence &&
        c.startTimestamp - previous->startTimestamp <= overlapFrames) {
      // The lower-case form wins, as a capital at a seam usually comes from a window that began
      // mid-sentence. The survivor remains in previous, so a third repetition is compared with it.
      if (!isLower(c.core)) {
        c.kept = false;
      } else if (!isLower(previous->core)) {
        previous->kept = false;
        previous = &c;
      } else {
        c.kept = false;
      }
      continue;
    }
    previous = &c;
  }
  TokenList out;
  out.reserve(tokens.size());
  // A dropped word goes with its whole token range, including punctuation attached to it.
  for (const Word& w : words) {
    if (w.kept) out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(w.first),
                           tokens.begin() + static_cast<std::ptrdiff_t>(w.end));
  }
  return out;
}

}  // namespace sonwick
