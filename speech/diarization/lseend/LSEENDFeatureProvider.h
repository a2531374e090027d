#pragma once
// The streaming front end of the LS-EEND diarizer. Takes audio in pieces of any length, resamples
// it to the model's rate, turns every whole audio chunk into base-10 log-mel frames normalised by
// a running mean per band, cuts the frames into the overlapping windows the model reads, and
// fills the one `LSEENDInput` for each model call with the decoder's validity mask and the number
// of warm-up frames to drop. It can end a stream with silence and take and restore a snapshot of
// everything that makes up the stream (the model state included).
//
// Thread-safe: one lock guards the queues, the statistics, the mask position and the filling of
// the input. The prediction on the filled input runs outside it, so a caller emits the next chunk
// only after the previous prediction has returned.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "speech/audio/AudioConverter.h"
#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/diarization/lseend/LSEENDModel.h"
#include "speech/diarization/lseend/StreamingChunkQueue.h"

namespace sonwick {

class LSEENDFeatureProvider {
 public:
  // Everything a stream is made of; the state is a deep copy. Move-only.
  struct Snapshot {
    LSEENDState state;
    StreamingChunkQueue melQueue;
    StreamingChunkQueue audioQueue;
    std::vector<float> cmnMean;
    std::int64_t cmnCount = 0;
    std::int64_t decoderMaskEnd = 0;
    Snapshot(LSEENDState state, StreamingChunkQueue melQueue, StreamingChunkQueue audioQueue,
             std::vector<float> cmnMean, std::int64_t cmnCount, std::int64_t decoderMaskEnd)
        : state(std::move(state)),
          melQueue(std::move(melQueue)),
          audioQueue(std::move(audioQueue)),
          cmnMean(std::move(cmnMean)),
          cmnCount(cmnCount),
          decoderMaskEnd(decoderMaskEnd) {}
    Snapshot(Snapshot&&) = default;
    Snapshot& operator=(Snapshot&&) = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
  };

  // Throws what validation of the metadata or allocating the input throws.
  explicit LSEENDFeatureProvider(const LSEENDMetadata& metadata, std::optional<Snapshot> restoringFrom = std::nullopt);

  std::int64_t readyChunks() const;  // whole mel chunks waiting
  // Samples at the model's rate when `sampleRate` is absent, else resampled from it.
  void enqueueAudio(std::span<const float> samples, std::optional<double> sampleRate, bool eagerPreprocessing);
  // Reads and resamples the whole file (outside the lock); returns the samples read.
  std::int64_t enqueueAudioFile(const std::filesystem::path& file);
  // Silence covering the model's delay, the right context and half a window, then up to whole
  // audio chunks; with `flush` the frames are computed at once.
  void drainRightContextWithSilence(bool flush);
  // The input of the next model call, or null when no whole window is waiting. The input is the
  // provider's own, the same object every time.
  LSEENDInput* emitNextChunk();
  // Hands the last emitted window out again on the next `emitNextChunk` (for a prediction that
  // failed: the model state is unchanged, so the stream loses no frame).
  void returnLastChunk();
  Snapshot takeSnapshot() const;
  // Restores the queues and statistics, and the model state unless `keepingState`.
  void rollback(Snapshot snapshot, bool keepingState);
  void reset();

  std::int64_t flushSampleCount() const { return flushSampleCount_; }
  std::int64_t samplesPerChunk() const { return samplesPerChunk_; }
  const LSEENDInput& input() const { return input_; }

 private:
  void preprocessPendingAudio();

  const LSEENDMetadata metadata_;
  const float log10Scale_;
  const std::int64_t flushSampleCount_;
  const std::int64_t samplesPerChunk_;
  std::vector<float> decoderMask_;  // convDelay zeros, then chunkSize ones
  mutable std::mutex lock_;
  AudioMelSpectrogram melSpectrogram_;
  AudioConverter converter_;
  AudioMelSpectrogram::FlatResult melScratch_;
  LSEENDInput input_;
  StreamingChunkQueue melQueue_;
  StreamingChunkQueue audioQueue_;
  std::vector<float> cmnMean_;
  std::int64_t cmnCount_ = 0;
  std::int64_t decoderMaskEnd_ = 0;
  std::optional<std::int64_t> maskEndBeforeEmit_;  // set while the last window may be returned
};

}  // namespace sonwick
