#pragma once
// What a transcription hands back: segments with optional word timings, per-stage timings, the
// progress record given to progress callbacks, the coarse state, and the shared result object
// whose five properties each sit behind a lock of their own.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace murmel {

struct WordTiming {
  std::string word;
  std::vector<std::int64_t> tokens;
  float start = 0;
  float end = 0;
  float probability = 0;
  float duration() const { return end - start; }
  bool operator==(const WordTiming&) const = default;
};

struct TranscriptionSegment {
  std::int64_t id = 0;
  std::int64_t seek = 0;
  float start = 0;
  float end = 0;
  std::string text;
  std::vector<std::int64_t> tokens;
  std::vector<std::map<std::int64_t, float>> tokenLogProbs;
  float temperature = 0;
  float avgLogprob = 0;
  float compressionRatio = 0;
  float noSpeechProb = 0;
  std::optional<std::vector<WordTiming>> words;
  float duration() const { return end - start; }
  bool operator==(const TranscriptionSegment&) const = default;
};

struct TranscriptionTimings {
  double pipelineStart = std::numeric_limits<double>::max();
  double firstTokenTime = std::numeric_limits<double>::max();
  double inputAudioSeconds = 0.001;
  double modelLoading = 0;
  double prewarmLoadTime = 0;
  double encoderLoadTime = 0;
  double decoderLoadTime = 0;
  double encoderSpecializationTime = 0;
  double decoderSpecializationTime = 0;
  double tokenizerLoadTime = 0;
  double audioLoading = 0;
  double audioProcessing = 0;
  double logmels = 0;
  double encoding = 0;
  double decodingInit = 0;
  double decodingLoop = 0;
  double decodingPredictions = 0;
  double decodingFiltering = 0;
  double decodingSampling = 0;
  double decodingFallback = 0;
  double decodingWindowing = 0;
  double decodingKvCaching = 0;
  double decodingWordTimestamps = 0;
  double decodingNonPrediction = 0;
  double totalAudioProcessingRuns = 0;
  double totalLogmelRuns = 0;
  double totalEncodingRuns = 0;
  double totalDecodingLoops = 0;
  double totalKVUpdateRuns = 0;
  double totalTimestampAlignmentRuns = 0;
  double totalDecodingFallbacks = 0;
  double totalDecodingWindows = 0;
  double fullPipeline = 0;

  double tokensPerSecond() const { return totalDecodingLoops / fullPipeline; }
  double realTimeFactor() const { return fullPipeline / inputAudioSeconds; }
  double speedFactor() const { return inputAudioSeconds / fullPipeline; }
  bool operator==(const TranscriptionTimings&) const = default;

  // The 33 fields in order, with their names (for JSON and merging).
  static const std::vector<std::pair<const char*, double TranscriptionTimings::*>>& fields();
};

struct TranscriptionProgress {
  TranscriptionTimings timings;
  std::string text;
  std::vector<std::int64_t> tokens;
  std::optional<float> temperature;
  std::optional<float> avgLogprob;
  std::optional<float> compressionRatio;
  std::int64_t windowId = 0;
};

// Answers a progress report: false stops the current window early; true or nothing goes on.
using ProgressCallback = std::function<std::optional<bool>(const TranscriptionProgress&)>;
using SegmentCallback = std::function<void(const std::vector<TranscriptionSegment>&)>;

enum class TranscriptionState { convertingAudio, transcribing, finished };
std::string description(TranscriptionState state);  // "Converting Audio", "Transcribing", "Finished"

// Shared between the pipeline, its callbacks and the caller. Each property is read as a copy
// and written whole under its own lock; there is no lock over the object.
class TranscriptionResult {
 public:
  TranscriptionResult(std::string text, std::vector<TranscriptionSegment> segments, std::string language,
                      TranscriptionTimings timings, std::optional<float> seekTime = std::nullopt);

  std::string text() const;
  void setText(std::string value);
  std::vector<TranscriptionSegment> segments() const;
  void setSegments(std::vector<TranscriptionSegment> value);
  std::string language() const;
  void setLanguage(std::string value);
  TranscriptionTimings timings() const;
  void setTimings(TranscriptionTimings value);
  void changeTimings(const std::function<void(TranscriptionTimings&)>& change);
  std::optional<float> seekTime() const;
  void setSeekTime(std::optional<float> value);

  std::vector<WordTiming> allWords() const;
  void logSegments() const;
  void logTimings() const;

 private:
  mutable std::mutex textMutex_, segmentsMutex_, languageMutex_, timingsMutex_, seekTimeMutex_;
  std::string text_;
  std::vector<TranscriptionSegment> segments_;
  std::string language_;
  TranscriptionTimings timings_;
  std::optional<float> seekTime_;
};

struct TranscriptionResultStruct {
  std::string text;
  std::vector<TranscriptionSegment> segments;
  std::string language;
  TranscriptionTimings timings;
  std::optional<float> seekTime;
};

nlohmann::ordered_json toJson(const WordTiming& word);
nlohmann::ordered_json toJson(const TranscriptionSegment& segment);
nlohmann::ordered_json toJson(const TranscriptionTimings& timings);
// The class form writes "seekTime": null when absent; the struct form leaves the key out.
nlohmann::ordered_json toJson(const TranscriptionResult& result);
nlohmann::ordered_json toJson(const TranscriptionResultStruct& result);
// Readers throw quillory::json::DecodeError on a missing required key or a mistyped value.
WordTiming wordTimingFromJson(const nlohmann::json& json);
TranscriptionSegment segmentFromJson(const nlohmann::json& json);
TranscriptionTimings timingsFromJson(const nlohmann::json& json);
TranscriptionResult resultFromJson(const nlohmann::json& json);  // "seekTime" required (null allowed)
TranscriptionResultStruct resultStructFromJson(const nlohmann::json& json);

}  // namespace murmel

namespace murmel {
// Seconds since 1 January 2001 on the wall clock: the time base of `pipelineStart` and
// `firstTokenTime`.
double absoluteTime();
}  // namespace murmel
