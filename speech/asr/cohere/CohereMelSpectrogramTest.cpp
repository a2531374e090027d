/*
 * Checks the mel front end against a stored reference and against results that can be worked out
 * by hand. Several cases share one front end with the model's settings, which its immutability
 * allows. Counts, zeros and window positions are compared exactly, computed features within a
 * tolerance for float rounding. The reference case needs the macro COHERE_FIXTURES to name the
 * fixture folder at compile time.
 */
#include "speech/asr/cohere/CohereMelSpectrogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace sonwick {
namespace {

// file_size throws for a missing file, so a wrong fixture path fails the test instead of yielding
// empty data.
std::vector<float> readFloats(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> values(std::filesystem::file_size(file) / sizeof(float));
  in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(float)));
  return values;
}

const CohereMelSpectrogram& modelFrontEnd() {
  static const CohereMelSpectrogram mel(CohereMelSpectrogram::forModel());
  return mel;
}

TEST(CohereMelSpectrogram, MatchesTheNumpyReference) {
  const std::filesystem::path folder = std::filesystem::path(COHERE_FIXTURES) / "mel";
  const auto signal = readFloats(folder / "signal.f32");
  const auto expected = readFloats(folder / "cohere.f32");
  const auto out = modelFrontEnd().compute(signal);
  ASSERT_EQ(out.validFrames, 20);
  ASSERT_EQ(out.mel.size(), 128u);
  ASSERT_EQ(expected.size(), 128u * 21);
  double worst = 0;
  for (std::size_t b = 0; b < 128; ++b) {
    ASSERT_EQ(out.mel[b].size(), 21u);
    // The reference lies band after band, 21 frames each: band 2, frame 3 is at 2 * 21 + 3 = 45.
    for (std::size_t t = 0; t < 21; ++t) worst = std::max(worst, std::abs(double(out.mel[b][t]) - expected[b * 21 + t]));
  }
  EXPECT_LT(worst, 2e-3);
}

TEST(CohereMelSpectrogram, CountsFramesAndClearsThoseWithoutAudio) {
  struct Case {
    std::size_t samples;
    std::int64_t valid, frames;
  };
  // Valid frames are samples / 160 rounded down, with one more frame in the output: 159 gives 0
  // and 1, 160 gives 1 and 2. 560000 samples are a full 35 s, whose 3501 frames are one more than
  // the fit below keeps.
  for (const Case c : {Case{0, 0, 1}, Case{159, 0, 1}, Case{160, 1, 2}, Case{1600, 10, 11}, Case{560000, 3500, 3501}}) {
    SCOPED_TRACE(c.samples);
    std::vector<float> audio(c.samples);
    for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = 0.3f * std::sin(0.05f * float(i)) * float(i % 7);
    const auto out = modelFrontEnd().compute(audio);
    EXPECT_EQ(out.validFrames, c.valid);
    EXPECT_EQ(modelFrontEnd().validFrameCount(static_cast<std::int64_t>(c.samples)), c.valid);
    ASSERT_EQ(out.mel.size(), 128u);
    ASSERT_EQ(static_cast<std::int64_t>(out.mel[0].size()), c.frames);
    for (const auto& row : out.mel) {
      for (std::int64_t t = c.valid; t < c.frames; ++t) {
        ASSERT_EQ(row[t], 0.0f);
      }
    }
    // Subtracting the mean of a single frame would leave 0 in every band, so a non-zero value
    // shows that the step was skipped.
    if (c.valid == 1) EXPECT_NE(out.mel[40][0], 0.0f);  // one frame: not normalised
    auto [fitted, length] = CohereMelSpectrogram::padOrTruncate(out.mel, out.validFrames, 3500);
    EXPECT_EQ(fitted[0].size(), 3500u);
    EXPECT_EQ(length, std::min<std::int64_t>(c.valid, 3500));
  }
}

// Silence gives the same logarithm in every frame, so each deviation from the mean is 0. The
// equality check would also fail on a NaN from 0 / 0.
TEST(CohereMelSpectrogram, NormalisesABandWithoutVariationToZero) {
  const auto out = modelFrontEnd().compute(std::vector<float>(1600, 0.0f));
  for (const auto& row : out.mel) {
    for (float v : row) ASSERT_EQ(v, 0.0f);
  }
}

// A click in the very first sample reaches the first frame (without pre-emphasis, which would
// also carry it into the second sample).
TEST(CohereMelSpectrogram, TheFirstSampleIsHeard) {
  std::vector<float> click(1600, 0.0f);
  click[0] = 1.0f;
  auto plain = CohereMelSpectrogram::forModel();
  plain.preemph = 0.0f;
  const auto out = CohereMelSpectrogram(plain).compute(click);
  EXPECT_TRUE(std::any_of(out.mel.begin(), out.mel.end(), [](const auto& row) { return row[0] != 0.0f; }));
}

TEST(CohereMelSpectrogram, TheHopMustBePositive) {
  auto config = CohereMelSpectrogram::forModel();
  config.hopLength = 1;
  EXPECT_NO_THROW(CohereMelSpectrogram{config});
  config.hopLength = 0;
  EXPECT_THROW(CohereMelSpectrogram{config}, std::invalid_argument);
}

TEST(CohereMelSpectrogram, PreEmphasisOfZeroUsesTheSamplesAsTheyAre) {
  std::vector<float> x(4000), emphasised(4000);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.4f * std::sin(0.13f * float(i)) + 0.1f * std::cos(0.9f * float(i));
  emphasised[0] = x[0];
  // The filter by hand: a constant 1, 1, 1 becomes 1, 0.03, 0.03. With pre-emphasis off, this
  // input must give what the model's settings make of x.
  for (std::size_t i = 1; i < x.size(); ++i) emphasised[i] = x[i] - 0.97f * x[i - 1];
  auto plain = CohereMelSpectrogram::forModel();
  plain.preemph = 0.0f;
  const auto a = modelFrontEnd().compute(x);
  const auto b = CohereMelSpectrogram(plain).compute(emphasised);
  for (std::size_t m = 0; m < 128; ++m) {
    for (std::size_t t = 0; t < a.mel[m].size(); ++t) ASSERT_NEAR(a.mel[m][t], b.mel[m][t], 1e-4) << m << " " << t;
  }
}

TEST(CohereMelSpectrogram, RoundsTheWindowUpToAPowerOfTwoAndCentresIt) {
  struct Case {
    std::int64_t winLength, nFFT, firstNonZero;
  };
  // The left padding is (nFFT - winLength) / 2 rounded down, and the window's own first value is
  // 0: for 400 that is 56 zeros plus one, so index 57; for 513 it is 255 plus one. A window of 1
  // has no non-zero value, marked by -1.
  for (const Case c : {Case{400, 512, 57}, Case{512, 512, 1}, Case{513, 1024, 256}, Case{1, 1, -1}}) {
    SCOPED_TRACE(c.winLength);
    auto config = CohereMelSpectrogram::forModel();
    config.winLength = c.winLength;
    const CohereMelSpectrogram mel(config);
    EXPECT_EQ(mel.nFFT(), c.nFFT);
    ASSERT_EQ(static_cast<std::int64_t>(mel.paddedWindow().size()), c.nFFT);
    const auto& w = mel.paddedWindow();
    const auto first = std::find_if(w.begin(), w.end(), [](float v) { return v != 0.0f; });
    EXPECT_EQ(first == w.end() ? -1 : first - w.begin(), c.firstNonZero);
  }
  EXPECT_THROW(CohereMelSpectrogram({16000, 400, 0, 128, 0, 8000, 0.97f, 2, 1e-5f, 1e-5f}), std::invalid_argument);
}

TEST(CohereMelSpectrogram, PadsOrCutsToTheFixedWidth) {
  std::vector<std::vector<float>> rows(3, std::vector<float>(10, 1.0f));
  auto [cut, cutLength] = CohereMelSpectrogram::padOrTruncate(rows, 10, 4);
  EXPECT_EQ(cut[2].size(), 4u);
  EXPECT_EQ(cutLength, 4);
  auto [padded, paddedLength] = CohereMelSpectrogram::padOrTruncate(rows, 10, 12);
  EXPECT_EQ(padded[1], (std::vector<float>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(paddedLength, 10);
  // Without rows the length is 0, not min(12, 10) = 10.
  auto [none, noneLength] = CohereMelSpectrogram::padOrTruncate({}, 10, 12);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(noneLength, 0);
}

}  // namespace
}  // namespace sonwick
