#pragma once
// The options of one transcription: task, language, the temperature schedule of the fallback,
// the token budget, prompt and prefix tokens, suppressed tokens, the thresholds that judge a
// decoding attempt, and how long audio is cut and how many transcriptions run at once. A plain
// value: every stage receives a copy. Written to and read from JSON under the field names.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace murmel {

enum class DecodingTask { transcribe, translate };
std::string description(DecodingTask task);  // "transcribe", "translate"

enum class ChunkingStrategy { none, vad };
std::string rawValue(ChunkingStrategy strategy);  // "none", "vad"
std::optional<ChunkingStrategy> chunkingStrategyFromRawValue(const std::string& text);

struct DecodingOptions {
  bool verbose = false;
  DecodingTask task = DecodingTask::transcribe;
  std::optional<std::string> language;
  float temperature = 0.0f;
  float temperatureIncrementOnFallback = 0.2f;
  std::int64_t temperatureFallbackCount = 5;
  std::int64_t sampleLength = 224;
  std::int64_t topK = 5;
  bool usePrefillPrompt = true;
  bool detectLanguage = false;  // with the defaults: !usePrefillPrompt (see make())
  bool skipSpecialTokens = false;
  bool withoutTimestamps = false;
  bool wordTimestamps = false;
  std::optional<float> maxInitialTimestamp;
  std::optional<std::int64_t> maxWindowSeek;
  std::vector<float> clipTimestamps;
  float windowClipTime = 1.0f;
  std::optional<std::vector<std::int64_t>> promptTokens;
  std::optional<std::vector<std::int64_t>> prefixTokens;
  bool suppressBlank = false;
  std::vector<std::int64_t> suppressTokens;
  std::optional<float> compressionRatioThreshold = 2.4f;
  std::optional<float> logProbThreshold = -1.0f;
  std::optional<float> firstTokenLogProbThreshold = -1.5f;
  std::optional<float> noSpeechThreshold = 0.6f;
  std::int64_t concurrentWorkerCount = 16;
  std::optional<ChunkingStrategy> chunkingStrategy;

  // The three parameters that may be absent although their fields may not: `detectLanguage`
  // defaults to the opposite of `usePrefillPrompt`, `suppressTokens` to empty and
  // `concurrentWorkerCount` to 16. Set the other fields on the result.
  static DecodingOptions make(bool usePrefillPrompt = true, std::optional<bool> detectLanguage = std::nullopt,
                              std::optional<std::vector<std::int64_t>> suppressTokens = std::nullopt,
                              std::optional<std::int64_t> concurrentWorkerCount = std::nullopt);

  // The stretches to transcribe as (start, end) sample pairs at 16 kHz: clip times rounded
  // half away from zero, the content length appended to an odd count, paired in order.
  std::vector<std::pair<std::int64_t, std::int64_t>> seekClipRanges(std::int64_t contentLength) const;

  bool operator==(const DecodingOptions&) const = default;
};

nlohmann::ordered_json toJson(const DecodingOptions& options);
// Throws quillory::json::DecodeError naming the key on a missing or mistyped member.
DecodingOptions decodingOptionsFromJson(const nlohmann::json& json);

}  // namespace murmel
