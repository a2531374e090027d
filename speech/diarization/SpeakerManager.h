#pragma once
// The speaker database of the chunked diarizer: speakers by id, the rules that put a segment's
// embedding with a stored speaker or found a new one ("1", "2", ...), and the upkeep around it
// (seeding known speakers, permanence, merging, removal, statistics). Distances are cosine
// distances; every stored embedding has unit length.
//
// A value without locks: its owner serialises the calls. Copying copies the database.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "speech/diarization/Speaker.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

class SpeakerManager {
 public:
  static constexpr std::size_t embeddingSize = 256;

  SpeakerManager(float speakerThreshold = 0.65f, float embeddingThreshold = 0.45f, float minSpeechDuration = 1.0f,
                 float minEmbeddingUpdateDuration = 2.0f);

  float speakerThreshold;
  float embeddingThreshold;
  float minSpeechDuration;
  float minEmbeddingUpdateDuration;  // stored; no operation reads it

  void initializeKnownSpeakers(const std::vector<Speaker>& speakers,
                               SpeakerInitializationMode mode = SpeakerInitializationMode::skip,
                               bool preserveIfPermanent = true);
  void reset(bool keepIfPermanent = false);

  // The stored speaker the embedding joins (updated), a new speaker, or nothing (wrong size, or
  // too short to found one). `confidence` and `newName` do not change the result.
  std::optional<Speaker> assignSpeaker(const std::vector<float>& embedding, float speechDuration,
                                       float confidence = 1.0f, std::optional<float> speakerThreshold = std::nullopt,
                                       std::optional<std::string> newName = std::nullopt);
  std::pair<std::optional<std::string>, float> findNearestSpeaker(const std::vector<float>& embedding) const;
  void updateExistingSpeaker(const std::string& speakerId, const std::vector<float>& embedding, float duration,
                             float distance);
  std::pair<std::optional<std::string>, float> findSpeaker(const std::vector<float>& embedding,
                                                           std::optional<float> speakerThreshold = std::nullopt) const;
  std::vector<std::pair<std::string, float>> findMatchingSpeakers(
      const std::vector<float>& embedding, std::optional<float> speakerThreshold = std::nullopt) const;
  std::vector<std::string> findSpeakers(const std::function<bool(const Speaker&)>& predicate) const;

  void makeSpeakerPermanent(const std::string& id);
  void revokePermanence(const std::string& id);
  void mergeSpeaker(const std::string& source, const std::string& destination,
                    std::optional<std::string> mergedName = std::nullopt, bool stopIfPermanent = true);
  struct MergePair {
    std::string speakerToMerge;
    std::string destination;
    bool operator==(const MergePair&) const = default;
  };
  std::vector<MergePair> findMergeablePairs(std::optional<float> speakerThreshold = std::nullopt,
                                            bool excludeIfBothPermanent = true) const;
  void removeSpeaker(const std::string& id, bool keepIfPermanent = true);
  void removeSpeakersInactive(WallTime since, bool keepIfPermanent = true);
  void removeSpeakersInactive(double forSeconds, bool keepIfPermanent = true);
  void removeSpeakers(const std::function<bool(const Speaker&)>& predicate, bool keepIfPermanent = true);

  bool hasSpeaker(const std::string& id) const { return speakerDatabase_.count(id) != 0; }
  std::size_t speakerCount() const { return speakerDatabase_.size(); }
  std::vector<std::string> speakerIds() const;
  std::vector<std::string> getCurrentSpeakerNames() const { return speakerIds(); }
  std::vector<std::string> permanentSpeakerIds() const;
  std::map<std::string, Speaker> getAllSpeakers() const { return speakerDatabase_; }
  std::vector<Speaker> getSpeakerList() const;
  std::optional<Speaker> getSpeaker(const std::string& id) const;

  void upsertSpeaker(const Speaker& speaker);
  void upsertSpeaker(const std::string& id, std::optional<std::string> name, std::vector<float> currentEmbedding,
                     float duration, std::vector<RawEmbedding> rawEmbeddings, std::int64_t updateCount,
                     std::optional<WallTime> createdAt, std::optional<WallTime> updatedAt, bool isPermanent);
  void resetPermanentFlags();
  bool reassignSegment(Uuid segmentId, const std::string& from, const std::string& to);

  struct GlobalStats {
    std::size_t totalSpeakers = 0;
    float totalDuration = 0;
    float averageConfidence = 0;
    std::size_t speakersWithHistory = 0;
  };
  GlobalStats getGlobalSpeakerStats() const;

  std::int64_t nextSpeakerId() const { return nextSpeakerId_; }
  std::int64_t highestSpeakerId() const { return highestSpeakerId_; }

 private:
  void countId(const std::string& id);

  AppLogger logger_{"SpeakerManager"};
  std::map<std::string, Speaker> speakerDatabase_;
  std::int64_t nextSpeakerId_ = 1;
  std::int64_t highestSpeakerId_ = 0;
};

}  // namespace sonwick
