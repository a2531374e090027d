#include "speech/diarization/nemotron3/Nemotron3StateUpdater.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "speech/diarization/nemotron3/Nemotron3ToneFixtures.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

using nemotron3test::D;
using nemotron3test::S;
constexpr std::int64_t U = 8;

// Graph outputs for one chunk of `chunkFrames` encoder frames over `state`: embedding frame i of
// the chunk carries `id + i` in column 0; speaker `speaker` is active in every chunk frame.
struct Outputs {
  std::vector<float> embeddings, predictions, highRes;
};
Outputs outputs(const Nemotron3Config& c, const Nemotron3StreamingState& state, float id, int speaker) {
  const auto E = c.chunkEncFrames(), P = c.packedFrames();
  Outputs out{std::vector<float>(std::size_t(E * D), 0.0f), std::vector<float>(std::size_t(P * S), 0.0f), {}};
  for (std::int64_t i = 0; i < E; ++i) out.embeddings[std::size_t(i * D)] = id + float(i);
  const auto first = state.spkcacheLength + state.fifoLength;
  for (std::int64_t r = 0; r < P; ++r)
    out.predictions[std::size_t(r * S + speaker)] = r >= first ? 0.9f : 0.1f;
  for (std::int64_t r = 0; r < P * U; ++r)
    for (std::int64_t s = 0; s < S; ++s)
      out.highRes.push_back(out.predictions[std::size_t((r / U) * S + s)] + float(r % U) / 1000);
  return out;
}

Nemotron3ChunkResult feed(const Nemotron3StateUpdater& updater, Nemotron3StreamingState& state, float id,
                          int speaker = 0) {
  const auto& c = updater.config();
  const auto out = outputs(c, state, id, speaker);
  return updater.update(state, out.embeddings, c.chunkEncFrames(), out.predictions, out.highRes, 0,
                        c.chunkRightContext);
}

std::vector<float> silence() {
  std::vector<float> e(D, -16.0f);
  e[300] = 1;
  return e;
}

TEST(Nemotron3StateUpdater, FastPresetMovesFortyFramesAtATime) {
  const auto& c = Nemotron3Config::fast();
  const Nemotron3StateUpdater updater(c, silence());
  Nemotron3StreamingState state(c);
  const auto first = feed(updater, state, 0);
  EXPECT_EQ(first.frameCount, 72);
  EXPECT_EQ(first.numSpeakers, 8);
  EXPECT_FLOAT_EQ(first.probabilities[0], 0.9f);
  EXPECT_FLOAT_EQ(first.probabilities[S * 3], 0.903f);  // row 3 of the first encoder frame
  for (int i = 1; i < 5; ++i) feed(updater, state, float(100 * i));
  EXPECT_EQ(state.fifoLength, 45 - 40);  // 45 frames: the fifth chunk overflowed, 40 moved
  EXPECT_EQ(state.spkcacheLength, 40);
  EXPECT_EQ(state.spkcache[0], 0.0f);
  EXPECT_EQ(state.spkcache[std::size_t(9 * D)], 100.0f);  // the second chunk's first core frame
  EXPECT_EQ(state.fifo[0], 400.0f + 4);                    // the oldest frame left
  // The cache grows by 40 until it would pass 264, then is compressed to exactly 264.
  int chunks = 5;
  while (!state.spkcacheCompressed) {
    ASSERT_LE(state.spkcacheLength, 264);
    feed(updater, state, float(100 * chunks++));
  }
  EXPECT_EQ(state.spkcacheLength, 264);
}

// A FIFO of 36 holds four chunks of 9 exactly: nothing moves until the fifth.
TEST(Nemotron3StateUpdater, AFifoExactlyFullMovesNothing) {
  auto c = Nemotron3Config::fast();
  c.fifoLen = 36;
  const Nemotron3StateUpdater updater(c, silence());
  Nemotron3StreamingState state(c);
  for (int i = 0; i < 4; ++i) feed(updater, state, float(100 * i));
  EXPECT_EQ(state.fifoLength, 36);
  EXPECT_EQ(state.spkcacheLength, 0);
  feed(updater, state, 400);
  EXPECT_EQ(state.fifoLength, 45 - 40);
  EXPECT_EQ(state.spkcacheLength, 40);
}

// A cache of 240 fills exactly with six moves of 40 and stays in arrival order; the seventh
// move overflows it and compresses it.
TEST(Nemotron3StateUpdater, CompressionStartsBeyondCapacity) {
  auto c = Nemotron3Config::fast();
  c.spkcacheLen = 240;
  const Nemotron3StateUpdater updater(c, silence());
  Nemotron3StreamingState state(c);
  int chunks = 0;
  while (state.spkcacheLength < 240) feed(updater, state, float(100 * chunks++));
  EXPECT_FALSE(state.spkcacheCompressed);
  EXPECT_EQ(state.spkcache[std::size_t(9 * D)], 100.0f);
  const auto full = chunks;
  while (state.spkcacheLength == 240 && !state.spkcacheCompressed) feed(updater, state, float(100 * chunks++));
  EXPECT_TRUE(state.spkcacheCompressed);
  EXPECT_EQ(state.spkcacheLength, 240);
  EXPECT_GT(chunks, full + 1);  // the FIFO refills before the next move
}

TEST(Nemotron3StateUpdater, LowPresetFillsTheFifoFirst) {
  const auto& c = Nemotron3Config::low();
  const Nemotron3StateUpdater updater(c, silence());
  Nemotron3StreamingState state(c);
  for (int i = 0; i < 29; ++i) feed(updater, state, float(i * 100));
  EXPECT_EQ(state.fifoLength, 261);
  EXPECT_EQ(state.spkcacheLength, 0);
  feed(updater, state, 2900);
  EXPECT_EQ(state.fifoLength, 48);
  EXPECT_EQ(state.spkcacheLength, 222);
}

// The offline preset's first chunk pops 300 frames into an empty cache of 264: compressed at once.
// Each speaker keeps frames of its own, silence gets the learned embedding, and a frame no speaker
// owns is never kept.
TEST(Nemotron3StateUpdater, CompressionKeepsEachSpeakersFramesAndSilenceSlots) {
  const auto& c = Nemotron3Config::offline();
  const Nemotron3StateUpdater updater(c, silence());
  Nemotron3StreamingState state(c);
  auto out = outputs(c, state, 0, 0);
  // Frames 0..99 speaker 0, 100..199 speaker 1, 200..299 nobody, 300..339 speaker 2.
  std::fill(out.predictions.begin(), out.predictions.end(), 0.1f);
  for (std::int64_t f = 0; f < 340; ++f) {
    const int speaker = f < 100 ? 0 : f < 200 ? 1 : f < 300 ? -1 : 2;
    if (speaker >= 0) out.predictions[std::size_t(f * S + speaker)] = 0.95f;
  }
  out.highRes.assign(std::size_t(c.packedFrames() * U * S), 0.0f);
  const auto result = updater.update(state, out.embeddings, 380, out.predictions, out.highRes, 0, 40);
  EXPECT_EQ(result.frameCount, 340 * 8);
  EXPECT_TRUE(state.spkcacheCompressed);
  EXPECT_EQ(state.spkcacheLength, 264);
  EXPECT_EQ(state.fifoLength, 40);
  EXPECT_EQ(state.fifo[0], 300.0f);
  // Speaker 0's chosen frames in time order, then its silence slot, then speaker 1's.
  std::vector<float> order;
  int silenceSlots = 0;
  for (std::int64_t i = 0; i < 264; ++i) {
    const float id = state.spkcache[std::size_t(i * D)];
    if (state.spkcache[std::size_t(i * D + 300)] == 1.0f) {
      ++silenceSlots;
      EXPECT_EQ(std::count(state.spkcachePreds.begin() + i * S, state.spkcachePreds.begin() + (i + 1) * S, 0.0f), S);
      continue;
    }
    EXPECT_TRUE(id < 200) << "frame " << id << " owned by no speaker was kept";
    order.push_back(id);
  }
  EXPECT_EQ(silenceSlots, 264 - 200);  // 8 reserved, the rest had no candidate
  ASSERT_EQ(order.size(), 200u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_FLOAT_EQ(state.spkcachePreds[0], 0.95f);
}

TEST(Nemotron3StateUpdater, CompressionDropsWeakFramesOnlyWhenASpeakerHasEnough) {
  auto c = Nemotron3Config::fast();
  c.spkcacheLen = 16;  // perSpk = 16 / 8 - 1 = 1, minPos = 0: every speaker has enough
  const Nemotron3StateUpdater updater(c, silence());
  // Speaker 0 speaks alone in frames 0 and 1 (positive scores); in frames 10..19 everyone
  // "speaks" a little above 0.5, which scores non-positive.
  std::vector<float> embeddings(std::size_t(20 * D), 0.0f), probabilities(std::size_t(20 * S), 0.01f);
  for (std::int64_t f = 0; f < 20; ++f) {
    embeddings[std::size_t(f * D)] = float(f);
    if (f < 2)
      probabilities[std::size_t(f * S)] = 0.9f;
    else if (f >= 10)
      std::fill_n(probabilities.begin() + f * S, S, 0.55f);
  }
  std::vector<float> cache, preds;
  updater.compress(embeddings, probabilities, 20, cache, preds);
  ASSERT_EQ(cache.size(), std::size_t(16 * D));
  for (std::int64_t i = 0; i < 16; ++i) {
    if (cache[std::size_t(i * D + 300)] == 1.0f) continue;
    EXPECT_LT(cache[std::size_t(i * D)], 10.0f) << "slot " << i;
  }
  // With minPos above the speaker's positive frames, its weak frames stay candidates.
  c.minPosScoresRate = 100;
  const Nemotron3StateUpdater lenient(c, silence());
  lenient.compress(embeddings, probabilities, 20, cache, preds);
  bool weakKept = false;
  for (std::int64_t i = 0; i < 16; ++i)
    weakKept |= cache[std::size_t(i * D + 300)] != 1.0f && cache[std::size_t(i * D)] >= 10.0f;
  EXPECT_TRUE(weakKept);
}

TEST(Nemotron3StateUpdater, ChunkWithoutCoreFlushesTheFifo) {
  const auto& c = Nemotron3Config::fast();
  const Nemotron3StateUpdater updater(c, silence());
  Nemotron3StreamingState state(c);
  feed(updater, state, 0);
  const auto out = outputs(c, state, 50, 0);
  const auto result = updater.update(state, out.embeddings, 0, out.predictions, out.highRes, 0, 4);
  EXPECT_EQ(result.frameCount, 0);
  EXPECT_TRUE(result.probabilities.empty());
  EXPECT_EQ(state.fifoLength, 0);
  EXPECT_EQ(state.spkcacheLength, 9);
}

// Outputs shorter than the rows they must hold, or contexts that do not fit, fail and leave the
// state as it was.
TEST(Nemotron3StateUpdater, ShortInputsFailWithoutChangingTheState) {
  const auto& c = Nemotron3Config::fast();
  const Nemotron3StateUpdater updater(c, silence());
  Nemotron3StreamingState state(c);
  feed(updater, state, 0);
  const auto before = state.fifo;
  const auto out = outputs(c, state, 7, 0);
  const std::span<const float> e(out.embeddings), p(out.predictions), h(out.highRes);
  auto invalidState = [](const std::string& message) {
    return quillory::testing::throwsError<Nemotron3Error>(Nemotron3Error::Kind::invalidState,
                                                          "Invalid Nemotron 3 diarization state: " + message);
  };
  // Nine FIFO frames and a core of 13 - 4 = 9 frames: rows 0 ... 17 of the packed sequence.
  EXPECT_THAT([&] { updater.update(state, e.first(9 * D - 1), 13, p, h, 0, 4); },
              invalidState("the chunk embeddings hold 4607 values, 4608 needed"));
  EXPECT_THAT([&] { updater.update(state, e, 13, p.first(18 * S - 1), h, 0, 4); },
              invalidState("the predictions hold 143 values, 144 needed"));
  EXPECT_THAT([&] { updater.update(state, e, 13, p, h.first(18 * U * S - 1), 0, 4); },
              invalidState("the 10 ms predictions hold 1151 values, 1152 needed"));
  EXPECT_THAT([&] { updater.update(state, e, 13, p, h, 10, 4); },
              invalidState("contexts of 10 and 4 frames do not fit a chunk of 13"));
  EXPECT_THAT([&] { updater.update(state, e, 13, p, h, -1, 4); },
              invalidState("contexts of -1 and 4 frames do not fit a chunk of 13"));
  EXPECT_THAT([&] { updater.update(state, e, 13, p, h, 0, -1); },
              invalidState("contexts of 0 and -1 frames do not fit a chunk of 13"));
  auto overfull = state;
  overfull.fifoLength = 41;
  EXPECT_THAT([&] { updater.update(overfull, e, 13, p, h, 0, 4); },
              invalidState("memory lengths 0 and 41 exceed the configured sizes"));
  overfull = state;
  overfull.spkcacheLength = -1;
  EXPECT_THAT([&] { updater.update(overfull, e, 13, p, h, 0, 4); },
              invalidState("memory lengths -1 and 9 exceed the configured sizes"));
  overfull = state;
  overfull.fifoPreds.pop_back();
  EXPECT_THAT([&] { updater.update(overfull, e, 13, p, h, 0, 4); },
              invalidState("the FIFO's probabilities hold 319 values, 320 needed"));
  EXPECT_EQ(state.fifo, before);
  EXPECT_EQ(state.fifoLength, 9);
  // Exactly the rows needed, and contexts that fill the chunk, are accepted.
  auto exact = state;
  EXPECT_NO_THROW(updater.update(exact, e.first(9 * D), 13, p.first(18 * S), h.first(18 * U * S), 0, 4));
  exact = state;
  EXPECT_NO_THROW(updater.update(exact, e, 13, p, h, 9, 4));
  EXPECT_THAT([&] { Nemotron3StateUpdater(c, std::vector<float>(511)); },
              ::testing::ThrowsMessage<std::invalid_argument>(
                  ::testing::StrEq("Nemotron 3 silence embedding: 511 values, 512 needed")));
}

}  // namespace
}  // namespace sonwick
