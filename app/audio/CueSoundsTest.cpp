/*
 * Checks length, loudness and fade-out on the samples of both cues, then plays each once through a
 * fake output.
 */
#include "app/audio/CueSounds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/FakeAudioOutput.h"

namespace quillory {
namespace {

TEST(CueSounds, ShortQuietSoundsThroughTheOutput) {
  for (const auto& cue : {CueSounds::makeStartCue(), CueSounds::makeStopCue()}) {
    EXPECT_GT(cue.duration(), 0.05);
    EXPECT_LT(cue.duration(), 0.2);
    float peak = 0;
    for (float s : cue.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f);
    // The envelope peaks at 0.95 squared, so an amplitude of 0.35 gives at most about 0.316.
    EXPECT_LT(peak, 0.5f);
    EXPECT_LT(std::fabs(cue.samples.back()), 0.01f);  // fades out, no click
  }
  audio::FakeAudioOutput output;
  CueSounds cues(output);
  cues.playStart();
  cues.playStop();
  EXPECT_EQ(output.soundsPlayed, 2);
}

}  // namespace
}  // namespace quillory
