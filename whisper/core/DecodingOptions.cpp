/*
 * Converts transcription options to JSON and back, builds options whose defaults depend on one
 * another, and turns clip times into sample ranges. Writing leaves out optionals that hold
 * nothing, and reading takes a missing or null optional as nothing, so an unset option stays unset
 * across a round trip. Mandatory members go through small typed readers, which throw a DecodeError
 * naming the key. The enum texts appear in the written JSON and are matched again on reading, so a
 * changed word has to change on both sides.
 */
#include "whisper/core/DecodingOptions.h"

#include <cmath>

#include "platform/json/Json.h"

namespace murmel {

using quillory::json::DecodeError;

std::string description(DecodingTask task) { return task == DecodingTask::transcribe ? "transcribe" : "translate"; }
std::string rawValue(ChunkingStrategy strategy) { return strategy == ChunkingStrategy::none ? "none" : "vad"; }
std::optional<ChunkingStrategy> chunkingStrategyFromRawValue(const std::string& text) {
  if (text == "none") return ChunkingStrategy::none;
  if (text == "vad") return ChunkingStrategy::vad;
  return std::nullopt;
}

DecodingOptions DecodingOptions::make(bool usePrefillPrompt, std::optional<bool> detectLanguage,
                                      std::optional<std::vector<std::int64_t>> suppressTokens,
                                      std::optional<std::int64_t> concurrentWorkerCount) {
  DecodingOptions options;
  options.usePrefillPrompt = usePrefillPrompt;
  // Without a prefilled prompt the language is detected unless the caller says otherwise; an
  // explicit false is kept, since value_or replaces only an absent value.
  options.detectLanguage = detectLanguage.value_or(!usePrefillPrompt);
  options.suppressTokens = suppressTokens.value_or(std::vector<std::int64_t>{});
  options.concurrentWorkerCount = concurrentWorkerCount.value_or(16);
  return options;
}

// Builds one flat list of boundaries and pairs neighbours. With clip times 1.5, 3 and 10 s and a
// content length of 320000, the points are 24000, 48000, 160000 and the appended 320000, giving
// (24000, 48000) and (160000, 320000).
std::vector<std::pair<std::int64_t, std::int64_t>> DecodingOptions::seekClipRanges(std::int64_t contentLength) const {
  std::vector<std::int64_t> points;
  for (float seconds : clipTimestamps) points.push_back(static_cast<std::int64_t>(std::round(seconds * 16000.0f)));
  // With no clip times the single 0 makes the count odd, so the next line adds the content length
  // and the result is one range over the whole audio.
  if (points.empty()) points.push_back(0);
  if (points.size() % 2 == 1) points.push_back(contentLength);
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) ranges.emplace_back(points[i], points[i + 1]);
  return ranges;
}

nlohmann::ordered_json toJson(const DecodingOptions& o) {
  nlohmann::ordered_json j;
  j["verbose"] = o.verbose;
  // The task is an object whose one key names the case and whose value is empty, as in
  // {"transcribe": {}}; the reader insists on this shape.
  j["task"] = {{description(o.task), nlohmann::ordered_json::object()}};
  if (o.language) j["language"] = *o.language;
  j["temperature"] = o.temperature;
  // Floats are widened to double in the JSON, so 0.2f is written as 0.20000000298023224 and
  // narrows back to the same float on reading.
  j["temperatureIncrementOnFallback"] = o.temperatureIncrementOnFallback;
  j["temperatureFallbackCount"] = o.temperatureFallbackCount;
  j["sampleLength"] = o.sampleLength;
  j["topK"] = o.topK;
  j["usePrefillPrompt"] = o.usePrefillPrompt;
  j["detectLanguage"] = o.detectLanguage;
  j["skipSpecialTokens"] = o.skipSpecialTokens;
  j["withoutTimestamps"] = o.withoutTimestamps;
  j["wordTimestamps"] = o.wordTimestamps;
  if (o.maxInitialTimestamp) j["maxInitialTimestamp"] = *o.maxInitialTimestamp;
  if (o.maxWindowSeek) j["maxWindowSeek"] = *o.maxWindowSeek;
  j["clipTimestamps"] = o.clipTimestamps;
  j["windowClipTime"] = o.windowClipTime;
  if (o.promptTokens) j["promptTokens"] = *o.promptTokens;
  if (o.prefixTokens) j["prefixTokens"] = *o.prefixTokens;
  j["suppressBlank"] = o.suppressBlank;
  j["suppressTokens"] = o.suppressTokens;
  if (o.compressionRatioThreshold) j["compressionRatioThreshold"] = *o.compressionRatioThreshold;
  if (o.logProbThreshold) j["logProbThreshold"] = *o.logProbThreshold;
  if (o.firstTokenLogProbThreshold) j["firstTokenLogProbThreshold"] = *o.firstTokenLogProbThreshold;
  if (o.noSpeechThreshold) j["noSpeechThreshold"] = *o.noSpeechThreshold;
  j["concurrentWorkerCount"] = o.concurrentWorkerCount;
  if (o.chunkingStrategy) j["chunkingStrategy"] = rawValue(*o.chunkingStrategy);
  return j;
}

namespace {

// Returns a reference into j, so the result is valid only as long as j is.
const nlohmann::json& member(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) throw DecodeError(std::string("missing key \"") + key + "\"");
  return *it;
}

// An explicit null counts as absent, so both ways of leaving out an optional read the same.
bool present(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && !it->is_null();
}

bool readBool(const nlohmann::json& j, const char* key) {
  const auto& v = member(j, key);
  if (!v.is_boolean()) throw DecodeError(std::string("\"") + key + "\" is not a Boolean");
  return v.get<bool>();
}

float readFloat(const nlohmann::json& j, const char* key) {
  const auto& v = member(j, key);
  // Integers pass as well, so a temperature written as 1 reads as 1.0.
  if (!v.is_number()) throw DecodeError(std::string("\"") + key + "\" is not a number");
  return v.get<float>();
}

std::int64_t readInt(const nlohmann::json& j, const char* key) {
  const auto& v = member(j, key);
  // Accepts a floating-point number without a fraction, because some writers emit whole numbers
  // that way: 224.0 reads as 224, while 224.5 throws.
  if (!v.is_number_integer() && !(v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>())) {
    throw DecodeError(std::string("\"") + key + "\" is not an integer");
  }
  return v.get<std::int64_t>();
}

std::vector<std::int64_t> readInts(const nlohmann::json& j, const char* key) {
  const auto& v = member(j, key);
  if (!v.is_array()) throw DecodeError(std::string("\"") + key + "\" is not an array");
  std::vector<std::int64_t> out;
  for (const auto& e : v) {
    // Stricter than readInt: an element written as 5.0 throws here, although it is whole.
    if (!e.is_number_integer()) throw DecodeError(std::string("\"") + key + "\" holds a value that is not an integer");
    out.push_back(e.get<std::int64_t>());
  }
  return out;
}

std::vector<float> readFloats(const nlohmann::json& j, const char* key) {
  const auto& v = member(j, key);
  if (!v.is_array()) throw DecodeError(std::string("\"") + key + "\" is not an array");
  std::vector<float> out;
  for (const auto& e : v) {
    if (!e.is_number()) throw DecodeError(std::string("\"") + key + "\" holds a value that is not a number");
    out.push_back(e.get<float>());
  }
  return out;
}

}  // namespace

DecodingOptions decodingOptionsFromJson(const nlohmann::json& j) {
  if (!j.is_object()) throw DecodeError("DecodingOptions is not an object");
  // Member defaults do not stand in for missing keys: each mandatory field is read or throws, and
  // each optional is set from the JSON or ends up empty. Keys that are not looked up are ignored.
  DecodingOptions o;
  o.verbose = readBool(j, "verbose");
  const auto& task = member(j, "task");
  if (!task.is_object()) throw DecodeError("\"task\" is not an object");
  const bool t = task.contains("transcribe"), r = task.contains("translate");
  // Equal flags mean that both case names are present or neither is; exactly one must be. Other
  // keys inside the task object are not counted.
  if (t == r) throw DecodeError("task: Invalid number of keys found, expected one.");
  if (!task.at(t ? "transcribe" : "translate").is_object()) throw DecodeError("task: the case value is not an object");
  o.task = t ? DecodingTask::transcribe : DecodingTask::translate;
  if (present(j, "language")) {
    // The key must be known to exist before j[...] is used, because operator[] on a const JSON
    // object does not insert a missing key and has no valid result for one.
    if (!j["language"].is_string()) throw DecodeError("\"language\" is not a string");
    o.language = j["language"].get<std::string>();
  }
  o.temperature = readFloat(j, "temperature");
  o.temperatureIncrementOnFallback = readFloat(j, "temperatureIncrementOnFallback");
  o.temperatureFallbackCount = readInt(j, "temperatureFallbackCount");
  o.sampleLength = readInt(j, "sampleLength");
  o.topK = readInt(j, "topK");
  o.usePrefillPrompt = readBool(j, "usePrefillPrompt");
  o.detectLanguage = readBool(j, "detectLanguage");
  o.skipSpecialTokens = readBool(j, "skipSpecialTokens");
  o.withoutTimestamps = readBool(j, "withoutTimestamps");
  o.wordTimestamps = readBool(j, "wordTimestamps");
  o.maxInitialTimestamp = present(j, "maxInitialTimestamp") ? std::optional(readFloat(j, "maxInitialTimestamp")) : std::nullopt;
  o.maxWindowSeek = present(j, "maxWindowSeek") ? std::optional(readInt(j, "maxWindowSeek")) : std::nullopt;
  o.clipTimestamps = readFloats(j, "clipTimestamps");
  o.windowClipTime = readFloat(j, "windowClipTime");
  o.promptTokens = present(j, "promptTokens") ? std::optional(readInts(j, "promptTokens")) : std::nullopt;
  o.prefixTokens = present(j, "prefixTokens") ? std::optional(readInts(j, "prefixTokens")) : std::nullopt;
  o.suppressBlank = readBool(j, "suppressBlank");
  o.suppressTokens = readInts(j, "suppressTokens");
  // An absent threshold becomes nullopt and does not fall back to the struct's default. A
  // compression ratio test that was switched off therefore stays off after a round trip instead of
  // returning as 2.4.
  auto optionalFloat = [&](const char* key) {
    return present(j, key) ? std::optional(readFloat(j, key)) : std::nullopt;
  };
  o.compressionRatioThreshold = optionalFloat("compressionRatioThreshold");
  o.logProbThreshold = optionalFloat("logProbThreshold");
  o.firstTokenLogProbThreshold = optionalFloat("firstTokenLogProbThreshold");
  o.noSpeechThreshold = optionalFloat("noSpeechThreshold");
  o.concurrentWorkerCount = readInt(j, "concurrentWorkerCount");
  if (present(j, "chunkingStrategy")) {
    if (!j["chunkingStrategy"].is_string()) throw DecodeError("\"chunkingStrategy\" is not a string");
    auto strategy = chunkingStrategyFromRawValue(j["chunkingStrategy"].get<std::string>());
    // An unknown strategy is an error, not an unset option, so a misspelt value cannot pass
    // unnoticed.
    if (!strategy) throw DecodeError("\"chunkingStrategy\": unknown value \"" + j["chunkingStrategy"].get<std::string>() + "\"");
    o.chunkingStrategy = strategy;
  }
  return o;
}

}  // namespace murmel
