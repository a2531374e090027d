/*
 * Checks the extractor and its tables in two ways: against reference arrays read from fixture
 * files, and against properties that can be worked out by hand. The hand-made cases cover frame
 * counts at rounding edges, silence, the shape of the window and filterbank, and the sharing of
 * one table object between threads. Sizes are asserted before reference arrays are indexed by
 * them.
 */
#include "speech/tts/luxtts/LuxTtsMelExtractor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <thread>

#include "speech/tts/luxtts/LuxTtsMelTables.h"

namespace sonwick {
namespace {

std::vector<float> readFloats(const std::string& name) {
  // Opening at the end makes tellg the file's size in bytes, from which the float count follows.
  // The values are raw floats in the machine's own byte order.
  std::ifstream in(std::string(LUXTTS_FIXTURES) + "/mel/" + name, std::ios::binary | std::ios::ate);
  std::vector<float> values(static_cast<std::size_t>(in.tellg()) / sizeof(float));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(float)));
  return values;
}

// Half a hop is added before dividing, so 127 samples give 255 / 256 = 0 frames and 128 give 1,
// while 383 and 384 straddle the next step. Running extract as well ties its output size to
// frameCount, and the short inputs exercise the clamped padding.
TEST(LuxTtsMelExtractor, CountsFramesAtTheHalfHopEdges) {
  const std::pair<int, int> cases[] = {{0, 0}, {127, 0}, {128, 1}, {383, 1}, {384, 2}, {2560, 10}, {120000, 469}};
  const LuxTtsMelExtractor extractor;
  for (const auto& [samples, frames] : cases) {
    EXPECT_EQ(LuxTtsMelExtractor::frameCount(samples), frames) << samples;
    std::vector<float> audio(static_cast<std::size_t>(samples), 0.01F);
    EXPECT_EQ(extractor.extract(audio).size(), static_cast<std::size_t>(frames)) << samples;
  }
}

TEST(LuxTtsMelExtractor, MatchesTheNumpyReference) {
  const auto signal = readFloats("signal.f32");
  const auto reference = readFloats("mel.f32");
  const auto frames = LuxTtsMelExtractor().extract(signal);
  // The reference is flat, 100 values per frame in frame order, so a size mismatch has to stop the
  // test before the indexing below.
  ASSERT_EQ(frames.size() * 100, reference.size());
  double worst = 0;
  for (std::size_t t = 0; t < frames.size(); ++t) {
    for (std::size_t b = 0; b < 100; ++b) worst = std::max(worst, std::fabs(double(frames[t][b]) - reference[t * 100 + b]));
  }
  EXPECT_LT(worst, 2e-3);  // float spectra against double ones, in the log domain
}

TEST(LuxTtsMelExtractor, SilenceSitsOnTheFloorEverywhere) {
  const std::vector<float> silence(1000, 0.0F);
  for (const auto& frame : LuxTtsMelExtractor().extract(silence)) {
    // Silence has zero magnitude in each bin, so each band falls to the floor, and ln(1e-7) is
    // about -16.118095.
    for (const float value : frame) EXPECT_NEAR(value, -16.118095F, 1e-4);
  }
}

TEST(LuxTtsMelTables, WindowAndFilterbankMatchTheReferenceAndTheirShape) {
  const auto window = luxTtsHannWindow(1024);
  EXPECT_EQ(window[0], 0.0F);
  EXPECT_FLOAT_EQ(window[512], 1.0F);
  EXPECT_NEAR(window[256], 0.5F, 1e-6);
  EXPECT_NEAR(window[768], 0.5F, 1e-6);
  // The window is periodic: its mirror image pairs k with 1024 - k, so index 0 has no partner and
  // the loop starts at 1.
  for (int k = 1; k < 512; ++k) EXPECT_NEAR(window[1024 - k], window[k], 1e-6) << k;
  EXPECT_TRUE(luxTtsHannWindow(0).empty());
  const auto referenceWindow = readFloats("window.f32");
  for (std::size_t i = 0; i < 1024; ++i) EXPECT_NEAR(window[i], referenceWindow[i], 1e-6);

  const auto bank = luxTtsMelFilterbank(1024, 100, 24000);
  // 100 bands of 513 bins each, stored band after band.
  ASSERT_EQ(bank.size(), 51300u);
  const auto referenceBank = readFloats("filterbank.f32");
  for (std::size_t i = 0; i < bank.size(); ++i) ASSERT_NEAR(bank[i], referenceBank[i], 1e-6) << i;
  for (int b = 0; b < 100; ++b) {
    // Bin 0 is 0 Hz, which is the lower edge of band 0 and below that of the others, so it carries
    // no weight.
    EXPECT_EQ(bank[static_cast<std::size_t>(b) * 513], 0.0F) << b;
    int nonZero = 0;
    for (int j = 0; j < 513; ++j) {
      const float w = bank[static_cast<std::size_t>(b) * 513 + j];
      EXPECT_GE(w, 0.0F);
      EXPECT_LE(w, 1.0F);
      nonZero += w > 0;
    }
    EXPECT_GE(nonZero, 1) << b;
    if (b == 0) EXPECT_EQ(nonZero, 1);
  }
  // Bin 1 lies at 23.44 Hz, between the centre of band 0 near 20.38 Hz and its upper edge near
  // 41.35 Hz: (41.35 - 23.44) / 20.97 is about 0.854. Bin 2, at 46.88 Hz, is already outside,
  // hence the single non-zero bin.
  EXPECT_NEAR(bank[1], 0.854F, 1e-3);
  // Each band's bins run from its first positive weight to its last one.
  const auto& tables = LuxTtsMelTables::shared();
  ASSERT_EQ(tables.bandBins.size(), 100u);
  for (std::size_t b = 0; b < 100; ++b) {
    const auto [first, last] = tables.bandBins[b];
    const float* weights = tables.filterbank.data() + b * 513;
    ASSERT_TRUE(first >= 0 && first < last && last <= 513) << b;
    EXPECT_GT(weights[first], 0.0F) << b;
    EXPECT_GT(weights[last - 1], 0.0F) << b;
    for (int j = 0; j < 513; ++j) {
      if (j < first || j >= last) EXPECT_EQ(weights[j], 0.0F) << b << " " << j;
    }
  }
}

TEST(LuxTtsMelTables, AreBuiltOnceForEveryThread) {
  std::vector<const LuxTtsMelTables*> seen(8);
  std::vector<std::thread> threads;
  // Each thread writes only its own slot, so the vector needs no lock; equal addresses then show
  // that one object was built.
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &LuxTtsMelTables::shared(); });
  for (auto& thread : threads) thread.join();
  for (const auto* tables : seen) EXPECT_EQ(tables, seen[0]);
}

}  // namespace
}  // namespace sonwick
