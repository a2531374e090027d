#include "speech/diarization/lseend/LSEENDFeatureProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace sonwick {
namespace {

std::vector<float> iota(std::size_t n) {
  std::vector<float> v(n);
  std::iota(v.begin(), v.end(), 1.0f);
  return v;
}

TEST(StreamingChunkQueue, WindowsOverlapByTheContext) {
  StreamingChunkQueue queue(4, 2, 1, 3);
  EXPECT_EQ(queue.contextFloats(), 9);
  EXPECT_EQ(queue.chunkFloats(), 12);
  EXPECT_EQ(queue.paddedChunkFloats(), 21);
  EXPECT_EQ(queue.unreadFloats(), 6);
  EXPECT_FALSE(queue.isEmpty());
  EXPECT_EQ(queue.readyChunks(), 0);  // fewer floats than the context: never negative
  queue.append(iota(15));
  EXPECT_EQ(queue.readyChunks(), 1);
  const auto window = queue.popNextChunk();
  ASSERT_EQ(window.size(), 21u);
  EXPECT_EQ(window[5], 0.0f);
  EXPECT_EQ(window[6], 1.0f);
  EXPECT_EQ(queue.head(), 12);
  EXPECT_EQ(queue.unreadFloats(), 9);
  EXPECT_TRUE(queue.popNextChunk().empty());
  // The one chunk taken can be given back, and is read again; no second one.
  queue.returnChunk();
  EXPECT_EQ(queue.head(), 0);
  EXPECT_EQ(queue.popNextChunk()[6], 1.0f);
  queue.returnChunk();
  EXPECT_THROW(queue.returnChunk(), std::logic_error);

  // 3.5 chunks beyond the context: three chunks and the context go, the half chunk waits.
  StreamingChunkQueue all(4, 2, 1, 3);
  all.append(iota(std::size_t(3 + 42)));  // 6 + 45 = 9 + 42
  const auto many = all.popAllChunks();
  EXPECT_EQ(many.size(), std::size_t(3 * 12 + 9));
  EXPECT_EQ(all.unreadFloats(), 9 + 6);

  EXPECT_THROW(StreamingChunkQueue(0, 1, 1, 1), std::invalid_argument);
  EXPECT_THROW(StreamingChunkQueue(1, 1, 1, 0), std::invalid_argument);
}

LSEENDMetadata small(std::int64_t convDelay, std::int64_t chunkSize) {
  return {.chunkSize = chunkSize, .frameDurationSeconds = 0.1f, .maxSpeakers = 2, .sampleRate = 16000, .maxNspks = 2,
          .hopLength = 160, .winLength = 400, .nMels = 8, .contextSize = 2, .subsampling = 2, .convDelay = convDelay,
          .nUnits = 2, .nHeads = 1, .encNLayers = 1, .decNLayers = 1, .convKernelSize = 2};
}

std::vector<float> noise(std::size_t n, unsigned seed) {
  std::vector<float> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = 0.1f * float(std::sin(double(i * (seed + 3)) * 0.37));
  return v;
}

TEST(LSEENDFeatureProvider, MarksTheDelayedFramesOfAStream) {
  LSEENDFeatureProvider provider(small(3, 2));
  EXPECT_EQ(provider.emitNextChunk(), nullptr);  // no audio yet
  provider.enqueueAudio(noise(16000, 1), std::nullopt, true);
  const std::vector<std::vector<float>> masks{{0, 0}, {0, 1}, {1, 1}, {1, 1}};
  const std::int64_t warmups[] = {2, 1, 0, 0};
  for (std::size_t i = 0; i < masks.size(); ++i) {
    auto* input = provider.emitNextChunk();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->decoderMask().toFloats(), masks[i]) << i;
    EXPECT_EQ(input->warmupFrames, warmups[i]) << i;
  }
  // The first frame of a stream is normalised to zeros.
  LSEENDFeatureProvider fresh(small(0, 2));
  fresh.enqueueAudio(noise(4000, 2), std::nullopt, true);
  const auto first = fresh.emitNextChunk()->melFeatures().toFloats();
  for (std::size_t b = 0; b < 8; ++b) EXPECT_EQ(first[2 * 8 + b], 0.0f);  // after 2 context frames
}

TEST(LSEENDFeatureProvider, RollbackRestoresTheStream) {
  const auto m = small(1, 2);
  LSEENDFeatureProvider provider(m), reference(m);
  for (auto* p : {&provider, &reference}) {
    p->enqueueAudio(noise(3000, 1), std::nullopt, true);
    p->emitNextChunk()->state().encRetScale.setValue(0, 7);  // state the model would have written
  }
  auto snapshot = provider.takeSnapshot();
  provider.enqueueAudio(noise(5000, 9), std::nullopt, true);
  while (auto* input = provider.emitNextChunk()) input->state().encRetScale.setValue(0, 99);
  provider.rollback(std::move(snapshot), false);
  for (auto* p : {&provider, &reference}) p->enqueueAudio(noise(2000, 4), std::nullopt, true);
  auto* a = provider.emitNextChunk();
  auto* b = reference.emitNextChunk();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->melFeatures().toFloats(), b->melFeatures().toFloats());
  EXPECT_EQ(a->decoderMask().toFloats(), b->decoderMask().toFloats());
  EXPECT_EQ(a->state().encRetScale.value(0), 7);

  // Keeping the state: queues and statistics go back, the state stays as it is.
  auto again = provider.takeSnapshot();
  provider.input().state().encRetScale.setValue(0, 5);
  provider.rollback(std::move(again), true);
  EXPECT_EQ(provider.input().state().encRetScale.value(0), 5);

  // Silence without flushing only queues audio; the frames appear at the next emit.
  LSEENDFeatureProvider drained(m);
  drained.drainRightContextWithSilence(false);
  EXPECT_EQ(drained.readyChunks(), 0);
  EXPECT_NE(drained.emitNextChunk(), nullptr);
}

}  // namespace
}  // namespace sonwick
