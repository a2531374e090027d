/*
 * Checks when the streaming front end releases mel frames and chunks, and that its chunks agree
 * with those the loader cuts from a complete recording. The tests follow the cycle of append,
 * `nextChunk` and `commit`, ending with a final call that lets short chunks out. No model is
 * involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "speech/diarization/nemotron3/Nemotron3FeatureLoader.h"
#include "speech/diarization/nemotron3/Nemotron3StreamingFrontend.h"

namespace sonwick {
namespace {

// A fixed seed makes the samples repeatable.
std::vector<float> noise(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-0.3f, 0.3f);
  std::vector<float> samples(count);
  for (auto& s : samples) s = value(random);
  return samples;
}

TEST(Nemotron3StreamingFrontend, FramesWaitForTheirWholeWindow) {
  struct Case {
    std::size_t samples;
    bool final;
    std::int64_t frames;
  };
  // Before the end, the first frame needs 256 samples and each further one 160 more, hence 416 for
  // two. A final call releases the frames at the edge as well, so one sample gives one frame, but
  // no audio still gives none.
  for (const auto& [samples, final, frames] :
       {Case{255, false, 0}, Case{256, false, 1}, Case{416, false, 2}, Case{1, true, 1}, Case{0, true, 0},
        Case{160000, true, 1001}}) {
    Nemotron3StreamingFrontend frontend(Nemotron3Config::fast());
    frontend.append(noise(samples, 1));
    frontend.computeNewMelFrames(final);
    EXPECT_EQ(frontend.melFramesComputed(), frames) << samples << (final ? " final" : "");
  }
}

TEST(Nemotron3StreamingFrontend, FirstChunkOnceItsRightContextExists) {
  Nemotron3StreamingFrontend frontend(Nemotron3Config::fast());
  // The first chunk needs 72 core and 32 right-context frames. The 104th frame is complete at 256
  // + 103 x 160 = 16736 samples, so one sample fewer must give no chunk.
  const auto audio = noise(16736, 2);
  frontend.append(std::span(audio).first(16735));
  EXPECT_FALSE(frontend.nextChunk(false));
  frontend.append(std::span(audio).last(1));
  const auto chunk = frontend.nextChunk(false);
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->leftOffset, 0);
  EXPECT_EQ(chunk->rightOffset, 32);
  EXPECT_EQ(chunk->length, 104);
  EXPECT_EQ(chunk->features.size(), 104u * 128);
  // Until committed, the same chunk is cut again.
  EXPECT_EQ(frontend.nextChunk(false), chunk);
  frontend.commit(*chunk);
  // The next core starts at frame 72 and would need frames up to 176, which have not arrived.
  EXPECT_FALSE(frontend.nextChunk(false));
  EXPECT_EQ(frontend.nextCoreMel(), 72);
}

TEST(Nemotron3FeatureLoader, ShortSequenceGivesOneChunkAndRefusesNoCore) {
  auto config = Nemotron3Config::fast();
  const std::vector<float> features(50 * 128, 1.0f);
  Nemotron3FeatureLoader loader(config, features, 50, 50);
  const auto chunk = loader.next();
  ASSERT_TRUE(chunk);
  // All 50 frames fit into the core of 72, leaving nothing for the right context.
  EXPECT_EQ(chunk->rightOffset, 0);
  EXPECT_EQ(chunk->length, 50);
  // The first value behind the real frames, where the zero padding starts.
  EXPECT_EQ(chunk->features[50 * 128], 0.0f);
  EXPECT_FALSE(loader.next());
  // A zero chunk length would cut the same chunk forever.
  config.chunkLen = 0;
  EXPECT_THROW(Nemotron3FeatureLoader(config, features, 50, 50), std::invalid_argument);
  EXPECT_THROW(Nemotron3StreamingFrontend{config}, std::invalid_argument);
}

// Audio in any pieces, cut as it comes and then finished, gives the loader's chunks over the
// whole recording's features; memory stays bounded while streaming.
TEST(Nemotron3StreamingFrontend, StreamedChunksEqualTheWholeRecordingsChunks) {
  auto config = Nemotron3Config::fast();
  config.chunkLeftContext = 2;  // exercise the left context too
  // The extra 123 samples make the recording end between two frame steps of 160.
  const auto audio = noise(16000 * 7 + 123, 3);
  AudioMelSpectrogram whole;
  const auto mel = whole.computeFlatTransposed(audio);
  Nemotron3FeatureLoader loader(config, std::span(mel.mel.data(), mel.mel.size()), mel.melLength, mel.numFrames);
  std::vector<Nemotron3FeatureChunk> expected;
  while (auto chunk = loader.next()) expected.push_back(*chunk);
  ASSERT_GT(expected.size(), 5u);

  for (std::size_t piece : {std::size_t(1), std::size_t(997), std::size_t(4000)}) {
    SCOPED_TRACE(piece);
    Nemotron3StreamingFrontend frontend(config);
    std::vector<Nemotron3FeatureChunk> streamed;
    std::size_t mostFrames = 0, mostSamples = 0;
    auto take = [&](bool final) {
      while (auto chunk = frontend.nextChunk(final)) {
        frontend.commit(*chunk);
        streamed.push_back(*chunk);
      }
      // Measured after the ready chunks are committed, so this is what the front end holds on to
      // between pieces.
      mostFrames = std::max(mostFrames, frontend.bufferedFrames());
      mostSamples = std::max(mostSamples, frontend.bufferedSamples());
    };
    for (std::size_t at = 0; at < audio.size(); at += piece) {
      frontend.append(std::span(audio).subspan(at, std::min(piece, audio.size() - at)));
      take(false);
    }
    take(true);
    ASSERT_EQ(streamed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(streamed[i].length, expected[i].length) << i;
      EXPECT_EQ(streamed[i].leftOffset, expected[i].leftOffset) << i;
      EXPECT_EQ(streamed[i].rightOffset, expected[i].rightOffset) << i;
      ASSERT_EQ(streamed[i].features.size(), expected[i].features.size());
      for (std::size_t k = 0; k < expected[i].features.size(); ++k)
        ASSERT_NEAR(streamed[i].features[k], expected[i].features[k], 1e-4) << i << " " << k;
    }
    // The limit depends on the chunk window, the left context and the piece size, not on the
    // recording's length, so frames that are kept after use would break it.
    EXPECT_LE(mostFrames, std::size_t(config.chunkMelFrames() + 8 * 2 + piece / 160 + 2));
    EXPECT_LE(mostSamples, piece + 512);
  }
}

}  // namespace
}  // namespace sonwick
