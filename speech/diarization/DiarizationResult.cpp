/*
 * Builds the diarization records and converts chunk embeddings and stage timings to and from JSON.
 * Encoders write fixed keys in a fixed order, and the decoders demand those same keys, so a key
 * renamed on one side must be renamed on the other. Array and integer reads go through one lookup
 * helper that raises DecodeError naming the key. The two timing summaries share a single ordered
 * stage list, which settles both the display names and how ties fall.
 */
#include "speech/diarization/DiarizationResult.h"

#include <array>
#include <utility>

namespace sonwick {

using quillory::json::DecodeError;
using quillory::json::Json;
using quillory::json::OrderedJson;

TimedSpeakerSegment::TimedSpeakerSegment(std::string speakerId, std::vector<float> embedding, float startTimeSeconds,
                                         float endTimeSeconds, float qualityScore)
    : id(quillory::Uuid::random()),
      speakerId(std::move(speakerId)),
      embedding(std::move(embedding)),
      startTimeSeconds(startTimeSeconds),
      endTimeSeconds(endTimeSeconds),
      qualityScore(qualityScore) {}

// The inference total covers segmentation, embedding extraction and clustering only, while the
// processing total covers all six stages. Stages of 1, 2, 3, 4, 5 and 6 seconds, in parameter
// order, give 12 and 21. Assigning a stage field later does not update either total.
PipelineTimings::PipelineTimings(double modelCompilationSeconds, double audioLoadingSeconds, double segmentationSeconds,
                                 double embeddingExtractionSeconds, double speakerClusteringSeconds,
                                 double postProcessingSeconds)
    : modelCompilationSeconds(modelCompilationSeconds),
      audioLoadingSeconds(audioLoadingSeconds),
      segmentationSeconds(segmentationSeconds),
      embeddingExtractionSeconds(embeddingExtractionSeconds),
      speakerClusteringSeconds(speakerClusteringSeconds),
      postProcessingSeconds(postProcessingSeconds),
      totalInferenceSeconds((segmentationSeconds + embeddingExtractionSeconds) + speakerClusteringSeconds),
      totalProcessingSeconds(((((modelCompilationSeconds + audioLoadingSeconds) + segmentationSeconds) +
                               embeddingExtractionSeconds) +
                              speakerClusteringSeconds) +
                             postProcessingSeconds) {}

namespace {
// The order here is the tie-break order of bottleneckStage, and the names are the keys that
// stagePercentages returns.
std::array<std::pair<const char*, double>, 6> stages(const PipelineTimings& t) {
  return {{{"Model Compilation", t.modelCompilationSeconds},
           {"Audio Loading", t.audioLoadingSeconds},
           {"Segmentation", t.segmentationSeconds},
           {"Embedding Extraction", t.embeddingExtractionSeconds},
           {"Speaker Clustering", t.speakerClusteringSeconds},
           {"Post Processing", t.postProcessingSeconds}}};
}

// Returns a reference into the given object, so that object must outlive the result.
const Json& member(const Json& object, std::string_view key) {
  if (!object.is_object()) throw DecodeError("expected an object");
  auto it = object.find(std::string(key));
  if (it == object.end()) throw DecodeError("missing key \"" + std::string(key) + "\"");
  return *it;
}

template <class T>
std::vector<T> requireNumbers(const Json& object, std::string_view key) {
  const Json& array = member(object, key);
  if (!array.is_array()) throw DecodeError("\"" + std::string(key) + "\" is not an array");
  std::vector<T> out;
  out.reserve(array.size());
  for (const auto& v : array) {
    // One bad element rejects the whole array; no partial result reaches the caller.
    if (!v.is_number()) throw DecodeError("\"" + std::string(key) + "\" holds a non-number");
    // Each element is read as a double and then narrowed to T, so integers are accepted too, and a
    // float result loses precision beyond what a float holds.
    out.push_back(static_cast<T>(v.get<double>()));
  }
  return out;
}
}  // namespace

std::map<std::string, double> PipelineTimings::stagePercentages() const {
  std::map<std::string, double> out;
  // The negated test also covers a NaN total and keeps the division below away from zero.
  if (!(totalProcessingSeconds > 0)) return out;
  // Divides by the stored total, so decoded timings whose total differs from the sum of their
  // stages give percentages that do not add up to 100. With a total of 21 s, a 6 s stage gets
  // about 28.6.
  for (const auto& [name, seconds] : stages(*this)) out[name] = (seconds / totalProcessingSeconds) * 100;
  return out;
}

std::string PipelineTimings::bottleneckStage() const {
  const auto all = stages(*this);
  auto best = all[0];
  for (std::size_t i = 1; i < all.size(); ++i) {
    // Only a strictly larger time replaces the current best, which is what leaves a tie with the
    // earlier stage.
    if (all[i].second > best.second) best = all[i];
  }
  return best.first;
}

std::vector<float> requireFloatArray(const Json& object, std::string_view key) {
  return requireNumbers<float>(object, key);
}

std::vector<double> requireDoubleArray(const Json& object, std::string_view key) {
  return requireNumbers<double>(object, key);
}

std::int64_t requireInteger(const Json& object, std::string_view key) {
  const Json& v = member(object, key);
  // The value must be held as an integer; a floating-point number is refused rather than
  // truncated.
  if (!v.is_number_integer()) throw DecodeError("\"" + std::string(key) + "\" is not an integer");
  return v.get<std::int64_t>();
}

// Every key is written, even when rho128 is empty, because the decoder treats an absent key as an
// error and an empty array as valid.
OrderedJson toJson(const ChunkEmbedding& value) {
  OrderedJson out;
  out["speakerId"] = value.speakerId;
  out["chunkIndex"] = value.chunkIndex;
  out["speakerIndex"] = value.speakerIndex;
  out["startTimeSeconds"] = value.startTimeSeconds;
  out["endTimeSeconds"] = value.endTimeSeconds;
  out["embedding256"] = value.embedding256;
  out["rho128"] = value.rho128;
  return out;
}

// Fields are read in turn and the first missing or mistyped one throws, so a caller never receives
// a half-filled record.
ChunkEmbedding chunkEmbeddingFromJson(const Json& object) {
  ChunkEmbedding out;
  out.speakerId = quillory::json::requireString(object, "speakerId");
  out.chunkIndex = requireInteger(object, "chunkIndex");
  out.speakerIndex = requireInteger(object, "speakerIndex");
  out.startTimeSeconds = quillory::json::requireNumber(object, "startTimeSeconds");
  out.endTimeSeconds = quillory::json::requireNumber(object, "endTimeSeconds");
  out.embedding256 = requireFloatArray(object, "embedding256");
  out.rho128 = requireDoubleArray(object, "rho128");
  return out;
}

// The totals are written beside the stages rather than left for the reader to derive, since
// decoding does not recompute them.
OrderedJson toJson(const PipelineTimings& value) {
  OrderedJson out;
  for (const auto& [name, seconds] : std::array<std::pair<const char*, double>, 8>{
           {{"modelCompilationSeconds", value.modelCompilationSeconds},
            {"audioLoadingSeconds", value.audioLoadingSeconds},
            {"segmentationSeconds", value.segmentationSeconds},
            {"embeddingExtractionSeconds", value.embeddingExtractionSeconds},
            {"speakerClusteringSeconds", value.speakerClusteringSeconds},
            {"postProcessingSeconds", value.postProcessingSeconds},
            {"totalInferenceSeconds", value.totalInferenceSeconds},
            {"totalProcessingSeconds", value.totalProcessingSeconds}}}) {
    out[name] = seconds;
  }
  return out;
}

PipelineTimings pipelineTimingsFromJson(const Json& object) {
  using quillory::json::requireNumber;
  // Starting from the default constructor and assigning fields bypasses the constructor that sums
  // the stages. All eight keys are required, the two totals included.
  PipelineTimings out;
  out.modelCompilationSeconds = requireNumber(object, "modelCompilationSeconds");
  out.audioLoadingSeconds = requireNumber(object, "audioLoadingSeconds");
  out.segmentationSeconds = requireNumber(object, "segmentationSeconds");
  out.embeddingExtractionSeconds = requireNumber(object, "embeddingExtractionSeconds");
  out.speakerClusteringSeconds = requireNumber(object, "speakerClusteringSeconds");
  out.postProcessingSeconds = requireNumber(object, "postProcessingSeconds");
  out.totalInferenceSeconds = requireNumber(object, "totalInferenceSeconds");
  out.totalProcessingSeconds = requireNumber(object, "totalProcessingSeconds");
  return out;
}

}  // namespace sonwick
