#pragma once
// The long-audio path of the recogniser: a recording longer than one window is decoded in
// overlapping windows of at most 240,000 samples, each from a fresh decoder state, and the
// windows' tokens are joined at the middle of each overlap (a token decoded in both windows is
// kept from the window in which it lies farther from the edge).
//
// Windows are decoded by up to `parallelChunkConcurrency` recognisers that share the calling
// manager's model set, but no more than the models the process declared it runs at once (the
// model runtime's thread budget, platform/ml/Runtime.h); the first failing window stops the others
// and its error is thrown. Window notifications and progress are given on the calling thread as
// windows finish.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

#include "speech/asr/parakeet/ASRResult.h"
#include "speech/audio/AudioSampleSource.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/Language.h"

namespace sonwick {

class AsrManager;

struct ChunkProcessor {
  const AudioSampleSource& sampleSource;
  std::int64_t totalSamples = 0;
  AppLogger logger{"ChunkProcessor"};
  double overlapSeconds = 2.0;
  int melContextSamples = 1280;
  int noMelWarmupPrefixFrames = 0;

  // Window starts: every stride (window minus overlap, in whole encoder frames) until a window
  // reaches the end.
  std::vector<std::int64_t> windowStarts() const;
  // How many windows run at once.
  static int workerCount(int concurrency, std::size_t windows);
  // Errors of a window pass through unchanged.
  ASRResult process(AsrManager& manager, std::chrono::steady_clock::time_point start,
                    const std::function<void(double)>& progress, std::optional<Language> language,
                    std::stop_token stop = {}) const;
};

}  // namespace sonwick
