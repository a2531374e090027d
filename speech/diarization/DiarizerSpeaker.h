#pragma once
// One speaker slot's occupant in a diarizer timeline: an optional name, the slot it sits in and
// its finalized and tentative segments. The timeline appends segments as it derives them and
// replaces the tentative list on every update; readers share the object.
//
// Thread-safe: every property and operation holds the speaker's own lock for its whole duration
// and lists are handed out as copies. A read-change-write of a list is two locked steps.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "speech/diarization/DiarizerTimelineRecords.h"

namespace sonwick {

class DiarizerSpeaker {
 public:
  struct Snapshot {
    std::optional<std::string> name;
    std::int64_t index = 0;
    std::vector<DiarizerSegment> finalizedSegments;
    std::vector<DiarizerSegment> tentativeSegments;
  };

  DiarizerSpeaker(quillory::Uuid id, std::int64_t index, std::optional<std::string> name = std::nullopt);
  explicit DiarizerSpeaker(Snapshot snapshot);  // a new random id

  const quillory::Uuid& id() const { return id_; }
  std::optional<std::string> name() const;
  void setName(std::optional<std::string> name) { rename(std::move(name)); }
  std::int64_t index() const;
  void setIndex(std::int64_t index) { reassign(index); }
  std::vector<DiarizerSegment> finalizedSegments() const;
  void setFinalizedSegments(std::vector<DiarizerSegment> segments);
  std::vector<DiarizerSegment> tentativeSegments() const;
  void setTentativeSegments(std::vector<DiarizerSegment> segments);

  std::string description() const;  // the name, else "Speaker <index>"
  bool hasSegments() const;
  std::size_t segmentCount() const;
  std::size_t finalizedSegmentCount() const;
  std::size_t tentativeSegmentCount() const;
  std::optional<DiarizerSegment> lastSegment() const;  // last tentative, else last finalized
  float speechDuration() const;
  float finalizedSpeechDuration() const;
  float tentativeSpeechDuration() const;
  std::int64_t numSpeechFrames() const;
  std::int64_t numFinalizedSpeechFrames() const;
  std::int64_t numTentativeSpeechFrames() const;

  void rename(std::optional<std::string> name);
  void reassign(std::int64_t toSlot);  // the segments keep their speakerIndex
  void finalize();                     // tentative segments move on, keeping their flag
  void reset();                        // both lists emptied; id, name and index stay
  void rollback(Snapshot snapshot, bool keepingName);
  Snapshot takeSnapshot() const;
  void clearTentative(bool keepingCapacity);
  void appendTentative(DiarizerSegment segment);
  void appendFinalized(DiarizerSegment segment);
  void append(DiarizerSegment segment);  // into the list its isFinalized chooses
  std::optional<DiarizerSegment> popLastTentative();
  std::optional<DiarizerSegment> popLastFinalized();
  std::optional<DiarizerSegment> popLast(bool fromFinalized);
  std::optional<DiarizerSegment> popLast();  // tentative first, else finalized
  // The segment popLast() would remove, removed only when `predicate` holds for it; an exception
  // of the predicate propagates and nothing is removed.
  std::optional<DiarizerSegment> popLastIf(const std::function<bool(const DiarizerSegment&)>& predicate);

 private:
  mutable std::mutex lock_;
  const quillory::Uuid id_;
  std::optional<std::string> name_;
  std::int64_t index_ = 0;
  std::vector<DiarizerSegment> finalized_;
  std::vector<DiarizerSegment> tentative_;
};

}  // namespace sonwick
