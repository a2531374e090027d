#pragma once
// How well a keyword (a list of CTC token ids, -1 standing for any run of frames) is spoken
// somewhere in a matrix of per-frame CTC log-probabilities, and where: a Viterbi alignment that
// may start and end at any frame, the local score peaks above a threshold, and their merging.
//
// Pure functions; any thread.
#include <cstddef>
#include <vector>

namespace sonwick::CtcDPAlgorithm {

using Frames = std::vector<std::vector<float>>;

inline constexpr float impossibleScore = -3.4028235e38f;

struct ExpandedSymbol {
  enum class Kind { token, blank, wildcard };
  Kind kind = Kind::blank;
  int tokenId = 0;  // for token
  bool operator==(const ExpandedSymbol&) const = default;
};

struct Alignment {
  std::vector<float> scores;   // by end counter t = 0...T
  std::vector<int> startFrames;
  std::vector<int> endFrames;
};

struct Span {
  float score = 0;
  int startFrame = 0;
  int endFrame = 0;  // one past the last frame
  bool operator==(const Span&) const = default;
};

// blank, s1, blank, s2, ..., blank, sN, blank.
std::vector<ExpandedSymbol> expandTokens(const std::vector<int>& tokens);
Alignment alignKeyword(const Frames& logProbs, const std::vector<int>& tokens, int blankId);
std::size_t scoringTokenCount(const std::vector<int>& tokens);
// Peaks of the score per real token that reach minScore; with mergeOverlapping, overlapping or
// touching spans become one.
std::vector<Span> findKeywordSpans(const Frames& logProbs, const std::vector<int>& tokens, bool mergeOverlapping,
                                   int blankId, float minScore);

}  // namespace sonwick::CtcDPAlgorithm
