/*
 * Runs a streaming diarization model over queued audio and keeps the results in a timeline. Audio
 * goes into the session, which cuts it into chunks; `processReadyChunks` feeds those to the model
 * and hands the resulting probabilities to the timeline. Streaming callers use `addAudio`,
 * `process` and `finalizeSession`, while `processComplete` resets the stream and does it all in
 * one call. Enrollment sends a speaker's sample through the same path and undoes its effects if it
 * fails. A model must be set through `initialize` or a constructor before audio can be processed.
 */
#include "speech/diarization/lseend/LSEENDDiarizer.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace {
using Guard = std::lock_guard<std::mutex>;

const AppLogger& logger() {
  static const AppLogger instance("LSEENDDiarizer");
  return instance;
}

// Speaker count and frame duration have to match the model's output rows, so they override the
// caller's values; the other settings are kept.
DiarizerTimelineConfig withModel(DiarizerTimelineConfig config, const LSEENDMetadata& metadata) {
  config.numSpeakers = metadata.maxSpeakers;
  config.frameDurationSeconds = metadata.frameDurationSeconds;
  return config;
}
}  // namespace

// Creates a timeline even without a model, so `timeline_` is never null for methods that use it
// unchecked, such as `numFramesProcessed` and `reset`.
LSEENDDiarizer::LSEENDDiarizer(std::optional<DiarizerTimelineConfig> timelineConfig)
    : timelineConfig_(timelineConfig.value_or(DiarizerTimelineConfig::defaults(1, 0.1f))) {
  timeline_ = std::make_unique<DiarizerTimeline>(timelineConfig_);
}

LSEENDDiarizer::LSEENDDiarizer(LSEENDModel model, std::optional<DiarizerTimelineConfig> timelineConfig)
    : timelineConfig_(timelineConfig.value_or(DiarizerTimelineConfig::defaults(1, 0.1f))) {
  initialize(std::move(model));
}

LSEENDDiarizer::LSEENDDiarizer(ModelNames::LSEEND::Variant variant, ModelNames::LSEEND::StepSize stepSize,
                               std::optional<DiarizerTimelineConfig> timelineConfig)
    : LSEENDDiarizer(LSEENDModel::loadFromHuggingFace(variant, stepSize), std::move(timelineConfig)) {}

// The new session and timeline are built in locals first, so if one of them throws, the diarizer
// keeps its former state. `metadata` refers into `model`, which is why the model is moved only
// after the last value has been read from it.
void LSEENDDiarizer::initialize(LSEENDModel model) {
  const auto& metadata = model.metadata();
  auto session = std::make_unique<LSEENDFeatureProvider>(metadata);
  auto config = withModel(timelineConfig_, metadata);
  auto timeline = std::make_unique<DiarizerTimeline>(config);
  session_ = std::move(session);
  timeline_ = std::move(timeline);
  timelineConfig_ = config;
  targetSampleRate_ = metadata.sampleRate;
  // Frames per second: a frame duration of 0.1 s gives about 10.
  modelFrameHz_ = 1.0 / double(metadata.frameDurationSeconds);
  numSpeakers_ = metadata.maxSpeakers;
  model_ = std::move(model);
  framesFedToModel_ = 0;
  finalized_ = false;
}

void LSEENDDiarizer::initialize(ModelNames::LSEEND::Variant variant, ModelNames::LSEEND::StepSize stepSize,
                                std::optional<std::filesystem::path> cacheDirectory, ComputeUnits computeUnits,
                                const ProgressHandler& progressHandler) {
  initialize(LSEENDModel::loadFromHuggingFace(variant, stepSize, std::move(cacheDirectory), computeUnits,
                                              progressHandler));
}

std::int64_t LSEENDDiarizer::numFramesProcessed() const {
  return timeline_->numFinalizedFrames();
}

void LSEENDDiarizer::requireModel() const {
  if (!session_ || !model_) throw LSEENDError::notInitialized();
}

// Only queues the audio; nothing is predicted until `process`. Empty input returns before the
// model check, so it is accepted even without a model.
void LSEENDDiarizer::addAudio(std::span<const float> samples, std::optional<double> sourceSampleRate) {
  if (samples.empty()) return;
  if (!session_) throw LSEENDError::notInitialized();
  session_->enqueueAudio(samples, sourceSampleRate, true);
}

std::optional<DiarizerTimelineUpdate> LSEENDDiarizer::process() { return processReadyChunks(true); }

std::optional<DiarizerTimelineUpdate> LSEENDDiarizer::process(std::span<const float> samples,
                                                              std::optional<double> sourceSampleRate) {
  addAudio(samples, sourceSampleRate);
  return process();
}

// Runs the chunks the session has ready and returns what they changed in the timeline, or nothing
// when no rows came out. `countWarmup` is false for enrollment audio, which leaves the warm-up
// count where it is.
std::optional<DiarizerTimelineUpdate> LSEENDDiarizer::processReadyChunks(bool countWarmup,
                                                                         const ProgressCallback& progress) {
  requireModel();
  const auto& metadata = model_->metadata();
  // Counted before the loop consumes chunks, to give `progress` a fixed total in samples.
  const auto ready = session_->readyChunks();
  const auto perChunk = session_->samplesPerChunk();
  const auto total = ready * perChunk;
  std::vector<float> probabilities;
  probabilities.reserve(std::size_t(ready * metadata.maxSpeakers * metadata.chunkSize));
  std::exception_ptr failure;
  std::int64_t done = 0;
  while (auto* input = session_->emitNextChunk()) {
    const auto fedBefore = framesFedToModel_;
    if (countWarmup) {
      // Spreads the model's convolution delay over the first chunks. With a delay of 9 frames and
      // chunks of 4, successive chunks get 4, 4, 1 and then 0 warm-up frames.
      input->warmupFrames = std::clamp<std::int64_t>(metadata.convDelay - framesFedToModel_, 0, metadata.chunkSize);
      framesFedToModel_ += metadata.chunkSize;
    }
    try {
      const auto rows = model_->predict(*input);
      probabilities.insert(probabilities.end(), rows.begin(), rows.end());
    } catch (...) {
      // The model state has not taken this chunk: it runs again next time, and the rows of the
      // chunks before it are delivered, so every later frame keeps its place.
      session_->returnLastChunk();
      // Otherwise the retried chunk would be counted twice and get too few warm-up frames.
      framesFedToModel_ = fedBefore;
      failure = std::current_exception();
      break;
    }
    ++done;
    if (progress) progress(done * perChunk, total, done);
  }
  std::optional<DiarizerTimelineUpdate> update;
  // Comes before the rethrow, so the rows predicted before a failure reach the timeline even
  // though the caller receives the exception instead of the update.
  if (!probabilities.empty()) update = timeline_->addPredictions(std::move(probabilities));
  if (failure) std::rethrow_exception(failure);
  return update;
}

// Silence supplies the right context that the last real frames still wait for, so they can be
// predicted before the timeline is closed. A second call returns nothing. The flag is set last, so
// after an exception the call can be repeated.
std::optional<DiarizerTimelineUpdate> LSEENDDiarizer::finalizeSession() {
  if (finalized_) return std::nullopt;
  if (!session_) throw LSEENDError::notInitialized();
  session_->drainRightContextWithSilence(true);
  auto update = processReadyChunks(true);
  {
    Guard guard(timeline_->mutex());
    timeline_->finalizeUnlocked();
  }
  finalized_ = true;
  return update;
}

// Clears queued audio, warm-up count and timeline together, since they all describe the same
// position in the stream. The timeline's lock is taken here because `resetUnlocked` does not take
// it.
void LSEENDDiarizer::resetStream(bool keepingSpeakers) {
  if (session_) session_->reset();
  framesFedToModel_ = 0;
  finalized_ = false;
  Guard guard(timeline_->mutex());
  timeline_->resetUnlocked(keepingSpeakers);
}

DiarizerTimeline& LSEENDDiarizer::processComplete(std::span<const float> samples,
                                                  std::optional<double> sourceSampleRate,
                                                  std::optional<bool> keepingEnrolledSpeakers,
                                                  bool finalizeOnCompletion, const ProgressCallback& progress) {
  // Passed as a function so that the audio is queued after the reset in `processWhole`; queued
  // earlier, it would be thrown away by that reset.
  return processWhole([&] { addAudio(samples, sourceSampleRate); }, keepingEnrolledSpeakers, finalizeOnCompletion,
                      progress);
}

DiarizerTimeline& LSEENDDiarizer::processComplete(const std::filesystem::path& audioFile,
                                                  std::optional<bool> keepingEnrolledSpeakers,
                                                  bool finalizeOnCompletion, const ProgressCallback& progress) {
  return processWhole([&] { session_->enqueueAudioFile(audioFile); }, keepingEnrolledSpeakers, finalizeOnCompletion,
                      progress);
}

DiarizerTimeline& LSEENDDiarizer::processWhole(const std::function<void()>& feed,
                                               std::optional<bool> keepingEnrolledSpeakers, bool finalizeOnCompletion,
                                               const ProgressCallback& progress) {
  // Checked before the reset, so a call without a model leaves the timeline untouched.
  requireModel();
  // Speakers that exist but have spoken nowhere are enrolled ones.
  resetStream(keepingEnrolledSpeakers.value_or(!timeline_->hasSegments()));
  feed();
  // Without finalizing, no silence is added and the timeline stays open, so the stream can be
  // continued with more audio.
  if (finalizeOnCompletion) session_->drainRightContextWithSilence(true);
  processReadyChunks(true, progress);
  if (finalizeOnCompletion) {
    Guard guard(timeline_->mutex());
    timeline_->finalizeUnlocked();
    finalized_ = true;
  }
  return *timeline_;
}

void LSEENDDiarizer::reset() { resetStream(false); }

// Releases the model and what was derived from it, after which processing throws until the next
// `initialize`. The timeline and its results remain readable.
void LSEENDDiarizer::cleanup() {
  if (session_) session_->reset();
  framesFedToModel_ = 0;
  finalized_ = false;
  model_.reset();
  session_.reset();
  modelFrameHz_.reset();
  numSpeakers_.reset();
  targetSampleRate_.reset();
}

// Makes enrollment all or nothing. Session, timeline, warm-up count and finalized flag are saved
// first and put back both when `enroll` throws and when it returns null. The snapshots are moved
// out on restore, so it may run only once per call, as it does on either path.
std::shared_ptr<DiarizerSpeaker> LSEENDDiarizer::enrollSpeaker(std::span<const float> samples,
                                                               std::optional<double> sourceSampleRate,
                                                               std::optional<std::string> named,
                                                               bool overwritingAssignedSpeakerName) {
  if (!session_) throw LSEENDError::notInitialized();
  auto sessionSnapshot = session_->takeSnapshot();
  auto timelineSnapshot = timeline_->takeSnapshot();
  const auto fed = framesFedToModel_;
  const auto finalized = finalized_;
  auto restore = [&] {
    session_->rollback(std::move(sessionSnapshot), false);
    timeline_->rollback(std::move(timelineSnapshot), false);
    framesFedToModel_ = fed;
    finalized_ = finalized;
  };
  std::shared_ptr<DiarizerSpeaker> speaker;
  try {
    speaker = enroll(samples, sourceSampleRate, named, overwritingAssignedSpeakerName);
  } catch (...) {
    restore();
    throw;
  }
  if (!speaker) restore();
  return speaker;
}

std::shared_ptr<DiarizerSpeaker> LSEENDDiarizer::enroll(std::span<const float> samples,
                                                        std::optional<double> sourceSampleRate,
                                                        const std::optional<std::string>& named, bool overwriting) {
  if (timeline_->hasSegments())
    logger().warning("Enrolling speaker mid session. The timeline will be reset if successful.");
  // What the stream already holds is flushed first; its predictions reach the timeline.
  session_->drainRightContextWithSilence(true);
  processReadyChunks(true);

  // Gathered after the flush, which may itself have added speakers. For a named enrollment only
  // slots with a named speaker count as occupied; for an unnamed one, any existing speaker does.
  std::set<std::int64_t> occupied;
  for (const auto& [slot, speaker] : timeline_->speakers())
    if (!named || speaker->name()) occupied.insert(slot);

  session_->enqueueAudio(samples, sourceSampleRate, false);
  session_->drainRightContextWithSilence(true);
  const auto update = processReadyChunks(false);
  // Finalized speech is required: tentative segments add to the scores below but are not enough on
  // their own.
  if (!update || update->finalizedSegments.empty()) {
    logger().warning("Enrollment failed: no speech detected in the enrollment audio");
    return nullptr;
  }
  // A slot's score is its speaking time weighted by activity: 20 frames at 0.8 score 16 and beat
  // 30 frames at 0.5, which score 15.
  std::map<std::int64_t, double> scores;
  for (const auto* segments : {&update->finalizedSegments, &update->tentativeSegments})
    for (const auto& segment : *segments)
      scores[segment.speakerIndex] += double(segment.endFrame - segment.startFrame) * double(segment.activity);
  std::optional<std::int64_t> best;
  // A free slot beats an occupied one whatever the scores: with slot 0 occupied at 16 and slot 2
  // free at 3, slot 2 wins. Between slots of equal standing the higher score wins, and a tie goes
  // to the lower slot because the map is in ascending order.
  for (const auto& [slot, score] : scores) {
    if (!best) {
      best = slot;
      continue;
    }
    const bool bestTaken = occupied.contains(*best), taken = occupied.contains(slot);
    if ((bestTaken && !taken) || (bestTaken == taken && score > scores[*best])) best = slot;
  }
  // Reached only when every slot that scored is occupied, since a free one would have been
  // preferred.
  if (named && !overwriting && occupied.contains(*best)) {
    logger().warning("Enrollment failed: slot " + std::to_string(*best) + " already belongs to a named speaker");
    return nullptr;
  }
  auto speaker = timeline_->upsertSpeaker(named, *best);
  if (!speaker) return nullptr;
  {
    Guard guard(timeline_->mutex());
    // Removes the enrollment audio's segments but keeps the speakers, including the one just
    // added.
    timeline_->resetUnlocked(true);
  }
  // Warm-up starts over for the audio that follows. The session is not reset here, so the stream
  // continues from its state after the enrollment sample.
  framesFedToModel_ = 0;
  return speaker;
}

}  // namespace sonwick
