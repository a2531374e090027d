#pragma once
// The Nemotron-3 streaming speaker diarizer: 16 kHz mono audio in, one row of `numSpeakers`
// speaker-activity probabilities per 10 ms out. The front end cuts log-mel chunks, the graph runs
// each chunk against the speaker cache and the FIFO, and the state updater takes the chunk's
// probabilities and advances the memories. Three ways in: a whole recording (with an optional
// per-frame speech mask that skips chunks without speech), a stream (`appendAudio`,
// `processBufferedAudio`, `finishStream`), or one chunk the caller cut. `segments` turns
// probabilities into speaker segments.
//
// A streaming call that fails hands out the chunks finished before the failure first: to its
// sink as they finish, and in the list forms at the head of the next call's list, so that the
// frames a caller has received always equal `streamedFrameCount`. The chunk whose run failed stays
// at the head of the stream and is run again by the next call.
//
// No lock: one thread at a time.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/diarization/nemotron3/Nemotron3Config.h"
#include "speech/diarization/nemotron3/Nemotron3Models.h"
#include "speech/diarization/nemotron3/Nemotron3StateUpdater.h"
#include "speech/diarization/nemotron3/Nemotron3StreamingFrontend.h"

namespace sonwick {

class Nemotron3Diarizer {
 public:
  // Timings of the last whole-recording pass, in seconds.
  struct PipelineProfile {
    double melSeconds = 0, chunkSliceSeconds = 0, inferenceSeconds = 0, inputPrepSeconds = 0, predictSeconds = 0,
           readbackSeconds = 0, stateUpdateSeconds = 0, outputAppendSeconds = 0, totalSeconds = 0;
    std::int64_t chunkCount = 0, skippedChunks = 0;
  };
  struct Probabilities {
    std::vector<float> probabilities;  // frameCount x numSpeakers
    std::int64_t frameCount = 0;
  };
  using ChunkSink = std::function<void(Nemotron3ChunkResult)>;

  // Throws std::invalid_argument for an invalid configuration or models loaded for another
  // geometry.
  Nemotron3Diarizer(Nemotron3Config config, Nemotron3Models models);

  // The whole recording from fresh memories; `speechMask` holds one flag per 10 ms mel frame, and
  // chunks whose core holds none set are skipped (zeros out). Drops any streamed audio and reopens
  // the stream. On an error `lastProfile` keeps its value.
  Probabilities processComplete(std::span<const float> samples,
                                const std::optional<std::vector<bool>>& speechMask = std::nullopt);

  // Fresh memories and an empty, open stream.
  void reset();
  // Throws Nemotron3Error::invalidState once the stream is finished (until `reset`).
  void appendAudio(std::span<const float> samples);
  // Every chunk the audio so far fully supports.
  std::vector<Nemotron3ChunkResult> processBufferedAudio();
  void processBufferedAudio(const ChunkSink& deliver);
  // Closes the stream and runs what is left; afterwards nothing more comes out until `reset`.
  std::vector<Nemotron3ChunkResult> finishStream();
  void finishStream(const ChunkSink& deliver);
  // One chunk cut by the caller, as the front end cuts them (mel frames); touches only the
  // memories.
  Nemotron3ChunkResult step(std::span<const float> chunkFeatures, std::int64_t chunkMelLength,
                            std::int64_t leftOffsetMel, std::int64_t rightOffsetMel);

  // Runs of frames whose probability is above `threshold` (strictly), per speaker, at least
  // `minDurationSeconds` long, sorted by start (speaker order among equal starts).
  static std::vector<Nemotron3Segment> segments(std::span<const float> probabilities, std::int64_t frameCount,
                                                std::int64_t numSpeakers, float threshold, float frameSeconds,
                                                float minDurationSeconds);

  const Nemotron3Config& config() const { return config_; }
  std::int64_t streamedFrameCount() const { return streamedFrameCount_; }
  const PipelineProfile& lastProfile() const { return lastProfile_; }
  const Nemotron3StreamingState& state() const { return state_; }
  const Nemotron3StreamingFrontend& frontend() const { return frontend_; }

 private:
  Nemotron3ChunkResult runChunk(std::span<const float> features, std::int64_t length, std::int64_t leftOffset,
                                std::int64_t rightOffset, PipelineProfile* profile);
  void runStream(bool final, const ChunkSink& deliver);
  std::vector<Nemotron3ChunkResult> collect(bool final);

  Nemotron3Config config_;
  Nemotron3Models models_;
  Nemotron3StateUpdater updater_;
  Nemotron3StreamingState state_;
  Nemotron3StreamingFrontend frontend_;
  AudioMelSpectrogram wholeMel_;
  bool streamFinished_ = false;
  std::int64_t streamedFrameCount_ = 0;
  std::vector<Nemotron3ChunkResult> undelivered_;  // finished before a failure, for the next list call
  PipelineProfile lastProfile_;
};

}  // namespace sonwick
