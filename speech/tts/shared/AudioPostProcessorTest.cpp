#include <gtest/gtest.h>

#include <cmath>

#include "speech/tts/shared/AudioPostProcessor.h"

namespace sonwick {
namespace {

using namespace AudioPostProcessor;

std::vector<float> tone(float hz, float rate, int n) {
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) out[i] = std::sin(6.283185f * hz * i / rate);
  return out;
}

float rms(const std::vector<float>& x, std::size_t from) {
  double sum = 0;
  for (std::size_t i = from; i < x.size(); ++i) sum += x[i] * x[i];
  return static_cast<float>(std::sqrt(sum / (x.size() - from)));
}

TEST(AudioPostProcessorTest, OnePoleFilters) {
  std::vector<float> constant(4, 0.5f);
  removeRumble(constant, 24000, 80);
  EXPECT_EQ(constant, (std::vector<float>{0.5f, 0, 0, 0}));

  std::vector<float> flat(50, 0.25f);
  smoothHighFrequencies(flat, 24000, 10000);
  for (float v : flat) EXPECT_NEAR(v, 0.25f, 1e-6f);

  // Two samples: only the second changes.
  std::vector<float> two = {1.0f, -1.0f};
  removeRumble(two, 24000, 80);
  EXPECT_EQ(two[0], 1.0f);
  const float rc = 1.0f / (80 * 6.283185f), dt = 1.0f / 24000;
  EXPECT_FLOAT_EQ(two[1], rc / (rc + dt) * -2.0f);
  two = {1.0f, -1.0f};
  smoothHighFrequencies(two, 24000, 10000);
  const float rcLow = 1.0f / (10000 * 6.283185f);
  const float a = dt / (rcLow + dt);
  EXPECT_EQ(two[0], 1.0f);
  EXPECT_FLOAT_EQ(two[1], 1.0f * (1 - a) - a);
  std::vector<float> one = {0.7f};
  removeRumble(one, 24000, 80);
  smoothHighFrequencies(one, 24000, 80);
  EXPECT_EQ(one[0], 0.7f);

  // The high-pass keeps speech frequencies and takes out low hum; the low-pass the reverse.
  auto hum = tone(20, 24000, 24000), voice = tone(1000, 24000, 24000);
  removeRumble(hum, 24000, 80);
  removeRumble(voice, 24000, 80);
  EXPECT_LT(rms(hum, 2400), 0.2f);
  EXPECT_GT(rms(voice, 2400), 0.69f);
}

TEST(AudioPostProcessorTest, DeEssShelf) {
  auto x = tone(440, 24000, 200);
  auto y = x;
  deEss(y, 24000, 6000, 0);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i], 1e-5f);

  std::vector<float> two = {1.0f, 1.0f};
  deEss(two, 24000, 6000, -12);
  EXPECT_EQ(two, (std::vector<float>{1.0f, 1.0f}));

  // -12 dB above the shelf: a 10 kHz tone loses most of its level, a 300 Hz tone keeps it.
  auto high = tone(10000, 44100, 44100), low = tone(300, 44100, 44100);
  deEss(high, 44100, 6000, -12);
  deEss(low, 44100, 6000, -12);
  EXPECT_NEAR(rms(high, 1000), 0.7071f * 0.2512f, 0.03f);
  EXPECT_NEAR(rms(low, 1000), 0.7071f, 0.02f);

  // The first sample is filtered too: y0 = b0 x0, with b0 < 1 for a cut.
  std::vector<float> impulse = {1.0f, 0, 0, 0};
  deEss(impulse, 24000, 6000, -12);
  EXPECT_LT(impulse[0], 1.0f);
  EXPECT_GT(impulse[0], 0.0f);
}

// A high shelf passes DC, cuts the top of the band by the whole amount and the corner by half
// of it, whatever the amount.
TEST(AudioPostProcessorTest, DeEssShelfGainsAtDcCornerAndNyquist) {
  const struct {
    float db;
    float corner;   // 10^(db/40)
    float nyquist;  // 10^(db/20)
  } cases[] = {{-3, 0.84140f, 0.70795f}, {-6, 0.70795f, 0.50119f}, {-12, 0.50119f, 0.25119f}, {-20, 0.31623f, 0.1f}};
  const int n = 4000;  // long enough for the transient to die out
  for (const auto& c : cases) {
    std::vector<float> dc(n, 1.0f), corner(n), nyquist(n);
    for (int i = 0; i < n; ++i) {
      corner[i] = static_cast<float>((i % 4 == 1) - (i % 4 == 3));  // a sine at a quarter of the rate
      nyquist[i] = i % 2 ? -1.0f : 1.0f;
    }
    deEss(dc, 24000, 6000, c.db);
    deEss(corner, 24000, 6000, c.db);
    deEss(nyquist, 24000, 6000, c.db);
    EXPECT_NEAR(dc.back(), 1.0f, 2e-4f) << c.db;
    // Two samples a quarter of a period apart give the amplitude of the sine whatever its phase.
    EXPECT_NEAR(std::hypot(corner[n - 2], corner[n - 1]), c.corner, 2e-4f) << c.db;
    EXPECT_NEAR(std::abs(nyquist.back()), c.nyquist, 2e-4f) << c.db;
  }
}

TEST(AudioPostProcessorTest, ChainAppliesOnlyWhatIsAsked) {
  auto input = tone(7000, 24000, 300);
  auto rumbleOnly = input;
  removeRumble(rumbleOnly, 24000, 80);
  for (float amount : {0.0f, 0.5f, 3.0f}) {
    auto chained = input;
    applyTtsPostProcessing(chained, 24000, amount, false);
    EXPECT_EQ(chained, rumbleOnly) << amount;
  }
  auto expected = input;
  removeRumble(expected, 24000, 80);
  deEss(expected, 24000, 6000, -6);
  smoothHighFrequencies(expected, 24000, 10000);
  auto chained = input;
  applyTtsPostProcessing(chained, 24000, -6, true);
  EXPECT_EQ(chained, expected);
}

}  // namespace
}  // namespace sonwick
