/*
 * Turns per-frame speaker probabilities into segments with a small state machine per slot. A chunk
 * is validated and stored, then runs through deriveSegments() twice: the finalized pass saves its
 * end state in scratches_, and the tentative pass continues from there without saving.
 * finalizedCursorFrame_ is the absolute frame where the tentative part begins, so it must advance
 * between the two passes. Prediction arrays hold one row of numSpeakers values per frame, so frame
 * i of slot u sits at i * numSpeakers + u. Private helpers and the Unlocked bodies expect lock_ to
 * be held already.
 */
#include "speech/diarization/DiarizerTimeline.h"

#include <cmath>

namespace sonwick {

namespace {
using Guard = std::lock_guard<std::mutex>;

// Lets the check run inside the initializer list, before the const config_ is set and scratches_
// is sized from its numSpeakers.
DiarizerTimelineConfig validated(DiarizerTimelineConfig config) {
  config.validate();
  return config;
}
}  // namespace

DiarizerTimeline::DiarizerTimeline(DiarizerTimelineConfig config)
    : config_(validated(std::move(config))), scratches_(static_cast<std::size_t>(config_.numSpeakers)) {}

DiarizerTimeline::DiarizerTimeline(const std::vector<float>& finalizedPredictions,
                                   const std::vector<float>& tentativePredictions, DiarizerTimelineConfig config,
                                   bool isComplete)
    : DiarizerTimeline(std::move(config)) {
  // The returned update is dropped; the results remain readable through the timeline and its
  // speakers.
  rebuild(finalizedPredictions, tentativePredictions, false, isComplete);
}

DiarizerTimeline::DiarizerTimeline(const std::vector<float>& allPredictions, DiarizerTimelineConfig config,
                                   bool isComplete)
    : DiarizerTimeline(allPredictions, {}, std::move(config), isComplete) {}

DiarizerTimeline::DiarizerTimeline(Snapshot snapshot, DiarizerTimelineConfig config)
    : DiarizerTimeline(std::move(config)) {
  finalizedPredictions_ = std::move(snapshot.finalizedPredictions);
  tentativePredictions_ = std::move(snapshot.tentativePredictions);
  finalizedCursorFrame_ = snapshot.numFinalizedFrames;
  // Scratches are indexed by slot, so they are taken over only when their number matches this
  // configuration. Otherwise the fresh ones stay and no open run is carried over.
  if (snapshot.scratches.size() == scratches_.size()) scratches_ = std::move(snapshot.scratches);
  if (config_.storeSegments)
    for (auto& [slot, speaker] : snapshot.speakers)
      speakers_[slot] = std::make_shared<DiarizerSpeaker>(std::move(speaker));
}

DiarizerTimeline::DiarizerTimeline(ConfiguredSnapshot snapshot)
    : DiarizerTimeline(std::move(snapshot.snapshot), std::move(snapshot.config)) {}

// Counts floats, not frames. With 100 frames to keep and 4 speakers, 400 values are kept; if 900
// are stored, the kept window starts at 500.
std::size_t DiarizerTimeline::storedOffset() const {
  if (!config_.maxStoredFrames) return 0;
  const auto kept = std::size_t(*config_.maxStoredFrames * config_.numSpeakers);
  return finalizedPredictions_.size() > kept ? finalizedPredictions_.size() - kept : 0;
}

std::vector<float> DiarizerTimeline::finalizedPredictions() const {
  Guard guard(lock_);
  return {finalizedPredictions_.begin() + std::ptrdiff_t(storedOffset()), finalizedPredictions_.end()};
}

std::vector<float> DiarizerTimeline::tentativePredictions() const {
  Guard guard(lock_);
  return tentativePredictions_;
}

std::int64_t DiarizerTimeline::numFinalizedFrames() const {
  Guard guard(lock_);
  return finalizedCursorFrame_;
}

std::int64_t DiarizerTimeline::numTentativeFrames() const {
  Guard guard(lock_);
  return std::int64_t(tentativePredictions_.size()) / config_.numSpeakers;
}

std::int64_t DiarizerTimeline::numFrames() const {
  Guard guard(lock_);
  // Both parts are read under one guard, so a chunk arriving meanwhile cannot be half counted.
  // Calling the two getters from here would lock the mutex again.
  return finalizedCursorFrame_ + std::int64_t(tentativePredictions_.size()) / config_.numSpeakers;
}

DiarizerTimeline::SpeakerMap DiarizerTimeline::speakers() const {
  Guard guard(lock_);
  // The map is copied but the speakers are shared, so the caller sees later changes to them.
  return speakers_;
}

bool DiarizerTimeline::hasSegments() const {
  Guard guard(lock_);
  for (const auto& [slot, speaker] : speakers_)
    if (speaker->hasSegments()) return true;
  return false;
}

// The three durations take no lock themselves: the frame getter locks, and config_ is const.
float DiarizerTimeline::finalizedDuration() const { return float(numFinalizedFrames()) * config_.frameDurationSeconds; }
float DiarizerTimeline::tentativeDuration() const { return float(numTentativeFrames()) * config_.frameDurationSeconds; }
float DiarizerTimeline::duration() const { return float(numFrames()) * config_.frameDurationSeconds; }

DiarizerTimelineUpdate DiarizerTimeline::addPredictions(std::vector<float> finalizedPredictions,
                                                        std::vector<float> tentativePredictions) {
  Guard guard(lock_);
  const auto n = config_.numSpeakers;
  // The counts are taken before the vectors are moved into the chunk. Division drops an incomplete
  // last row, but addChunkUnlocked() rejects such input before using it.
  const auto finalizedFrames = std::int64_t(finalizedPredictions.size()) / n;
  const auto tentativeFrames = std::int64_t(tentativePredictions.size()) / n;
  return addChunkUnlocked(DiarizerChunkResult(finalizedCursorFrame_, std::move(finalizedPredictions),
                                              finalizedFrames, std::move(tentativePredictions), tentativeFrames));
}

DiarizerTimelineUpdate DiarizerTimeline::addChunk(DiarizerChunkResult chunk) {
  Guard guard(lock_);
  return addChunkUnlocked(std::move(chunk));
}

DiarizerTimelineUpdate DiarizerTimeline::addChunkUnlocked(DiarizerChunkResult chunk) {
  // Validation comes before the first change, so misaligned input throws and leaves the timeline
  // as it was.
  validatePredictions(chunk.finalizedPredictions, chunk.tentativePredictions);
  // An absent limit also differs from 0 and stores everything; only an explicit limit of 0 skips
  // storage.
  if (config_.maxStoredFrames != std::optional<std::int64_t>(0)) {
    finalizedPredictions_.insert(finalizedPredictions_.end(), chunk.finalizedPredictions.begin(),
                                 chunk.finalizedPredictions.end());
    trimStoredPredictions();
  }
  tentativePredictions_ = chunk.tentativePredictions;
  // The old tentative segments must go before the passes below, because emit() appends the new
  // ones to the same lists. Their capacity is kept for that refill.
  for (const auto& [slot, speaker] : speakers_) speaker->clearTentative(true);

  DiarizerTimelineUpdate update;
  deriveSegments(chunk.finalizedPredictions, Pass::finalized, update.finalizedSegments, update.tentativeSegments);
  // The first pass needs the cursor at the chunk's first finalized frame, the second at its first
  // tentative frame. With the cursor at 100 and 10 finalized frames, the passes start at 100 and
  // 110.
  finalizedCursorFrame_ += std::int64_t(chunk.finalizedPredictions.size()) / config_.numSpeakers;
  deriveSegments(chunk.tentativePredictions, Pass::tentative, update.finalizedSegments, update.tentativeSegments);
  update.chunkResult = std::move(chunk);
  return update;
}

void DiarizerTimeline::finalize() {
  Guard guard(lock_);
  finalizeUnlocked();
}

// Appends the tentative predictions to the finalized ones without deriving again. The scratches
// still describe the state before those frames, which is why this belongs at the end of a stream.
void DiarizerTimeline::finalizeUnlocked() {
  if (config_.maxStoredFrames != std::optional<std::int64_t>(0))
    finalizedPredictions_.insert(finalizedPredictions_.end(), tentativePredictions_.begin(),
                                 tentativePredictions_.end());
  // Must read the size before the clear() below.
  finalizedCursorFrame_ += std::int64_t(tentativePredictions_.size()) / config_.numSpeakers;
  tentativePredictions_.clear();
  for (const auto& [slot, speaker] : speakers_) speaker->finalize();
  trimStoredPredictions();
}

void DiarizerTimeline::clearPredictionState() {
  finalizedPredictions_.clear();
  tentativePredictions_.clear();
  finalizedCursorFrame_ = 0;
  scratches_.assign(static_cast<std::size_t>(config_.numSpeakers), SegmentScratch{});
}

void DiarizerTimeline::resetKeepingSpeakersWhere(const std::function<bool(const DiarizerSpeaker&)>& keep) {
  Guard guard(lock_);
  clearPredictionState();
  // The predicate is asked before the segments are emptied, so it can judge a speaker by them. It
  // runs under the timeline's lock and may call the speaker's methods, but not locking methods of
  // the timeline.
  std::erase_if(speakers_, [&](const auto& entry) { return !keep(*entry.second); });
  for (const auto& [slot, speaker] : speakers_) speaker->reset();
}

void DiarizerTimeline::reset(bool keepingSpeakers) {
  Guard guard(lock_);
  resetUnlocked(keepingSpeakers);
}

void DiarizerTimeline::resetUnlocked(bool keepingSpeakers) {
  clearPredictionState();
  if (!keepingSpeakers) {
    speakers_.clear();
    return;
  }
  for (const auto& [slot, speaker] : speakers_) speaker->reset();
}

DiarizerTimelineUpdate DiarizerTimeline::rebuild(std::vector<float> finalizedPredictions,
                                                 std::vector<float> tentativePredictions, bool keepingSpeakers,
                                                 bool isComplete) {
  Guard guard(lock_);
  // Checked before the reset, so a throw keeps the old contents.
  validatePredictions(finalizedPredictions, tentativePredictions);
  resetUnlocked(keepingSpeakers);
  const auto n = config_.numSpeakers;
  DiarizerTimelineUpdate update;
  // The update gets copies, because both arrays are still needed below. The finalized pass reads
  // the local array rather than the member, which stays empty when the storage limit is 0.
  update.chunkResult = DiarizerChunkResult(0, finalizedPredictions, std::int64_t(finalizedPredictions.size()) / n,
                                           tentativePredictions, std::int64_t(tentativePredictions.size()) / n);
  if (config_.maxStoredFrames != std::optional<std::int64_t>(0)) finalizedPredictions_ = finalizedPredictions;
  tentativePredictions_ = std::move(tentativePredictions);
  deriveSegments(finalizedPredictions, Pass::finalized, update.finalizedSegments, update.tentativeSegments);
  finalizedCursorFrame_ = std::int64_t(finalizedPredictions.size()) / n;
  deriveSegments(tentativePredictions_, Pass::tentative, update.finalizedSegments, update.tentativeSegments);
  // Finalizing moves the segments within the speakers only; the returned update still lists them
  // as tentative.
  if (isComplete)
    finalizeUnlocked();
  else
    trimStoredPredictions();
  return update;
}

void DiarizerTimeline::rollback(Snapshot to, bool keepingSpeakers) {
  Guard guard(lock_);
  finalizedPredictions_ = std::move(to.finalizedPredictions);
  tentativePredictions_ = std::move(to.tentativePredictions);
  finalizedCursorFrame_ = to.numFinalizedFrames;
  if (to.scratches.size() == scratches_.size())
    scratches_ = std::move(to.scratches);
  else
    scratches_.assign(scratches_.size(), SegmentScratch{});
  for (auto& [slot, snapshot] : to.speakers)
    if (auto found = speakers_.find(slot); found != speakers_.end())
      found->second->rollback(std::move(snapshot), keepingSpeakers);
  // The loop above moved the snapshot's values out but left its keys, so the lookup by slot still
  // works.
  if (!keepingSpeakers)
    std::erase_if(speakers_, [&](const auto& entry) { return !to.speakers.contains(entry.first); });
}

DiarizerTimeline::Snapshot DiarizerTimeline::takeSnapshot() const {
  Guard guard(lock_);
  Snapshot snapshot;
  for (const auto& [slot, speaker] : speakers_) snapshot.speakers.emplace(slot, speaker->takeSnapshot());
  // Only the kept window is copied. The cursor is absolute and marks the end of that window, so
  // frame numbers still resolve after a restore.
  snapshot.finalizedPredictions.assign(finalizedPredictions_.begin() + std::ptrdiff_t(storedOffset()),
                                       finalizedPredictions_.end());
  snapshot.tentativePredictions = tentativePredictions_;
  snapshot.numFinalizedFrames = finalizedCursorFrame_;
  snapshot.scratches = scratches_;
  return snapshot;
}

// A requested slot is returned even when occupied; the callers decide what happens to its speaker.
// Without a request the lowest gap wins: with slots 0, 1 and 3 taken, it is 2.
std::optional<std::int64_t> DiarizerTimeline::chooseSlot(std::optional<std::int64_t> atIndex) const {
  if (atIndex) {
    if (*atIndex < 0 || *atIndex >= config_.numSpeakers) return std::nullopt;
    return atIndex;
  }
  for (std::int64_t slot = 0; slot < config_.numSpeakers; ++slot)
    if (!speakers_.contains(slot)) return slot;
  return std::nullopt;
}

std::shared_ptr<DiarizerSpeaker> DiarizerTimeline::upsertSpeaker(std::optional<std::string> named,
                                                                 std::optional<std::int64_t> atIndex) {
  Guard guard(lock_);
  const auto slot = chooseSlot(atIndex);
  if (!slot) return nullptr;
  if (auto found = speakers_.find(*slot); found != speakers_.end()) {
    // The speaker keeps its id and segments. An absent name clears the present one.
    found->second->rename(std::move(named));
    return found->second;
  }
  auto speaker = std::make_shared<DiarizerSpeaker>(quillory::Uuid::random(), *slot, std::move(named));
  speakers_[*slot] = speaker;
  return speaker;
}

std::shared_ptr<DiarizerSpeaker> DiarizerTimeline::upsertSpeaker(std::shared_ptr<DiarizerSpeaker> speaker,
                                                                 std::optional<std::int64_t> atIndex,
                                                                 bool transferCurrentSegment) {
  Guard guard(lock_);
  const auto slot = chooseSlot(atIndex);
  if (!slot || !speaker) return nullptr;
  auto& scratch = scratches_[static_cast<std::size_t>(*slot)];
  if (transferCurrentSegment) {
    auto previous = speakers_.find(*slot);
    // Only an open run has a current segment to hand over, and putting the same speaker back into
    // its slot must not move anything.
    if (scratch.speaking && previous != speakers_.end() && previous->second != speaker) {
      const auto runStart = scratch.startFrame;
      // The segment belongs to the open run only if it starts no earlier than that run. With
      // runStart at 120, a last segment from 120 moves over, while one from 80 stays with the
      // previous speaker. The pop and the append lock the two speakers one after the other, never
      // both at once.
      if (auto segment = previous->second->popLastIf(
              [runStart](const DiarizerSegment& last) { return last.startFrame >= runStart; }))
        speaker->append(std::move(*segment));
    }
  } else {
    // Forgets the open run or pending segment, so the new speaker does not inherit speech from
    // before its arrival.
    scratch = SegmentScratch{};
  }
  speakers_[*slot] = speaker;
  speaker->reassign(*slot);
  return speaker;
}

std::shared_ptr<DiarizerSpeaker> DiarizerTimeline::removeSpeaker(std::int64_t atIndex, bool clearCurrentSegment) {
  Guard guard(lock_);
  if (atIndex < 0 || atIndex >= config_.numSpeakers) return nullptr;
  // Applies even when the slot has no speaker. If the state is kept instead, an open run goes on
  // and emit() creates a new speaker for the slot when segments are stored.
  if (clearCurrentSegment) scratches_[static_cast<std::size_t>(atIndex)] = SegmentScratch{};
  auto found = speakers_.find(atIndex);
  if (found == speakers_.end()) return nullptr;
  // The pointer is moved out first, since erase() destroys the map entry.
  auto speaker = std::move(found->second);
  speakers_.erase(found);
  return speaker;
}

float DiarizerTimeline::probability(std::int64_t speaker, std::int64_t frame) const {
  Guard guard(lock_);
  const auto n = config_.numSpeakers;
  const auto offset = std::int64_t(storedOffset());
  const auto stored = std::int64_t(finalizedPredictions_.size()) - offset;
  // Counts back from the cursor, which marks the end of the stored rows. With 4 speakers, the
  // cursor at 100 and 50 kept frames, stored is 200: frame 99 gives 196, frame 50 gives 0, and
  // frames 49 and 100 fall outside and yield NaN.
  const auto index = (frame - finalizedCursorFrame_) * n + stored;
  if (speaker < 0 || speaker >= n || index < 0 || index >= stored) return std::nanf("");
  return finalizedPredictions_[static_cast<std::size_t>(offset + index + speaker)];
}

float DiarizerTimeline::tentativeProbability(std::int64_t speaker, std::int64_t frame) const {
  Guard guard(lock_);
  const auto n = config_.numSpeakers;
  const auto offset = (frame - finalizedCursorFrame_) * n;
  if (speaker < 0 || speaker >= n || offset < 0 || offset >= std::int64_t(tentativePredictions_.size()))
    return std::nanf("");
  return tentativePredictions_[static_cast<std::size_t>(offset + speaker)];
}

// Builds a segment with the mean activity of its counted frames, or 0 when there are none. It goes
// to the caller's list and, if segments are stored, to the slot's speaker, where the flag set from
// the pass selects the list.
void DiarizerTimeline::emit(std::int64_t slot, std::int64_t start, std::int64_t end, float sum, std::int64_t count,
                            Pass pass, std::vector<DiarizerSegment>& out) {
  DiarizerSegment segment(slot, start, end, pass == Pass::finalized, config_.frameDurationSeconds,
                          count > 0 ? sum / float(count) : 0.0f);
  if (config_.storeSegments) {
    // operator[] inserts a null pointer for a slot without a speaker, which the next line fills.
    auto& speaker = speakers_[slot];
    if (!speaker) speaker = std::make_shared<DiarizerSpeaker>(quillory::Uuid::random(), slot);
    speaker->append(segment);
  }
  out.push_back(std::move(segment));
}

// Per slot, a run opens above the onset threshold and closes below the offset threshold. A closed
// run becomes a pending segment that waits for a possible merge. The unmerged fields hold the
// latest run apart until it proves long enough to count.
void DiarizerTimeline::deriveSegments(const std::vector<float>& predictions, Pass pass,
                                      std::vector<DiarizerSegment>& finalizedOut,
                                      std::vector<DiarizerSegment>& tentativeOut) {
  // An empty tentative pass must still run: it reports the pending segments and open runs left in
  // the scratches.
  if (predictions.empty() && pass == Pass::finalized) return;
  const auto n = config_.numSpeakers;
  const float on = config_.onsetThreshold;
  const float off = config_.offsetThreshold;
  const auto padOn = config_.onsetPadFrames;
  const auto padOff = config_.offsetPadFrames;
  const auto minOff = config_.minFramesOff;
  // Compared with padded lengths, so it includes both pads. With minFramesOn 5 and pads 2 and 3 it
  // is 10: speech in frames 100 to 104 spans 98 to 108 and just passes, while one frame less
  // fails.
  const auto minLength = config_.minFramesOn + padOn + padOff;
  const auto frames = std::int64_t(predictions.size()) / n;
  const auto blockStart = finalizedCursorFrame_;
  const auto blockEnd = blockStart + frames;
  // A later frame can open a run no earlier than blockEnd - padOn, so a segment ending before this
  // horizon can no longer be merged. With blockEnd 200, minOff 10 and pads 2 and 3 it is 185.
  const auto horizon = blockEnd - minOff - padOn - padOff;
  auto& out = pass == Pass::finalized ? finalizedOut : tentativeOut;
  const auto eval = [type = config_.activityType](float p) { return evaluateActivity(type, p); };

  for (std::int64_t u = 0; u < n; ++u) {
    // Works on a copy; only the finalized pass writes it back.
    SegmentScratch s = scratches_[static_cast<std::size_t>(u)];
    for (std::int64_t i = 0; i < frames; ++i) {
      const auto t = blockStart + i;
      const float p = predictions[static_cast<std::size_t>(i * n + u)];
      if (!s.speaking) {
        if (!(p > on)) continue;  // NaN never starts a run
        const auto runStart = t - padOn;
        s.unmergedStartFrame = runStart;
        s.unmergedActivitySum = eval(p);
        s.unmergedActiveFrameCount = 1;
        s.speaking = true;
        // The gap is measured between padded edges. With a pending end of 108 and minOff 10, a run
        // starting at 118 continues the segment and keeps its start and sums, while one starting
        // at 119 begins a new segment.
        if (s.hasSegment && s.endFrame + minOff >= runStart) {
          s.hasSegment = false;  // the pending segment reopens
        } else {
          if (s.hasSegment) emit(u, s.startFrame, s.endFrame, s.activitySum, s.activeFrameCount, pass, out);
          s.activitySum = 0;
          s.activeFrameCount = 0;
          s.startFrame = runStart;
          s.hasSegment = false;
        }
      } else if (p >= off) {
        // Values between the two thresholds keep a run open but cannot start one, so small dips do
        // not split speech.
        s.unmergedActiveFrameCount += 1;
        s.unmergedActivitySum += eval(p);
      } else {  // below the offset threshold, or NaN
        // Frame t is the first inactive one, so the end is exclusive.
        const auto end = t + padOff;
        s.speaking = false;
        if (end >= s.unmergedStartFrame + minLength) {
          s.activeFrameCount += s.unmergedActiveFrameCount;
          s.activitySum += s.unmergedActivitySum;
          s.endFrame = end;
          s.hasSegment = true;
        } else {
          // The short run is dropped, but a segment it had reopened becomes pending again. With
          // minLength 10, start 98 and end 108 the test holds. If the run had begun a new segment
          // at 130, endFrame is still the older 108, or noFrame, and the test fails.
          s.hasSegment = s.endFrame >= s.startFrame + minLength;
        }
      }
    }
    if (pass == Pass::finalized) {
      // Segments at or past the horizon stay pending in the scratch, and the next chunk decides
      // about them.
      if (s.hasSegment && s.endFrame < horizon) {
        emit(u, s.startFrame, s.endFrame, s.activitySum, s.activeFrameCount, pass, out);
        s.activitySum = 0;
        s.activeFrameCount = 0;
        s.hasSegment = false;
      }
      scratches_[static_cast<std::size_t>(u)] = s;
      continue;
    }
    // This may be a segment from finalized frames that still waits for a merge. It is listed as
    // tentative for now and can be emitted again by later passes.
    if (s.hasSegment) emit(u, s.startFrame, s.endFrame, s.activitySum, s.activeFrameCount, pass, out);
    if (s.speaking) {
      const auto end = blockEnd + padOff;
      if (end >= s.startFrame + minLength) {
        // The open run is treated as if it ended with the block. If it is too short by itself, the
        // outer test can pass only through an earlier merged part, which is then emitted up to its
        // own end. With start 98, end 108, a run from 115, end at 121 and minLength 10, the result
        // is 98 to 108.
        if (end >= s.unmergedStartFrame + minLength)
          emit(u, s.startFrame, end, s.activitySum + s.unmergedActivitySum,
               s.activeFrameCount + s.unmergedActiveFrameCount, pass, out);
        else
          emit(u, s.startFrame, s.endFrame, s.activitySum, s.activeFrameCount, pass, out);
      }
    }
  }
}

// The oldest frames are dropped once they fill as much again as is kept, so a stream of small
// chunks moves the kept frames now and then rather than on every chunk; readers see only the
// kept frames (`storedOffset`).
void DiarizerTimeline::trimStoredPredictions() {
  if (!config_.maxStoredFrames) return;
  const auto kept = *config_.maxStoredFrames * config_.numSpeakers;
  const auto excess = std::int64_t(finalizedPredictions_.size()) - kept;
  // The sizes are in floats. With 2000 kept, erasing waits until 4000 are stored; with 400 kept,
  // the minimum of 1024 delays it until 1424.
  if (excess > 0 && excess >= std::max<std::int64_t>(kept, 1024))
    finalizedPredictions_.erase(finalizedPredictions_.begin(), finalizedPredictions_.begin() + excess);
}

// Every frame needs one value per speaker, so both sizes must be multiples of numSpeakers; empty
// arrays pass.
void DiarizerTimeline::validatePredictions(const std::vector<float>& finalized,
                                           const std::vector<float>& tentative) const {
  const auto n = config_.numSpeakers;
  if (std::int64_t(finalized.size()) % n != 0)
    throw DiarizerTimelineError(DiarizerTimelineError::Kind::misalignedFinalizedPredictions,
                                std::int64_t(finalized.size()), n);
  if (std::int64_t(tentative.size()) % n != 0)
    throw DiarizerTimelineError(DiarizerTimelineError::Kind::misalignedTentativePredictions,
                                std::int64_t(tentative.size()), n);
}

}  // namespace sonwick
