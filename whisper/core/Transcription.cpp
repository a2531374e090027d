/*
 * Holds a transcription's text, segments, language and timings, logs them, and turns them into
 * JSON and back. The result class guards each field with its own mutex and hands out copies, so
 * logging and encoding work on values that no other thread can change. The timings are described
 * by one table of names and member pointers, which drives both writing and reading them. Decoding
 * goes through small helpers that check presence and type and throw DecodeError, so a malformed
 * document yields no partial result.
 */
#include "whisper/core/Transcription.h"

#include <algorithm>
#include <chrono>

#include "platform/json/Json.h"
#include "whisper/core/Logging.h"

namespace murmel {

using quillory::json::DecodeError;

// There is no default case, so the compiler can warn when a new state is not handled; a value
// outside the enumeration gives an empty string.
std::string description(TranscriptionState state) {
  switch (state) {
    case TranscriptionState::convertingAudio: return "Converting Audio";
    case TranscriptionState::transcribing: return "Transcribing";
    case TranscriptionState::finished: return "Finished";
  }
  return {};
}

// The names here are the JSON keys, and their order is the order of the written object.
// `mergeTranscriptionResults` also walks this table and picks its rule by name, so renaming an
// entry changes both the format and the way it is merged. A timing not listed is neither written,
// read nor merged.
const std::vector<std::pair<const char*, double TranscriptionTimings::*>>& TranscriptionTimings::fields() {
  using T = TranscriptionTimings;
  static const std::vector<std::pair<const char*, double T::*>> list = {
      {"pipelineStart", &T::pipelineStart},
      {"firstTokenTime", &T::firstTokenTime},
      {"inputAudioSeconds", &T::inputAudioSeconds},
      {"modelLoading", &T::modelLoading},
      {"prewarmLoadTime", &T::prewarmLoadTime},
      {"encoderLoadTime", &T::encoderLoadTime},
      {"decoderLoadTime", &T::decoderLoadTime},
      {"encoderSpecializationTime", &T::encoderSpecializationTime},
      {"decoderSpecializationTime", &T::decoderSpecializationTime},
      {"tokenizerLoadTime", &T::tokenizerLoadTime},
      {"audioLoading", &T::audioLoading},
      {"audioProcessing", &T::audioProcessing},
      {"logmels", &T::logmels},
      {"encoding", &T::encoding},
      {"decodingInit", &T::decodingInit},
      {"decodingLoop", &T::decodingLoop},
      {"decodingPredictions", &T::decodingPredictions},
      {"decodingFiltering", &T::decodingFiltering},
      {"decodingSampling", &T::decodingSampling},
      {"decodingFallback", &T::decodingFallback},
      {"decodingWindowing", &T::decodingWindowing},
      {"decodingKvCaching", &T::decodingKvCaching},
      {"decodingWordTimestamps", &T::decodingWordTimestamps},
      {"decodingNonPrediction", &T::decodingNonPrediction},
      {"totalAudioProcessingRuns", &T::totalAudioProcessingRuns},
      {"totalLogmelRuns", &T::totalLogmelRuns},
      {"totalEncodingRuns", &T::totalEncodingRuns},
      {"totalDecodingLoops", &T::totalDecodingLoops},
      {"totalKVUpdateRuns", &T::totalKVUpdateRuns},
      {"totalTimestampAlignmentRuns", &T::totalTimestampAlignmentRuns},
      {"totalDecodingFallbacks", &T::totalDecodingFallbacks},
      {"totalDecodingWindows", &T::totalDecodingWindows},
      {"fullPipeline", &T::fullPipeline},
  };
  return list;
}

TranscriptionResult::TranscriptionResult(std::string text, std::vector<TranscriptionSegment> segments,
                                         std::string language, TranscriptionTimings timings,
                                         std::optional<float> seekTime)
    : text_(std::move(text)),
      segments_(std::move(segments)),
      language_(std::move(language)),
      timings_(timings),
      seekTime_(seekTime) {}

// Getters return copies because a reference would outlive the lock. As each field has its own
// mutex, two getter calls in a row are not one snapshot: another thread may set a field between
// them.
std::string TranscriptionResult::text() const { std::lock_guard l(textMutex_); return text_; }
void TranscriptionResult::setText(std::string v) { std::lock_guard l(textMutex_); text_ = std::move(v); }
std::vector<TranscriptionSegment> TranscriptionResult::segments() const { std::lock_guard l(segmentsMutex_); return segments_; }
void TranscriptionResult::setSegments(std::vector<TranscriptionSegment> v) { std::lock_guard l(segmentsMutex_); segments_ = std::move(v); }
std::string TranscriptionResult::language() const { std::lock_guard l(languageMutex_); return language_; }
void TranscriptionResult::setLanguage(std::string v) { std::lock_guard l(languageMutex_); language_ = std::move(v); }
TranscriptionTimings TranscriptionResult::timings() const { std::lock_guard l(timingsMutex_); return timings_; }
void TranscriptionResult::setTimings(TranscriptionTimings v) { std::lock_guard l(timingsMutex_); timings_ = v; }
void TranscriptionResult::changeTimings(const std::function<void(TranscriptionTimings&)>& change) {
  TranscriptionTimings copy = timings();
  change(copy);
  setTimings(copy);
}
std::optional<float> TranscriptionResult::seekTime() const { std::lock_guard l(seekTimeMutex_); return seekTime_; }
void TranscriptionResult::setSeekTime(std::optional<float> v) { std::lock_guard l(seekTimeMutex_); seekTime_ = v; }

// Joins the words in segment order, passing over segments that have none; the list is empty when
// no segment carries word timings.
std::vector<WordTiming> TranscriptionResult::allWords() const {
  std::vector<WordTiming> words;
  for (const auto& segment : segments()) {
    if (segment.words) words.insert(words.end(), segment.words->begin(), segment.words->end());
  }
  return words;
}

void TranscriptionResult::logSegments() const {
  // One copy is taken up front, so the loop's size and elements agree even if the segments are
  // replaced meanwhile.
  const auto list = segments();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Logging::debug("[Segment " + std::to_string(i) + "] [" + format("%.2f", list[i].start) + " --> " +
                   format("%.2f", list[i].end) + "] " + list[i].text);
  }
}

// Builds the whole report from one copy of the segments and one of the timings. Values are kept in
// seconds, except for the total passed to each stage line, which is in milliseconds.
void TranscriptionResult::logTimings() const {
  const auto list = segments();
  const TranscriptionTimings t = timings();
  // Takes the larger of the two, so the total is at least the decoding loop even when
  // `fullPipeline` is still 0.
  const double full = std::max(t.decodingLoop, t.fullPipeline) * 1000;
  std::int64_t totalTokens = 0;
  for (const auto& s : list) totalTokens += static_cast<std::int64_t>(s.tokens.size());
  // Both are points in time, so only their difference is a duration.
  const double firstToken = t.firstTokenTime - t.pipelineStart;
  const double tps = t.totalDecodingLoops / t.fullPipeline;
  // Processing time per second of audio: 10 seconds spent on 40 seconds of audio give 0.250, and
  // the speed factor, its inverse, 4.000.
  const double rtf = t.fullPipeline / t.inputAudioSeconds;
  const double perWindow = t.decodingLoop / t.totalAudioProcessingRuns;
  auto stage = [&](double seconds, double runs) { return Logging::formatTimings(seconds, runs, full); };
  // Stages that are not counted pass 1 as their number of runs. Word timestamp time has a line of
  // its own and is subtracted from the windowing line.
  std::vector<std::string> lines = {
      "---- Transcription Timings ----",
      "Audio Load:          " + stage(t.audioLoading, 1),
      "Audio Processing:    " + stage(t.audioProcessing, t.totalAudioProcessingRuns),
      "Mels:                " + stage(t.logmels, t.totalLogmelRuns),
      "Encoding:            " + stage(t.encoding, t.totalEncodingRuns),
      "Matrices Init:       " + stage(t.decodingInit, 1),
      "Decoding:            " + stage(t.decodingPredictions, t.totalDecodingLoops),
      "Non-inference:       " + stage(t.decodingNonPrediction, t.totalDecodingLoops),
      "- Logit Filtering:   " + stage(t.decodingFiltering, t.totalDecodingLoops),
      "- Sampling:          " + stage(t.decodingSampling, t.totalDecodingLoops),
      "- Kv Caching:        " + stage(t.decodingKvCaching, t.totalKVUpdateRuns),
      "- Word Timestamps:   " + stage(t.decodingWordTimestamps, t.totalTimestampAlignmentRuns),
      "- Windowing:         " + stage(t.decodingWindowing - t.decodingWordTimestamps, t.totalDecodingWindows),
      "Fallbacks:           " + stage(t.decodingFallback, t.totalDecodingFallbacks),
      "Decoding Full Loop:  " + stage(t.decodingLoop, t.totalDecodingLoops),
      "-------------------------------",
      "Model Load Time:               " + format("%.2f", t.modelLoading) + " seconds",
      "- Prewarm:                     " + format("%.2f", t.prewarmLoadTime) + " seconds",
      "- Encoder:                     " + format("%.2f", t.encoderLoadTime) + " seconds",
      "- Decoder:                     " + format("%.2f", t.decoderLoadTime) + " seconds",
      "- Tokenizer:                   " + format("%.2f", t.tokenizerLoadTime) + " seconds",
      "Inference Duration (Global):   " + format("%.2f", t.fullPipeline) + " seconds",
      "- Decoding Loop (Avg/window):  " + format("%.2f", perWindow) + " seconds",
      "- Audio Windows:               " + format("%.2f", t.totalAudioProcessingRuns),
      "Time to first token:           " + format("%.2f", firstToken) + " seconds",
      "Total Tokens:                  " + std::to_string(totalTokens),
      "Tokens per Second:             " + format("%.2f", tps) + " tok/s",
      "Real Time Factor:              " + format("%.3f", rtf),
      "Speed Factor:                  " + format("%.3f", 1 / rtf),
      "Fallbacks:                     " + shortest(t.totalDecodingFallbacks),
  };
  std::string message;
  // The lines are joined and logged in one call, so messages of other threads are not mixed in
  // between them at this level.
  for (std::size_t i = 0; i < lines.size(); ++i) message += (i ? "\n" : "") + lines[i];
  Logging::info(message);
}

// ---- JSON ----

nlohmann::ordered_json toJson(const WordTiming& w) {
  return {{"word", w.word}, {"tokens", w.tokens}, {"start", w.start}, {"end", w.end}, {"probability", w.probability}};
}

// Writes the fields in a fixed order, which the ordered JSON type keeps. `segmentFromJson` reads
// the same keys.
nlohmann::ordered_json toJson(const TranscriptionSegment& s) {
  nlohmann::ordered_json probs = nlohmann::ordered_json::array();
  for (const auto& map : s.tokenLogProbs) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    // JSON object keys must be strings, so token 50 becomes "50"; the reader parses it back to an
    // integer.
    for (const auto& [token, value] : map) entry[std::to_string(token)] = value;
    probs.push_back(entry);
  }
  nlohmann::ordered_json j = {{"id", s.id},
                              {"seek", s.seek},
                              {"start", s.start},
                              {"end", s.end},
                              {"text", s.text},
                              {"tokens", s.tokens},
                              {"tokenLogProbs", probs},
                              {"temperature", s.temperature},
                              {"avgLogprob", s.avgLogprob},
                              {"compressionRatio", s.compressionRatio},
                              {"noSpeechProb", s.noSpeechProb}};
  // The key is left out when there are no word timings, while an empty list is written as an empty
  // array, so the two cases stay distinct after reading back.
  if (s.words) {
    nlohmann::ordered_json words = nlohmann::ordered_json::array();
    for (const auto& w : *s.words) words.push_back(toJson(w));
    j["words"] = words;
  }
  return j;
}

nlohmann::ordered_json toJson(const TranscriptionTimings& t) {
  nlohmann::ordered_json j;
  for (const auto& [name, field] : TranscriptionTimings::fields()) j[name] = t.*field;
  return j;
}

namespace {

// Builds the part that both result types share. `seekTime` is left to the callers, because they
// treat a missing value differently.
template <class J>
J resultJson(const std::string& text, const std::vector<TranscriptionSegment>& segments, const std::string& language,
             const TranscriptionTimings& timings) {
  J list = J::array();
  for (const auto& s : segments) list.push_back(toJson(s));
  return {{"text", text}, {"segments", list}, {"language", language}, {"timings", toJson(timings)}};
}

// Returns a reference into `j`, so `j` must outlive its use. A key whose value is null counts as
// present; its type is left to the caller to check.
const nlohmann::json& need(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) throw DecodeError(std::string("expected an object holding \"") + key + "\"");
  auto it = j.find(key);
  if (it == j.end()) throw DecodeError(std::string("missing key \"") + key + "\"");
  return *it;
}

// Accepts whole numbers as well as fractions, so 3 and 3.0 both pass, and narrows to float.
float needFloat(const nlohmann::json& j, const char* key) {
  const auto& v = need(j, key);
  if (!v.is_number()) throw DecodeError(std::string("\"") + key + "\" is not a number");
  return v.get<float>();
}

// Stricter than `needFloat`: a value written as 3.0 is a floating-point number in JSON terms here
// and is rejected.
std::int64_t needInt(const nlohmann::json& j, const char* key) {
  const auto& v = need(j, key);
  if (!v.is_number_integer()) throw DecodeError(std::string("\"") + key + "\" is not an integer");
  return v.get<std::int64_t>();
}

std::string needString(const nlohmann::json& j, const char* key) {
  const auto& v = need(j, key);
  if (!v.is_string()) throw DecodeError(std::string("\"") + key + "\" is not a string");
  return v.get<std::string>();
}

// One element of the wrong type rejects the whole array, so positions in the returned list always
// match the document.
std::vector<std::int64_t> needInts(const nlohmann::json& j, const char* key) {
  const auto& v = need(j, key);
  if (!v.is_array()) throw DecodeError(std::string("\"") + key + "\" is not an array");
  std::vector<std::int64_t> out;
  for (const auto& e : v) {
    if (!e.is_number_integer()) throw DecodeError(std::string("\"") + key + "\" holds a non-integer");
    out.push_back(e.get<std::int64_t>());
  }
  return out;
}

std::vector<TranscriptionSegment> needSegments(const nlohmann::json& j) {
  const auto& v = need(j, "segments");
  if (!v.is_array()) throw DecodeError("\"segments\" is not an array");
  std::vector<TranscriptionSegment> out;
  for (const auto& s : v) out.push_back(segmentFromJson(s));
  return out;
}

// A missing key and a null both mean no seek time; a value of another type that is not a number is
// an error.
std::optional<float> seekTimeOf(const nlohmann::json& j) {
  auto it = j.find("seekTime");
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_number()) throw DecodeError("\"seekTime\" is not a number");
  return it->get<float>();
}

}  // namespace

// Always writes `seekTime`, as null when there is none, because `resultFromJson` demands the key.
// Each field is read through its locking getter.
nlohmann::ordered_json toJson(const TranscriptionResult& r) {
  auto j = resultJson<nlohmann::ordered_json>(r.text(), r.segments(), r.language(), r.timings());
  const auto seek = r.seekTime();
  j["seekTime"] = seek ? nlohmann::ordered_json(*seek) : nlohmann::ordered_json(nullptr);
  return j;
}

// Leaves `seekTime` out when there is none, unlike the class version; `resultStructFromJson`
// accepts its absence.
nlohmann::ordered_json toJson(const TranscriptionResultStruct& r) {
  auto j = resultJson<nlohmann::ordered_json>(r.text, r.segments, r.language, r.timings);
  if (r.seekTime) j["seekTime"] = *r.seekTime;
  return j;
}

// The braces evaluate from left to right, so the first bad field in this order is the one named in
// the error.
WordTiming wordTimingFromJson(const nlohmann::json& j) {
  return {needString(j, "word"), needInts(j, "tokens"), needFloat(j, "start"), needFloat(j, "end"),
          needFloat(j, "probability")};
}

// Every key is required except "words", and unknown keys are ignored. The first failed check
// throws, and the partly filled segment is discarded.
TranscriptionSegment segmentFromJson(const nlohmann::json& j) {
  TranscriptionSegment s;
  s.id = needInt(j, "id");
  s.seek = needInt(j, "seek");
  s.start = needFloat(j, "start");
  s.end = needFloat(j, "end");
  s.text = needString(j, "text");
  s.tokens = needInts(j, "tokens");
  const auto& probs = need(j, "tokenLogProbs");
  if (!probs.is_array()) throw DecodeError("\"tokenLogProbs\" is not an array");
  for (const auto& map : probs) {
    if (!map.is_object()) throw DecodeError("\"tokenLogProbs\" holds a value that is not an object");
    std::map<std::int64_t, float> entry;
    for (const auto& [key, value] : map.items()) {
      std::size_t used = 0;
      std::int64_t token = 0;
      // A key with no leading number, or one too large for the type, makes stoll throw; zeroing
      // `used` sends both into the check below, so callers see a DecodeError instead of a standard
      // exception.
      try {
        token = std::stoll(key, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      // stoll stops at the first character it cannot use, so the count must cover the whole key:
      // "12x" uses 2 of 3 characters and is rejected. The empty key needs its own test, because 0
      // used characters would equal its size.
      if (used != key.size() || key.empty()) throw DecodeError("\"tokenLogProbs\" key \"" + key + "\" is not an integer");
      if (!value.is_number()) throw DecodeError("\"tokenLogProbs\" value is not a number");
      entry[token] = value.get<float>();
    }
    s.tokenLogProbs.push_back(entry);
  }
  s.temperature = needFloat(j, "temperature");
  s.avgLogprob = needFloat(j, "avgLogprob");
  s.compressionRatio = needFloat(j, "compressionRatio");
  s.noSpeechProb = needFloat(j, "noSpeechProb");
  // Missing and null both leave `words` unset, while an empty array gives a set but empty list.
  if (auto it = j.find("words"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) throw DecodeError("\"words\" is not an array");
    std::vector<WordTiming> words;
    for (const auto& w : *it) words.push_back(wordTimingFromJson(w));
    s.words = words;
  }
  return s;
}

// Every name in the table must be present and numeric, so adding a timing to the table makes
// documents written before it unreadable.
TranscriptionTimings timingsFromJson(const nlohmann::json& j) {
  TranscriptionTimings t;
  for (const auto& [name, field] : TranscriptionTimings::fields()) {
    const auto& v = need(j, name);
    if (!v.is_number()) throw DecodeError(std::string("\"") + name + "\" is not a number");
    t.*field = v.get<double>();
  }
  return t;
}

TranscriptionResult resultFromJson(const nlohmann::json& j) {
  // The returned reference is not needed; the call only insists that the key exists. Its value may
  // still be null, which `seekTimeOf` turns into no seek time.
  need(j, "seekTime");
  return TranscriptionResult(needString(j, "text"), needSegments(j), needString(j, "language"),
                             timingsFromJson(need(j, "timings")), seekTimeOf(j));
}

// Differs from `resultFromJson` in not demanding "seekTime", which matches the writer for this
// type.
TranscriptionResultStruct resultStructFromJson(const nlohmann::json& j) {
  return {needString(j, "text"), needSegments(j), needString(j, "language"), timingsFromJson(need(j, "timings")),
          seekTimeOf(j)};
}

}  // namespace murmel

namespace murmel {
// Gives the system clock's seconds, with their fraction, less a fixed offset of 978307200: a clock
// reading of 978307201.5 returns 1.5. The system clock can be set while the program runs, so the
// difference between two calls may not equal the time that passed.
double absoluteTime() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count() - 978307200.0;
}
}  // namespace murmel
