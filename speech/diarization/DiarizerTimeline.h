#pragma once
// The common output of the streaming diarizers: per-frame speaker probabilities in, speaker
// segments out. A diarizer hands each chunk over in two parts, finalized frames that never change
// again and tentative frames the next chunk replaces. The timeline derives segments with onset
// and offset thresholds, pads, a minimum speech length and a minimum gap; it keeps them per slot
// in shared `DiarizerSpeaker` objects, keeps a bounded window of the finalized probabilities and
// returns, per chunk, the newly final segments and the current tentative ones.
//
// Each finalized frame is processed once: the derivation state of every slot at the end of the
// finalized frames lives in a per-slot scratch, and the tentative frames run on a copy of it.
//
// Thread-safe: every public operation takes the timeline's lock (not re-entrant). The package's
// diarizers take `mutex()` themselves to run several steps as one and call the `...Unlocked`
// bodies only while holding it. Lock order: the timeline first, then one speaker at a time.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "speech/diarization/DiarizerSpeaker.h"
#include "speech/diarization/DiarizerTimelineRecords.h"

namespace sonwick {

class DiarizerTimeline {
 public:
  using SpeakerMap = std::map<std::int64_t, std::shared_ptr<DiarizerSpeaker>>;

  // One slot's derivation state at the end of the finalized frames.
  struct SegmentScratch {
    bool speaking = false;    // a speech run is open
    bool hasSegment = false;  // a closed segment waits for a possible continuation
    std::int64_t startFrame = noFrame;
    std::int64_t endFrame = noFrame;
    float activitySum = 0;
    std::int64_t activeFrameCount = 0;
    std::int64_t unmergedStartFrame = noFrame;  // padded start of the current or latest run
    float unmergedActivitySum = 0;
    std::int64_t unmergedActiveFrameCount = 0;
    bool operator==(const SegmentScratch&) const = default;
  };
  static constexpr std::int64_t noFrame = std::numeric_limits<std::int64_t>::min();

  struct Snapshot {
    std::map<std::int64_t, DiarizerSpeaker::Snapshot> speakers;
    std::vector<float> finalizedPredictions;
    std::vector<float> tentativePredictions;
    std::int64_t numFinalizedFrames = 0;
    std::vector<SegmentScratch> scratches;
  };
  struct ConfiguredSnapshot {
    DiarizerTimelineConfig config;
    Snapshot snapshot;
  };

  // Throws std::invalid_argument when the configuration does not validate.
  explicit DiarizerTimeline(DiarizerTimelineConfig config);
  // Built from whole-recording predictions (`rebuild`); throws DiarizerTimelineError.
  DiarizerTimeline(const std::vector<float>& finalizedPredictions, const std::vector<float>& tentativePredictions,
                   DiarizerTimelineConfig config, bool isComplete);
  DiarizerTimeline(const std::vector<float>& allPredictions, DiarizerTimelineConfig config, bool isComplete);
  // Predictions, cursor and scratches from the snapshot; its speakers as new objects when the
  // configuration stores segments, else none.
  DiarizerTimeline(Snapshot snapshot, DiarizerTimelineConfig config);
  explicit DiarizerTimeline(ConfiguredSnapshot snapshot);

  DiarizerTimeline(const DiarizerTimeline&) = delete;
  DiarizerTimeline& operator=(const DiarizerTimeline&) = delete;

  const DiarizerTimelineConfig& config() const { return config_; }
  std::int64_t speakerCapacity() const { return config_.numSpeakers; }
  std::mutex& mutex() const { return lock_; }  // for the package's diarizers only

  std::vector<float> finalizedPredictions() const;
  std::vector<float> tentativePredictions() const;
  std::int64_t numFinalizedFrames() const;
  std::int64_t numTentativeFrames() const;
  std::int64_t numFrames() const;
  SpeakerMap speakers() const;
  bool hasSegments() const;
  float finalizedDuration() const;
  float tentativeDuration() const;
  float duration() const;

  DiarizerTimelineUpdate addPredictions(std::vector<float> finalizedPredictions,
                                        std::vector<float> tentativePredictions = {});
  DiarizerTimelineUpdate addChunk(DiarizerChunkResult chunk);
  DiarizerTimelineUpdate addChunkUnlocked(DiarizerChunkResult chunk);
  // Makes the tentative frames and segments final (the segments keep their flag); for the end
  // of a stream, after the last chunk.
  void finalize();
  void finalizeUnlocked();
  void resetKeepingSpeakersWhere(const std::function<bool(const DiarizerSpeaker&)>& keep);
  void reset(bool keepingSpeakers);
  void resetUnlocked(bool keepingSpeakers);
  DiarizerTimelineUpdate rebuild(std::vector<float> finalizedPredictions, std::vector<float> tentativePredictions,
                                 bool keepingSpeakers, bool isComplete);
  void rollback(Snapshot to, bool keepingSpeakers);
  Snapshot takeSnapshot() const;

  // The first free slot when `atIndex` is absent; absent when no slot fits.
  std::shared_ptr<DiarizerSpeaker> upsertSpeaker(std::optional<std::string> named,
                                                 std::optional<std::int64_t> atIndex = std::nullopt);
  std::shared_ptr<DiarizerSpeaker> upsertSpeaker(std::shared_ptr<DiarizerSpeaker> speaker,
                                                 std::optional<std::int64_t> atIndex, bool transferCurrentSegment);
  std::shared_ptr<DiarizerSpeaker> removeSpeaker(std::int64_t atIndex, bool clearCurrentSegment);

  // NaN when the frame (absolute) is not stored, or not tentative.
  float probability(std::int64_t speaker, std::int64_t frame) const;
  float tentativeProbability(std::int64_t speaker, std::int64_t frame) const;

 private:
  enum class Pass { finalized, tentative };
  void deriveSegments(const std::vector<float>& predictions, Pass pass, std::vector<DiarizerSegment>& finalizedOut,
                      std::vector<DiarizerSegment>& tentativeOut);
  void emit(std::int64_t slot, std::int64_t start, std::int64_t end, float sum, std::int64_t count, Pass pass,
            std::vector<DiarizerSegment>& out);
  void trimStoredPredictions();
  std::size_t storedOffset() const;  // where the kept finalized predictions begin
  void validatePredictions(const std::vector<float>& finalized, const std::vector<float>& tentative) const;
  std::optional<std::int64_t> chooseSlot(std::optional<std::int64_t> atIndex) const;
  void clearPredictionState();

  mutable std::mutex lock_;
  const DiarizerTimelineConfig config_;
  SpeakerMap speakers_;
  std::vector<float> finalizedPredictions_;
  std::vector<float> tentativePredictions_;
  std::int64_t finalizedCursorFrame_ = 0;
  std::vector<SegmentScratch> scratches_;
};

}  // namespace sonwick
