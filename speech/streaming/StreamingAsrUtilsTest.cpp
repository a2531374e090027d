/*
 * Exercises the shared audio steps and the encoder cache helpers on small, countable inputs.
 * Numbered ramps make each sample identifiable, which lets the chunk tests check order, padding
 * and what is left after a failure. The cache tests check shapes, element types and lookups by
 * key.
 */
#include "speech/streaming/StreamingAsrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "speech/streaming/EncoderCacheManager.h"

namespace sonwick {
namespace {

using Chunks = std::vector<std::vector<float>>;

// Values start at 1, so a real sample is never confused with the zeros used as padding.
std::vector<float> ramp(std::size_t count) {
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<float>(i + 1);
  return samples;
}

TEST(StreamingAsrUtils, ProcessRemainingAudioRunsEveryChunkAndPadsTheLast) {
  struct Case {
    std::size_t samples, chunk;
    std::vector<std::size_t> realPerChunk;  // samples of audio in each chunk passed on
  } cases[] = {{0, 2560, {}}, {100, 2560, {100}}, {2560, 2560, {2560}}, {2561, 2560, {2560, 1}}, {7000, 2560, {2560, 2560, 1880}}};
  // The cases cover an empty buffer, a short one, an exact fit and one sample over. For 2561
  // samples the second chunk holds one real sample and 2559 zeros.
  for (const auto& c : cases) {
    auto buffer = ramp(c.samples);
    Chunks chunks;
    const bool ran = StreamingAsrUtils::processRemainingAudio(
        buffer, c.chunk, [&](std::span<const float> chunk) { chunks.emplace_back(chunk.begin(), chunk.end()); });
    EXPECT_EQ(ran, c.samples > 0);
    EXPECT_TRUE(buffer.empty());
    ASSERT_EQ(chunks.size(), c.realPerChunk.size()) << c.samples;
    // Runs on across chunks, so a sample lost or repeated at a chunk boundary shows up as a wrong
    // value.
    float next = 1;
    for (std::size_t k = 0; k < chunks.size(); ++k) {
      ASSERT_EQ(chunks[k].size(), c.chunk);
      for (std::size_t i = 0; i < c.chunk; ++i) {
        // The conditional operator evaluates one branch only, so the counter advances for real
        // samples and stands still over the padding.
        EXPECT_EQ(chunks[k][i], i < c.realPerChunk[k] ? next++ : 0.0f) << c.samples << " chunk " << k << " at " << i;
      }
    }
  }
}

TEST(StreamingAsrUtils, AFailedChunkStaysInTheBufferWithWhatFollows) {
  auto buffer = ramp(250);
  int calls = 0;
  EXPECT_THROW(StreamingAsrUtils::processRemainingAudio(buffer, 100,
                                                        [&](std::span<const float>) {
                                                          // Failing on the second call leaves exactly one
                                                          // finished chunk of 100 samples to be removed.
                                                          if (++calls == 2) throw std::runtime_error("model");
                                                        }),
               std::runtime_error);
  ASSERT_EQ(buffer.size(), 150u);  // the failed chunk and what follows it
  // The failed chunk was a full one, so no zeros were added before the throw and the last value is
  // still 250.
  EXPECT_EQ(buffer.front(), 101.0f);
  EXPECT_EQ(buffer.back(), 250.0f);
  // A retry runs exactly what was not done.
  std::vector<float> firsts;
  EXPECT_TRUE(StreamingAsrUtils::processRemainingAudio(buffer, 100,
                                                       [&](std::span<const float> c) { firsts.push_back(c[0]); }));
  // The 150 samples left make two chunks, starting at 101 and 201; the second has 50 real samples
  // and 50 zeros.
  EXPECT_EQ(firsts, (std::vector<float>{101.0f, 201.0f}));
}

TEST(StreamingAsrUtils, AppendAndReset) {
  AudioPcmBuffer pcm(AudioFormat::monoFloat(16000), 4);
  // One frame fewer than the capacity of 4, so the expected result also shows that the unused
  // frame is not appended.
  pcm.setFrameLength(3);
  for (int i = 0; i < 3; ++i) pcm.setSample(i, 0, 0.25f * (i + 1));
  std::vector<float> samples{9.0f};
  StreamingAsrUtils::appendAudio(pcm, AudioConverter(), samples);
  EXPECT_EQ(samples, (std::vector<float>{9.0f, 0.25f, 0.5f, 0.75f}));

  AudioPcmBuffer stereo48k(AudioFormat{48000, 2, SampleFormat::float32, false}, 4800);
  stereo48k.setFrameLength(4800);
  StreamingAsrUtils::appendAudio(stereo48k, AudioConverter(), samples);
  // 4800 frames at 48 kHz last 0.1 s, which is 1600 samples at 16 kHz, on top of the 4 already
  // there. The tolerance allows the resampler a slightly different count.
  EXPECT_NEAR(static_cast<double>(samples.size()), 4.0 + 1600.0, 2.0);

  std::vector<int> tokens{1, 2};
  int chunks = 5;
  StreamingAsrUtils::resetSharedState(samples, tokens, chunks);
  EXPECT_TRUE(samples.empty());
  EXPECT_TRUE(tokens.empty());
  EXPECT_EQ(chunks, 0);
}

TEST(EncoderCacheManager, InitialCachesAreZerosOfTheirShapes) {
  const auto caches = EncoderCacheManager::createInitialCaches({{17, 1, 70, 512}, {17, 1, 512, 8}, {1}});
  // The counts are products of the shapes: 17 * 1 * 70 * 512 = 609280 here and 17 * 1 * 512 * 8 =
  // 69632 for the time cache.
  EXPECT_EQ(caches.channel.count(), 609280);
  EXPECT_EQ(caches.time.count(), 69632);
  EXPECT_EQ(caches.channel.elementType(), quillory::ml::ElementType::float32);
  EXPECT_EQ(caches.time.elementType(), quillory::ml::ElementType::float32);
  ASSERT_EQ(caches.len.elementType(), quillory::ml::ElementType::int32);
  EXPECT_EQ(caches.len.dataAs<std::int32_t>()[0], 0);
  const float* channel = caches.channel.dataAs<float>();
  EXPECT_TRUE(std::all_of(channel, channel + caches.channel.count(), [](float v) { return v == 0.0f; }));

  const auto zeros = EncoderCacheManager::createZeroArray({1, 128, 16}, quillory::ml::ElementType::float32);
  EXPECT_EQ(zeros.count(), 2048);
  EXPECT_THROW(EncoderCacheManager::createInitialCaches({{17, -1}, {1}, {1}}), std::invalid_argument);
}

TEST(EncoderCacheManager, ExtractLooksUpEachKeyOnItsOwn) {
  quillory::ml::DictionaryFeatureProvider output;
  // Only one of the three keys is set, so a missing neighbour must neither throw nor hide the one
  // that is there.
  output.set("cache_last_time_out", quillory::ml::MultiArray({2}, quillory::ml::ElementType::float32));
  const auto caches = EncoderCacheManager::extractCachesFromOutput(output, "cache_last_channel_out",
                                                                   "cache_last_time_out", "cache_last_channel_len_out");
  EXPECT_FALSE(caches.channel.has_value());
  ASSERT_TRUE(caches.time.has_value());
  EXPECT_EQ(caches.time->count(), 2);
  EXPECT_FALSE(caches.len.has_value());
}

}  // namespace
}  // namespace sonwick
