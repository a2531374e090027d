#include "speech/tts/supertonic3/Supertonic3NoiseAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace sonwick {
namespace {

// A drawn latent that says which chunk it was drawn for.
Supertonic3NoisyLatent marked(std::size_t chunk) {
  Supertonic3NoisyLatent latent;
  latent.noise = {static_cast<float>(chunk)};
  return latent;
}

// Records the chunks drawn, in order, and whether two draws ever ran at once.
struct Draws {
  std::vector<std::size_t> order;
  std::vector<std::thread::id> threads;
  std::atomic<int> running{0};
  bool overlapped = false;
  std::size_t failAt = SIZE_MAX;

  Supertonic3NoisyLatent operator()(std::size_t chunk) {
    if (running.fetch_add(1) != 0) overlapped = true;
    std::this_thread::yield();
    order.push_back(chunk);
    threads.push_back(std::this_thread::get_id());
    running.fetch_sub(1);
    if (chunk == failAt) throw std::runtime_error("draw " + std::to_string(chunk));
    return marked(chunk);
  }
};

TEST(Supertonic3NoiseAheadTest, HandsOutEveryChunkInOrderDrawnOneAtATime) {
  for (const std::size_t chunks : {1U, 2U, 3U, 4U, 9U}) {
    Draws draws;
    {
      Supertonic3NoiseAhead ahead(chunks, [&draws](std::size_t chunk) { return draws(chunk); });
      for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        EXPECT_EQ(ahead.take().noise, marked(chunk).noise) << chunks << " " << chunk;
      }
    }
    std::vector<std::size_t> expected(chunks);
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) expected[chunk] = chunk;
    EXPECT_EQ(draws.order, expected) << chunks;
    EXPECT_FALSE(draws.overlapped) << chunks;
    // One chunk is drawn by the caller; more on a thread of their own.
    for (const auto& thread : draws.threads) {
      EXPECT_EQ(thread == std::this_thread::get_id(), chunks == 1) << chunks;
    }
  }
}

TEST(Supertonic3NoiseAheadTest, AFailedDrawReachesItsChunkAndEndsTheDrawing) {
  for (const std::size_t failAt : {0U, 1U, 4U}) {
    Draws draws;
    draws.failAt = failAt;
    {
      Supertonic3NoiseAhead ahead(8, [&draws](std::size_t chunk) { return draws(chunk); });
      for (std::size_t chunk = 0; chunk < failAt; ++chunk) EXPECT_EQ(ahead.take().noise, marked(chunk).noise);
      EXPECT_THROW(ahead.take(), std::runtime_error) << failAt;
      EXPECT_THROW(ahead.take(), std::runtime_error) << failAt;
    }
    EXPECT_EQ(draws.order.size(), failAt + 1);
  }
  // On the caller's thread too.
  Draws single;
  single.failAt = 0;
  Supertonic3NoiseAhead ahead(1, [&single](std::size_t chunk) { return single(chunk); });
  EXPECT_THROW(ahead.take(), std::runtime_error);
}

TEST(Supertonic3NoiseAheadTest, DrawsOnlyAFewChunksAheadAndStopsWhenDropped) {
  Draws draws;
  {
    Supertonic3NoiseAhead ahead(100, [&draws](std::size_t chunk) { return draws(chunk); });
    EXPECT_EQ(ahead.take().noise, marked(0).noise);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Chunk 0 taken, and at most `ahead` chunks waiting after it.
  EXPECT_LE(draws.order.size(), 1 + Supertonic3NoiseAhead::ahead);
  EXPECT_GE(draws.order.size(), 1U);
}

}  // namespace
}  // namespace sonwick
