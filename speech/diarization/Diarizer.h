#pragma once
// The common interface of the streaming speaker diarizers (LS-EEND, streaming Sortformer): feed
// audio piece by piece and read timeline updates, or hand over a whole recording and receive the
// finished timeline; enrol known voices by a sample; reset or release the models.
//
// A stream: initialize (each implementation's own way), optionally `enrollSpeaker`, then any
// number of `addAudio`/`process` calls, then `finalizeSession`; `reset` starts a new stream with
// the same models, `cleanup` releases them. Each implementation throws its own error, with a
// not-initialized case for calls before the models are loaded or after `cleanup`.
//
// Callers drive one diarizer from one thread at a time; readers of the timeline use its own
// locked accessors from any thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "speech/diarization/DiarizerTimeline.h"

namespace sonwick {

class Diarizer {
 public:
  // Audio processed so far, the total, and the model steps done (all in samples or steps).
  using ProgressCallback = std::function<void(std::int64_t processed, std::int64_t total, std::int64_t steps)>;

  virtual ~Diarizer() = default;

  virtual bool isAvailable() const = 0;
  virtual std::int64_t numFramesProcessed() const = 0;  // model output frames since the last reset
  virtual std::optional<std::int64_t> targetSampleRate() const = 0;
  virtual std::optional<double> modelFrameHz() const = 0;
  virtual std::optional<std::int64_t> numSpeakers() const = 0;
  virtual DiarizerTimeline& timeline() = 0;

  // Buffers audio, converted from `sourceSampleRate` when it is given and differs.
  virtual void addAudio(std::span<const float> samples, std::optional<double> sourceSampleRate = std::nullopt) = 0;
  // Runs every complete model step of buffered audio; absent when none was complete.
  virtual std::optional<DiarizerTimelineUpdate> process() = 0;
  virtual std::optional<DiarizerTimelineUpdate> process(std::span<const float> samples,
                                                        std::optional<double> sourceSampleRate) = 0;
  // A whole recording from a reset state. With `keepingEnrolledSpeakers` absent the timeline's
  // speakers stay only when no audio was diarized since the last reset.
  virtual DiarizerTimeline& processComplete(std::span<const float> samples, std::optional<double> sourceSampleRate,
                                            std::optional<bool> keepingEnrolledSpeakers, bool finalizeOnCompletion,
                                            const ProgressCallback& progress = {}) = 0;
  virtual DiarizerTimeline& processComplete(const std::filesystem::path& audioFile,
                                            std::optional<bool> keepingEnrolledSpeakers, bool finalizeOnCompletion,
                                            const ProgressCallback& progress = {}) = 0;
  virtual void reset() = 0;
  virtual void cleanup() = 0;
  // Names the slot a voice sample occupies; absent when no slot takes it. The sample leaves no
  // predictions or segments behind.
  virtual std::shared_ptr<DiarizerSpeaker> enrollSpeaker(std::span<const float> samples,
                                                         std::optional<double> sourceSampleRate,
                                                         std::optional<std::string> named,
                                                         bool overwritingAssignedSpeakerName) = 0;
  // Processes what is still buffered and makes the timeline final; absent when nothing was left
  // or the session was already finalized.
  virtual std::optional<DiarizerTimelineUpdate> finalizeSession() = 0;
};

}  // namespace sonwick
