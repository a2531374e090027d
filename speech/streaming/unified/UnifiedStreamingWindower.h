#pragma once
// Plans the streaming recogniser's encoder windows: the first once a chunk and its look-ahead
// have arrived, each later one after another chunk, each reaching back at most one window of
// left context (its start on a frame boundary). With the final flag one last window ends at the
// last sample and holds nothing back, and none follows it until the owner resets the windower.
// A plain value: the recogniser plans on a copy and keeps it only when the window succeeded.
#include <cstdint>
#include <optional>

#include "speech/streaming/unified/UnifiedConfig.h"

namespace sonwick {

struct UnifiedStreamingWindower {
  struct Window {
    std::int64_t startSample = 0;  // stream sample indices, end exclusive
    std::int64_t endSample = 0;
    std::int64_t startFrame = 0;          // stream frame of startSample
    std::int64_t rightContextFrames = 0;  // look-ahead frames at the end, not decoded yet
    bool operator==(const Window&) const = default;
  };

  UnifiedConfig config;
  std::int64_t consumedSamples = 0;  // where the last planned window ended
  std::int64_t decodedFrames = 0;    // stream frames handed to the decoder (the caller advances it)
  bool finalFlushEmitted = false;

  // `totalSamples` is the stream index one past the last received sample.
  std::optional<Window> nextWindow(std::int64_t totalSamples, bool isFinal);
};

}  // namespace sonwick
