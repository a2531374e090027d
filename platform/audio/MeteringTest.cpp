/*
 * Checks the level and power functions of Metering.h against values worked out by hand, including
 * silence, full scale and empty input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/Metering.h"

namespace quillory::audio {
namespace {

TEST(Metering, MeterLevelFollowsPowerWithAFloor) {
  struct {
    float db;
    float level;
  } cases[] = {{-160, 0.03f}, {-60, 0.03f}, {-35, 0.1f}, {0, 1}, {6, 1}};
  for (auto c : cases) EXPECT_NEAR(meterLevel(c.db), c.level, 1e-6) << c.db;
}

TEST(Metering, AveragePowerAndChunkLevel) {
  std::vector<float> half(100, 0.5f);
  // A constant 0.5 has an RMS of 0.5, and 20 * log10(0.5) is -6.0206 dB.
  EXPECT_NEAR(averagePowerDb(half.data(), half.size()), -6.0206, 1e-3);
  EXPECT_EQ(averagePowerDb(nullptr, 0), -160);

  PowerMeter meter;
  meter.add(half.data(), half.size());
  EXPECT_NEAR(meter.takeAveragePowerDb(), -6.0206, 1e-3);
  EXPECT_EQ(meter.takeAveragePowerDb(), -160);  // nothing since the last reading

  auto chunk = [](std::int16_t value) { return std::vector<std::int16_t>(480, value); };
  EXPECT_EQ(chunkLevel(chunk(0).data(), 480), 0);
  // 3277 / 32768 is about 0.1, so 0.4 is four times the RMS; 8192 just reaches 1, and -32768 shows
  // that louder chunks stay there.
  EXPECT_NEAR(chunkLevel(chunk(3277).data(), 480), 0.4, 1e-3);  // RMS 0.1 of full scale
  EXPECT_EQ(chunkLevel(chunk(8192).data(), 480), 1);           // RMS 0.25
  EXPECT_EQ(chunkLevel(chunk(-32768).data(), 480), 1);
  EXPECT_EQ(chunkLevel(nullptr, 0), 0);
}

}  // namespace
}  // namespace quillory::audio
