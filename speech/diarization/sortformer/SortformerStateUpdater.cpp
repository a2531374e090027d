/*
 * Moves frames through two memories after a model step. streamingUpdate drives it: it checks the
 * input sizes, queues the new core frames, spills the oldest ones into the speaker cache and calls
 * compressSpeakerCache only when that overflows. Compression scores, suppresses, boosts and
 * selects in that order, each step working on the scores the one before left. Lengths in the state
 * count frames while its vectors count values, so embeddings, predictions and length have to
 * change together.
 */
#include "speech/diarization/sortformer/SortformerStateUpdater.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

namespace sonwick {

namespace {
constexpr float ln2 = 0.6931472f;
// Marks a frame as ruled out for a speaker. Adding a finite boost leaves it infinite, so no later
// step brings it back.
constexpr float negInf = -std::numeric_limits<float>::infinity();
constexpr float posInf = std::numeric_limits<float>::infinity();

std::string tooShort(const char* what, std::int64_t need, std::size_t have) {
  return std::string(what) + std::to_string(need) + " > " + std::to_string(have);
}

void eraseFront(std::vector<float>& values, std::size_t count) {
  values.erase(values.begin(), values.begin() + std::ptrdiff_t(std::min(count, values.size())));
}

// Best first: higher score, then the smaller position.
struct Entry {
  float score;
  std::int64_t position;
};
// The tie-break gives equal scores one fixed order, which std::partial_sort alone does not
// promise.
bool better(const Entry& a, const Entry& b) { return a.score > b.score || (a.score == b.score && a.position < b.position); }
}  // namespace

std::vector<float> SortformerStateUpdater::applySigmoid(std::span<const float> values) {
  std::vector<float> out(values.size());
  std::transform(values.begin(), values.end(), out.begin(), [](float x) { return 1.0f / (1.0f + std::exp(-x)); });
  return out;
}

// Rows in `preds` run cache, FIFO, left context, core, right context. With 6 cached and 40 queued
// frames and a chunk of 14 with contexts 1 and 7, the core is 6 frames from row 47 on, and 60 rows
// are needed, 240 values at four speakers.
StreamingUpdateResult SortformerStateUpdater::streamingUpdate(SortformerStreamingState& state,
                                                              std::span<const float> chunk,
                                                              std::span<const float> preds, std::int64_t leftContext,
                                                              std::int64_t rightContext) const {
  const std::int64_t n = SortformerConfig::numSpeakers;
  const std::int64_t d = SortformerConfig::preEncoderDims;
  const std::int64_t cached = state.spkcacheLength;
  const std::int64_t queued = state.fifoLength;
  const auto have = std::int64_t(preds.size());

  // The model has just scored the queued frames again, so its newer rows replace the stored ones
  // before frames leave the FIFO.
  if (queued > 0) {
    const auto need = (cached + queued) * n;
    if (have < need)
      throw SortformerError::insufficientPredsLength(
          tooShort("Not enough predictions for FIFO in streaming update: ", need, preds.size()));
    state.fifoPreds = std::vector<float>(preds.begin() + cached * n, preds.begin() + need);
  }

  const std::int64_t frames = std::int64_t(chunk.size()) / d;
  const std::int64_t core = frames - leftContext - rightContext;
  if (leftContext < 0 || rightContext < 0 || core < 0)
    throw SortformerError::invalidState("contexts of " + std::to_string(leftContext) + " and " +
                                        std::to_string(rightContext) + " frames do not fit a chunk of " +
                                        std::to_string(frames));
  const auto chunkNeed = (leftContext + core) * d;
  if (std::int64_t(chunk.size()) < chunkNeed)
    throw SortformerError::insufficientChunkLength(
        tooShort("Not enough chunk embeddings for streaming update: ", chunkNeed, chunk.size()));

  const auto base = cached + queued + leftContext;
  // The largest need is tested first and the inner test only picks the message: with 212 values up
  // to the core's end and 240 in all, 200 fails for the chunk, 224 for the tentative part.
  if (have < (base + core + rightContext) * n) {
    if (have < (base + core) * n)
      throw SortformerError::insufficientPredsLength(
          tooShort("Not enough predictions for chunk in streaming update: ", (base + core) * n, preds.size()));
    throw SortformerError::insufficientPredsLength(tooShort(
        "Not enough predictions for tentative predictions in streaming update: ", (base + core + rightContext) * n,
        preds.size()));
  }
  StreamingUpdateResult result;
  result.numSpeakers = n;
  result.confirmed.assign(preds.begin() + base * n, preds.begin() + (base + core) * n);
  result.tentative.assign(preds.begin() + (base + core) * n, preds.begin() + (base + core + rightContext) * n);

  // Only core frames are stored, so chunks that overlap through their contexts do not queue a
  // frame twice.
  state.fifo.insert(state.fifo.end(), chunk.begin() + leftContext * d, chunk.begin() + chunkNeed);
  state.fifoLength += core;
  if (!state.fifoPreds) state.fifoPreds.emplace();
  state.fifoPreds->insert(state.fifoPreds->end(), result.confirmed.begin(), result.confirmed.end());

  if (state.fifoLength > config_.fifoLen()) {
    // At least one update period leaves, more when the overflow is larger, but no more than is
    // queued. With 42 frames, a limit of 40 and a period of 31, max(31, 2) = 31 leave and 11 stay.
    const auto popLen =
        std::min(std::max(config_.spkcacheUpdatePeriod(), state.fifoLength - config_.fifoLen()), state.fifoLength);
    const std::vector<float> poppedEmbeddings(state.fifo.begin(), state.fifo.begin() + popLen * d);
    const std::vector<float> poppedPreds(
        state.fifoPreds->begin(),
        state.fifoPreds->begin() + std::min<std::ptrdiff_t>(popLen * n, std::ptrdiff_t(state.fifoPreds->size())));
    accumulateSilenceMean(state, poppedEmbeddings, poppedPreds, popLen);
    eraseFront(state.fifo, std::size_t(popLen * d));
    state.fifoLength -= popLen;
    eraseFront(*state.fifoPreds, std::size_t(popLen * n));

    state.spkcache.insert(state.spkcache.end(), poppedEmbeddings.begin(), poppedEmbeddings.end());
    state.spkcacheLength += popLen;
    if (state.spkcachePreds)
      state.spkcachePreds->insert(state.spkcachePreds->end(), poppedPreds.begin(), poppedPreds.end());
    if (state.spkcacheLength > config_.spkcacheLen()) {
      // Until its first compression the cache stores no predictions. The model's rows for the
      // frames cached before this move, plus the popped rows, cover it exactly; `cached` still
      // holds the old length.
      if (!state.spkcachePreds) {
        std::vector<float> initial(preds.begin(), preds.begin() + cached * n);
        initial.insert(initial.end(), poppedPreds.begin(), poppedPreds.end());
        state.spkcachePreds = std::move(initial);
      }
      compressSpeakerCache(state);
    }
  }
  return result;
}

void SortformerStateUpdater::accumulateSilenceMean(SortformerStreamingState& state,
                                                   std::span<const float> embeddings,
                                                   std::span<const float> predictions, std::int64_t frames) const {
  const std::int64_t n = SortformerConfig::numSpeakers;
  const std::int64_t d = SortformerConfig::preEncoderDims;
  auto& mean = state.meanSilenceEmbedding;
  for (std::int64_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (std::int64_t s = 0; s < n; ++s)
      if (std::size_t(i * n + s) < predictions.size()) sum += predictions[std::size_t(i * n + s)];
    // The comparison is strict: at a threshold of 0.2 a sum of 0.19 is silent and 0.2 is not. A
    // NaN sum is skipped too and cannot spoil the mean.
    if (!(config_.silenceThreshold > sum)) continue;
    const float count = float(state.silenceFrameCount);
    for (std::int64_t j = 0; j < std::int64_t(mean.size()); ++j) {
      const auto at = std::size_t(i * d + j);
      if (at >= embeddings.size()) break;
      // The old mean weighs as many frames as it holds: one frame at 7 and a second at 9 give (7 *
      // 1 + 9) / 2 = 8.
      mean[std::size_t(j)] = (mean[std::size_t(j)] * count + embeddings[at]) / (count + 1);
    }
    state.silenceFrameCount += 1;
  }
}

std::vector<float> SortformerStateUpdater::frameScores(std::span<const float> p, std::int64_t frames) const {
  const std::int64_t n = SortformerConfig::numSpeakers;
  const float t = config_.predScoreThreshold;
  std::vector<float> scores(p.size());
  std::vector<float> silent(p.size());
  for (std::size_t k = 0; k < p.size(); ++k) {
    // With a positive t, this floor and the cap at 1 - t below keep both logarithms finite at
    // probabilities of 0 and 1.
    const float a = std::log(std::max(p[k], t));
    silent[k] = std::log1p(-std::min(std::max(p[k], 0.0f), 1.0f - t));
    scores[k] = (a - silent[k]) + ln2;
  }
  for (std::int64_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (std::int64_t s = 0; s < n; ++s) sum += silent[std::size_t(f * n + s)];
    for (std::int64_t s = 0; s < n; ++s) scores[std::size_t(f * n + s)] += sum;
  }
  return scores;
}

// Counts in a first pass and cuts in a second, because the cut depends on a speaker's positive
// scores over all frames.
void SortformerStateUpdater::suppressWeakScores(std::span<const float> p, std::vector<float>& scores,
                                                std::int64_t frames, std::int64_t minPositive) const {
  const std::int64_t n = SortformerConfig::numSpeakers;
  std::vector<std::int64_t> positives(std::size_t(n), 0);
  for (std::int64_t f = 0; f < frames; ++f)
    for (std::int64_t s = 0; s < n; ++s) {
      const auto k = std::size_t(f * n + s);
      if (p[k] > 0.5f && scores[k] > 0) ++positives[std::size_t(s)];
    }
  for (std::int64_t f = 0; f < frames; ++f)
    for (std::int64_t s = 0; s < n; ++s) {
      const auto k = std::size_t(f * n + s);
      // A speaking frame with a score of 0 or less goes only if its speaker has enough positive
      // ones: with none positive, a score of -1 stays at a minimum of 1 and goes at 0.
      if (p[k] <= 0.5f || (scores[k] <= 0 && positives[std::size_t(s)] >= minPositive)) scores[k] = negInf;
    }
}

void SortformerStateUpdater::boostTopScores(std::vector<float>& scores, std::int64_t count, std::int64_t frames,
                                            float amount) const {
  const std::int64_t n = SortformerConfig::numSpeakers;
  std::vector<Entry> candidates;
  for (std::int64_t s = 0; s < n; ++s) {
    candidates.clear();
    // Ruled-out frames are no candidates, so a speaker with fewer usable frames than `count` gets
    // fewer boosts.
    for (std::int64_t f = 0; f < frames; ++f)
      if (const float score = scores[std::size_t(f * n + s)]; score != negInf) candidates.push_back({score, f});
    const auto k = std::min<std::int64_t>(count, std::int64_t(candidates.size()));
    std::partial_sort(candidates.begin(), candidates.begin() + k, candidates.end(), better);
    for (std::int64_t r = 0; r < k; ++r) scores[std::size_t(candidates[std::size_t(r)].position * n + s)] += amount;
  }
}

std::pair<std::vector<std::int64_t>, std::vector<bool>> SortformerStateUpdater::selectCacheFrames(
    const std::vector<float>& scores, std::int64_t frames, std::int64_t capacity) const {
  if (capacity < 1) return {};
  const std::int64_t n = SortformerConfig::numSpeakers;
  const std::int64_t silenceFrames = config_.spkcacheSilFramesPerSpk();
  std::vector<Entry> entries;
  entries.reserve(std::size_t(frames * n));
  // Positions number all frames of speaker 0, then those of speaker 1, so sorting them later
  // groups the slots by speaker and then by time. A frame chosen for two speakers fills two slots.
  for (std::int64_t s = 0; s < n; ++s)
    for (std::int64_t f = 0; f < frames; ++f) entries.push_back({scores[std::size_t(f * n + s)], s * frames + f});
  const auto chosen = std::min<std::int64_t>(capacity, std::int64_t(entries.size()));
  std::partial_sort(entries.begin(), entries.begin() + chosen, entries.end(), better);

  // The marker for an empty slot is at least frames * n, one past the largest position, so it
  // matches no real one and sorts last.
  const std::int64_t maxIndex = std::max(SortformerConfig::maxIndex, frames * n);
  std::vector<std::int64_t> ranked(std::size_t(capacity), maxIndex);
  for (std::int64_t r = 0; r < chosen; ++r) {
    const auto& entry = entries[std::size_t(r)];
    ranked[std::size_t(r)] = entry.score == negInf ? maxIndex : entry.position;
  }
  std::sort(ranked.begin(), ranked.end());
  std::vector<bool> disabled(std::size_t(capacity), false);
  for (std::size_t j = 0; j < ranked.size(); ++j) {
    if (ranked[j] == maxIndex) {
      disabled[j] = true;
    } else {
      // The remainder drops the speaker: among 20 frames, position 45 is frame 5 of speaker 2. The
      // last `silenceFrames` rows are placeholders for silence.
      ranked[j] %= frames;
      disabled[j] = ranked[j] >= frames - silenceFrames;
    }
    // Index 0 only fills the slot; callers have to read the flag first.
    if (disabled[j]) ranked[j] = 0;
  }
  return {std::move(ranked), std::move(disabled)};
}

void SortformerStateUpdater::compressSpeakerCache(SortformerStreamingState& state) const {
  if (!state.spkcachePreds) return;
  const std::int64_t n = SortformerConfig::numSpeakers;
  const std::int64_t d = SortformerConfig::preEncoderDims;
  const std::int64_t capacity = config_.spkcacheLen();
  const std::int64_t silenceFrames = config_.spkcacheSilFramesPerSpk();
  const std::int64_t frames = state.spkcacheLength;
  const auto& preds = *state.spkcachePreds;
  if (std::int64_t(preds.size()) < frames * n)
    throw SortformerError::invalidState("the speaker cache holds fewer predictions than frames");

  // A speaker's share of the slots without its silence slots: 8 slots, four speakers and no
  // silence give 2. The casts below cut fractions, so 1.5 becomes 1.
  const std::int64_t quota = capacity / n - silenceFrames;
  const auto strong = std::int64_t(float(quota) * config_.strongBoostRate);
  const auto weak = std::int64_t(float(quota) * config_.weakBoostRate);
  const auto minPositive = std::int64_t(float(quota) * config_.minPosScoresRate);

  const std::span<const float> cachePreds(preds.data(), std::size_t(frames * n));
  auto scores = frameScores(cachePreds, frames);
  suppressWeakScores(cachePreds, scores, frames, minPositive);
  // Frames past the capacity are the latest arrivals. Their bonus follows suppression, which tests
  // the sign of the plain scores.
  for (std::int64_t f = capacity; f < frames; ++f)
    for (std::int64_t s = 0; s < n; ++s) scores[std::size_t(f * n + s)] += config_.scoresBoostLatest;
  if (frames > 0) {
    if (strong >= 1) boostTopScores(scores, std::min(frames, strong), frames, 1.3862944f);
    // Ranks the already boosted scores, so a speaker's best frames gain both boosts, 2 ln 2 + ln
    // 2, when `weak` is no smaller than `strong`.
    if (weak >= 1) boostTopScores(scores, std::min(frames, weak), frames, ln2);
  }
  // Infinite scores take slots ahead of real frames. Added before the boosts, these rows would use
  // them up.
  scores.insert(scores.end(), std::size_t(silenceFrames * n), posInf);
  const auto [indices, disabled] = selectCacheFrames(scores, frames + silenceFrames, capacity);

  // Slots are reordered by speaker and a frame may be copied twice, so writing in place would
  // overwrite frames still to be read.
  std::vector<float> cache(std::size_t(capacity * d), 0.0f);
  std::vector<float> cachePredictions(std::size_t(capacity * n), 0.0f);
  for (std::int64_t j = 0; j < capacity; ++j) {
    auto slot = cache.begin() + j * d;
    // Covers the reserved silence slots and those no frame qualified for; their predictions stay
    // zero.
    if (disabled[std::size_t(j)]) {
      std::copy_n(state.meanSilenceEmbedding.begin(), std::min<std::size_t>(std::size_t(d), state.meanSilenceEmbedding.size()), slot);
      continue;
    }
    const auto f = indices[std::size_t(j)];
    if (f >= frames || std::size_t((f + 1) * d) > state.spkcache.size()) continue;
    std::copy_n(state.spkcache.begin() + f * d, d, slot);
    std::copy_n(preds.begin() + f * n, n, cachePredictions.begin() + j * n);
  }
  state.spkcache = std::move(cache);
  state.spkcacheLength = capacity;
  // `preds` refers to this vector, so it is replaced only after the last read.
  state.spkcachePreds = std::move(cachePredictions);
}

}  // namespace sonwick
