#pragma once
// The live Sortformer speaker diarizer. Audio arrives in pieces of any length and becomes log-mel
// frames as soon as each frame's samples are complete; the frame stream is cut into model chunks
// with left and right context, the model runs once per chunk, each chunk is folded into the
// speaker cache and FIFO, and the per-frame speaker probabilities go to the timeline. Frames whose
// right context has been seen are delivered final; the last chunk's right context is delivered
// tentative and replaced by the next delivery.
//
// Besides streaming: enrolment of a known voice before a session (the cache and FIFO keep the
// voice, the timeline's slot gets the name) and a whole-recording pass.
//
// Thread-safe: one lock serialises every operation (model loading runs outside it); the timeline
// lock is only taken while holding it. A chunk run checks the stop token between chunks.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/diarization/Diarizer.h"
#include "speech/diarization/sortformer/SortformerFeatureLoader.h"
#include "speech/diarization/sortformer/SortformerModels.h"
#include "speech/diarization/sortformer/SortformerStateUpdater.h"

namespace sonwick {

class SortformerDiarizer : public Diarizer {
 public:
  // The timeline gets the configuration's speaker count, whatever `timelineConfig` says.
  explicit SortformerDiarizer(SortformerConfig config = SortformerConfig::defaultPreset(),
                              DiarizerTimelineConfig timelineConfig = DiarizerTimelineConfig::sortformerDefault());

  void initialize(const std::filesystem::path& mainModelPath, std::optional<ComputeUnits> computeUnits = std::nullopt);
  void initialize(SortformerModels models);
  // Chunk runs end with quillory::CancelledError between chunks once `stop` is requested.
  void setStopToken(std::stop_token stop);

  const SortformerConfig& config() const { return config_; }
  SortformerStreamingState state() const;

  bool isAvailable() const override;
  std::int64_t numFramesProcessed() const override;
  std::optional<std::int64_t> targetSampleRate() const override { return SortformerConfig::sampleRate; }
  std::optional<double> modelFrameHz() const override { return 1.0 / double(config_.frameDurationSeconds()); }
  std::optional<std::int64_t> numSpeakers() const override { return SortformerConfig::numSpeakers; }
  DiarizerTimeline& timeline() override { return timeline_; }

  void addAudio(std::span<const float> samples, std::optional<double> sourceSampleRate = std::nullopt) override;
  // When a chunk fails, the chunks before it are delivered to the timeline before the error is
  // rethrown, so later frames keep their place.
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
  std::shared_ptr<DiarizerSpeaker> enrollSpeaker(std::span<const float> samples, std::optional<double> sourceSampleRate,
                                                 std::optional<std::string> named,
                                                 bool overwritingAssignedSpeakerName) override;
  std::optional<DiarizerTimelineUpdate> finalizeSession() override;

 private:
  struct Run {
    std::optional<DiarizerChunkResult> result;
    std::exception_ptr error;  // the failure that ended the run early
  };

  std::vector<float> resampleIfNeeded(std::span<const float> samples, std::optional<double> sourceSampleRate) const;
  void append(std::span<const float> samples);
  void install(SortformerModels models);
  void checkGeometry(const SortformerModels& models) const;
  void resetAudioState();
  void resetStreamingState(bool keepingSpeakers);
  void emitMelFrames(std::int64_t count);
  void emitAvailableMelFrames();
  void flushMelInput();
  std::optional<SortformerFeatureLoader::Chunk> nextChunk(bool flush);
  StreamingUpdateResult step(const SortformerFeatureLoader::Chunk& chunk);
  Run runChunks(bool flush);
  std::optional<DiarizerTimelineUpdate> processChunks();

  const SortformerConfig config_;
  const SortformerStateUpdater stateUpdater_;
  mutable std::mutex lock_;
  DiarizerTimeline timeline_;
  SortformerStreamingState state_;
  std::int64_t numFramesProcessed_ = 0;
  std::int64_t realSamplesReceived_ = 0;
  bool finalized_ = false;
  std::optional<SortformerModels> models_;
  AudioMelSpectrogram melSpectrogram_;
  std::vector<float> audioBuffer_;
  float lastAudioSample_ = 0;
  std::int64_t melFramesEmitted_ = 0;
  bool melInputExhausted_ = false;
  bool warnedDroppedAudio_ = false;
  std::vector<float> featureBuffer_;
  std::int64_t startFeat_ = 0;
  std::int64_t diarizerChunkIndex_ = 0;
  std::stop_token stop_;
};

}  // namespace sonwick
