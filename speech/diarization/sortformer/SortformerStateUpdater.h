#pragma once
// Folds one chunk of Sortformer output into the session's memories and cuts the chunk's speaker
// probabilities into a confirmed part (the core) and a tentative part (the right context). The
// chunk's core frames enter the FIFO; on overflow its oldest frames move into the speaker cache,
// silent ones feed a running silence embedding, and a cache beyond its capacity is compressed:
// each cached frame is scored per speaker, the best frames of each speaker stay, a few slots per
// speaker take the silence embedding, and the cache is exactly `spkcacheLen` frames again,
// grouped by speaker.
//
// Holds no state of its own and may be shared; one state must not be updated from two threads.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "speech/diarization/sortformer/SortformerConfig.h"

namespace sonwick {

class SortformerStateUpdater {
 public:
  explicit SortformerStateUpdater(SortformerConfig config) : config_(std::move(config)) {}

  // `chunk`: the chunk's embeddings with their contexts, preEncoderDims values per frame;
  // `preds`: the model's rows for the cache frames, the FIFO frames and the chunk, as the state
  // holds them before the call; the contexts in encoder frames. Throws SortformerError when
  // `preds` or `chunk` are too short or the contexts do not fit the chunk; the state is then
  // unchanged except for the FIFO predictions refreshed first.
  StreamingUpdateResult streamingUpdate(SortformerStreamingState& state, std::span<const float> chunk,
                                        std::span<const float> preds, std::int64_t leftContext,
                                        std::int64_t rightContext) const;

  static std::vector<float> applySigmoid(std::span<const float> values);

  // The compression steps, open to tests. Scores are frame-major, numSpeakers per frame.
  std::vector<float> frameScores(std::span<const float> probabilities, std::int64_t frames) const;
  void suppressWeakScores(std::span<const float> probabilities, std::vector<float>& scores, std::int64_t frames,
                          std::int64_t minPositive) const;
  void boostTopScores(std::vector<float>& scores, std::int64_t count, std::int64_t frames, float amount) const;
  // K frame indices with flags of the slots that take the silence embedding.
  std::pair<std::vector<std::int64_t>, std::vector<bool>> selectCacheFrames(const std::vector<float>& scores,
                                                                            std::int64_t frames,
                                                                            std::int64_t capacity) const;
  void compressSpeakerCache(SortformerStreamingState& state) const;

  const SortformerConfig& config() const { return config_; }

 private:
  void accumulateSilenceMean(SortformerStreamingState& state, std::span<const float> embeddings,
                             std::span<const float> predictions, std::int64_t frames) const;

  SortformerConfig config_;
};

}  // namespace sonwick
