#include "speech/asr/paraformer/ParaformerTimestamps.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using namespace ParaformerTimestamps;

// Logits whose row i picks ids[i].
ml::MultiArray logitsFor(const std::vector<int>& ids, int width = 8) {
  ml::MultiArray logits({1, static_cast<std::int64_t>(ids.size()), width}, ml::ElementType::float32);
  for (std::size_t i = 0; i < ids.size(); ++i) logits.setValue(static_cast<std::int64_t>(i) * width + ids[i], 5.0);
  return logits;
}

const PieceVocabulary vocabulary{{3, "\u4f60"}, {4, "new@@"}, {5, "\u2581s"}, {6, "\u2581"}, {7, ""}};

TEST(ParaformerTimestamps, Helpers) {
  EXPECT_EQ(quantile({3, 1, 2}, 0.5), 2);
  EXPECT_EQ(quantile({3, 1, 2}, 0.1), 1);
  EXPECT_EQ(quantile({}, 0.5), 0);
  EXPECT_EQ(movingAverage({0, 3, 0, 3}, 3), (std::vector<float>{1.5f, 1, 2, 1.5f}));
  EXPECT_EQ(movingAverage({0, 3}, 3), (std::vector<float>{0, 3}));
  const std::vector<float> half{0.5f, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(firePositions(half, 0.9999f), (std::vector<std::int64_t>{1, 3}));
  const std::vector<float> samples(330, 0.5f);
  EXPECT_EQ(frameRMS(samples, 16000, 0.01), (std::vector<float>{0.5f, 0.5f}));
  EXPECT_TRUE(frameRMS(std::vector<float>(160, 1.0f), 16000, 0.01).empty());
}

TEST(ParaformerTimestamps, TokensWithoutTextGiveNoSegments) {
  const std::vector<float> alphas{1, 0, 1};
  EXPECT_TRUE(computeTimestamps(logitsFor({0, 2, 1}), 3, alphas, std::vector<float>(8000), vocabulary).empty());
  EXPECT_TRUE(computeTimestamps(logitsFor({7, 1}), 2, alphas, std::vector<float>(8000), vocabulary).empty());
}

TEST(ParaformerTimestamps, SilencePlacesSegmentsEndToEndAndJoinsContinuations) {
  // Alphas firing at encoder frames 2 and 10 (fine steps 6 and 30): 0.12 s and 0.60 s.
  std::vector<float> alphas(16, 0.0f);
  alphas[2] = alphas[10] = 1.0f / 3.0f;
  const auto segments = computeTimestamps(logitsFor({4, 5}), 2, alphas, std::vector<float>(32000), vocabulary);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].text, "news");
  EXPECT_DOUBLE_EQ(segments[0].startTime, 0.0);
  EXPECT_GT(segments[0].endTime, 0.1);

  // A piece that is only "▁" gives nothing; a trailing continuation mark is dropped. Audio of
  // 160 samples or fewer has no envelope, and the segments end with it.
  const auto alone = computeTimestamps(logitsFor({6, 4}), 2, alphas, std::vector<float>(100), vocabulary);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].text, "new");
  EXPECT_LE(alone[0].endTime, 100.0 / 16000.0);
}

// Without speech the pieces are laid end to end; the last lasts the larger of 0.4 s and twice
// the median gap between fires, within the audio.
TEST(ParaformerTimestamps, TheLastPieceInSilenceLastsAtLeastTheFloor) {
  struct Case {
    std::vector<int> fireFrames;
    std::vector<std::pair<double, double>> times;
  };
  const std::vector<Case> cases = {
      {{2, 3, 4}, {{0.0, 0.1}, {0.1, 0.2}, {0.2, 0.6}}},        // fires 0.06 s apart: the 0.4 s floor
      {{2, 7, 12}, {{0.0, 0.3}, {0.3, 0.58}, {0.58, 1.14}}},    // 0.3 and 0.28 s apart: twice the lower median
  };
  for (const Case& c : cases) {
    std::vector<float> alphas(16, 0.0f);
    for (const int f : c.fireFrames) alphas[static_cast<std::size_t>(f)] = 1.0f / 3.0f;
    const auto segments = computeTimestamps(logitsFor({3, 3, 3}), 3, alphas, std::vector<float>(32000), vocabulary);
    ASSERT_EQ(segments.size(), c.times.size()) << c.fireFrames[1];
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      EXPECT_NEAR(segments[i].startTime, c.times[i].first, 1e-6) << c.fireFrames[1] << " " << i;
      EXPECT_NEAR(segments[i].endTime, c.times[i].second, 1e-6) << c.fireFrames[1] << " " << i;
    }
  }
}

TEST(ParaformerTimestamps, SegmentsMoveOntoTheNearestSpeech) {
  // Speech from 0.50 s to 0.80 s (smoothed, from 0.49 s); the token fires at 0.40 s and the tail
  // fires the end.
  std::vector<float> audio(16000, 0.0f);
  for (std::size_t i = 8000; i < 12800; ++i) audio[i] = (i % 2) ? 0.3f : -0.3f;
  std::vector<float> alphas(16, 0.0f);
  alphas[6] = 1.0f / 3.0f;
  alphas[7] = 0.2f;
  const auto segments = computeTimestamps(logitsFor({3}), 1, alphas, audio, vocabulary);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_NEAR(segments[0].startTime, 0.49, 0.011);
  EXPECT_NEAR(segments[0].endTime, 0.80, 0.011);
}

// Speech counts from a stretch of three smoothed frames: one loud 10 ms frame mid-recording
// smooths into three and is taken; the same frame at the very start smooths into two (the
// average has no frame before it) and is not, so the token keeps its place from the previous end.
TEST(ParaformerTimestamps, SpeechIsAStretchOfAtLeastThreeFrames) {
  std::vector<float> alphas(16, 0.0f);
  alphas[6] = 1.0f / 3.0f;  // fires at 0.40 s
  alphas[7] = 0.2f;
  const struct {
    std::size_t loudFrame;
    double start, end;
  } cases[] = {{50, 0.49, 0.51}, {0, 0, 0.6}};
  for (const auto& c : cases) {
    std::vector<float> audio(16000, 0.0f);
    for (std::size_t i = c.loudFrame * 160; i < (c.loudFrame + 1) * 160; ++i) audio[i] = (i % 2) ? 0.3f : -0.3f;
    const auto segments = computeTimestamps(logitsFor({3}), 1, alphas, audio, vocabulary);
    ASSERT_EQ(segments.size(), 1u) << c.loudFrame;
    EXPECT_NEAR(segments[0].startTime, c.start, 1e-6) << c.loudFrame;
    EXPECT_NEAR(segments[0].endTime, c.end, 1e-6) << c.loudFrame;
  }
}

}  // namespace
}  // namespace sonwick
