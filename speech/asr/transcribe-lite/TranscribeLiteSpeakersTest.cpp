/*
 * Checks pooling, the search for each word's speaker and the attaching of labels on small made-up
 * probability matrices. Activity paints speakers onto encoder frames and at() places a word inside
 * one, so the cases can be written in encoder frames while assignSpeakers still gets diarizer
 * frames and seconds. The table then walks the limits of the search: sparse speakers, ties, the
 * threshold, the reach on both sides and matrices shorter or longer than the transcription.
 */
#include "speech/asr/transcribe-lite/TranscribeLiteSpeakers.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace sonwick {
namespace {

using namespace TranscribeLiteSpeakers;
using Word = NemotronTranscribeLiteWord;
// Speaker columns in each matrix here. It equals the pooling block of 8 frames, but the two are
// independent.
constexpr std::int64_t S = 8;

// Diarizer probabilities with 8 diarizer frames for each encoder frame.
struct Activity {
  // Must stay declared before p, whose initialiser reads it. Activity{1600} gives 1600 rows of
  // zeros, which pool to 200 encoder frames.
  std::int64_t frames;  // diarizer frames
  std::vector<float> p = std::vector<float>(static_cast<std::size_t>(frames * S), 0.0f);
  // `speaker` at `value` over encoder frames [first, last].
  Activity& set(int speaker, std::int64_t first, std::int64_t last, float value) {
    // Fills whole blocks of 8, so pooling gives the painted value back: encoder frames 50 to 73
    // are diarizer frames 400 to 591. The second condition keeps a range that runs past the end
    // inside the matrix.
    for (std::int64_t f = first * 8; f < (last + 1) * 8 && f < frames; ++f) p[static_cast<std::size_t>(f * S + speaker)] = value;
    return *this;
  }
};

// A word starting inside encoder frame `frame`.
Word at(std::int64_t frame) { return {"w", double(frame) * 0.08 + 0.01, std::nullopt}; }

TEST(TranscribeLiteSpeakers, AssignsEachWordTheSpeakerNearItsStart) {
  // Speakers 1 and 2 are active in 25 frames each from frame 150 on, so neither is sparse.
  const auto background = [](Activity a) { return a.set(1, 150, 174, 0.9f).set(2, 175, 199, 0.9f); };
  struct Case {
    const char* name;
    Activity activity;
    std::int64_t encoderFrames;
    std::vector<Word> words;
    std::vector<int> expected;
  };
  // The numbers sit on the edges of three limits: at least 25 active frames, a value strictly
  // above 0.5, and a reach of 12 frames either way. The background lets a case add a single frame
  // for speaker 1 or 2 without that speaker being cleared as sparse. For at(60) the search covers
  // frames 48 to 72, so when speaker 4 is dropped nothing is left there and the word keeps speaker
  // 3 from the word before.
  const std::vector<Case> cases = {
      {"no column above the threshold: speaker 0", Activity{1600}.set(3, 0, 199, 0.5f), 200, {at(0), at(100)}, {0, 0}},
      {"no diarizer frames: zeros fitted, speaker 0", Activity{0}, 50, {at(3)}, {0}},
      {"a speaker in 24 frames is dropped; the word keeps the previous speaker",
       background(Activity{1600}).set(3, 0, 24, 0.9f).set(4, 50, 73, 0.9f), 200,
       {at(0), at(60)}, {3, 3}},
      {"a speaker in 25 frames stays", background(Activity{1600}).set(4, 50, 74, 0.9f), 200, {at(60)}, {4}},
      {"a dropped speaker's word takes the speaker found near it",
       background(Activity{1600}).set(4, 50, 73, 0.9f).set(1, 66, 66, 0.6f), 200, {at(60)}, {1}},
      {"two frames earlier beats two frames later, whatever the values",
       background(Activity{1600}).set(1, 8, 8, 0.6f).set(2, 12, 12, 0.9f), 200, {at(10)}, {1}},
      {"two frames later beats three frames earlier",
       background(Activity{1600}).set(1, 27, 27, 0.9f).set(2, 32, 32, 0.6f), 200, {at(30)}, {2}},
      {"the word's own frame: the greater value", background(Activity{1600}).set(1, 40, 40, 0.6f).set(2, 40, 40, 0.8f),
       200, {at(40)}, {2}},
      {"a tie gives the lower column", background(Activity{1600}).set(1, 50, 50, 0.7f).set(2, 50, 50, 0.7f), 200,
       {at(50)}, {1}},
      {"exactly the threshold is not active", background(Activity{1600}).set(2, 70, 70, 0.5f), 200, {at(0), at(70)},
       {0, 0}},
      {"nothing within 12 frames: the previous word's speaker",
       background(Activity{1600}).set(2, 10, 10, 0.9f).set(1, 113, 113, 0.9f), 200, {at(10), at(100)}, {2, 2}},
      {"speaker 0 found after another speaker is speaker 0",
       background(Activity{1600}).set(0, 20, 44, 0.9f).set(3, 100, 124, 0.9f), 200, {at(110), at(30)}, {3, 0}},
      {"the first frame is within reach backwards", background(Activity{1600}).set(1, 0, 0, 0.9f), 200, {at(5)}, {1}},
      {"13 frames away is out of reach", background(Activity{1600}).set(1, 113, 113, 0.9f), 200, {at(100)}, {0}},
      {"12 frames away is within reach", background(Activity{1600}).set(1, 112, 112, 0.9f), 200, {at(100)}, {1}},
      {"a word past the last frame is searched from the last", background(Activity{1600}), 200, {at(1250)}, {2}},
      {"fewer pooled frames than the transcription: the last one repeats", Activity{80}.set(3, 0, 9, 0.9f), 40,
       {at(35)}, {3}},
      {"a single pooled frame repeats too", Activity{8}.set(3, 0, 0, 0.9f), 30, {at(20)}, {3}},
      {"more pooled frames than the transcription: the extra ones are ignored",
       Activity{2400}.set(4, 0, 29, 0.9f).set(5, 100, 299, 0.9f), 100, {at(10), at(95)}, {4, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(assignSpeakers(c.words, c.activity.p, c.activity.frames, c.encoderFrames, S), c.expected) << c.name;
  }
}

// The 17 frames form blocks 0 to 7, 8 to 15 and 16 alone. Column 0 then averages 28 / 8 = 3.5, 92
// / 8 = 11.5 and 16 / 1 = 16.
TEST(TranscribeLiteSpeakers, PoolsBlocksOfEightFramesIntoTheirMean) {
  // Column 0 holds the frame's index, column 7 one everywhere.
  std::vector<float> p(17 * S, 0.0f);
  for (int f = 0; f < 17; ++f) {
    p[f * S] = float(f);
    p[f * S + 7] = 1.0f;
  }
  const auto pooled = poolSpeakerActivity(p, 17, S, 8);
  ASSERT_EQ(pooled.size(), 3 * S);
  EXPECT_FLOAT_EQ(pooled[0], 3.5f);
  EXPECT_FLOAT_EQ(pooled[S], 11.5f);
  EXPECT_FLOAT_EQ(pooled[2 * S], 16.0f);  // a block of one frame
  // Dividing the short block by 8 instead of its own length would give 0.125 here.
  EXPECT_FLOAT_EQ(pooled[2 * S + 7], 1.0f);
}

TEST(TranscribeLiteSpeakers, RefusesFewerProbabilitiesThanFrames) {
  // Ten frames of 8 columns need 80 values; 79 is the smallest shortfall.
  const std::vector<float> p(10 * S - 1, 0.0f);
  EXPECT_THROW(assignSpeakers(std::vector<Word>{at(0)}, p, 10, 2, S), std::invalid_argument);
}

TEST(TranscribeLiteSpeakers, AttachesSpeakersUpToTheShorterList) {
  const std::vector<Word> words = {{"a", 0.0, std::nullopt}, {"b", 0.5, std::nullopt}, {"c", 1.0, std::nullopt}};
  // Two labels for three words leave out "c"; the check after it has one word for two labels and
  // leaves 3 unused.
  EXPECT_EQ(attachSpeakers(words, std::vector<int>{1, 0}),
            (std::vector<Word>{{"a", 0.0, 1}, {"b", 0.5, 0}}));
  EXPECT_EQ(attachSpeakers(std::span(words).first(1), std::vector<int>{2, 3}), (std::vector<Word>{{"a", 0.0, 2}}));
}

}  // namespace
}  // namespace sonwick
