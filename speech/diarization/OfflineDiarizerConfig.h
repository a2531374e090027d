/*
 * Keeps the settings as plain values nested by stage, with the default member initialisers as the
 * single source of defaults: defaults, community, none and disabled return an empty-brace value.
 * The flat accessors hand out references into the nested structs, so both spellings read and write
 * the same storage. Assigning a field checks nothing; rules that span fields, such as offset
 * against onset, are tested only when validate runs. Failures are OfflineDiarizationError values,
 * made by a named factory and thrown by the caller.
 */
#pragma once
// The one configuration of whole-file diarization (segmentation windows, embedding batches and
// filters, clustering, VBx, post-processing, zero-vote re-embedding, export, chunk embeddings)
// and the one error of that pipeline. `validate` checks it at the start of every preparation.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace sonwick {

// Pairs a readable message with a kind that code can branch on without parsing text. The factories
// return the error rather than throw it, so a call needs its own throw. Each one adds a prefix, so
// the argument should hold only the detail: "sampleRate must be positive" becomes "Invalid
// configuration: sampleRate must be positive".
class OfflineDiarizationError : public std::runtime_error {
 public:
  enum class Kind {
    modelNotLoaded,
    invalidConfiguration,
    invalidBatchSize,
    processingFailed,
    exportFailed,
    invalidSpan,
    noSpeechDetected
  };
  static OfflineDiarizationError modelNotLoaded(const std::string& t) { return {Kind::modelNotLoaded, "Model not loaded: " + t}; }
  static OfflineDiarizationError invalidConfiguration(const std::string& t) {
    return {Kind::invalidConfiguration, "Invalid configuration: " + t};
  }
  static OfflineDiarizationError invalidBatchSize(const std::string& t) {
    return {Kind::invalidBatchSize, "Invalid batch size: " + t};
  }
  static OfflineDiarizationError processingFailed(const std::string& t) {
    return {Kind::processingFailed, "Processing failed: " + t};
  }
  static OfflineDiarizationError exportFailed(const std::string& t) { return {Kind::exportFailed, "Failed to export data: " + t}; }
  static OfflineDiarizationError invalidSpan(const std::string& t) { return {Kind::invalidSpan, "Invalid span: " + t}; }
  static OfflineDiarizationError noSpeechDetected() { return {Kind::noSpeechDetected, "No speech detected in audio"}; }
  Kind kind() const { return kind_; }

 private:
  // Private, so the factories are the way to build an error from a kind and text, which keeps kind
  // and prefix in step. It must stay non-explicit, because they return braced lists.
  OfflineDiarizationError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
  Kind kind_;
};

// Whether the optional is set tells the two strategies apart, not its value: maskSimilarity(0) is
// still a strategy and differs from none(). Test for presence before reading the threshold.
struct EmbeddingSkipStrategy {
  // maskSimilarity carries a threshold; none reuses nothing.
  std::optional<float> maskSimilarityThreshold;
  static EmbeddingSkipStrategy none() { return {}; }
  static EmbeddingSkipStrategy maskSimilarity(float threshold) { return {threshold}; }
  // Compares presence first and then the threshold exactly, with no tolerance for float rounding.
  bool operator==(const EmbeddingSkipStrategy&) const = default;
};

struct OfflineDiarizerConfig {
  // validate requires a positive window, a rate of at least 1 and non-negative minimum durations,
  // where 0 is allowed.
  struct Segmentation {
    double windowDurationSeconds = 10.0;
    std::int64_t sampleRate = 16000;
    double minDurationOn = 0.0;
    double minDurationOff = 0.0;
    // Step as a fraction of the window, above 0 and at most 1. At 0.2 a 10 s window moves by 2 s,
    // so neighbouring windows share 8 s; at 1 they do not overlap.
    double stepRatio = 0.2;
    float speechOnsetThreshold = 0.5f;
    // Must not exceed the onset threshold. Both start at 0.5, so lowering only the onset to 0.4
    // makes validate fail until this is lowered too.
    float speechOffsetThreshold = 0.5f;
    // From 1 to 32, and separate from the embedding batch size. It has no flat accessor and no
    // parameter in flat, so it is set through the nested field.
    std::int64_t batchSize = 32;
    static Segmentation community() { return {}; }
  };
  // The batch size must be within 1 to 32 and the minimum duration at least 0; validate does not
  // look at the skip strategy or its threshold.
  struct Embedding {
    std::int64_t batchSize = 32;
    bool excludeOverlap = true;
    double minSegmentDurationSeconds = 1.0;
    EmbeddingSkipStrategy skipStrategy = EmbeddingSkipStrategy::none();
    static Embedding community() { return {}; }
  };
  // The threshold must be above 0 and at most 2, and both warm-start values above 0. An unset
  // speaker count differs from 0: unset means the caller gave no limit. validate does not check
  // the three counts.
  struct Clustering {
    double threshold = 0.6;
    double warmStartFa = 0.07;
    double warmStartFb = 0.8;
    std::optional<std::int64_t> minSpeakers;
    std::optional<std::int64_t> maxSpeakers;
    // Takes precedence over the two bounds in resolveSpeakerCountConstraints; the withSpeakers
    // overloads clear whichever side they do not set.
    std::optional<std::int64_t> numSpeakers;
    bool constrainedAssignment = true;
    static Clustering community() { return {}; }
  };
  // At least one iteration is required and the tolerance must be strictly positive, so 0 is not
  // accepted as a way to switch the tolerance off.
  struct VBx {
    std::int64_t maxIterations = 20;
    double convergenceTolerance = 0.0001;
    static VBx community() { return {}; }
  };
  struct PostProcessing {
    // May be 0 but not negative.
    double minGapDurationSeconds = 0.1;
    bool exclusiveSegments = false;
    static PostProcessing community() { return {}; }
  };
  // disabled() returns the defaults, so it is only correct while enabled starts as false; changing
  // that initialiser would also switch the feature on in defaults() and flat.
  struct ZeroVoteReembed {
    bool enabled = false;
    double minDurationSeconds = 0.4;
    static ZeroVoteReembed disabled() { return {}; }
  };
  struct Export {
    // Unset by default, which is what none() relies on.
    std::optional<std::string> embeddingsPath;
    static Export none() { return {}; }
  };

  Segmentation segmentation;
  Embedding embedding;
  Clustering clustering;
  VBx vbx;
  PostProcessing postProcessing;
  ZeroVoteReembed zeroVoteReembed;
  Export exportSettings;  // `export` is a keyword here
  bool exposeChunkEmbeddings = false;

  static OfflineDiarizerConfig defaults() { return {}; }

  // Throws OfflineDiarizationError at the first rule that fails (the config is unchanged).
  void validate() const;

  // trunc(windowDurationSeconds * sampleRate); 160000 for the defaults. A product that is not
  // finite or leaves the 64-bit range fails `validate`.
  std::int64_t samplesPerWindow() const;
  // trunc(samplesPerWindow * stepRatio), at least 1; 32000 for the defaults.
  std::int64_t samplesPerStep() const;

  // Both overloads return a changed copy and leave this object alone, so the result must be used.
  // One argument picks the exact count and two pick the range; pass std::nullopt for an open side.
  OfflineDiarizerConfig withSpeakers(std::optional<std::int64_t> min, std::optional<std::int64_t> max) const;
  OfflineDiarizerConfig withSpeakers(std::int64_t exactly) const;

  // Flat access to the nested fields, one for one.
  double& clusteringThreshold() { return clustering.threshold; }
  // The const overloads also return references, not copies: they follow later changes to the field
  // and must not outlive the configuration.
  const double& clusteringThreshold() const { return clustering.threshold; }
  double& Fa() { return clustering.warmStartFa; }
  const double& Fa() const { return clustering.warmStartFa; }
  double& Fb() { return clustering.warmStartFb; }
  const double& Fb() const { return clustering.warmStartFb; }
  double& windowDuration() { return segmentation.windowDurationSeconds; }
  const double& windowDuration() const { return segmentation.windowDurationSeconds; }
  std::int64_t& sampleRate() { return segmentation.sampleRate; }
  const std::int64_t& sampleRate() const { return segmentation.sampleRate; }
  double& segmentationStepRatio() { return segmentation.stepRatio; }
  const double& segmentationStepRatio() const { return segmentation.stepRatio; }
  float& speechOnsetThreshold() { return segmentation.speechOnsetThreshold; }
  const float& speechOnsetThreshold() const { return segmentation.speechOnsetThreshold; }
  float& speechOffsetThreshold() { return segmentation.speechOffsetThreshold; }
  const float& speechOffsetThreshold() const { return segmentation.speechOffsetThreshold; }
  double& segmentationMinDurationOn() { return segmentation.minDurationOn; }
  const double& segmentationMinDurationOn() const { return segmentation.minDurationOn; }
  double& segmentationMinDurationOff() { return segmentation.minDurationOff; }
  const double& segmentationMinDurationOff() const { return segmentation.minDurationOff; }
  // Refers to the embedding stage only; the segmentation batch size is a different field.
  std::int64_t& embeddingBatchSize() { return embedding.batchSize; }
  const std::int64_t& embeddingBatchSize() const { return embedding.batchSize; }
  bool& embeddingExcludeOverlap() { return embedding.excludeOverlap; }
  const bool& embeddingExcludeOverlap() const { return embedding.excludeOverlap; }
  EmbeddingSkipStrategy& embeddingSkipStrategy() { return embedding.skipStrategy; }
  const EmbeddingSkipStrategy& embeddingSkipStrategy() const { return embedding.skipStrategy; }
  double& minSegmentDuration() { return embedding.minSegmentDurationSeconds; }
  const double& minSegmentDuration() const { return embedding.minSegmentDurationSeconds; }
  std::int64_t& maxVBxIterations() { return vbx.maxIterations; }
  const std::int64_t& maxVBxIterations() const { return vbx.maxIterations; }
  double& convergenceTolerance() { return vbx.convergenceTolerance; }
  const double& convergenceTolerance() const { return vbx.convergenceTolerance; }
  double& minGapDuration() { return postProcessing.minGapDurationSeconds; }
  const double& minGapDuration() const { return postProcessing.minGapDurationSeconds; }
  bool& exclusiveSegments() { return postProcessing.exclusiveSegments; }
  const bool& exclusiveSegments() const { return postProcessing.exclusiveSegments; }
  std::optional<std::string>& embeddingExportPath() { return exportSettings.embeddingsPath; }
  const std::optional<std::string>& embeddingExportPath() const { return exportSettings.embeddingsPath; }

  // The flat form: the named fields; segmentation batch 32, no speaker counts, constrained
  // assignment, zero-vote re-embedding off (0.4 s) and no chunk embeddings, whatever else is set.
  static OfflineDiarizerConfig flat(double clusteringThreshold, double Fa, double Fb, double windowDuration,
                                    std::int64_t sampleRate, double segmentationStepRatio,
                                    std::int64_t embeddingBatchSize, bool embeddingExcludeOverlap,
                                    EmbeddingSkipStrategy embeddingSkipStrategy, double minSegmentDuration,
                                    double minGapDuration, bool exclusiveSegments, float speechOnsetThreshold,
                                    float speechOffsetThreshold, double segmentationMinDurationOn,
                                    double segmentationMinDurationOff, std::int64_t maxVBxIterations,
                                    double convergenceTolerance, std::optional<std::string> embeddingExportPath);
};

}  // namespace sonwick
