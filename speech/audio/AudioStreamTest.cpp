/*
 * Feeds numbered samples into streams and checks which ones come out in each chunk and at what
 * start time. Because the values count upwards, a chunk's first and last sample show exactly which
 * part of the input it holds, and a zero means inserted silence. Chunks are taken by polling,
 * through a handler on the writing thread, or through asynchronous handlers. Most streams use 1 s
 * chunks with a 0.5 s skip at 16000 Hz, that is 16000 and 8000 samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "speech/audio/AudioStream.h"

namespace sonwick {
namespace {

using Fixed = AudioStreamChunkingStrategy;
using Startup = AudioStreamStartupStrategy;

// Starts at 1 by default, so real samples differ from silence. Whole numbers of this size are
// exact in a float and can be compared for equality.
std::vector<float> ramp(int count, float from = 1) {
  std::vector<float> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out[i] = from + static_cast<float>(i);
  return out;
}

TEST(AudioStream, DerivesSizesAndRejectsBadOnes) {
  AudioStream stream(1.0, 0.5);
  EXPECT_EQ(stream.chunkSize(), 16000);
  EXPECT_EQ(stream.skipSize(), 8000);
  // The default capacity is chunk plus skip: 1.5 s, or 24000 samples.
  EXPECT_EQ(stream.capacity(), 24000);
  EXPECT_EQ(stream.overlapSize(), 8000);
  EXPECT_DOUBLE_EQ(stream.chunkOverlap(), 0.5);
  struct Case {
    double chunk;
    std::optional<double> skip;
    std::optional<double> capacity;
    AudioStreamError::Kind kind;
  } cases[] = {{1.0, 0.0, std::nullopt, AudioStreamError::Kind::invalidChunkSkip},
               {1.0, 2.0, std::nullopt, AudioStreamError::Kind::invalidChunkSkip},
               {0.0, std::nullopt, std::nullopt, AudioStreamError::Kind::invalidChunkDuration},
               {1.0, 0.5, 0.5, AudioStreamError::Kind::bufferTooSmall}};
  // A skip of 0 is an error, not a request for the default. The capacity of 0.5 s fails because
  // 8000 samples cannot hold a chunk of 16000.
  for (const auto& c : cases) {
    try {
      AudioStream(c.chunk, c.skip, 0, Fixed::useFixedSkip, Startup::startSilent, 16000, c.capacity);
      FAIL();
    } catch (const AudioStreamError& e) {
      EXPECT_EQ(e.kind(), c.kind);
    }
  }
}

TEST(AudioStream, StartsSilentRampsUpOrWaits) {
  AudioStream silent(1.0, 0.5, 10.0, Fixed::useFixedSkip, Startup::startSilent);
  silent.write(ramp(8000));
  auto first = silent.readChunkIfAvailable();
  ASSERT_TRUE(first);
  EXPECT_DOUBLE_EQ(first->second, 9.5);
  // The chunk is 8000 leading zeros followed by the 8000 written samples, so the border lies
  // between 7999 and 8000.
  EXPECT_EQ(first->first[7999], 0.f);
  EXPECT_EQ(first->first[8000], 1.f);
  EXPECT_FALSE(silent.readChunkIfAvailable());
  silent.write(ramp(8000, 8001));
  auto second = silent.readChunkIfAvailable();
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(second->second, 10.0);
  EXPECT_EQ(second->first[0], 1.f);

  AudioStream ramping(1.0, 0.5, 2.0, Fixed::useFixedSkip, Startup::rampUpChunkSize);
  std::vector<std::pair<std::size_t, double>> seen;
  ramping.bind([&](const std::vector<float>& chunk, double start) { seen.emplace_back(chunk.size(), start); });
  ramping.write(ramp(24000));
  // One write yields three chunks. The short first one removes nothing, so the full one also
  // starts at 2.0; only then does the start advance by the 0.5 s skip.
  EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, double>>{{8000, 2.0}, {16000, 2.0}, {16000, 2.5}}));

  AudioStream waiting(1.0, 0.5, 0, Fixed::useFixedSkip, Startup::waitForFullChunk);
  // One sample short of a chunk, to pin down the exact threshold.
  waiting.write(ramp(15999));
  EXPECT_FALSE(waiting.hasNewChunk());
  waiting.write(ramp(1));
  EXPECT_TRUE(waiting.hasNewChunk());
}

TEST(AudioStream, KeepsTheMostRecentAudio) {
  AudioStream stream(1.0, 0.5, 0, Fixed::useMostRecent, Startup::waitForFullChunk);
  stream.write(ramp(40000));
  auto chunk = stream.readChunkIfAvailable();
  ASSERT_TRUE(chunk);
  ASSERT_EQ(chunk->first.size(), 16000u);
  // Of 40000 samples only the newest 16000 are kept, so 24000 fall out: the first value is 24001
  // and the start is 24000 / 16000 = 1.5 s.
  EXPECT_EQ(chunk->first.front(), 24001.f);
  EXPECT_EQ(chunk->first.back(), 40000.f);
  EXPECT_DOUBLE_EQ(chunk->second, 1.5);
  // The overlap stays for the next chunk.
  stream.write(ramp(8000, 40001));
  chunk = stream.readChunkIfAvailable();
  ASSERT_TRUE(chunk);
  // After the first chunk 8000 samples remain, starting with 32001 at 2.0 s; the new 8000 complete
  // the next chunk.
  EXPECT_EQ(chunk->first.front(), 32001.f);
  EXPECT_DOUBLE_EQ(chunk->second, 2.0);
}

TEST(AudioStream, FillsGapsAndOverwritesOverlapsByTimeStamp) {
  AudioStream stream(1.0, 1.0, 0, Fixed::useFixedSkip, Startup::waitForFullChunk);
  stream.write(ramp(4000), 0.25);
  stream.write(ramp(4000, 10001), 0.75);  // 0.25 s late: 4,000 zeros first
  stream.write(ramp(4000, 20001), 0.75);  // 0.25 s early: overwrites the last 4,000
  stream.write(ramp(4000, 30001), 1.0);
  auto chunk = stream.readChunkIfAvailable();
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->first[3999], 4000.f);
  EXPECT_EQ(chunk->first[4000], 0.f);
  EXPECT_EQ(chunk->first[7999], 0.f);
  // The third write ends at the same time as the second, so 20001 stands where 10001 was. The
  // fourth then follows on without a gap and completes the chunk at 16000 samples.
  EXPECT_EQ(chunk->first[8000], 20001.f);
  EXPECT_EQ(chunk->first[12000], 30001.f);
}

TEST(AudioStream, StopsDeliveringWhenTheHandlerUnbinds) {
  // The 10 s capacity holds all 40000 samples, so the single call results from unbinding and not
  // from dropped audio.
  AudioStream stream(1.0, 0.5, 0, Fixed::useFixedSkip, Startup::waitForFullChunk, 16000, 10.0);
  int calls = 0;
  stream.bind([&](const std::vector<float>&, double) {
    ++calls;
    stream.unbind();
  });
  stream.write(ramp(40000));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(stream.readChunkIfAvailable());

  stream.bind([](const std::vector<float>&, double) { throw std::runtime_error("handler failed"); });
  // 24000 samples are left from before and 16000 arrive. The chunk passed to the failing handler
  // removes 8000, which leaves 32000, more than enough for another chunk.
  EXPECT_THROW(stream.write(ramp(16000)), std::runtime_error);
  EXPECT_TRUE(stream.hasNewChunk());  // the samples stayed written
}

TEST(AudioStream, RunsAsynchronousHandlersWithoutBlockingTheWriter) {
  std::mutex mutex;
  std::condition_variable changed;
  // Declared outside the block so that they outlive the stream, whose destructor waits for tasks
  // that use them.
  std::vector<double> starts;
  {
    AudioStream stream(1.0, 0.5, 0, Fixed::useFixedSkip, Startup::waitForFullChunk, 16000, 10.0);
    stream.bindAsync([&](const std::vector<float>& chunk, double start) {
      std::lock_guard lock(mutex);
      EXPECT_EQ(chunk.size(), 16000u);
      starts.push_back(start);
      changed.notify_all();
    });
    stream.write(ramp(32000));
    std::unique_lock lock(mutex);
    // 32000 samples give chunks at 0, 0.5 and 1.0 s. The lock is declared after the stream, so it
    // is released before the stream's destructor runs.
    changed.wait(lock, [&] { return starts.size() == 3; });
  }
  // Tasks may finish in any order, so only the set of start times is checked.
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(starts, (std::vector<double>{0.0, 0.5, 1.0}));
}

TEST(AudioStream, ConvertsPcmBuffers) {
  AudioStream stream(0.5, std::nullopt, 0, Fixed::useFixedSkip, Startup::waitForFullChunk);
  AudioPcmBuffer buffer(AudioFormat{16000, 1, SampleFormat::int16, false}, 8000);
  buffer.setFrameLength(8000);
  buffer.setSample(0, 0, 0.5f);
  stream.write(buffer);
  auto chunk = stream.readChunkIfAvailable();
  ASSERT_TRUE(chunk);
  // 0.5 is 16384 / 32768, which 16 bits hold exactly, so equality can be expected.
  EXPECT_EQ(chunk->first[0], 0.5f);
}

}  // namespace
}  // namespace sonwick
