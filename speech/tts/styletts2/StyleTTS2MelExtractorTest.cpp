#include "speech/tts/styletts2/StyleTTS2MelExtractor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace sonwick {
namespace {

std::vector<float> readFloats(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// The loud signal and its quiet copy, whose band energies lie around the floor added before the
// log (a floor taken as a maximum instead is off by up to log 2 there).
TEST(StyleTTS2MelExtractorTest, MatchesTheNumpyReference) {
  const StyleTTS2MelExtractor extractor;
  for (const std::string name : {"", "quiet_"}) {
    SCOPED_TRACE(name);
    const auto signal = readFloats(std::string(STYLETTS2_FIXTURES) + "/mel/" + name + "signal.f32");
    const auto reference = readFloats(std::string(STYLETTS2_FIXTURES) + "/mel/" + name + "mel.f32");
    ASSERT_EQ(signal.size(), 12000U);
    const auto mel = extractor.compute(signal);
    ASSERT_EQ(mel.frames, 41);
    ASSERT_EQ(mel.mel.size(), reference.size());
    double worst = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) worst = std::max(worst, std::abs(double(mel.mel[i]) - reference[i]));
    // Log values: single against double precision.
    EXPECT_LT(worst, 2e-3);
  }
}

TEST(StyleTTS2MelExtractorTest, FrameCountsAndSilence) {
  const StyleTTS2MelExtractor extractor;
  const float silent = (std::log(0.00001F) + 4.0F) / 4.0F;
  struct Case {
    std::size_t samples;
    int frames;
  } cases[] = {{24000, 81}, {299, 1}, {300, 2}, {0, 1}};
  for (const auto& c : cases) {
    const auto mel = extractor.compute(std::vector<float>(c.samples, 0.0F));
    ASSERT_EQ(mel.frames, c.frames) << c.samples;
    ASSERT_EQ(mel.mel.size(), 80U * static_cast<std::size_t>(c.frames));
    for (const float value : mel.mel) ASSERT_FLOAT_EQ(value, silent) << c.samples;
  }
  EXPECT_NEAR(silent, -1.8782F, 1e-4);
}

TEST(StyleTTS2MelExtractorTest, WindowAndFilterLayout) {
  const StyleTTS2MelExtractor extractor;
  const auto& window = extractor.window();
  ASSERT_EQ(window.size(), 2048U);
  EXPECT_EQ(window[423], 0.0F);
  EXPECT_EQ(window[424], 0.0F);  // the periodic window's first sample
  EXPECT_GT(window[425], 0.0F);
  EXPECT_GT(window[1623], 0.0F);
  EXPECT_EQ(window[1624], 0.0F);
  EXPECT_NEAR(window[424 + 600], 1.0F, 1e-6);
  const int bins = extractor.nFreqBins();
  ASSERT_EQ(bins, 1025);
  for (int m = 0; m < 80; ++m) EXPECT_EQ(extractor.filterbank()[static_cast<std::size_t>(m * bins)], 0.0F) << m;
  // A 1 kHz tone at 24 kHz sits in bin 85.3, which the 16 kHz layout reads as 666.7 Hz: the
  // loudest band is the one (or the neighbour of the one) that weighs bin 85 most.
  std::vector<float> tone(24000);
  for (std::size_t k = 0; k < tone.size(); ++k) tone[k] = 0.5F * std::sin(2 * M_PI * 1000.0 * k / 24000.0);
  const auto mel = extractor.compute(tone);
  int loudest = 0;
  for (int m = 0; m < 80; ++m) {
    if (mel.mel[static_cast<std::size_t>(m * mel.frames + 40)] > mel.mel[static_cast<std::size_t>(loudest * mel.frames + 40)]) loudest = m;
  }
  int nearest = 0;
  for (int m = 0; m < 80; ++m) {
    if (extractor.filterbank()[static_cast<std::size_t>(m * bins + 85)] > extractor.filterbank()[static_cast<std::size_t>(nearest * bins + 85)]) nearest = m;
  }
  EXPECT_NEAR(loudest, nearest, 1);
}

}  // namespace
}  // namespace sonwick
