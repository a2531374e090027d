#pragma once
// The records passed between the steps of whole-file diarization: the segmentation of the
// recording and its per-window slices, the timed embeddings, the output of the preparation
// phase and the result of VBx clustering. Frames count inside one window; times are seconds
// from the start of the recording.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "speech/audio/AudioSampleSource.h"

namespace sonwick {

using FrameMatrix = std::vector<std::vector<float>>;  // frames x values

struct SegmentationOutput {
  std::vector<FrameMatrix> logProbs;        // per window: frames x output classes
  std::vector<FrameMatrix> speakerWeights;  // per window: frames x local speakers
  std::int64_t numChunks = 0;
  std::int64_t numFrames = 0;
  std::int64_t numSpeakers = 0;
  std::vector<double> chunkOffsets;
  double frameDuration = 0;
};

struct SegmentationChunk {
  std::int64_t chunkIndex = 0;
  double chunkOffsetSeconds = 0;
  double frameDuration = 0;
  FrameMatrix logProbs;
  FrameMatrix speakerWeights;
};

struct TimedEmbedding {
  std::int64_t chunkIndex = 0;
  std::int64_t speakerIndex = 0;
  std::int64_t startFrame = 0;
  std::int64_t endFrame = 0;  // inclusive
  std::vector<float> frameWeights;
  double startTime = 0;
  double endTime = 0;
  std::vector<float> embedding256;
  std::vector<double> rho128;
};

struct PreparedDiarization {
  std::shared_ptr<const AudioSampleSource> audioSource;
  SegmentationOutput segmentation;
  std::vector<TimedEmbedding> timedEmbeddings;
  double audioLoadingSeconds = 0;
  double segmentationSeconds = 0;
  double embeddingExtractionSeconds = 0;
  double prepareWallSeconds = 0;

  std::size_t embeddingCount() const { return timedEmbeddings.size(); }
  std::int64_t segmentationChunkCount() const { return segmentation.numChunks; }
};

struct VBxOutput {
  static constexpr double activeClusterEpsilon = 1e-7;

  std::vector<std::vector<double>> gamma;
  std::vector<double> pi;
  std::vector<std::vector<std::int64_t>> hardClusters;
  std::vector<std::vector<double>> centroids;
  std::int64_t numClusters = 0;
  std::vector<double> elbos;
  bool wasAdjusted = false;
  std::optional<std::int64_t> originalClusterCount;

  // Weights above the epsilon; numClusters without weights.
  std::int64_t activeClusterCount() const;
  // Distinct clusters that win some gamma row (first maximum); activeClusterCount when none.
  std::int64_t assignedClusterCount() const;
};

}  // namespace sonwick
