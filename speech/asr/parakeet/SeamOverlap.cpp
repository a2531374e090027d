/*
 * Compares the end of one window's tokens with the start of the next, by text, id and frame
 * distance, to find what both windows hold. `alignWindowSeam` first skips leading words that the
 * previous window already has, then settles how much of the previous window stays, and last drops
 * further current tokens that repeat the part that stays. The order matters, because the last step
 * searches just the retained tokens. `duplicatedLeadingTokenCount` is independent of it and walks
 * both lists forward together. Neither keeps state between calls.
 */
#include "speech/asr/parakeet/SeamOverlap.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "speech/asr/parakeet/AsrConstants.h"
#include "speech/asr/parakeet/TokenText.h"

namespace sonwick::SeamOverlap {
namespace {

using TokenText::continuesWithLetters;
using TokenText::isJoiner;
using TokenText::isPunctuationOnlyPiece;
using TokenText::normalizedWordText;
using TokenText::SeamWord;
using TokenText::startsWord;
using TokenText::wordEnd;

std::string wordText(std::span<const std::string> pieces, std::size_t from, std::size_t to) {
  return normalizedWordText(pieces.subspan(from, to - from));
}

}  // namespace

std::pair<int, int> alignWindowSeam(const SeamTokens& previous, int boundary, const SeamTokens& current,
                                    std::span<const std::string> referencePieces, std::span<const int> referenceFrames,
                                    int minimumCut, int t1, int t2) {
  const auto np = static_cast<int>(previous.ids.size());
  const auto nc = static_cast<int>(current.ids.size());
  // The boundary must lie strictly inside the previous window. Together with the length checks
  // this makes the indexed reads and `back()` below valid.
  if (boundary <= 0 || boundary >= np || previous.frames.size() != previous.ids.size() ||
      previous.pieces.size() != previous.ids.size() || current.frames.size() != current.ids.size() ||
      current.pieces.size() != current.ids.size() || nc == 0) {
    return {0, 0};
  }
  const auto& cp = current.pieces;
  const auto& cf = current.frames;
  const int bf = previous.frames[static_cast<std::size_t>(boundary)];
  const int lf = previous.frames.back();
  const bool gap = lf + t1 < cf[0];

  // Leading fragment of a word that began in the previous window.
  std::size_t o = 0;
  // A joiner belongs to the fragment when letters follow it, so the two are taken together. "ing",
  // "▁x" gives o = 1, and the scan below starts at "▁x".
  while (o < cp.size()) {
    if (continuesWithLetters(cp[o])) {
      ++o;
    } else if (isJoiner(cp[o]) && o + 1 < cp.size() && continuesWithLetters(cp[o + 1])) {
      o += 2;
    } else {
      break;
    }
  }

  const std::vector<SeamWord> prevWords = TokenText::seamWords(previous.pieces, previous.frames, boundary);
  // The tail is the text of all tokens from the boundary on, joined as one string, while
  // `prevWords` holds the words before the boundary.
  const std::string prevTail = wordText(previous.pieces, static_cast<std::size_t>(boundary), previous.pieces.size());
  const std::vector<SeamWord> currWords = TokenText::seamWords(cp, cf, nc);

  bool useBoundary = true;
  int cut = 0;
  // Token index of the furthest previous word matched so far. A proposed cut at or before it is
  // refused, since it would remove a word that the current window has just given up as a repeat.
  int highestMatched = -1;
  std::size_t i = o;
  while (i < cp.size()) {
    // Punctuation at or before the boundary frame that hangs on a skipped word is skipped with it.
    if (isPunctuationOnlyPiece(cp[i]) && !startsWord(i, cp) && cf[i] <= bf) {
      ++i;
      continue;
    }
    if (!startsWord(i, cp)) break;
    const std::size_t e = wordEnd(i, cp);
    const std::string w = wordText(cp, i, e);
    const int f = cf[i];
    if (f > bf + t1 || w.empty()) break;

    bool exact = false;
    // Searches backwards, so the latest matching word counts when a word occurs more than once.
    for (std::size_t k = prevWords.size(); k-- > 0;) {
      if (prevWords[k].text == w && std::abs(prevWords[k].frame - f) <= t2) {
        highestMatched = std::max(highestMatched, prevWords[k].index);
        exact = true;
        break;
      }
    }
    if (exact) {
      i = e;
      continue;
    }
    // This word is probably the tail itself, whole or in part. The scan stops here and the steps
    // after the loop decide about it.
    if (!prevTail.empty() && (w.starts_with(prevTail) || prevTail.starts_with(w))) break;

    std::optional<int> proposed;
    bool viaLaterWord = false;
    {
      // Looks for the previous word in the same position as `w` by lining up a later word that
      // both windows share.
      std::vector<const SeamWord*> later;
      for (const auto& word : currWords) {
        if (static_cast<std::size_t>(word.index) >= e && word.frame <= bf + t2) later.push_back(&word);
      }
      struct Candidate {
        std::string text;
        int frame;
      };
      std::vector<Candidate> candidates;
      for (const auto& p : prevWords) candidates.push_back({p.text, p.frame});
      candidates.push_back({prevTail, bf});
      for (std::size_t a = 0; a < later.size() && !viaLaterWord; ++a) {
        for (std::size_t b = candidates.size(); b-- > 0;) {
          if (candidates[b].text == later[a]->text && std::abs(candidates[b].frame - later[a]->frame) <= t2) {
            viaLaterWord = true;
            // `later[a]` lies a + 1 words after `w`, so the counterpart of `w` lies a + 1 places
            // before the match. With previous words A, B and tail C, and current words X, C, the
            // match is b = 2 with a = 0, so j = 1: X stands where B does, provided their frames
            // differ by 2 at most.
            const long j = static_cast<long>(b) - 1 - static_cast<long>(a);
            if (j >= 0 && static_cast<std::size_t>(j) < prevWords.size() &&
                std::abs(prevWords[static_cast<std::size_t>(j)].frame - f) <= 2) {
              proposed = prevWords[static_cast<std::size_t>(j)].index;
            }
            break;
          }
        }
      }
    }
    if (!proposed) {
      // Nearest previous word.
      if (prevWords.empty()) break;
      const SeamWord* nearest = nullptr;
      for (const auto& p : prevWords) {
        // `<=` gives a tie to the later word.
        if (!nearest || std::abs(p.frame - f) <= std::abs(nearest->frame - f)) nearest = &p;
      }
      const int distance = std::abs(nearest->frame - f);
      // The word must be closer to its neighbour than to the boundary. With the neighbour at 20
      // and the boundary at 30, frame 24 passes (4 against 6) and frame 25 stops the scan (5
      // against 5).
      if (distance > t1 || std::abs(bf - f) <= distance) break;
      if (!TokenText::wordsMatchLoosely(w, nearest->text)) break;
      proposed = nearest->index;
    }
    const int p = *proposed;
    if (p <= highestMatched) break;
    if (p < 1 || p < minimumCut || !gap) {
      i = e;
      continue;
    }
    useBoundary = false;
    cut = p;
    break;
  }
  const std::size_t d = i;

  const std::string firstWord = normalizedWordText(TokenText::firstWordPieces(cp.subspan(std::min(d, cp.size()))));
  std::optional<std::size_t> s;
  for (std::size_t k = d; k < cp.size(); ++k) {
    if (startsWord(k, cp)) {
      s = k;
      break;
    }
  }
  bool keepTail = true;
  if (gap && !(firstWord.empty() || prevTail.empty() || firstWord == prevTail)) {
    const bool near = s && cf[*s] <= lf + t1;
    if (firstWord.starts_with(prevTail) && near) {
      keepTail = false;
    } else if (o == 0) {
      keepTail = !near;
    } else {
      keepTail = !(cf[0] < bf && near);
    }
  }

  // `dropPrevious` and `retained` always add up to `np`: four tokens cut at 3 give 1 and 3.
  int dropPrevious = 0, retained = np;
  if (useBoundary && !keepTail) {
    dropPrevious = np - boundary;
    retained = boundary;
  } else if (!useBoundary) {
    dropPrevious = np - cut;
    retained = cut;
  }
  const int lastKept = retained > 0 ? previous.frames[static_cast<std::size_t>(retained - 1)] : -1;

  // When the withheld tokens already hold the tail word near the boundary, the text match below is
  // not applied. Reference lists of unequal length count as holding nothing.
  bool refHasTail = false;
  if (referencePieces.size() == referenceFrames.size()) {
    for (const auto& word : TokenText::seamWords(referencePieces, referenceFrames, static_cast<int>(referencePieces.size()))) {
      if (word.text == prevTail && std::abs(word.frame - bf) <= t2) refHasTail = true;
    }
  }

  std::size_t k = d;
  // Compares by text, which catches a tail word that came back under another id; the loop further
  // down compares ids.
  if (useBoundary && keepTail && firstWord == prevTail && s && !refHasTail && std::abs(cf[*s] - bf) <= t2) {
    k = wordEnd(*s, cp);
    // The previous window already ends in punctuation, so the marks after the repeated word would
    // double it.
    if (isPunctuationOnlyPiece(previous.pieces.back())) {
      while (k < cp.size() && isPunctuationOnlyPiece(cp[k]) && !startsWord(k, cp)) ++k;
    }
  }

  while (k < cp.size()) {
    if (isPunctuationOnlyPiece(cp[k]) && !startsWord(k, cp) && cf[k] <= bf) {
      ++k;
      continue;
    }
    if (cf[k] > lastKept + t1) break;
    // A word is dropped whole or not at all: one token without the same id within `t2` frames
    // among the retained ones keeps it, and ends the loop. For c, q, d against a previous a, b, c,
    // d, just c goes, because q stops the search before d.
    const std::size_t e = startsWord(k, cp) ? wordEnd(k, cp) : k + 1;
    if (retained == 0) break;
    bool repeated = true;
    for (std::size_t t = k; t < e && repeated; ++t) {
      bool found = false;
      for (int r = 0; r < retained && !found; ++r) {
        found = previous.ids[static_cast<std::size_t>(r)] == current.ids[t] &&
                std::abs(previous.frames[static_cast<std::size_t>(r)] - cf[t]) <= t2;
      }
      repeated = found;
    }
    if (!repeated) break;
    k = e;
  }
  return {dropPrevious, static_cast<int>(k)};
}

// `i` moves forward on each pass and `c` on a match alone, so the walk ends after at most `n`
// passes and matches keep their order. For the, cat, sat against cat, sat, on, "the" is passed
// over, two tokens match, and the result is 2.
int duplicatedLeadingTokenCount(const SeamTokens& previous, int n, const SeamTokens& current, int tolerance) {
  const auto np = static_cast<int>(previous.ids.size());
  const auto nc = static_cast<int>(current.ids.size());
  if (n <= 0 || n > np || previous.pieces.size() != previous.ids.size() ||
      previous.frames.size() != previous.ids.size() || current.pieces.size() != current.ids.size() ||
      current.frames.size() != current.ids.size() || nc == 0) {
    return 0;
  }
  const auto pid = [&](int i) { return previous.ids[static_cast<std::size_t>(i)]; };
  const auto pfr = [&](int i) { return previous.frames[static_cast<std::size_t>(i)]; };
  const auto ppc = [&](int i) -> const std::string& { return previous.pieces[static_cast<std::size_t>(i)]; };
  const int f0 = current.frames[0];
  int start = 0;
  // Starts at the last considered token that lies strictly before the first current one, or at 0
  // if there is none.
  for (int i = n - 1; i >= 0; --i) {
    if (pfr(i) < f0) {
      start = i;
      break;
    }
  }
  int c = 0;
  int i = start;
  while (true) {
    const int f = current.frames[static_cast<std::size_t>(c)];
    const std::optional<std::string> cw = TokenText::wordCore(current.pieces[static_cast<std::size_t>(c)]);
    bool duplicate = false;
    const int next = i + 1;
    // The last considered token can match by id alone, which covers pieces without text. Its frame
    // range is fixed and does not use `tolerance`: with that token at 20, frames 10 to 25 match.
    if (i == n - 1 && current.ids[static_cast<std::size_t>(c)] == pid(n - 1) && std::abs(f - pfr(n - 1)) <= 10 &&
        f <= pfr(n - 1) + 5) {
      duplicate = true;
    } else if (cw && next < np) {
      const int pf = pfr(i), nf = pfr(next);
      std::string text = ppc(i);
      while (true) {
        if (std::string_view(text).starts_with(ASRConstants::sentencePieceWordBoundary)) {
          text.erase(0, ASRConstants::sentencePieceWordBoundary.size());
        } else if (!text.empty() && text.front() == ' ') {
          text.erase(0, 1);
        } else {
          break;
        }
      }
      // The frame must lie between `pf - tolerance` and the next token's frame. Unknown and empty
      // pieces do not match by text.
      const bool mismatch = f < pf - tolerance || nf < f || ppc(i) == ASRConstants::sentencePieceUnknownToken ||
                            text.empty() || text != *cw;
      if (!mismatch) {
        const std::optional<std::string> nextCore = TokenText::wordCore(ppc(next));
        // If the next token has the same text, the nearer one takes the match. With "no" at 10 and
        // 14, a current "no" at 11 matches the first (1 < 3), while one at 13 is left for the
        // second.
        duplicate = !nextCore || *nextCore != *cw || std::abs(f - pf) < nf - f;
      }
    }
    if (!duplicate) {
      i = next;
      if (next >= n) return c;
      continue;
    }
    ++c;
    if (next >= n || c >= nc) return c;
    i = next;
  }
}

}  // namespace sonwick::SeamOverlap
