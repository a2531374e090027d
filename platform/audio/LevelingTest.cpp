/*
 * Checks the level measurement and the gain rule on exact numbers, then the whole rewrite on real
 * files in a temporary folder. The file tests encode a signal, run boostQuietRecording() and look
 * at the returned gain, the format and what is left in the folder.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/Leveling.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory::audio {
namespace {

TEST(Leveling, SpeechLevelAveragesTheLoudestTenthOfWindows) {
  // 16 kHz: 320-sample windows. 19 windows use the loudest one; 20 use the loudest two.
  std::vector<float> samples(19 * 320, 0.0f);
  std::fill(samples.begin(), samples.begin() + 320, 0.5f);
  std::fill(samples.begin() + 320, samples.begin() + 640, 0.1f);
  EXPECT_NEAR(speechLevel(samples.data(), samples.size(), 16000), 0.5, 1e-6);
  // The twentieth window is silent, yet it raises the loudest tenth from one window to two, so the
  // 0.1 window now counts: the mean of 0.25 and 0.01 is 0.13, and its root about 0.36.
  samples.resize(20 * 320, 0.0f);
  EXPECT_NEAR(speechLevel(samples.data(), samples.size(), 16000), std::sqrt((0.25 + 0.01) / 2), 1e-6);
  // A last short window is measured over its own length; no samples give 0.
  std::vector<float> shortTail(330, 0.0f);
  // Only the last 10 samples sound, and they form a window of their own. Divided by 320 instead of
  // 10, their energy would give about 0.05.
  std::fill(shortTail.begin() + 320, shortTail.end(), 0.3f);
  EXPECT_NEAR(speechLevel(shortTail.data(), shortTail.size(), 16000), 0.3, 1e-6);
  EXPECT_EQ(speechLevel(nullptr, 0, 16000), 0);
}

// The first case is limited by the level: 0.9 / 0.05 is 18 but 0.1 / 0.01 is 10. The last two have
// a zero level, which must give 1 and not a division by zero.
TEST(Leveling, GainRule) {
  struct {
    float peak, level, gain;
  } cases[] = {
      {0.05f, 0.01f, 10}, {0.3f, 0.05f, 2}, {0.6f, 0.09f, 1},   // 1.11 is below 1.25: untouched
      {0.02f, 0.002f, 16},                                      // capped
      {0.08f, 0.08f, 1.25f}, {0.1f, 0.0806452f, 1},             // 1.25 applies, 1.24 does not
      {0, 0, 1}, {0.5f, 0, 1},
  };
  for (auto c : cases) EXPECT_NEAR(levelingGain(c.peak, c.level), c.gain, 1e-5) << c.peak << " " << c.level;
}

TEST(Leveling, QuietRecordingIsRewrittenInItsOwnFormat) {
  files::PrivateTempDir dir;
  for (auto settings : {EncoderSettings::compressedTake(), EncoderSettings::liveTake()}) {
    auto path = dir.path() / (settings.codec == AudioCodec::Aac ? "take.m4a" : "take.wav");
    DecodedAudio quiet{settings.sampleRate, 1, {}};
    for (int i = 0; i < settings.sampleRate; ++i) {
      quiet.samples.push_back(0.01f * float(std::sin(2 * M_PI * 300 * i / settings.sampleRate)));
    }
    writeAudioFile(path, settings, quiet);
    float gain = boostQuietRecording(path);
    // The RMS is about 0.00707, so the gain is about 14.1, under the cap of 16; the peak alone
    // would allow 90. The tolerance leaves room for what encoding changes.
    EXPECT_NEAR(gain, 0.1 / (0.01 / std::sqrt(2.0)), 0.8);  // level is the sine's RMS
    auto info = probeAudioFile(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, settings.sampleRate);
    EXPECT_EQ(info->codec, settings.codec == AudioCodec::Aac ? "aac" : "pcm_s16le");
    // Loud enough now: a second pass leaves it alone.
    EXPECT_EQ(boostQuietRecording(path), 1);
  }
  for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // rfind() with position 0 matches only at the start of the name, so this fails for a leftover
    // temporary file.
    EXPECT_NE(entry.path().filename().string().rfind("leveled-", 0), 0u);
  }
}

TEST(Leveling, SilenceEmptyAndUnreadableFilesAreLeftAlone) {
  files::PrivateTempDir dir;
  auto silent = dir.path() / "silent.wav";
  writeAudioFile(silent, EncoderSettings::liveTake(), DecodedAudio{24000, 1, std::vector<float>(24000)});
  // The unchanged time shows that silence is not even rewritten with a gain of 1.
  auto before = std::filesystem::last_write_time(silent);
  EXPECT_EQ(boostQuietRecording(silent), 1);
  EXPECT_EQ(std::filesystem::last_write_time(silent), before);
  EXPECT_EQ(boostQuietRecording(dir.path() / "missing.m4a"), 1);
}

}  // namespace
}  // namespace quillory::audio
