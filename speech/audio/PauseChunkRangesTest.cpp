/*
 * Checks the cut positions on signals whose quietest place is known beforehand, and that the
 * pieces join without gaps up to the last sample.
 */
#include "speech/audio/PauseChunkRanges.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sonwick {
namespace {

TEST(PauseChunkRanges, ShortAndEmptyAudio) {
  EXPECT_TRUE(pauseChunkRanges({}, 320000, 160000, 1600).empty());
  const std::vector<float> short_(1000, 0.5f);
  EXPECT_EQ(pauseChunkRanges(short_, 320000, 160000, 1600), (std::vector<SampleRange>{{0, 1000}}));
  EXPECT_EQ(pauseChunkRanges(short_, 0, 160000, 1600), (std::vector<SampleRange>{{0, 1000}}));
}

TEST(PauseChunkRanges, SilenceCutsAtTheEarliestWindowOfTheSearchSpan) {
  const std::vector<float> silence(400000, 0.0f);
  // All windows tie at zero energy, so the first one wins, at 320000 - 160000 = 160000; the
  // remaining 240000 samples fit in one piece.
  EXPECT_EQ(pauseChunkRanges(silence, 320000, 160000, 1600),
            (std::vector<SampleRange>{{0, 160000}, {160000, 400000}}));
}

TEST(PauseChunkRanges, CutsAtTheQuietestWindowAndCoversEverySample) {
  // A tone with one pause of 0.2 s at 15 s: the first piece ends where the pause begins.
  std::vector<float> audio(640000);
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = 0.3f * std::sin(0.2f * static_cast<float>(i));
  // These 3200 zeros hold two silent windows, at 240000 and 241600, both on the 1600-sample grid
  // that starts at 160000; the earlier one is expected.
  for (std::size_t i = 240000; i < 243200; ++i) audio[i] = 0;
  const auto ranges = pauseChunkRanges(audio, 320000, 160000, 1600);
  ASSERT_GE(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], (SampleRange{0, 240000}));
  std::int64_t next = 0;
  for (const auto& range : ranges) {
    EXPECT_EQ(range.begin, next);
    EXPECT_LE(range.end - range.begin, 320000);
    next = range.end;
  }
  EXPECT_EQ(next, 640000);
}

TEST(PauseChunkRanges, WithoutRoomForAWindowCutsInTheMiddleOfTheSpan) {
  const std::vector<float> audio(100, 1.0f);
  // The span is 30 to 40, too short for a window of 20, so the cut is (30 + 40) / 2 = 35.
  EXPECT_EQ(pauseChunkRanges(audio, 40, 10, 20).front(), (SampleRange{0, 35}));
}

}  // namespace
}  // namespace sonwick
