/*
 * Reads the encoder's output back from its bytes: one test checks the header fields as
 * little-endian numbers, the other decodes the samples behind the header.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "speech/audio/AudioWAV.h"

namespace sonwick {
namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened to unsigned before the shift, because a promoted int would be shifted
  // into its sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Needs at least the 44 header bytes, as the unsigned subtraction would wrap below that.
std::vector<std::int16_t> samplesOf(const std::vector<std::uint8_t>& b) {
  std::vector<std::int16_t> out((b.size() - 44) / 2);
  std::memcpy(out.data(), b.data() + 44, out.size() * 2);
  return out;
}

TEST(AudioWAV, WritesTheHeader) {
  auto empty = AudioWAV::data({}, 16000, false);
  ASSERT_EQ(empty.size(), 44u);
  EXPECT_EQ(std::string(empty.begin(), empty.begin() + 4), "RIFF");
  EXPECT_EQ(u32(empty, 4), 36u);
  EXPECT_EQ(std::string(empty.begin() + 8, empty.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(empty, 16), 16u);
  EXPECT_EQ(u32(empty, 20), 0x00010001u);  // PCM, one channel
  EXPECT_EQ(u32(empty, 24), 16000u);
  EXPECT_EQ(u32(empty, 28), 32000u);
  EXPECT_EQ(u32(empty, 32), 0x00100002u);  // 2 bytes per frame, 16 bits
  EXPECT_EQ(std::string(empty.begin() + 36, empty.begin() + 40), "data");
  EXPECT_EQ(u32(empty, 40), 0u);

  auto odd = AudioWAV::data(std::vector<float>(3, 0.f), 22050.7, false);
  EXPECT_EQ(u32(odd, 24), 22050u);
  // The byte rate comes from the unrounded rate: 22050.7 * 2 = 44101.4, truncated, not 2 * 22050.
  EXPECT_EQ(u32(odd, 28), 44101u);
  EXPECT_EQ(u32(odd, 40), 6u);
  EXPECT_EQ(u32(odd, 4), 42u);
  // The rate itself fits 32 bits, but its byte rate of 6e9 does not.
  EXPECT_THROW(AudioWAV::data({}, 3e9, false), std::length_error);
}

TEST(AudioWAV, QuantisesAndNormalises) {
  const float in[] = {1.0f, -1.0f, 0.5f, -0.5f, 2.0f, -2.0f, NAN};
  // 0.5 * 32767 = 16383.5 loses its fraction towards zero, hence 16383 and -16383.
  EXPECT_EQ(samplesOf(AudioWAV::data(in, 16000, false)),
            (std::vector<std::int16_t>{32767, -32767, 16383, -16383, 32767, -32767, 32767}));
  const float quiet[] = {0.5f, -0.25f};
  EXPECT_EQ(samplesOf(AudioWAV::data(quiet, 16000, true)), (std::vector<std::int16_t>{32767, -16383}));
  const float zeros[] = {0.f, 0.f};
  // A peak of zero must not be divided by: 0 / 0 is NaN, which would come out as 32767.
  EXPECT_EQ(samplesOf(AudioWAV::data(zeros, 16000, true)), (std::vector<std::int16_t>{0, 0}));
}

}  // namespace
}  // namespace sonwick
