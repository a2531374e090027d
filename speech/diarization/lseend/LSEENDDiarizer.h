#pragma once
// The LS-EEND streaming speaker diarizer. Audio is cut into fixed model chunks, the model runs
// once per chunk with its recurrent state, and every chunk's per-frame speaker probabilities go
// to the timeline as final predictions (the timeline applies thresholds, padding and minimum
// durations). Three ways of use: streaming (`addAudio`, `process`, `finalizeSession`), a whole
// recording (`processComplete`), and enrolment of a known voice, which names the model's slot for
// it and leaves the model having heard it.
//
// Not thread-safe: callers serialise calls on one diarizer (the model and the feature provider
// lock themselves, and readers of the timeline use its own locked accessors).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "speech/diarization/Diarizer.h"
#include "speech/diarization/lseend/LSEENDFeatureProvider.h"
#include "speech/diarization/lseend/LSEENDModel.h"

namespace sonwick {

class LSEENDDiarizer : public Diarizer {
 public:
  // Without a model; the timeline has one speaker and 0.1 s frames until a model is installed.
  explicit LSEENDDiarizer(std::optional<DiarizerTimelineConfig> timelineConfig = std::nullopt);
  // The timeline's speaker count and frame duration always come from the model.
  explicit LSEENDDiarizer(LSEENDModel model, std::optional<DiarizerTimelineConfig> timelineConfig = std::nullopt);
  // The published model of the variant and step size, from the default models root (downloaded
  // when missing), on the CPU.
  LSEENDDiarizer(ModelNames::LSEEND::Variant variant, ModelNames::LSEEND::StepSize stepSize,
                 std::optional<DiarizerTimelineConfig> timelineConfig = std::nullopt);

  // Installs a model and starts a fresh stream on a new timeline (a reference to the old one
  // then no longer belongs to this diarizer). Throws, changing nothing, when the model's sizes
  // cannot work.
  void initialize(LSEENDModel model);
  void initialize(ModelNames::LSEEND::Variant variant, ModelNames::LSEEND::StepSize stepSize,
                  std::optional<std::filesystem::path> cacheDirectory = std::nullopt,
                  ComputeUnits computeUnits = ComputeUnits::cpuOnly, const ProgressHandler& progressHandler = {});

  bool isAvailable() const override { return model_.has_value(); }
  std::int64_t numFramesProcessed() const override;
  std::optional<std::int64_t> targetSampleRate() const override { return targetSampleRate_; }
  std::optional<double> modelFrameHz() const override { return modelFrameHz_; }
  std::optional<std::int64_t> numSpeakers() const override { return numSpeakers_; }
  DiarizerTimeline& timeline() override { return *timeline_; }
  // Output frames fed since the last reset, in whole chunks.
  std::int64_t framesFedToModel() const { return framesFedToModel_; }
  const LSEENDFeatureProvider* session() const { return session_.get(); }

  void addAudio(std::span<const float> samples, std::optional<double> sourceSampleRate = std::nullopt) override;
  // When a chunk fails, the rows of the chunks before it go to the timeline before the error is
  // rethrown, and the failed chunk is run again by the next call.
  std::optional<DiarizerTimelineUpdate> process() override;
  std::optional<DiarizerTimelineUpdate> process(std::span<const float> samples,
                                                std::optional<double> sourceSampleRate) override;
  DiarizerTimeline& processComplete(std::span<const float> samples, std::optional<double> sourceSampleRate,
                                    std::optional<bool> keepingEnrolledSpeakers, bool finalizeOnCompletion,
                                    const ProgressCallback& progress = {}) override;
  DiarizerTimeline& processComplete(const std::filesystem::path& audioFile, std::optional<bool> keepingEnrolledSpeakers,
                                    bool finalizeOnCompletion, const ProgressCallback& progress = {}) override;
  void reset() override;
  void cleanup() override;
  // A refused or failed enrolment (no speech, no free slot, an error) restores the model state,
  // the queues, the timeline and the frame count; an error is then rethrown.
  std::shared_ptr<DiarizerSpeaker> enrollSpeaker(std::span<const float> samples, std::optional<double> sourceSampleRate,
                                                 std::optional<std::string> named,
                                                 bool overwritingAssignedSpeakerName) override;
  std::optional<DiarizerTimelineUpdate> finalizeSession() override;

 private:
  std::optional<DiarizerTimelineUpdate> processReadyChunks(bool countWarmup, const ProgressCallback& progress = {});
  // A whole recording from a reset stream: `feed` hands the audio to the feature provider.
  DiarizerTimeline& processWhole(const std::function<void()>& feed, std::optional<bool> keepingEnrolledSpeakers,
                                 bool finalizeOnCompletion, const ProgressCallback& progress);
  void requireModel() const;
  void resetStream(bool keepingSpeakers);
  std::shared_ptr<DiarizerSpeaker> enroll(std::span<const float> samples, std::optional<double> sourceSampleRate,
                                          const std::optional<std::string>& named, bool overwriting);

  std::optional<LSEENDModel> model_;
  std::unique_ptr<LSEENDFeatureProvider> session_;
  std::unique_ptr<DiarizerTimeline> timeline_;
  std::optional<std::int64_t> targetSampleRate_;
  std::optional<double> modelFrameHz_;
  std::optional<std::int64_t> numSpeakers_;
  std::int64_t framesFedToModel_ = 0;
  DiarizerTimelineConfig timelineConfig_;
  bool finalized_ = false;
};

}  // namespace sonwick
