/*
 * Checks the tag scoring on small hand-made vocabularies, rows and logits, so no model is needed.
 * Expected values can be worked out by hand, and the inputs lean on the edges: malformed tags,
 * ties, unusable logits and frame counts outside the array.
 */
#include "speech/asr/sensevoice/SenseVoiceTagScoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sonwick {
namespace {

using SenseVoiceTagScoring::Candidate;

TEST(SenseVoiceTagScoring, CandidatesByKind) {
  // Four entries must vanish: "<||>" has no inner text, "word" has no markers, "<|noitn|>"
  // contains "itn", and "<|Z|>" is upper case but in neither table.
  const PieceVocabulary vocabulary{{9, "<|en|>"},   {3, "<|zh|>"},    {4, "<||>"},     {5, "<|Speech|>"},
                                   {6, "<|noitn|>"}, {7, "<|HAPPY|>"}, {8, "<|SAD|>"},  {10, "word"},
                                   {11, "<|BGM|>"}, {12, "<|Z|>"}};
  const auto candidates = SenseVoiceTagScoring::candidates(vocabulary);
  // The id decides the order, so "zh" (3) comes before "en" (9) although "en" is listed first.
  EXPECT_EQ(candidates.language, (std::vector<Candidate>{{3, "zh"}, {9, "en"}}));
  EXPECT_EQ(candidates.emotion, (std::vector<Candidate>{{7, "HAPPY"}, {8, "SAD"}}));
  EXPECT_EQ(candidates.event, (std::vector<Candidate>{{5, "Speech"}, {11, "BGM"}}));
}

TEST(SenseVoiceTagScoring, SoftmaxOverTheCandidatesOfOneKind) {
  const std::vector<Candidate> ab{{0, "a"}, {1, "b"}};
  auto scores = SenseVoiceTagScoring::scores({2.0f, 1.0f}, ab);
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[0].tag, "a");
  // The expected value is 1 / (1 + e^-1), as the logits differ by 1.
  EXPECT_NEAR(scores[0].probability, 0.731f, 1e-3f);
  EXPECT_NEAR(scores[1].probability, 0.269f, 1e-3f);
  // Equal logits tie at one half, and the stable sort keeps "a" in front.
  scores = SenseVoiceTagScoring::scores({1.0f, 1.0f}, ab);
  EXPECT_EQ(scores[0].tag, "a");
  EXPECT_FLOAT_EQ(scores[0].probability, 0.5f);
  scores = SenseVoiceTagScoring::scores({0.0f, 3.0f}, ab);
  EXPECT_EQ(scores[0].tag, "b");
}

TEST(SenseVoiceTagScoring, CandidatesOutOfTheRowOrNotFiniteAreLeftOut) {
  // The row has two values, so id 2 is the first one past its end and checks the exact bound.
  const std::vector<Candidate> candidates{{0, "nan"}, {1, "b"}, {2, "just past"}, {7, "far"}, {-1, "negative"}};
  const auto scores = SenseVoiceTagScoring::scores({std::nanf(""), 1.0f}, candidates);
  ASSERT_EQ(scores.size(), 1u);
  // A single survivor gets exactly 1, being exp(0) divided by itself.
  EXPECT_EQ(scores[0], (SenseVoiceTagScore{"b", 1.0f}));
  // With no survivor the result is empty, not a division by zero.
  EXPECT_TRUE(SenseVoiceTagScoring::scores({std::nanf("")}, {{0, "nan"}, {4, "far"}}).empty());
}

// The first k frames of [1, 3, 2] logits, at most all three.
TEST(SenseVoiceTagScoring, QueryFramesAreTheFirstKRows) {
  quillory::ml::MultiArray logits({1, 3, 2}, quillory::ml::ElementType::float32);
  // Values count up in memory order, so frame f holds 2f and 2f + 1.
  for (int i = 0; i < 6; ++i) logits.dataAs<float>()[i] = static_cast<float>(i);
  const std::vector<std::vector<float>> rows{{0, 1}, {2, 3}, {4, 5}};
  for (const std::int64_t k : {-1, 0, 1, 2, 3, 5}) {
    // The clamp gives no rows for -1 and 0, and all three for 5.
    const auto expected = std::vector<std::vector<float>>(rows.begin(), rows.begin() + std::clamp<std::int64_t>(k, 0, 3));
    EXPECT_EQ(SenseVoiceTagScoring::queryFrameLogits(logits, k), expected) << k;
  }
}

}  // namespace
}  // namespace sonwick
