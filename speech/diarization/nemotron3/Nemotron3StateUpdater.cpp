/*
 * Checks sizes and contexts before touching the state, then moves data one way: chunk core to
 * FIFO, FIFO front to speaker cache, and the cache through compress when it would pass
 * spkcacheLen. update works on joined copies, so it can overwrite the state's vectors while still
 * reading the old frames. compress turns probabilities into per-speaker scores, drops some, boosts
 * others, and ranks the rest across all speakers to fill the slots.
 */
#include "speech/diarization/nemotron3/Nemotron3StateUpdater.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace sonwick {

namespace {
constexpr float ln2 = 0.6931472f;
constexpr float negInf = -std::numeric_limits<float>::infinity();
constexpr float posInf = std::numeric_limits<float>::infinity();

void requireSize(std::size_t have, std::int64_t need, const char* what) {
  if (std::int64_t(have) < need)
    throw Nemotron3Error::invalidState(std::string(what) + " hold " + std::to_string(have) + " values, " +
                                       std::to_string(need) + " needed");
}

// With a positive threshold, 0 and infinity both give a finite logarithm. A NaN passes through,
// since max and min return their first argument when the comparison is false; compress drops such
// scores later.
float clampedLog(float x, float threshold) {
  return std::log(std::min(std::max(x, threshold), std::numeric_limits<float>::max()));
}

// Best first: the higher score, then the smaller index.
struct Ranked {
  float score;
  // A frame number in boostTop, but a speaker-major flat index in the final ranking, where ties go
  // to the lower speaker, then the earlier frame.
  std::int64_t index;
};
bool ranksBefore(const Ranked& a, const Ranked& b) {
  return a.score > b.score || (a.score == b.score && a.index < b.index);
}
}  // namespace

Nemotron3StateUpdater::Nemotron3StateUpdater(Nemotron3Config config, std::vector<float> silenceEmbedding)
    : config_(std::move(config)), silenceEmbedding_(std::move(silenceEmbedding)) {
  config_.validate();
  if (std::int64_t(silenceEmbedding_.size()) < config_.preEncoderDims)
    throw std::invalid_argument("Nemotron 3 silence embedding: " + std::to_string(silenceEmbedding_.size()) +
                                " values, " + std::to_string(config_.preEncoderDims) + " needed");
}

Nemotron3ChunkResult Nemotron3StateUpdater::update(Nemotron3StreamingState& state,
                                                   std::span<const float> chunkEmbeddings,
                                                   std::int64_t chunkEncLength, std::span<const float> predictions,
                                                   std::span<const float> highResPredictions, std::int64_t lc,
                                                   std::int64_t rc) const {
  const auto S = config_.numSpeakers, D = config_.preEncoderDims, U = config_.upsampleFactor;
  const auto C = state.spkcacheLength, F = state.fifoLength;
  if (C < 0 || C > config_.spkcacheLen || F < 0 || F > config_.fifoLen)
    throw Nemotron3Error::invalidState("memory lengths " + std::to_string(C) + " and " + std::to_string(F) +
                                       " exceed the configured sizes");
  requireSize(state.spkcache.size(), config_.spkcacheLen * D, "the speaker cache's embeddings");
  requireSize(state.spkcachePreds.size(), config_.spkcacheLen * S, "the speaker cache's probabilities");
  requireSize(state.fifo.size(), config_.fifoLen * D, "the FIFO's embeddings");
  requireSize(state.fifoPreds.size(), config_.fifoLen * S, "the FIFO's probabilities");
  if (lc < 0 || rc < 0 || lc + rc > config_.chunkEncFrames())
    throw Nemotron3Error::invalidState("contexts of " + std::to_string(lc) + " and " + std::to_string(rc) +
                                       " frames do not fit a chunk of " + std::to_string(config_.chunkEncFrames()));

  // Core frames: the valid ones after the left context, capped to leave out the right context. For
  // a chunk of 13 with lc 0 and rc 4, 13 valid frames give 9 and 6 give 6.
  const auto t = std::min(std::max<std::int64_t>(chunkEncLength - lc, 0), config_.chunkEncFrames() - lc - rc);
  const auto chunkRow = C + F + lc;  // first core row of the packed sequence
  requireSize(predictions.size(), (chunkRow + t) * S, "the predictions");
  requireSize(highResPredictions.size(), U * (chunkRow + t) * S, "the 10 ms predictions");
  requireSize(chunkEmbeddings.size(), (lc + t) * D, "the chunk embeddings");

  Nemotron3ChunkResult result;
  result.probabilities.assign(highResPredictions.begin() + U * chunkRow * S,
                              highResPredictions.begin() + U * (chunkRow + t) * S);
  result.frameCount = U * t;
  result.numSpeakers = S;

  const auto J = F + t;
  // On overflow at least spkcacheUpdatePeriod frames leave at once. With a FIFO and a period of 40
  // each, J = 45 pops max(40, 5) = 40 and keeps 5. The pop covers at least the excess, so the
  // remainder fits the FIFO.
  std::int64_t pop = J > config_.fifoLen ? std::min(std::max(config_.spkcacheUpdatePeriod, J - config_.fifoLen), J) : 0;
  // A chunk without core frames empties the whole FIFO into the cache.
  if (t == 0) pop = F;

  // The FIFO extended by the core: its embeddings and this run's probabilities of its frames.
  std::vector<float> embeddings(state.fifo.begin(), state.fifo.begin() + F * D);
  embeddings.insert(embeddings.end(), chunkEmbeddings.begin() + lc * D, chunkEmbeddings.begin() + (lc + t) * D);
  std::vector<float> probabilities(predictions.begin() + C * S, predictions.begin() + (C + F) * S);
  probabilities.insert(probabilities.end(), predictions.begin() + chunkRow * S, predictions.begin() + (chunkRow + t) * S);

  const auto kept = J - pop;
  std::fill(std::copy(embeddings.begin() + pop * D, embeddings.end(), state.fifo.begin()), state.fifo.end(), 0.0f);
  std::fill(std::copy(probabilities.begin() + pop * S, probabilities.end(), state.fifoPreds.begin()),
            state.fifoPreds.end(), 0.0f);
  state.fifoLength = kept;

  const auto N = C + pop;
  if (N > config_.spkcacheLen) {
    std::vector<float> cacheEmbeddings(state.spkcache.begin(), state.spkcache.begin() + C * D);
    cacheEmbeddings.insert(cacheEmbeddings.end(), embeddings.begin(), embeddings.begin() + pop * D);
    // Before the first compression this run's leading rows supply the cache's probabilities,
    // afterwards the stored ones. Silence slots are stored as zeros, so they fail the 0.5 test in
    // compress and cannot return as speech.
    const std::span<const float> cacheSource =
        state.spkcacheCompressed ? std::span<const float>(state.spkcachePreds) : predictions;
    std::vector<float> cacheProbabilities(cacheSource.begin(), cacheSource.begin() + C * S);
    cacheProbabilities.insert(cacheProbabilities.end(), probabilities.begin(), probabilities.begin() + pop * S);
    compress(cacheEmbeddings, cacheProbabilities, N, state.spkcache, state.spkcachePreds);
    state.spkcacheLength = config_.spkcacheLen;
    state.spkcacheCompressed = true;
  } else if (pop > 0) {
    std::copy(embeddings.begin(), embeddings.begin() + pop * D, state.spkcache.begin() + C * D);
    std::copy(probabilities.begin(), probabilities.begin() + pop * S, state.spkcachePreds.begin() + C * S);
    state.spkcacheLength = N;
  }
  return result;
}

// The spans must not view cache or cachePreds, which are overwritten before the chosen rows are
// copied.
void Nemotron3StateUpdater::compress(std::span<const float> E, std::span<const float> P, std::int64_t n,
                                     std::vector<float>& cache, std::vector<float>& cachePreds) const {
  const auto S = config_.numSpeakers, D = config_.preEncoderDims, K = config_.spkcacheLen;
  const auto silenceRows = config_.spkcacheSilFramesPerSpk;
  // Speech slots per speaker: 264 / 8 - 1 = 32 with one silence row.
  const auto perSpk = K / S - silenceRows;
  const auto strongK = std::int64_t(float(perSpk) * config_.strongBoostRate);
  const auto weakK = std::int64_t(float(perSpk) * config_.weakBoostRate);
  const auto minPos = std::int64_t(float(perSpk) * config_.minPosScoresRate);
  const float thr = config_.predScoreThreshold;

  // Log-likelihood-ratio scores, frame-major.
  std::vector<float> scores(std::size_t(n * S));
  for (std::int64_t f = 0; f < n; ++f) {
    // Summed over all speakers, so one NaN probability drops the whole frame for everyone.
    float absent = 0;
    for (std::int64_t s = 0; s < S; ++s) absent += clampedLog(1 - P[f * S + s], thr);
    for (std::int64_t s = 0; s < S; ++s) {
      const float p = P[f * S + s];
      // The speaker's own log(1 - p) cancels, leaving log p, the others' log(1 - q) and ln 2. One
      // speaker at 0.9 with seven at 0.01 scores about 0.52; eight at 0.55 score about -5.5 each,
      // so overlap counts against a frame.
      scores[f * S + s] = clampedLog(p, thr) - clampedLog(1 - p, thr) + absent + ln2;
    }
  }
  std::vector<std::int64_t> positive(std::size_t(S), 0);
  for (std::int64_t k = 0; k < n * S; ++k)
    if (P[k] > 0.5f && scores[k] > 0) ++positive[k % S];
  // Needs the finished counts from above. Non-positive scores survive only for a speaker with
  // fewer than minPos positive frames: minPos 0 drops them all, minPos 100 over 20 frames keeps
  // them.
  for (std::int64_t k = 0; k < n * S; ++k) {
    // A probability that is not a number never speaks for a speaker.
    if (!(P[k] > 0.5f) || std::isnan(scores[k]) || (scores[k] <= 0 && positive[k % S] >= minPos)) scores[k] = negInf;
  }
  // Favours rows past the capacity: with K = 264 and n = 280, rows 264 to 279. When the cache was
  // already full, these are exactly the newly popped frames.
  if (config_.scoresBoostLatest > 0 && n > K)
    for (auto k = K * S; k < n * S; ++k)
      if (scores[k] != negInf) scores[k] += config_.scoresBoostLatest;

  std::vector<Ranked> ranked;
  const auto boostTop = [&](std::int64_t count, float scale) {
    if (count <= 0 || n <= 0) return;
    for (std::int64_t s = 0; s < S; ++s) {
      ranked.clear();
      for (std::int64_t f = 0; f < n; ++f)
        if (scores[f * S + s] != negInf) ranked.push_back({scores[f * S + s], f});
      const auto take = std::min<std::int64_t>(count, std::int64_t(ranked.size()));
      std::partial_sort(ranked.begin(), ranked.begin() + take, ranked.end(), ranksBefore);
      for (std::int64_t r = 0; r < take; ++r) scores[ranked[r].index * S + s] += scale * ln2;
    }
  };
  boostTop(strongK, 2);
  // Ranks the already boosted scores, so a speaker's best frames can receive both boosts, 3 * ln2
  // or about 2.08 together.
  boostTop(weakK, 1);

  // Speaker-major flat indices over n frames plus the silence rows, which always rank first.
  const auto R = n + silenceRows;
  ranked.clear();
  for (std::int64_t s = 0; s < S; ++s)
    for (std::int64_t f = 0; f < R; ++f) {
      const float score = f < n ? scores[f * S + s] : posInf;
      // With n = 280 and R = 281, speaker 1's frame 5 becomes 286, and 286 % 281 recovers 5. A
      // frame active for several speakers can fill several slots.
      if (score != negInf) ranked.push_back({score, s * R + f});
    }
  const auto take = std::min<std::int64_t>(K, std::int64_t(ranked.size()));
  std::partial_sort(ranked.begin(), ranked.begin() + take, ranked.end(), ranksBefore);
  // Unfilled slots hold maxIndex, which must exceed every real index for them to sort last.
  std::vector<std::int64_t> slots(std::size_t(K), config_.maxIndex);
  for (std::int64_t r = 0; r < take; ++r) slots[r] = ranked[r].index;
  std::sort(slots.begin(), slots.end());

  cache.assign(std::size_t(K * D), 0.0f);
  cachePreds.assign(std::size_t(K * S), 0.0f);
  for (std::int64_t i = 0; i < K; ++i) {
    const auto frame = slots[i] == config_.maxIndex ? n : slots[i] % R;
    // Silence slots keep zero probabilities. With 200 candidates and 8 silence rows for 264 slots,
    // 56 stay unfilled, making 64 silence frames.
    if (frame >= n) {
      std::copy_n(silenceEmbedding_.begin(), D, cache.begin() + i * D);
      continue;
    }
    std::copy_n(E.begin() + frame * D, D, cache.begin() + i * D);
    std::copy_n(P.begin() + frame * S, S, cachePreds.begin() + i * S);
  }
}

}  // namespace sonwick
