/*
 * Turns the running count of received samples into the next window and moves consumedSamples to
 * its end, so each call depends on the windows planned before it.
 */
#include "speech/streaming/unified/UnifiedStreamingWindower.h"

#include <algorithm>

namespace sonwick {

std::optional<UnifiedStreamingWindower::Window> UnifiedStreamingWindower::nextWindow(std::int64_t totalSamples,
                                                                                     bool isFinal) {
  if (finalFlushEmitted) return std::nullopt;
  const std::int64_t target = consumedSamples + config.chunkSamples() + (consumedSamples == 0 ? config.rightSamples() : 0);
  std::int64_t end = target;
  if (totalSamples < target) {
    if (!isFinal) return std::nullopt;
    // A final call with consumedSamples equal to a positive total still gets a window, because the
    // previous one may have held back look-ahead frames.
    if (consumedSamples > totalSamples || (consumedSamples == totalSamples && totalSamples <= 0)) return std::nullopt;
    end = totalSamples;
  }
  const bool flush = isFinal && end >= totalSamples;
  if (flush) finalFlushEmitted = true;
  const std::int64_t fs = config.frameSamples;
  // Rounding up keeps the window within windowSamples: with 1,280-sample frames, a raw start of
  // 1,300 becomes 2,560.
  const std::int64_t start = (std::max<std::int64_t>(0, end - config.windowSamples()) + fs - 1) / fs * fs;
  consumedSamples = end;
  return Window{start, end, start / fs, flush ? 0 : config.rightFrames};
}

}  // namespace sonwick
