#include "speech/diarization/sortformer/SortformerStateUpdater.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sonwick {
namespace {

constexpr std::int64_t n = SortformerConfig::numSpeakers;
constexpr std::int64_t kDims = SortformerConfig::preEncoderDims;

// Frame f's embedding is all f (its identity survives every move); `speakerOf` says who speaks.
std::vector<float> embeddings(std::int64_t first, std::int64_t count) {
  std::vector<float> values;
  for (std::int64_t f = first; f < first + count; ++f) values.insert(values.end(), std::size_t(kDims), float(f));
  return values;
}

std::vector<float> rows(std::int64_t count, const std::function<int(std::int64_t)>& speakerOf) {
  std::vector<float> values;
  for (std::int64_t r = 0; r < count; ++r)
    for (std::int64_t s = 0; s < n; ++s) values.push_back(speakerOf(r) == s ? 0.95f : 0.02f);
  return values;
}

std::string message(const std::function<void()>& call) {
  try {
    call();
  } catch (const SortformerError& error) {
    return error.what();
  }
  return {};
}

TEST(SortformerStateUpdater, FirstChunkFillsTheFifo) {
  const SortformerStateUpdater updater(SortformerConfig::defaultPreset());
  SortformerStreamingState state(updater.config());
  const auto preds = rows(13, [](std::int64_t r) { return int(r % 4); });
  const auto result = updater.streamingUpdate(state, embeddings(0, 13), preds, 0, 7);
  EXPECT_EQ(result.confirmed, std::vector<float>(preds.begin(), preds.begin() + 24));
  EXPECT_EQ(result.tentative, std::vector<float>(preds.begin() + 24, preds.end()));
  EXPECT_EQ(state.fifoLength, 6);
  EXPECT_EQ(*state.fifoPreds, result.confirmed);
  EXPECT_EQ(state.spkcacheLength, 0);
  EXPECT_EQ(SortformerStateUpdater::applySigmoid(std::vector<float>{0}), std::vector<float>{0.5f});
}

TEST(SortformerStateUpdater, ShortInputsFailInCheckOrder) {
  const SortformerStateUpdater updater(SortformerConfig::defaultPreset());
  SortformerStreamingState state(updater.config());
  state.spkcacheLength = 6;
  state.spkcache = embeddings(0, 6);
  state.fifoLength = 40;
  state.fifo = embeddings(0, 40);
  EXPECT_EQ(message([&] { updater.streamingUpdate(state, embeddings(0, 14), std::vector<float>(183), 1, 7); }),
            "Insufficient preds length: Not enough predictions for FIFO in streaming update: 184 > 183");
  const auto covered = std::vector<float>((6 + 40 + 1 + 6 + 3) * n);  // core, but not all right context
  EXPECT_EQ(message([&] { updater.streamingUpdate(state, embeddings(0, 14), covered, 1, 7); }),
            "Insufficient preds length: Not enough predictions for tentative predictions in streaming update: "
            "240 > 224");
  EXPECT_EQ(message([&] { updater.streamingUpdate(state, embeddings(0, 14), std::vector<float>(200), 1, 7); }),
            "Insufficient preds length: Not enough predictions for chunk in streaming update: 212 > 200");
  EXPECT_EQ(state.fifo.size(), std::size_t(40 * kDims));  // nothing moved in
  EXPECT_EQ(message([&] { updater.streamingUpdate(state, embeddings(0, 5), std::vector<float>(400), 1, 7); })
                .rfind("Invalid state", 0),
            0u);
}

// An empty FIFO has no predictions to refresh, so short predictions fail on the chunk check.
TEST(SortformerStateUpdater, EmptyFifoSkipsTheFifoCheck) {
  const SortformerStateUpdater updater(SortformerConfig::defaultPreset());
  SortformerStreamingState state(updater.config());
  state.spkcacheLength = 6;
  state.spkcache = embeddings(0, 6);
  EXPECT_EQ(message([&] { updater.streamingUpdate(state, embeddings(0, 14), std::vector<float>(10), 1, 7); }),
            "Insufficient preds length: Not enough predictions for chunk in streaming update: 52 > 10");
}

// One frame moves per chunk into a cache of 16: the cache fills in arrival order with no
// predictions of its own, and only the 17th frame compresses it.
TEST(SortformerStateUpdater, CompressionStartsBeyondCapacity) {
  auto config = SortformerConfig({.fifoLen = 0, .spkcacheLen = 16, .spkcacheUpdatePeriod = 1});
  const SortformerStateUpdater updater(config);
  SortformerStreamingState state(config);
  for (std::int64_t f = 0; f < 17; ++f) {
    const auto preds = rows(state.spkcacheLength + 1, [](std::int64_t r) { return int(r % 4); });
    updater.streamingUpdate(state, embeddings(f, 1), preds, 0, 0);
    if (f == 15) {
      ASSERT_EQ(state.spkcacheLength, 16);
      EXPECT_FALSE(state.spkcachePreds);
      for (std::int64_t j = 0; j < 16; ++j) EXPECT_EQ(state.spkcache[std::size_t(j * kDims)], float(j));
    }
  }
  EXPECT_EQ(state.spkcacheLength, 16);
  ASSERT_TRUE(state.spkcachePreds);
  EXPECT_EQ(state.spkcachePreds->size(), std::size_t(16 * n));
}

// Chunks of 6 core frames, no context, speakers taking turns every 20 frames; the default preset
// walks FIFO 42 -> 11, then moves of 31 frames, the first compression at the seventh move.
TEST(SortformerStateUpdater, FifoAndCacheWalkKeepsFrameIdentity) {
  const SortformerStateUpdater updater(SortformerConfig::defaultPreset());
  SortformerStreamingState state(updater.config());
  const auto speakerOf = [](std::int64_t frame) { return int((frame / 20) % 4); };
  std::int64_t next = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> walk;  // (fifo, cache) after each chunk
  bool compressed = false;
  for (int chunk = 0; chunk < 45; ++chunk) {
    // The model's rows: the cache frames (from their embeddings), the FIFO frames, the chunk.
    std::vector<float> preds;
    auto rowOf = [&](float frame) {
      for (std::int64_t s = 0; s < n; ++s) preds.push_back(speakerOf(std::int64_t(frame)) == s ? 0.95f : 0.02f);
    };
    for (std::int64_t f = 0; f < state.spkcacheLength; ++f) rowOf(state.spkcache[std::size_t(f * kDims)]);
    for (std::int64_t f = 0; f < state.fifoLength; ++f) rowOf(state.fifo[std::size_t(f * kDims)]);
    for (std::int64_t f = next; f < next + 6; ++f) rowOf(float(f));
    const auto before = state.spkcacheLength;
    updater.streamingUpdate(state, embeddings(next, 6), preds, 0, 0);
    next += 6;
    walk.emplace_back(state.fifoLength, state.spkcacheLength);
    if (before + 31 > 188 && state.spkcacheLength == 188 && state.spkcachePreds) compressed = true;
  }
  EXPECT_EQ(walk[5], std::make_pair(std::int64_t(36), std::int64_t(0)));
  EXPECT_EQ(walk[6], std::make_pair(std::int64_t(11), std::int64_t(31)));
  EXPECT_EQ(walk[11].first, 10);
  EXPECT_TRUE(compressed);
  EXPECT_EQ(state.spkcacheLength, 188);
  ASSERT_EQ(state.spkcache.size(), std::size_t(188 * kDims));

  // Every kept frame keeps its embedding and its predictions, grouped by speaker; silence slots
  // carry the silence mean with zero predictions.
  int silenceSlots = 0;
  int lastSpeaker = -1;
  for (std::int64_t j = 0; j < 188; ++j) {
    const float* row = state.spkcachePreds->data() + j * n;
    if (row[0] == 0 && row[1] == 0 && row[2] == 0 && row[3] == 0) {
      ++silenceSlots;
      continue;
    }
    const auto frame = std::int64_t(state.spkcache[std::size_t(j * kDims)]);
    const int speaker = speakerOf(frame);
    EXPECT_FLOAT_EQ(row[speaker], 0.95f) << "slot " << j;
    EXPECT_GE(speaker, lastSpeaker);
    lastSpeaker = speaker;
  }
  EXPECT_GE(silenceSlots, 12);
}

TEST(SortformerStateUpdater, ScoresSuppressionBoostAndSelection) {
  auto config = SortformerConfig::defaultPreset();
  const SortformerStateUpdater updater(config);
  // Speaker 0 confident in frame 0, exactly 0.5 in frame 1.
  const std::vector<float> p = {0.9f, 0.1f, 0.1f, 0.1f, 0.5f, 0.1f, 0.1f, 0.1f};
  auto scores = updater.frameScores(p, 2);
  const float expected = std::log(0.9f) + 3 * std::log1p(-0.1f) + 0.6931472f;  // the others silent
  EXPECT_NEAR(scores[0], expected, 1e-5);
  updater.suppressWeakScores(p, scores, 2, 5);
  EXPECT_TRUE(std::isinf(scores[4]) && scores[4] < 0);  // 0.5 is not speaking
  EXPECT_TRUE(std::isinf(scores[1]) && scores[1] < 0);

  // A speaker with few positives keeps its non-positive speaking frames; with enough it drops them.
  const std::vector<float> weak = {0.6f, 0.9f, 0.9f, 0.9f};
  auto few = std::vector<float>{-1, 1, 1, 1};
  updater.suppressWeakScores(weak, few, 1, 1);
  EXPECT_EQ(few[0], -1);
  auto many = std::vector<float>{-1, 1, 1, 1};
  updater.suppressWeakScores(weak, many, 1, 0);
  EXPECT_TRUE(std::isinf(many[0]));

  // Equal scores: the earlier frame is boosted and selected first.
  std::vector<float> tied(3 * n, 1.0f);
  updater.boostTopScores(tied, 1, 3, 2.0f);
  EXPECT_EQ(tied[0], 3.0f);
  EXPECT_EQ(tied[n], 1.0f);
  config.setSpkcacheSilFramesPerSpk(0);
  const auto [indices, disabled] = SortformerStateUpdater(config).selectCacheFrames(std::vector<float>(3 * n, 1.0f), 3, 2);
  EXPECT_EQ(indices, (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(disabled, (std::vector<bool>{false, false}));
  const auto [one, oneDisabled] = SortformerStateUpdater(config).selectCacheFrames(std::vector<float>(3 * n, 1.0f), 3, 1);
  EXPECT_EQ(one, std::vector<std::int64_t>{0});
  EXPECT_TRUE(SortformerStateUpdater(config).selectCacheFrames(std::vector<float>(3 * n, 1.0f), 3, 0).first.empty());
}

// Nine cached frames squeezed into eight slots: speaker 0 speaks surely in frames 1-8, speaker 1
// only in frame 0, whose other speakers' near-silence lowers its score to 3 ln 2 (+-0.05) below
// theirs. Speaker 1's best frame gains 2 ln 2 + ln 2 and so is kept just when that lifts it past
// speaker 0's unboosted frames.
TEST(SortformerStateUpdater, TheStrongBoostIsTwiceLnTwo) {
  auto config = SortformerConfig::defaultPreset();
  config.setSpkcacheSilFramesPerSpk(0);
  config.setSpkcacheLen(8);  // quota 2: strong 1, weak 3
  const SortformerStateUpdater updater(config);
  for (const auto& [lastSpeaker, kept] : {std::pair{0.447f, true}, std::pair{0.5f, false}}) {
    SortformerStreamingState state(config);
    std::vector<float> preds = {0.5f, 0.95f, 0.5f, lastSpeaker};
    for (int f = 1; f < 9; ++f) preds.insert(preds.end(), {1.0f, 0, 0, 0});
    state.spkcache = embeddings(0, 9);
    state.spkcacheLength = 9;
    state.spkcachePreds = preds;
    updater.compressSpeakerCache(state);
    ASSERT_EQ(state.spkcacheLength, 8);
    bool speakerOneKept = false;
    for (std::int64_t j = 0; j < 8; ++j) speakerOneKept |= (*state.spkcachePreds)[std::size_t(j * n + 1)] == 0.95f;
    EXPECT_EQ(speakerOneKept, kept) << lastSpeaker;
  }
}

TEST(SortformerStateUpdater, SilentFramesFeedTheSilenceMean) {
  auto config = SortformerConfig({.fifoLen = 0, .spkcacheUpdatePeriod = 1});
  const SortformerStateUpdater updater(config);
  SortformerStreamingState state(config);
  // Two frames leave the FIFO at once: sums 0.19 (silent) and exactly 0.2 (not silent).
  const std::vector<float> preds = {0.19f, 0, 0, 0, 0.2f, 0, 0, 0};
  updater.streamingUpdate(state, embeddings(7, 2), preds, 0, 0);
  EXPECT_EQ(state.silenceFrameCount, 1);
  EXPECT_EQ(state.meanSilenceEmbedding[0], 7.0f);
}

}  // namespace
}  // namespace sonwick
