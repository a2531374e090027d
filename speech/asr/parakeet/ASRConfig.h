#pragma once
// Settings of a batch recogniser, with the process-wide defaults. Two arguments are normalised
// on the way in: the chunk concurrency is at least 1 and the smallest seam gap at least 0.5 s.
#include <optional>

#include "speech/asr/parakeet/AsrConstants.h"
#include "speech/audio/AudioConverter.h"

namespace sonwick {

struct ASRConfig {
  int sampleRate = 16000;
  TdtConfig tdtConfig = TdtConfig::defaults();
  int encoderHiddenSize = 1024;
  int parallelChunkConcurrency = 4;
  bool streamingEnabled = true;
  int streamingThreshold = 480000;
  std::optional<bool> melChunkContextOverride;
  bool dualDecodeArbitration = false;
  bool seamGapRepair = true;
  double seamGapRepairMinGapSeconds = 0.5;
  bool seamTimingRealignment = true;
  AudioConverter::ResamplerQuality resamplerQuality = AudioConverter::ResamplerQuality::balanced;

  // Every field as given, except the two clamps.
  static ASRConfig make(int sampleRate, TdtConfig tdtConfig, int encoderHiddenSize, int parallelChunkConcurrency,
                        bool streamingEnabled, int streamingThreshold, std::optional<bool> melChunkContext,
                        bool dualDecodeArbitration, bool seamGapRepair, double seamGapRepairMinGapSeconds,
                        bool seamTimingRealignment, AudioConverter::ResamplerQuality resamplerQuality);
  static const ASRConfig& defaults();

  bool melChunkContext() const { return melChunkContextOverride.value_or(true); }
  // Unchanged when the blank id already matches; else rebuilt through `make` with that blank id.
  ASRConfig withBlankId(int blankId) const;
  // Unchanged when the width already matches; else rebuilt through `make` with that width.
  ASRConfig withEncoderHiddenSize(int width) const;

  bool operator==(const ASRConfig&) const = default;
};

}  // namespace sonwick
