/*
 * Compares the generators with fixed expected streams, then checks the bounded draw on top of
 * them. Exact rejection cases use a generator with planned values, since a real stream would
 * seldom hit them; range and spread use a seeded xoshiro256**, so each run sees the same numbers.
 */
#include "speech/runtime/SeededRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sonwick {
namespace {

// Two equal 64-bit seeds would fail this by chance about once in 2^64 runs.
TEST(SeededRandomTest, SystemSeedsDiffer) { EXPECT_NE(systemRandomSeed(), systemRandomSeed()); }

TEST(SeededRandomTest, SplitMix64FromSeedZeroGivesThePublishedStream) {
  std::uint64_t state = 0;
  const std::vector<std::uint64_t> published = {0xE220A8397B1DCDAFull, 0x6E789E6AA1B965F4ull, 0x06C45D188009454Full,
                                                0xF88BB8A8724C81ECull, 0x1B39896A51A8749Bull};
  for (std::uint64_t expected : published) EXPECT_EQ(splitMix64Next(state), expected);
  EXPECT_EQ(state, 5 * splitMix64Increment);
}

TEST(SeededRandomTest, XoshiroIsSeededBySplitMix64AndFollowsItsStream) {
  Xoshiro256StarStar zero(0);
  // The four words are the first four SplitMix64 outputs from the seed.
  EXPECT_EQ(zero.state(), (std::array<std::uint64_t, 4>{0xE220A8397B1DCDAFull, 0x6E789E6AA1B965F4ull,
                                                         0x06C45D188009454Full, 0xF88BB8A8724C81ECull}));
  for (std::uint64_t expected : {0x99EC5F36CB75F2B4ull, 0xBF6E1F784956452Aull, 0x1A5F849D4933E6E0ull,
                                 0x6AA594F1262D2D2Cull}) {
    EXPECT_EQ(zero.next(), expected);
  }
  Xoshiro256StarStar a(42), b(42);
  EXPECT_EQ(a.next(), 0x15780B2E0C2EC716ull);
  // Brings b level with a, which has already given one value.
  b.next();
  Xoshiro256StarStar copy = a;  // a copy continues the same stream
  for (int i = 0; i < 100; ++i) {
    const auto next = a.next();
    EXPECT_EQ(b.next(), next);
    EXPECT_EQ(copy.next(), next);
  }
}

// Hands out planned 64-bit values, so that a test chooses which draws the bounded draw rejects.
struct PlannedGenerator {
  std::vector<std::uint64_t> values;
  std::size_t used = 0;
  // at() throws when more values are drawn than planned, so an extra rejection cannot pass
  // unnoticed.
  std::uint64_t next() { return values.at(used++); }
};

TEST(SeededRandomTest, BoundedDrawRejectsOnlyBelowTheThreshold) {
  // For the noise bound 2^24 + 1 the threshold (2^32 - bound) mod bound is 16,776,961.
  constexpr std::uint32_t bound = 16777217;
  // Traced for 2^24: the product is 2^48 + 2^24, so the high half is 65,536 and the low half
  // 16,777,216, below the bound but not below the threshold. For 0xFFFFFFFF the high half is bound
  // - 1, the largest result.
  struct Case {
    const char* what;
    std::vector<std::uint64_t> planned;
    std::uint32_t result;
    std::size_t draws;
  } cases[] = {
      {"low half 0: rejected, the next value is used", {0, 0xFFFFFFFFull}, 16777216, 2},
      {"two rejections in a row", {0, 0, 1ull << 24}, 65536, 3},
      {"low half 2^24, below the bound but not the threshold: kept", {1ull << 24}, 65536, 1},
      {"low half exactly the threshold: kept", {0xFFFFFF01ull}, 16777216, 1},
      {"only the low 32 bits count", {0xABCD000000000000ull | 0xFFFFFFFFull}, 16777216, 1},
      {"low half 1: far above the threshold", {1}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlannedGenerator generator{c.planned};
    EXPECT_EQ(boundedDraw(generator, bound), c.result);
    EXPECT_EQ(generator.used, c.draws);
  }
  PlannedGenerator any{{7}};
  EXPECT_THROW(boundedDraw(any, 0), std::invalid_argument);
}

TEST(SeededRandomTest, BoundedDrawCoversBothEndsAndNothingBeyond) {
  Xoshiro256StarStar generator(7);
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 5000; ++i) {
    const auto value = boundedDraw(generator, 5);
    // Stops the test before a value out of range could index past seen.
    ASSERT_LT(value, 5u);
    ++seen[value];
  }
  // The standard deviation is about 28, so 850 lies more than five of them below the mean.
  for (int count : seen) EXPECT_GT(count, 850);  // about 1000 each
}

}  // namespace
}  // namespace sonwick
