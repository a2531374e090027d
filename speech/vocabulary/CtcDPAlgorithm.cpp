/*
 * Aligns a token sequence with CTC frames by dynamic programming and turns the scores into spans.
 * `findKeywordSpans` calls `alignKeyword`, which puts blanks around the tokens and keeps the best
 * path into each state, one frame at a time, with `emission` giving the cost and `maySkipInto` the
 * allowed jumps. The best score per end position is then divided by the number of non-wildcard
 * tokens, filtered for peaks and optionally merged. Calls share no state.
 */
#include "speech/vocabulary/CtcDPAlgorithm.h"

#include <algorithm>

#include "speech/vocabulary/ContextBiasingConstants.h"

namespace sonwick::CtcDPAlgorithm {
namespace {

// Half of `impossibleScore`: a path that has taken in one impossible emission stays below this
// limit and is dropped, while real sums lie far above it.
constexpr float unreachable = -1.7014117e38f;

// An id outside the frame rules the token out, but a blank outside it costs nothing. Wildcards are
// free on every frame.
float emission(const ExpandedSymbol& symbol, const std::vector<float>& frame, int blankId) {
  switch (symbol.kind) {
    case ExpandedSymbol::Kind::token:
      return symbol.tokenId >= 0 && static_cast<std::size_t>(symbol.tokenId) < frame.size() ? frame[symbol.tokenId]
                                                                                             : impossibleScore;
    case ExpandedSymbol::Kind::blank:
      return blankId >= 0 && static_cast<std::size_t>(blankId) < frame.size() ? frame[blankId] : 0.0f;
    case ExpandedSymbol::Kind::wildcard:
      return 0.0f;
  }
  return impossibleScore;
}

// Needs s >= 2. A blank may not be reached by jumping over a token. Tokens 5, 6 may follow
// directly, but 5, 5 need the blank between them, since CTC reads an unbroken run as one token.
bool maySkipInto(const std::vector<ExpandedSymbol>& states, std::size_t s) {
  const auto& state = states[s];
  const auto& twoBack = states[s - 2];
  switch (state.kind) {
    case ExpandedSymbol::Kind::blank:
      return false;
    case ExpandedSymbol::Kind::token:
      return !(twoBack.kind == ExpandedSymbol::Kind::token && twoBack.tokenId == state.tokenId);
    case ExpandedSymbol::Kind::wildcard:
      return twoBack.kind != ExpandedSymbol::Kind::wildcard;
  }
  return false;
}

}  // namespace

// Token i lands at index 2i + 1, and `alignKeyword` relies on this layout to find the last symbol
// and the closing blank.
std::vector<ExpandedSymbol> expandTokens(const std::vector<int>& tokens) {
  std::vector<ExpandedSymbol> states;
  states.reserve(2 * tokens.size() + 1);
  states.push_back({ExpandedSymbol::Kind::blank, 0});
  for (int id : tokens) {
    if (id == ContextBiasingConstants::wildcardTokenId) {
      states.push_back({ExpandedSymbol::Kind::wildcard, 0});
    } else {
      states.push_back({ExpandedSymbol::Kind::token, id});
    }
    states.push_back({ExpandedSymbol::Kind::blank, 0});
  }
  return states;
}

Alignment alignKeyword(const Frames& logProbs, const std::vector<int>& tokens, int blankId) {
  const std::size_t frames = logProbs.size();
  Alignment result;
  result.scores.assign(frames + 1, tokens.empty() ? 0.0f : impossibleScore);
  result.startFrames.assign(frames + 1, 0);
  result.endFrames.assign(frames + 1, 0);
  if (tokens.empty()) return result;

  const auto states = expandTokens(tokens);
  const std::size_t count = states.size();
  std::vector<float> prevScore(count, impossibleScore), curScore(count, impossibleScore);
  std::vector<int> prevStart(count, 0), curStart(count, 0), prevEnd(count, 0), curEnd(count, 0);
  prevScore[0] = 0;

  for (std::size_t t = 1; t <= frames; ++t) {
    const auto& frame = logProbs[t - 1];
    // The leading blank costs 0 at every frame, which lets the keyword start anywhere.
    curScore[0] = 0;
    curStart[0] = static_cast<int>(t);
    curEnd[0] = 0;
    for (std::size_t s = 1; s < count; ++s) {
      const float stay = prevScore[s];
      const float advance = prevScore[s - 1];
      const float skip = s >= 2 && maySkipInto(states, s) ? prevScore[s - 2] : impossibleScore;
      std::size_t from;
      // Ties favour staying, then advancing, then skipping. As ordinary log-probabilities are
      // below 0, the first token is entered afresh from the free blank on each frame, so a span
      // starts at the last frame spent on that token. A leading wildcard ties at 0, stays, and
      // keeps start 0.
      if (advance > stay) {
        from = skip > advance ? s - 2 : s - 1;
      } else {
        from = skip > stay ? s - 2 : s;
      }
      // Written as a negation so that NaN is dropped too. All three values are set because the row
      // still holds figures from an earlier frame after the swap.
      if (!(prevScore[from] > unreachable)) {
        curScore[s] = impossibleScore;
        curStart[s] = 0;
        curEnd[s] = 0;
        continue;
      }
      curScore[s] = prevScore[from] + emission(states[s], frame, blankId);
      curStart[s] = s == 1 && from == 0 ? static_cast<int>(t - 1) : prevStart[from];
      // Blanks pass the end on unchanged, so trailing silence does not lengthen the span.
      curEnd[s] = states[s].kind == ExpandedSymbol::Kind::blank ? prevEnd[from] : static_cast<int>(t);
    }
    const std::size_t last = count - 2, tail = count - 1;
    const std::size_t best = curScore[tail] > curScore[last] ? tail : last;
    result.scores[t] = curScore[best];
    result.startFrames[t] = curStart[best];
    result.endFrames[t] = curEnd[best];
    std::swap(prevScore, curScore);
    std::swap(prevStart, curStart);
    std::swap(prevEnd, curEnd);
  }
  return result;
}

std::size_t scoringTokenCount(const std::vector<int>& tokens) {
  return static_cast<std::size_t>(
      std::count_if(tokens.begin(), tokens.end(), [](int id) { return id != ContextBiasingConstants::wildcardTokenId; }));
}

std::vector<Span> findKeywordSpans(const Frames& logProbs, const std::vector<int>& tokens, bool mergeOverlapping,
                                   int blankId, float minScore) {
  const std::size_t frames = logProbs.size(), n = tokens.size();
  if (frames == 0 || n == 0) return {};
  const auto alignment = alignKeyword(logProbs, tokens, blankId);
  const std::size_t scoring = scoringTokenCount(tokens);
  // A sum of -6 over three real tokens counts as -2, which keeps long and short keywords
  // comparable. A keyword of wildcards alone divides by 1.
  const float divisor = scoring == 0 ? 1.0f : static_cast<float>(scoring);
  // Each token takes at least one frame, so fewer frames than tokens cannot hold the keyword.
  if (frames < n) return {};
  const auto value = [&](std::size_t t) { return alignment.scores[t] / divisor; };
  const auto spanAt = [&](std::size_t t) { return Span{value(t), alignment.startFrames[t], alignment.endFrames[t]}; };

  std::vector<Span> spans;
  for (std::size_t t = n; t <= frames; ++t) {
    const float v = value(t);
    const float left = t > n ? value(t - 1) : impossibleScore;
    const float right = t < frames ? value(t + 1) : impossibleScore;
    // The uneven comparison makes a plateau count once, at its last frame: of -3, -2, -2, -4 only
    // the second -2 is a peak.
    if (left <= v && right < v && v >= minScore) spans.push_back(spanAt(t));
  }
  if (spans.empty()) {
    std::size_t best = n;
    for (std::size_t t = n + 1; t <= frames; ++t) {
      if (value(t) > value(best)) best = t;
    }
    if (value(best) >= minScore) spans.push_back(spanAt(best));
  }
  if (!mergeOverlapping) return spans;

  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.startFrame < b.startFrame; });
  std::vector<Span> merged;
  for (const auto& span : spans) {
    if (!merged.empty() && merged.back().endFrame >= span.startFrame) {
      Span& last = merged.back();
      const bool nextBetter = span.score > last.score;
      // The start comes from the better span and the end from the later one. Spans 2 to 5 at -2
      // and 5 to 8 at -1 touch and become 5 to 8 at -1; with the scores exchanged they become 2 to
      // 8.
      last = Span{std::max(last.score, span.score), nextBetter ? span.startFrame : last.startFrame,
                  std::max(last.endFrame, span.endFrame)};
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

}  // namespace sonwick::CtcDPAlgorithm
