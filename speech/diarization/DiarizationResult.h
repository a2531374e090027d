#pragma once
// The records in which the chunked and the whole-file diarizers hand back who spoke when:
// timed speaker segments, an optional speaker-database snapshot, the per-chunk embeddings behind
// the result and the stage timings. `ChunkEmbedding` and `PipelineTimings` have a JSON form.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/json/Uuid.h"

namespace sonwick {

// One stretch of speech of one speaker; times in seconds from the start of the audio.
struct TimedSpeakerSegment {
  TimedSpeakerSegment(std::string speakerId, std::vector<float> embedding, float startTimeSeconds,
                      float endTimeSeconds, float qualityScore);

  quillory::Uuid id;  // fresh random at construction
  std::string speakerId;
  std::vector<float> embedding;
  float startTimeSeconds = 0;
  float endTimeSeconds = 0;
  float qualityScore = 0;

  float durationSeconds() const { return endTimeSeconds - startTimeSeconds; }
};

// One embedding of one local speaker slot of one processing chunk.
struct ChunkEmbedding {
  std::string speakerId;
  std::int64_t chunkIndex = 0;
  std::int64_t speakerIndex = 0;
  double startTimeSeconds = 0;
  double endTimeSeconds = 0;
  std::vector<float> embedding256;
  std::vector<double> rho128;  // empty without a PLDA projection

  bool operator==(const ChunkEmbedding&) const = default;
};

// Wall-clock seconds per stage. The two totals are computed by the constructor only; a decoded
// value keeps the totals it was stored with.
struct PipelineTimings {
  PipelineTimings() = default;
  PipelineTimings(double modelCompilationSeconds, double audioLoadingSeconds, double segmentationSeconds,
                  double embeddingExtractionSeconds, double speakerClusteringSeconds, double postProcessingSeconds);

  double modelCompilationSeconds = 0;
  double audioLoadingSeconds = 0;
  double segmentationSeconds = 0;
  double embeddingExtractionSeconds = 0;
  double speakerClusteringSeconds = 0;
  double postProcessingSeconds = 0;
  double totalInferenceSeconds = 0;
  double totalProcessingSeconds = 0;

  // Stage display name -> percentage of the total; empty unless the total is positive.
  std::map<std::string, double> stagePercentages() const;
  // The slowest stage; ties go to the earlier stage ("Model Compilation" when all are 0).
  std::string bottleneckStage() const;

  bool operator==(const PipelineTimings&) const = default;
};

struct DiarizationResult {
  std::vector<TimedSpeakerSegment> segments;
  std::optional<std::map<std::string, std::vector<float>>> speakerDatabase;
  std::optional<std::vector<ChunkEmbedding>> chunkEmbeddings;
  std::optional<PipelineTimings> timings;
};

struct ModelPaths {
  std::string segmentationPath;
  std::string embeddingPath;
};

struct AudioValidationResult {
  bool isValid = false;
  float durationSeconds = 0;
  std::vector<std::string> issues;
};

// JSON forms; the decoders throw quillory::json::DecodeError on a missing key or wrong type.
quillory::json::OrderedJson toJson(const ChunkEmbedding& value);
ChunkEmbedding chunkEmbeddingFromJson(const quillory::json::Json& object);
quillory::json::OrderedJson toJson(const PipelineTimings& value);
PipelineTimings pipelineTimingsFromJson(const quillory::json::Json& object);

// Reads an array of numbers strictly (DecodeError naming `key` otherwise).
std::vector<float> requireFloatArray(const quillory::json::Json& object, std::string_view key);
std::vector<double> requireDoubleArray(const quillory::json::Json& object, std::string_view key);
std::int64_t requireInteger(const quillory::json::Json& object, std::string_view key);

}  // namespace sonwick
