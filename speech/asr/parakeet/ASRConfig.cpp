/*
 * Builds ASRConfig values. make is where out-of-range arguments are corrected, and the two
 * with-methods send their changed copies through it, leaving the source object untouched. defaults
 * bypasses make and relies on the member initialisers alone.
 */
#include "speech/asr/parakeet/ASRConfig.h"

#include <cmath>

namespace sonwick {

ASRConfig ASRConfig::make(int sampleRate, TdtConfig tdtConfig, int encoderHiddenSize, int parallelChunkConcurrency,
                          bool streamingEnabled, int streamingThreshold, std::optional<bool> melChunkContext,
                          bool dualDecodeArbitration, bool seamGapRepair, double seamGapRepairMinGapSeconds,
                          bool seamTimingRealignment, AudioConverter::ResamplerQuality resamplerQuality) {
  ASRConfig c;
  c.sampleRate = sampleRate;
  c.tdtConfig = std::move(tdtConfig);
  c.encoderHiddenSize = encoderHiddenSize;
  // Zero and negative values also become 1.
  c.parallelChunkConcurrency = parallelChunkConcurrency < 2 ? 1 : parallelChunkConcurrency;
  c.streamingEnabled = streamingEnabled;
  c.streamingThreshold = streamingThreshold;
  c.melChunkContextOverride = melChunkContext;
  c.dualDecodeArbitration = dualDecodeArbitration;
  c.seamGapRepair = seamGapRepair;
  // NaN needs its own test because std::max with NaN as first argument returns NaN. Otherwise 0.2
  // is raised to 0.5 and 2.0 stays.
  c.seamGapRepairMinGapSeconds =
      std::isnan(seamGapRepairMinGapSeconds) ? 0.5 : std::max(seamGapRepairMinGapSeconds, 0.5);
  c.seamTimingRealignment = seamTimingRealignment;
  c.resamplerQuality = resamplerQuality;
  return c;
}

const ASRConfig& ASRConfig::defaults() {
  // Built once on first use; callers share this one object.
  static const ASRConfig value{};
  return value;
}

ASRConfig ASRConfig::withBlankId(int blankId) const {
  if (tdtConfig.blankId == blankId) return *this;
  TdtConfig tdt = tdtConfig;
  tdt.blankId = blankId;
  // Arguments are positional, so swapped neighbouring bools would still compile, and a field not
  // passed through make falls back to its default in the copy.
  return make(sampleRate, tdt, encoderHiddenSize, parallelChunkConcurrency, streamingEnabled, streamingThreshold,
              melChunkContextOverride, dualDecodeArbitration, seamGapRepair, seamGapRepairMinGapSeconds,
              seamTimingRealignment, resamplerQuality);
}

ASRConfig ASRConfig::withEncoderHiddenSize(int width) const {
  if (encoderHiddenSize == width) return *this;
  return make(sampleRate, tdtConfig, width, parallelChunkConcurrency, streamingEnabled, streamingThreshold,
              melChunkContextOverride, dualDecodeArbitration, seamGapRepair, seamGapRepairMinGapSeconds,
              seamTimingRealignment, resamplerQuality);
}

}  // namespace sonwick
