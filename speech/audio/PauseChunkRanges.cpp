/*
 * Walks through the audio from the front, looking in the stretch before each piece's longest end
 * for the quietest window and starting the next piece at that cut, until the rest fits in one
 * piece.
 */
#include "speech/audio/PauseChunkRanges.h"

#include <algorithm>

namespace sonwick {

std::vector<SampleRange> pauseChunkRanges(std::span<const float> samples, std::int64_t longestPiece,
                                          std::int64_t searchSpan, std::int64_t energyWindow) {
  const auto n = static_cast<std::int64_t>(samples.size());
  if (n == 0) return {};
  if (longestPiece <= 0 || longestPiece >= n) return {{0, n}};
  std::vector<SampleRange> ranges;
  std::int64_t start = 0;
  while (start < n) {
    const std::int64_t longestEnd = start + longestPiece;
    if (longestEnd >= n) {
      ranges.push_back({start, n});
      break;
    }
    const std::int64_t searchBegin = std::max(longestEnd - searchSpan, start);
    std::int64_t cut = (searchBegin + longestEnd) / 2;
    if (energyWindow > 0 && energyWindow < longestEnd - searchBegin) {
      double quietest = -1;
      // Windows lie side by side from searchBegin; one that would end exactly at longestEnd is not
      // tried.
      for (std::int64_t x = searchBegin; x + energyWindow < longestEnd; x += energyWindow) {
        double energy = 0;
        for (std::int64_t i = x; i < x + energyWindow; ++i) energy += double(samples[i]) * samples[i];
        if (quietest < 0 || energy < quietest) {
          quietest = energy;
          cut = x;
        }
      }
    }
    // A cut may fall on start itself when the search reaches back that far; one sample of progress
    // keeps the loop finite.
    const std::int64_t end = std::max(cut, start + 1);
    ranges.push_back({start, end});
    start = end;
  }
  return ranges;
}

}  // namespace sonwick
