#pragma once
// The first stage of whole-file diarization: slides a 10 s window (2 s hop by default) over a
// recording read from a sample source, runs the powerset segmentation model on batches of
// windows, and turns each frame's winning class into the activity of up to three local
// speakers. Each finished window is handed to a handler at once, so embedding extraction can
// start while segmentation goes on; the whole segmentation is returned at the end.
//
// One call at a time per processor (its pooled input tensors are reused between calls).
#include <functional>
#include <stop_token>

#include "platform/ml/Model.h"
#include "speech/audio/AudioSampleSource.h"
#include "speech/diarization/OfflineDiarizerConfig.h"
#include "speech/diarization/OfflineRecords.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

class OfflineSegmentationProcessor {
 public:
  // Called once per window in order until it returns true.
  using ChunkHandler = std::function<bool(const SegmentationChunk&)>;

  // Throws OfflineDiarizationError (noSpeechDetected for an empty source, processingFailed for
  // an output without arrays, of a rank other than 2 or 3, or without a row for a window),
  // quillory::CancelledError when `stop` is requested, and the model's errors.
  SegmentationOutput process(const AudioSampleSource& audioSource, quillory::ml::Model& segmentationModel,
                             const OfflineDiarizerConfig& config, const ChunkHandler& chunkHandler = {},
                             std::stop_token stop = {});

 private:
  AppLogger logger_{"OfflineSegmentation"};
  ANEMemoryOptimizer memoryOptimizer_;
};

}  // namespace sonwick
