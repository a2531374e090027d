#include "speech/asr/paraformer/ParaformerManager.h"

#include <gtest/gtest.h>

#include <tuple>

#include "speech/asr/paraformer/ParaformerTimestamps.h"
#include "speech/asr/sensevoice/OfflineToneAudio.h"

namespace sonwick {
namespace {

using testing::FrameTone;

std::vector<std::vector<float>> fire(const std::vector<float>& alphas) {
  std::vector<float> rows;
  for (std::size_t i = 0; i < alphas.size(); ++i) rows.insert(rows.end(), {float(i + 1), 0.0f});
  return ParaformerManager::integrateAndFire(rows, 2, alphas);
}

TEST(ParaformerIntegrateAndFire, TokensFireWhereTheWeightsReachOne) {
  EXPECT_TRUE(fire({0, 0, 0}).empty());
  EXPECT_EQ(fire({0.6f}).size(), 1u);  // the tail fires (0.6 + 0.45)
  EXPECT_TRUE(fire({0.5f}).empty());   // 0.95
  // Frames 1 and 3 fire; rows h_i = (i + 1, 0).
  const auto two = fire({0.6f, 0.6f, 0.6f, 0.6f});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[0][0], 0.6f * 1 + 0.4f * 2, 1e-5f);
  EXPECT_NEAR(two[1][0], 0.2f * 2 + 0.6f * 3 + 0.2f * 4, 1e-5f);
  // 2.5 fires once and carries 1.5, which the tail fires again.
  const auto carried = fire({2.5f});
  ASSERT_EQ(carried.size(), 2u);
  EXPECT_NEAR(carried[1][0], 1.5f, 1e-5f);
}

// One token over 1 s of a steady floor with a louder burst at 0.40 s: a burst that lifts the
// smoothed envelope over its bar for three frames places the token there; one that manages two
// frames is no stretch of speech, and the token keeps its own span from the start.
TEST(ParaformerTimestamps, ATokenMovesOntoAStretchOfAtLeastThreeFrames) {
  const auto logits = quillory::ml::MultiArray::fromFloats({1, 1, 4}, std::vector<float>{0, 0, 0, 1});
  const std::vector<float> alphas{0.4f, 0.4f};
  for (const auto& [burstFrames, start, end] : {std::tuple{2, 0.0, 0.6}, std::tuple{3, 0.40, 0.42}}) {
    std::vector<float> audio(16000, 0.01f);
    std::fill_n(audio.begin() + 40 * 160, burstFrames * 160, 0.04f);
    const auto segments = ParaformerTimestamps::computeTimestamps(logits, 1, alphas, audio, {{3, "\u2581hi"}});
    ASSERT_EQ(segments.size(), 1u) << burstFrames;
    EXPECT_EQ(segments[0].text, "hi");
    EXPECT_NEAR(segments[0].startTime, start, 1e-9) << burstFrames;
    EXPECT_NEAR(segments[0].endTime, end, 1e-9) << burstFrames;
  }
}

TEST(ParaformerDecodeText, PiecesJoinWithWordMarksAsSpaces) {
  const PieceVocabulary vocabulary{{3, "\u2581hello"}, {4, "\u2581world"}, {5, "\u4f60"}, {6, "\u597d"}, {7, "new@@"}};
  EXPECT_EQ(ParaformerManager::decodeText({3, 4}, vocabulary), "hello world");
  EXPECT_EQ(ParaformerManager::decodeText({5, 2, 6, 99, 1}, vocabulary), "\u4f60\u597d");
  EXPECT_EQ(ParaformerManager::decodeText({7, 5}, vocabulary), "new@@\u4f60");
  EXPECT_EQ(ParaformerManager::decodeText({0}, vocabulary), "");
}

TEST(ParaformerConfig, EncoderBuckets) {
  const std::vector<std::pair<std::int64_t, std::int64_t>> cases{{0, 128},   {1, 128},     {128, 128},  {129, 256},
                                                                 {512, 512}, {513, 1024}, {1800, 1800}, {5000, 1800}};
  for (const auto& [frames, bucket] : cases) EXPECT_EQ(ParaformerConfig::pickEncoderBucket(frames), bucket) << frames;
}

class ParaformerToneTest : public ::testing::Test {
 protected:
  static ParaformerManager manager() {
    return ParaformerManager(
        ParaformerModels::load(testing::offlineToneFolder("paraformer-large-zh"), ParaformerPrecision::fp16));
  }
  static std::string expectedText(const std::vector<FrameTone>& tones) {
    static const char* pieces[] = {"\u4f60", "\u597d", "\u4e16", "\u754c", "new@@", "s"};
    std::string text;
    for (const auto& t : tones) text += pieces[t.tone];
    return text;
  }
};

TEST_F(ParaformerToneTest, EachToneIsOneToken) {
  auto paraformer = manager();
  const std::vector<FrameTone> tones{{0, 3, 4}, {1, 10, 3}, {2, 16}, {3, 22}};
  EXPECT_EQ(paraformer.transcribe(testing::toneFrames(tones, 40)), "\u4f60\u597d\u4e16\u754c");
  EXPECT_EQ(paraformer.transcribe(testing::toneFrames({}, 40)), "");
}

TEST_F(ParaformerToneTest, SegmentsFollowTheTonesAndJoinContinuations) {
  auto paraformer = manager();
  const std::vector<FrameTone> tones{{0, 5, 4}, {4, 15, 4}, {5, 25, 4}};
  const auto segments = paraformer.transcribeWithTimestamps(testing::toneFrames(tones, 40));
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].text, "\u4f60");
  EXPECT_EQ(segments[1].text, "news");
  // Tone 0 sounds from 0.30 s to 0.54 s; "new@@" begins at 0.90 s and "s" ends at 1.74 s.
  EXPECT_NEAR(segments[0].startTime, 0.30, 0.03);
  EXPECT_NEAR(segments[0].endTime, 0.54, 0.03);
  EXPECT_NEAR(segments[1].startTime, 0.90, 0.03);
  EXPECT_NEAR(segments[1].endTime, 1.74, 0.03);
}

TEST_F(ParaformerToneTest, AudioPastTheFrameLimitKeepsEveryTone) {
  auto paraformer = manager();
  // 40 s is 667 feature frames; the decoder holds 512.
  const auto tones = testing::toneSequence({0, 1, 2, 3}, 667, 3, 5);
  const auto audio = testing::toneFrames(tones, 667);
  EXPECT_EQ(paraformer.transcribe(audio), expectedText(tones));
  const auto segments = paraformer.transcribeWithTimestamps(audio);
  ASSERT_EQ(segments.size(), tones.size());
  EXPECT_NEAR(segments.back().startTime, double(tones.back().startFrame) * 0.06, 0.03);
}

TEST_F(ParaformerToneTest, MoreTokensThanTheDecoderHoldsKeepsEveryTone) {
  auto paraformer = manager();
  // 500 frames (under the frame limit) with 166 tones: past the 128 embeddings.
  const auto tones = testing::toneSequence({0, 1, 2, 3}, 500, 1, 2);
  ASSERT_GT(tones.size(), 128u);
  EXPECT_EQ(paraformer.transcribe(testing::toneFrames(tones, 500)), expectedText(tones));
}

}  // namespace
}  // namespace sonwick
