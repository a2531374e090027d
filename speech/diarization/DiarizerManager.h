#pragma once
// The chunked speaker diarizer: cuts a recording into chunks (10 s by default), runs powerset
// segmentation (three local speakers per chunk) and one speaker embedding per local speaker,
// matches each embedding against a speaker database that lives as long as the manager, and
// returns timed segments with the database's speaker ids. Because the database persists,
// successive calls (each with its own start offset) keep their speaker ids.
//
// Not thread-safe: the caller serialises the calls on one manager; the progress callback runs
// on the calling thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "speech/diarization/AudioValidation.h"
#include "speech/diarization/DiarizationResult.h"
#include "speech/diarization/DiarizerModels.h"
#include "speech/diarization/SpeakerManager.h"

namespace sonwick {

struct DiarizerConfig {
  float clusteringThreshold = 0.7f;  // speaker database: 1.2x and 0.8x of it
  float minSpeechDuration = 1.0f;
  float minEmbeddingUpdateDuration = 2.0f;
  float minSilenceGap = 0.5f;  // carried; no step reads it
  std::int64_t numClusters = -1;  // carried; no step reads it
  float minActiveFramesCount = 10.0f;
  bool debugMode = false;  // results carry timings and the speaker database
  float chunkDuration = 10.0f;
  float chunkOverlap = 0.0f;
  bool exposeChunkEmbeddings = false;

  static DiarizerConfig defaults() { return {}; }
};

class DiarizerManager {
 public:
  static constexpr std::int64_t segmentationInputSamples = 160000;
  static constexpr double frameDuration = 0.016875;

  explicit DiarizerManager(DiarizerConfig config = DiarizerConfig::defaults());

  bool isAvailable() const { return models_.has_value(); }
  std::shared_ptr<quillory::ml::Model> segmentationModel() const;
  void initialize(DiarizerModels models);
  // Drops the models; the speaker database keeps its speakers.
  void cleanup();

  bool validateEmbedding(std::span<const float> embedding) const;
  AudioValidationResult validateAudio(std::span<const float> samples) const;
  // Seeds the database in skip mode, keeping permanent speakers.
  void initializeKnownSpeakers(const std::vector<Speaker>& speakers);
  // The raw 256-value embedding of a clip (the whole clip as one speaker).
  std::vector<float> extractSpeakerEmbedding(std::span<const float> samples);

  // Throws DiarizerError::processingFailed before any chunk unless sampleRate >= 1 and
  // 0 <= overlap < chunk <= 160,000 samples; model errors pass through.
  DiarizationResult performCompleteDiarization(std::span<const float> samples, std::int64_t sampleRate = 16000,
                                               double atTime = 0,
                                               const std::function<void(double)>& progressHandler = {});

  const DiarizerConfig& config() const { return config_; }
  SpeakerManager speakerManager;
  std::optional<EmbeddingExtractor> embeddingExtractor;

 private:
  struct ChunkResult {
    std::vector<TimedSpeakerSegment> segments;
    std::vector<ChunkEmbedding> embeddings;
    double segmentationSeconds = 0, embeddingSeconds = 0, assignmentSeconds = 0;
  };
  ChunkResult processChunk(std::span<const float> chunk, std::int64_t chunkIndex, double chunkStartTime);

  AppLogger logger_{"Diarizer"};
  DiarizerConfig config_;
  std::optional<DiarizerModels> models_;
  SegmentationProcessor segmentationProcessor_;
};

}  // namespace sonwick
