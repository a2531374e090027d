#pragma once
// Folds one chunk of Nemotron-3 graph output into the session's memories and cuts out the
// chunk's own 10 ms speaker probabilities. The chunk's core embeddings join the FIFO; when the
// FIFO overflows its oldest frames move into the speaker cache; a cache beyond its capacity is
// compressed back to `spkcacheLen` frames: every frame is scored per speaker, each speaker keeps
// its most telling frames (the newest and the best boosted), and reserved slots take the learned
// silence embedding. The next chunk's graph run sees the updated memories, which is how speaker
// identities stay the same across chunks.
//
// Holds no state of its own; one state must not be updated from two threads.
#include <cstdint>
#include <span>
#include <vector>

#include "speech/diarization/nemotron3/Nemotron3Config.h"

namespace sonwick {

class Nemotron3StateUpdater {
 public:
  // Throws std::invalid_argument for an invalid configuration or a silence embedding of fewer
  // than preEncoderDims values.
  Nemotron3StateUpdater(Nemotron3Config config, std::vector<float> silenceEmbedding);

  // `chunkEmbeddings`: the chunk window's embeddings, left context first; `predictions`: the
  // graph's rows for the packed sequence (the state's valid cache frames, its valid FIFO frames,
  // then the chunk window), `highResPredictions` the same at 10 ms; `lc`, `rc` the contexts in
  // encoder frames. Throws Nemotron3Error::invalidState, with the state unchanged, when an input
  // is shorter than the rows it must hold or the state does not fit the configuration.
  Nemotron3ChunkResult update(Nemotron3StreamingState& state, std::span<const float> chunkEmbeddings,
                              std::int64_t chunkEncLength, std::span<const float> predictions,
                              std::span<const float> highResPredictions, std::int64_t lc, std::int64_t rc) const;

  // Compresses `n` frames (embeddings and probabilities, frame-major) to exactly spkcacheLen
  // frames, grouped by speaker, each speaker's frames in time order, then its silence slots.
  void compress(std::span<const float> embeddings, std::span<const float> probabilities, std::int64_t n,
                std::vector<float>& cache, std::vector<float>& cachePreds) const;

  const Nemotron3Config& config() const { return config_; }
  const std::vector<float>& silenceEmbedding() const { return silenceEmbedding_; }

 private:
  Nemotron3Config config_;
  std::vector<float> silenceEmbedding_;
};

}  // namespace sonwick
