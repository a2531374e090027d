#pragma once
// The two decisions taken at every seam between overlapping windows: how many trailing tokens of
// the previous window and leading tokens of the current window to remove (`alignWindowSeam`),
// and how many leading current tokens repeat the previous tail token for token
// (`duplicatedLeadingTokenCount`). Frames of both windows are on one timeline. Pure functions:
// invalid input gives the neutral answer.
#include <span>
#include <string>
#include <utility>

namespace sonwick::SeamOverlap {

struct SeamTokens {
  std::span<const int> ids;
  std::span<const int> frames;
  std::span<const std::string> pieces;
};

// (dropPrevious, dropCurrent). `boundary` is the index of the first previous token inside the
// overlap; the reference pieces and frames are the tokens the decoder withheld before the cut.
std::pair<int, int> alignWindowSeam(const SeamTokens& previous, int boundary, const SeamTokens& current,
                                    std::span<const std::string> referencePieces, std::span<const int> referenceFrames,
                                    int minimumCut, int frameTolerance, int wordTolerance);

// Leading current tokens that repeat the tail of the first `considered` previous tokens.
int duplicatedLeadingTokenCount(const SeamTokens& previous, int considered, const SeamTokens& current,
                                int frameTolerance);

}  // namespace sonwick::SeamOverlap
