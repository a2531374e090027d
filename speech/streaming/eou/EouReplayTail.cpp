/*
 * Appends a piece of audio, then drops whole pieces from the front until the cap holds.
 */
#include "speech/streaming/eou/EouReplayTail.h"

#include <algorithm>

namespace sonwick {

void EouReplayTail::append(std::span<const float> slice) {
  samples.insert(samples.end(), slice.begin(), slice.end());
  shiftLengths.push_back(slice.size());
  std::size_t dropPieces = 0, dropSamples = 0;
  // With a cap of 10, pieces of 4, 4 and 4 lose the first and keep 8 samples; a lone piece over
  // the cap goes too, leaving nothing.
  while (samples.size() - dropSamples > maxSamples && dropPieces < shiftLengths.size()) {
    dropSamples += shiftLengths[dropPieces++];
  }
  samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(std::min(dropSamples, samples.size())));
  shiftLengths.erase(shiftLengths.begin(), shiftLengths.begin() + static_cast<std::ptrdiff_t>(dropPieces));
}

}  // namespace sonwick
