/*
 * Groups the thresholds, result types and static functions for matching and maintaining speakers.
 * Functions return new values and leave the caller's originals alone, so a returned list,
 * embedding or duration must be stored for a change to take effect. Failure shows in the return
 * type: an empty optional, a CreationFailure in the variant, an infinite distance or, for the
 * cleaning, a missing map key.
 */
#pragma once
// Stateless operations on speaker embeddings: cosine distance and validity, the assignment
// rules of a segment to a known speaker, creating, blending, history keeping and merging of
// speakers, and one clean embedding per speaker of a finished diarization (from the chunk
// embeddings that cover speech no other speaker overlaps).
//
// Every operation may run on any thread at the same time; they share only the logger.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "speech/diarization/DiarizationResult.h"
#include "speech/diarization/Speaker.h"

namespace sonwick {

struct SpeakerUtilities {
  // Limits read by shouldAssignSpeaker and the creation functions. The update distance lies below
  // the assignment distance, so a doubtful match can join a speaker without altering its
  // embedding.
  struct AssignmentConfig {
    float maxDistanceForAssignment = 0.65f;
    float maxDistanceForUpdate = 0.45f;
    // Least duration for creating a speaker, and also for letting a segment update one.
    float minSpeakerDuration = 4.0f;
    // Not applied to matches under distance 0.2, which are assigned however short they are.
    float minSegmentDuration = 1.0f;
    // The presets list their values in field order, so reordering the fields would change their
    // meaning without a compile error.
    static AssignmentConfig macOS() { return {0.65f, 0.45f, 4.0f, 1.0f}; }
    static AssignmentConfig iOS() { return {0.55f, 0.45f, 4.0f, 1.0f}; }
    // Default argument of the functions below. It returns the macOS values without looking at the
    // platform; callers who want the stricter 0.55 pass iOS().
    static AssignmentConfig current() { return macOS(); }
  };

  // shouldUpdate is true only together with shouldAssign.
  struct AssignmentDecision {
    bool shouldAssign = false;
    bool shouldUpdate = false;
    // Equals 1 - distance, so it runs from 1 down to -1 and is negative infinity for an infinite
    // distance.
    float confidence = 0;
    std::string reason;
  };

  struct SpeakerCreationParams {
    SpeakerCreationParams(std::string id, std::optional<std::string> name, float duration, std::vector<float> embedding,
                          WallTime createdAt, WallTime updatedAt);
    // Must stay declared before name, whose default is built from this member.
    std::string id;
    std::string name;
    float duration = 0;
    std::vector<float> embedding;
    WallTime createdAt;
    WallTime updatedAt;
  };
  struct CreationFailure {
    std::string reason;
  };
  using SpeakerCreationResult = std::variant<SpeakerCreationParams, CreationFailure>;

  struct SpeakerUpdateResult {
    std::optional<std::vector<float>> updatedMainEmbedding;
    std::vector<RawEmbedding> updatedRawEmbeddings;
    float updatedDuration = 0;
    // True once the updated history holds at least 3 entries.
    bool shouldRecalculate = false;
  };

  struct RawEmbeddingUpdate {
    std::vector<RawEmbedding> updated;
    bool shouldRecalculate = false;
  };
  struct RawEmbeddingRemoval {
    std::vector<RawEmbedding> updated;
    // Empty when the segment was not in the list.
    std::optional<RawEmbedding> removed;
    // True when a removal leaves at least one entry, unlike the limit of 3 for additions.
    bool shouldRecalculate = false;
  };
  struct MergeResult {
    std::vector<RawEmbedding> mergedRaw;
    float mergedDuration = 0;
    // Empty when there was nothing to average, for example after merging two empty histories.
    std::optional<std::vector<float>> newMainEmbedding;
  };

  using Interval = std::pair<double, double>;

  // 1 - cosine similarity in [0, 2]; +infinity for vectors of different or zero length or zero
  // magnitude (logged).
  static float cosineDistance(const std::vector<float>& a, const std::vector<float>& b);
  // The magnitude must exceed minMagnitude; a value equal to it is refused.
  static bool validateEmbedding(const std::vector<float>& embedding, float minMagnitude = 0.1f);
  static AssignmentDecision shouldAssignSpeaker(float distance, float duration,
                                                const AssignmentConfig& config = AssignmentConfig::current());
  static std::pair<std::optional<Speaker>, float> findClosestSpeaker(const std::vector<float>& embedding,
                                                                     const std::vector<Speaker>& candidates);
  static SpeakerCreationResult validateSpeakerCreation(const std::string& id, const std::optional<std::string>& name,
                                                       float duration, const std::vector<float>& embedding,
                                                       const AssignmentConfig& config = AssignmentConfig::current());
  static std::optional<Speaker> createSpeaker(const std::string& id, const std::optional<std::string>& name,
                                              float duration, const std::vector<float>& embedding,
                                              const AssignmentConfig& config = AssignmentConfig::current());
  // alpha is the weight of the current embedding: 1 keeps its direction and 0 takes over the new
  // one.
  static std::optional<std::vector<float>> updateEmbedding(const std::vector<float>& current,
                                                           const std::vector<float>& newEmbedding, float alpha);
  // maxCapacity must be at least 1.
  static std::optional<RawEmbeddingUpdate> addRawEmbedding(std::vector<RawEmbedding> list, Uuid segmentId,
                                                           const std::vector<float>& embedding, WallTime timestamp,
                                                           std::size_t maxCapacity);
  static RawEmbeddingRemoval removeRawEmbedding(std::vector<RawEmbedding> list, Uuid segmentId);
  static std::optional<SpeakerUpdateResult> updateSpeakerWithSegment(
      const std::vector<float>& currentMainEmbedding, const std::vector<RawEmbedding>& currentRawEmbeddings,
      float currentDuration, float segmentDuration, const std::vector<float>& segmentEmbedding, Uuid segmentId,
      float alpha, float minSegmentDuration);
  static MergeResult mergeSpeakers(const std::vector<RawEmbedding>& speaker1Raw, float speaker1Duration,
                                   const std::vector<RawEmbedding>& speaker2Raw, float speaker2Duration,
                                   std::size_t maxCapacity);
  static std::optional<std::vector<float>> averageEmbeddings(const std::vector<std::vector<float>>& embeddings);
  // Durations are in seconds. minConsensus is a fraction of the speaker's credited clean time, and
  // minChunks counts the chunks left after outliers are dropped.
  static std::map<std::string, std::vector<float>> cleanEmbeddingsBySpeaker(const DiarizationResult& result,
                                                                            double minChunkCleanSpeech,
                                                                            double minTotalCleanSpeech,
                                                                            float maxDistanceToMedoid,
                                                                            double minConsensus, std::int64_t minChunks);

  // Interval routines of the cleaning, exposed for tests.
  static std::vector<Interval> mergeIntervals(std::vector<Interval> intervals);
  static std::vector<Interval> subtractIntervals(const std::vector<Interval>& own, const std::vector<Interval>& others);
  // Returns one value per input list, in the same order; a list without intervals gets 0.
  static std::vector<float> apportionCleanTime(const std::vector<std::vector<Interval>>& overlapLists);
};

}  // namespace sonwick
