#pragma once
// The speaker-embedding stage of whole-file diarization. It owns the FBANK model (audio window
// to filter-bank features) and the embedding model (features and per-frame weights to one
// embedding), checks their inputs and outputs once, and:
// - consumes the segmentation windows as they arrive (a channel the segmentation fills), builds
//   one overlap-free activity mask per local speaker, and turns every speaker with enough speech
//   into a timed embedding with its PLDA projection;
// - embeds arbitrary time spans of a recording (window-sized pieces, averaged).
//
// One call at a time per extractor; copies share the models.
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "platform/concurrency/Channel.h"
#include "platform/ml/Model.h"
#include "speech/audio/AudioSampleSource.h"
#include "speech/diarization/OfflineDiarizerConfig.h"
#include "speech/diarization/OfflineRecords.h"
#include "speech/diarization/offline/PLDATransform.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

class OfflineEmbeddingExtractor {
 public:
  using Span = std::pair<double, double>;  // [start, end) seconds

  // Throws OfflineDiarizationError::modelNotLoaded when a model lacks a required feature.
  OfflineEmbeddingExtractor(std::shared_ptr<quillory::ml::Model> fbankModel,
                            std::shared_ptr<quillory::ml::Model> embeddingModel,
                            std::optional<PLDATransform> pldaTransform, OfflineDiarizerConfig config);

  // The streaming extraction: returns once the channel has ended and everything is processed.
  std::vector<TimedEmbedding> extractEmbeddings(const AudioSampleSource& audioSource,
                                                quillory::Channel<SegmentationChunk>& segmentations,
                                                std::stop_token stop = {});
  // The same over a finished segmentation of samples in memory.
  std::vector<TimedEmbedding> extractEmbeddings(std::vector<float> audio, const SegmentationOutput& segmentation);

  // One mean embedding per span (window-sized pieces, uniform weights, no PLDA).
  std::vector<std::vector<float>> embedSpans(const AudioSampleSource& audioSource, const std::vector<Span>& spans,
                                             std::stop_token stop = {});
  // The embedding of the first window of one span.
  std::vector<float> embedSpan(const AudioSampleSource& audioSource, double start, double end);

  void warmUp();
  std::vector<quillory::ml::MultiArray> runFbankBatch(const std::vector<quillory::ml::MultiArray>& audio);
  std::vector<std::vector<float>> runEmbeddingBatch(const std::vector<quillory::ml::MultiArray>& features,
                                                    const quillory::ml::MultiArray& weights);
  quillory::ml::MultiArray makeAudioArray(const float* samples, std::int64_t count);
  quillory::ml::MultiArray makeWeightsArray(const std::vector<float>& weights);

  static float cosineSimilarity(const std::vector<float>& a, const std::vector<float>& b);

  std::int64_t weightFrameCount() const { return weightFrameCount_; }
  std::int64_t audioSampleCount() const { return audioSampleCount_; }
  std::int64_t modelBatchLimit() const { return modelBatchLimit_; }

 private:
  std::vector<std::vector<float>> embedSampleRanges(const AudioSampleSource& audioSource,
                                                    const std::vector<std::pair<std::size_t, std::pair<std::int64_t, std::int64_t>>>& ranges,
                                                    std::size_t groupCount, std::stop_token stop);
  std::pair<std::int64_t, std::int64_t> resolveSampleRange(std::int64_t sampleCount, double start, double end) const;

  std::shared_ptr<quillory::ml::Model> fbankModel_;
  std::shared_ptr<quillory::ml::Model> embeddingModel_;
  std::optional<PLDATransform> pldaTransform_;
  OfflineDiarizerConfig config_;
  AppLogger logger_{"OfflineEmbedding"};
  std::shared_ptr<ANEMemoryOptimizer> memoryOptimizer_ = std::make_shared<ANEMemoryOptimizer>();
  quillory::ml::Shape fbankInputShape_;
  quillory::ml::Shape weightInputShape_;
  std::int64_t audioSampleCount_ = 1;
  std::int64_t weightFrameCount_ = 589;
  std::int64_t modelBatchLimit_ = 32;
  std::int64_t windowSamples_ = 0;
};

}  // namespace sonwick
