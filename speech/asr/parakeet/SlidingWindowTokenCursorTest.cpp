// The token cursor's checks: each condition a revision must meet, broken alone, ends the lineage.
#include "speech/asr/parakeet/SlidingWindowTokenCursor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

using quillory::testing::throwsError;

// Token text and id are fixed because the cursor reads only the times and the confidence; the
// default confidence lies inside the accepted range.
TokenTiming timing(double start, double end, float confidence = 0.9f) { return {"\u2581a", 7, start, end, confidence}; }

TEST(SlidingWindowTokenCursor, ARevisionThatDoesNotFollowEndsTheLineage) {
  struct Case {
    const char* name;
    std::int64_t previous, retained;
    std::vector<TokenTiming> tokens;
    std::int64_t stable;
    SampleInterval window, center;
  };
  // The cursor holds 3 tokens, 1 stable, after the window [0, 208000) with centre [16000, 176000).
  const std::vector<TokenTiming> one{timing(11.0, 11.1)};
  // The new centre starts where the last one ended, at 176000, while the windows overlap from
  // 144000 to 208000. The centre may reach the window's very end.
  const SampleInterval window{144000, 352000}, center{176000, 352000};
  // A NaN end makes `start > end` false, so only the finiteness check can reject it.
  const double nan = std::nan("");
  // Most counts and positions miss their limit by one. Values that depend on each other move
  // together: a centre starting at 15999 needs a window starting at 0, or it would fail for lying
  // before its window instead.
  const std::vector<Case> broken = {
      {"previous count is not the cursor's", 2, 2, one, 1, window, center},
      {"window before the recording", 3, 3, one, 1, {-1, 352000}, center},
      {"centre before the window", 3, 3, one, 1, {176001, 352000}, center},
      {"stable count past the tokens", 3, 3, one, 5, window, center},
      {"more retained than there were", 3, 4, one, 1, window, center},
      {"retained below the stable tokens", 3, 0, one, 1, window, center},
      {"stable count goes back", 3, 3, one, 0, window, center},
      {"centre start goes back", 3, 3, one, 1, {0, 352000}, {15999, 352000}},
      {"centre end goes back", 3, 3, one, 1, window, {176000, 175999}},
      {"negative start", 3, 3, {timing(-0.01, 11.1)}, 1, window, center},
      {"start after end", 3, 3, {timing(11.2, 11.1)}, 1, window, center},
      {"end not finite", 3, 3, {timing(11.0, nan)}, 1, window, center},
      {"start not finite", 3, 3, {timing(std::numeric_limits<double>::infinity(), 12)}, 1, window, center},
      {"confidence above 1", 3, 3, {timing(11.0, 11.1, 1.01f)}, 1, window, center},
      {"confidence below 0", 3, 3, {timing(11.0, 11.1, -0.01f)}, 1, window, center},
      {"start times go back", 3, 3, {timing(11.0, 11.1), timing(10.9, 11.2)}, 1, window, center},
  };
  const auto lineage = throwsError<SlidingWindowTokenStreamError>(SlidingWindowTokenStreamError::Kind::invalidLineage,
                                                                  "A token revision does not follow the previous one");
  // Leaves ordinal 1, count 3 and stable 1. The first revision has to pass 0 for the previous and
  // retained counts, as a new cursor holds nothing.
  const auto fresh = [] {
    SlidingWindowTokenCursor cursor;
    cursor.advance(0, 0, {timing(0.0, 0.2), timing(0.3, 0.4), timing(0.5, 0.6)}, 1, {0, 208000}, {16000, 176000});
    return cursor;
  };
  // Each case gets its own cursor, so none depends on what an earlier one did. All failures carry
  // the same kind and text, so the case name is what tells them apart in the output.
  for (const Case& c : broken) {
    SlidingWindowTokenCursor cursor = fresh();
    EXPECT_THAT([&] { cursor.advance(c.previous, c.retained, c.tokens, c.stable, c.window, c.center); }, lineage)
        << c.name;
  }

  // The same revision with every condition met, at the limits (confidence 0 and 1, equal starts).
  SlidingWindowTokenCursor cursor = fresh();
  // Keeps 1 token, the fewest allowed with 1 stable, and replaces the other two: 1 + 2 leaves the
  // count at 3. The first new token also has zero length, which is accepted.
  const auto revision = cursor.advance(3, 1, {timing(11.0, 11.0, 0.0f), timing(11.0, 11.1, 1.0f)}, 1, window, center);
  EXPECT_EQ(revision.ordinal, 2);
  EXPECT_EQ(cursor.count, 3);
  const auto terminal = cursor.terminalUpdate();
  EXPECT_TRUE(terminal.revision.isTerminal);
  EXPECT_EQ(terminal.revision.stableTokenCount, 3);
  // These arguments match the closed cursor's count, stable count and ranges, so the terminal flag
  // alone causes the throw.
  EXPECT_THAT([&] { cursor.advance(3, 3, one, 3, window, center); }, lineage);  // after the terminal revision
  EXPECT_THAT([&] { cursor.terminalUpdate(); }, lineage);

  // The terminal revision checks the state it closes.
  const std::vector<std::pair<const char*, void (*)(SlidingWindowTokenCursor&)>> closing = {
      {"fewer tokens than stable", [](SlidingWindowTokenCursor& c) { c.stable = 4; }},
      {"window before the recording", [](SlidingWindowTokenCursor& c) { c.window.lower = -1; }},
      {"centre before the window", [](SlidingWindowTokenCursor& c) { c.window.lower = 16001; }},
      {"centre past the window", [](SlidingWindowTokenCursor& c) { c.window.upper = 175999; }},
  };
  // The fields are edited directly to reach states one step past each limit, such as 4 stable
  // tokens with 3 held, or a window ending at 175999 under a centre ending at 176000.
  for (const auto& [name, breakIt] : closing) {
    SlidingWindowTokenCursor c = fresh();
    breakIt(c);
    EXPECT_THAT([&] { c.terminalUpdate(); }, lineage) << name;
  }
}

}  // namespace
}  // namespace sonwick
