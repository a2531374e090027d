#include <gtest/gtest.h>

#include "speech/tts/frontend/zevizi/ZeviziScalars.h"

namespace sonwick {
namespace {

TEST(ZeviziScalarsTest, Alphanumeric) {
  // ASCII letters and digits; above ASCII the letters and every kind of number.
  for (char32_t c : {U'a', U'Z', U'0', U'9', U'\u00E9', U'\u0416', U'\u4E2D', U'\u0663', U'\u00B2', U'\u00BD', U'\u2167'}) {
    EXPECT_TRUE(zeviziScalars::isAlphanumeric(c)) << static_cast<std::uint32_t>(c);
  }
  for (char32_t c : {U'-', U' ', U'_', U'@', U'\u00A0', U'\u2192', U'\u20AC', U'\u2014', U'\u00B7', U'\U0001F600'}) {
    EXPECT_FALSE(zeviziScalars::isAlphanumeric(c)) << static_cast<std::uint32_t>(c);
  }
  EXPECT_TRUE(zeviziScalars::isAlphabetic(U'\u00E9'));
  EXPECT_FALSE(zeviziScalars::isAlphabetic(U'\u0663'));
}

}  // namespace
}  // namespace sonwick
