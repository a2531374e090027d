#pragma once
// Walks the log-mel features of one whole recording in Sortformer chunks: cores that tile the
// recording without overlap, each with up to the configured left and right context. The first
// chunk has no left context and the last ones a shortened right context.
//
// A plain value for one recording and one thread.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "speech/diarization/sortformer/SortformerConfig.h"

namespace sonwick {

class SortformerFeatureLoader {
 public:
  struct Chunk {
    std::vector<float> chunkFeatures;  // frame-major, melFeatures values per mel frame
    std::int64_t chunkLength = 0;      // mel frames
    std::int64_t leftOffset = 0;       // mel frames of left context
    std::int64_t rightOffset = 0;      // mel frames of right context
  };

  // The core [start, end) of `frames` (`width` values a frame, `available` frames) with up to
  // `left` frames of context before it and `right` after it; `chunkLength` counts every frame.
  static Chunk cut(const std::vector<float>& frames, std::int64_t width, std::int64_t available, std::int64_t start,
                   std::int64_t end, std::int64_t left, std::int64_t right);

  // `audio`: mono 16 kHz samples of the whole recording.
  SortformerFeatureLoader(const SortformerConfig& config, std::span<const float> audio);

  std::optional<Chunk> next();

  std::int64_t numChunks = 0;
  std::int64_t lc = 0;
  std::int64_t rc = 0;
  std::int64_t chunkLen = 0;
  std::int64_t melFeatures = 0;
  std::vector<float> featSeq;
  std::int64_t featLength = 0;
  std::int64_t featSeqLength = 0;
  std::int64_t startFeat = 0;
  std::int64_t endFeat = 0;
};

}  // namespace sonwick
