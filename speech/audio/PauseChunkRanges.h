#pragma once
// Cutting long audio at pauses into pieces no longer than a recogniser can take at once.
//
// Pure; may run on any thread.
#include <cstdint>
#include <span>
#include <vector>

namespace sonwick {

// A half-open range of sample indices.
struct SampleRange {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  bool operator==(const SampleRange&) const = default;
};

// Pieces of at most `longestPiece` samples that cover the audio without overlap. Each piece but
// the last ends where the quietest window of `energyWindow` samples (sum of squares; the earliest
// on ties) within the last `searchSpan` samples before its longest end begins; without room for
// a window the cut falls in the middle of that span. No pieces for empty audio; the whole audio
// as one piece when it fits (or when `longestPiece` is not positive).
std::vector<SampleRange> pauseChunkRanges(std::span<const float> samples, std::int64_t longestPiece,
                                          std::int64_t searchSpan, std::int64_t energyWindow);

}  // namespace sonwick
