#include "speech/tts/chatterbox/ChatterboxAlignmentAnalyzer.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

constexpr int eos = 3;
constexpr float forbidden = -32768.0F;

// A row over `start + columns` keys with `value` at text column `column` and small values
// elsewhere.
std::vector<float> peakAt(int start, int columns, int column, float value = 1.0F) {
  std::vector<float> row(static_cast<std::size_t>(start + columns), 0.01F);
  row[static_cast<std::size_t>(start + column)] = value;
  return row;
}

// Value i of the attention is 3 * 2^i, so each mean of three is the sum of the powers of two it
// read: it names the head, row and key of every value.
TEST(ChatterboxAlignmentAnalyzer, RowsAreTheMeansOfTheThreeHeadsOfEachQueryRow) {
  constexpr std::size_t context = 4;
  const auto powers = [](std::size_t count) {
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = 3.0F * static_cast<float>(1U << i);
    return values;
  };
  // [3 heads][2 rows][4 keys]: row 0 of head h starts at 8 h, row 1 at 8 h + 4.
  const auto prefill = ChatterboxAlignmentAnalyzer::prefillRows(powers(24), context, 3);
  const std::vector<std::vector<float>> prefillExpected{
      {1 + 256 + 65536, 2 + 512 + 131072, 4 + 1024 + 262144},
      {16 + 4096 + 1048576, 32 + 8192 + 2097152, 64 + 16384 + 4194304}};
  EXPECT_EQ(prefill, prefillExpected);
  // [3 heads][4 keys].
  EXPECT_EQ(ChatterboxAlignmentAnalyzer::decodeRow(powers(12), context, 3),
            (std::vector<float>{1 + 16 + 256, 2 + 32 + 512, 4 + 64 + 1024}));
  EXPECT_EQ(ChatterboxAlignmentAnalyzer::decodeRow(powers(12), context, 4).back(), 8 + 128 + 2048);
}

TEST(ChatterboxAlignmentAnalyzer, ForbidsTheEndUntilTheTextIsNearlyRead) {
  // S = 10: the end is forbidden while the peak column is below 7.
  ChatterboxAlignmentAnalyzer analyzer(2, 12, eos);
  std::vector<float> logits(4, 0.0F);
  analyzer.step(logits, {peakAt(2, 10, 4), peakAt(2, 10, 5)}, 99);
  EXPECT_EQ(logits[eos], forbidden);  // the first call sees column 0 only
  EXPECT_EQ(analyzer.textPosition(), 0);
  for (int call = 1; call <= 7; ++call) {
    std::fill(logits.begin(), logits.end(), 0.0F);
    analyzer.step(logits, {peakAt(2, 10, call)}, call * 10);
    EXPECT_EQ(logits[eos], call < 7 ? forbidden : 0.0F) << call;
  }
  EXPECT_TRUE(analyzer.complete());
}

TEST(ChatterboxAlignmentAnalyzer, TheEarlyEndFollowsTheStepsPeakNotTheTextPosition) {
  // S = 10, an end is forbidden below column 7. After eight steps the position is 0 (peaks at 0)
  // or 7 (peaks walking up); a last peak seven columns away is a jump the position ignores, so
  // the peak and the position then lie on either side of column 7.
  const struct {
    bool walkUp;
    int lastPeak;
    float expected;
  } cases[] = {{false, 7, 0.0F}, {true, 0, forbidden}};
  for (const auto& c : cases) {
    ChatterboxAlignmentAnalyzer analyzer(0, 10, eos);
    std::vector<float> logits(4, 0.0F);
    for (int call = 0; call <= 7; ++call) analyzer.step(logits, {peakAt(0, 10, c.walkUp ? call : 0)}, call);
    const int position = analyzer.textPosition();
    std::fill(logits.begin(), logits.end(), 0.0F);
    analyzer.step(logits, {peakAt(0, 10, c.lastPeak)}, 50);
    EXPECT_EQ(analyzer.textPosition(), position) << c.lastPeak;
    EXPECT_EQ(logits[eos], c.expected) << c.lastPeak;
  }
}

TEST(ChatterboxAlignmentAnalyzer, AnEndIsForbiddenEarlyOnlyForTextsOfSixOrMore) {
  // The first call sees column 0 only, so its peak is at 0: below S - 3 from S = 4 on, but a text
  // of five columns or fewer is never held back.
  const std::pair<int, float> cases[] = {{4, 0.0F}, {5, 0.0F}, {6, forbidden}, {7, forbidden}};
  for (const auto& [columns, expected] : cases) {
    ChatterboxAlignmentAnalyzer analyzer(1, 1 + columns, eos);
    std::vector<float> logits(4, 0.0F);
    analyzer.step(logits, {peakAt(1, columns, 0)}, 0);
    EXPECT_EQ(logits[eos], expected) << columns;
  }
}

TEST(ChatterboxAlignmentAnalyzer, IgnoresJumpsOutsideMinusThreeToSix) {
  ChatterboxAlignmentAnalyzer analyzer(0, 20, eos);
  std::vector<float> logits(4, 0.0F);
  for (int call = 0; call <= 5; ++call) analyzer.step(logits, {peakAt(0, 20, call)}, call);
  EXPECT_EQ(analyzer.textPosition(), 5);
  analyzer.step(logits, {peakAt(0, 20, 1)}, 100);  // -4
  EXPECT_EQ(analyzer.textPosition(), 5);
  analyzer.step(logits, {peakAt(0, 20, 2)}, 101);  // -3
  EXPECT_EQ(analyzer.textPosition(), 2);
  analyzer.step(logits, {peakAt(0, 20, 2)}, 102);
  analyzer.step(logits, {peakAt(0, 20, 9)}, 103);  // +7
  EXPECT_EQ(analyzer.textPosition(), 2);
  analyzer.step(logits, {peakAt(0, 20, 8)}, 104);  // +6
  EXPECT_EQ(analyzer.textPosition(), 8);
}

TEST(ChatterboxAlignmentAnalyzer, ATokenRepeatedTwiceForcesTheEnd) {
  ChatterboxAlignmentAnalyzer analyzer(0, 4, eos);  // S = 4: nothing forbidden
  std::vector<float> logits(4, 1.0F);
  analyzer.step(logits, {peakAt(0, 4, 0)}, 6561);
  analyzer.step(logits, {peakAt(0, 4, 0)}, 7);
  EXPECT_EQ(logits, (std::vector<float>(4, 1.0F)));
  analyzer.step(logits, {peakAt(0, 4, 0)}, 7);
  EXPECT_EQ(logits, (std::vector<float>{forbidden, forbidden, forbidden, 32768.0F}));

  // Two tokens alike are not yet a repetition: the history needs three, so the first token drawn
  // again right after the one before the loop passes; a third alike then forces the end.
  ChatterboxAlignmentAnalyzer fresh(0, 4, eos);
  std::vector<float> same(4, 1.0F);
  fresh.step(same, {peakAt(0, 4, 0)}, 7);
  fresh.step(same, {peakAt(0, 4, 0)}, 7);
  EXPECT_EQ(same, (std::vector<float>(4, 1.0F)));
  fresh.step(same, {peakAt(0, 4, 0)}, 7);
  EXPECT_EQ(same, (std::vector<float>{forbidden, forbidden, forbidden, 32768.0F}));
}

TEST(ChatterboxAlignmentAnalyzer, StepKSeesTheTextColumnsUpToK) {
  // S = 10. Call k sees columns 0 ... k, the later ones count as 0: a peak at k moves the position
  // along, a peak one column further is not seen (every seen column is alike, the first wins).
  for (const int ahead : {0, 1}) {
    ChatterboxAlignmentAnalyzer analyzer(2, 12, eos);
    std::vector<float> logits(4, 0.0F);
    for (int call = 0; call < 6; ++call) {
      analyzer.step(logits, {peakAt(2, 10, call + ahead)}, 100 + call);
      EXPECT_EQ(analyzer.textPosition(), ahead == 0 ? call : 0) << "call " << call << ", ahead " << ahead;
    }
  }
}

// The end is forced once the rows after completion put `perRow` into the last column `rows`
// times.
bool forcedByTail(float perRow, int rows) {
  ChatterboxAlignmentAnalyzer analyzer(0, 4, eos);
  std::vector<float> logits(4, 0.0F);
  int token = 0;
  analyzer.step(logits, {peakAt(0, 4, 0)}, token++);
  for (int call = 1; call <= 3; ++call) analyzer.step(logits, {peakAt(0, 4, call)}, token++);  // complete at 1
  EXPECT_TRUE(analyzer.complete());
  // The row of call 3 already put 1 into the last column (call 2's saw columns 0 ... 2 only).
  for (int i = 0; i < rows; ++i) {
    std::fill(logits.begin(), logits.end(), 0.0F);
    analyzer.step(logits, {peakAt(0, 4, 3, perRow)}, token++);
  }
  return logits[eos] == 32768.0F;
}

TEST(ChatterboxAlignmentAnalyzer, LongTailCountsFromFiveOn) {
  // Completion at call 1 (position 1 >= S - 3); the rows after it are summed.
  EXPECT_TRUE(forcedByTail(2.0F, 2));    // 1 + 2 + 2 = 5
  EXPECT_FALSE(forcedByTail(1.99F, 2));  // 4.98
}

TEST(ChatterboxAlignmentAnalyzer, RepetitionNeedsMoreThanFive) {
  // S = 10: the repetition total adds the largest of the first five columns of each row after
  // completion; the last three columns stay empty, so the long tail does not fire.
  const auto forced = [](float back) {
    ChatterboxAlignmentAnalyzer analyzer(0, 10, eos);
    std::vector<float> logits(4, 0.0F);
    int token = 0;
    for (int call = 0; call <= 7; ++call) analyzer.step(logits, {peakAt(0, 10, call, 0.5F)}, token++);  // complete at 7
    for (int i = 0; i < 2; ++i) {
      std::vector<float> row(10, 0.0F);
      row[0] = back;
      row[5] = back + 1;
      std::fill(logits.begin(), logits.end(), 0.0F);
      analyzer.step(logits, {row}, token++);
    }
    return logits[eos] == 32768.0F;
  };
  EXPECT_FALSE(forced(2.5F));  // 5
  EXPECT_TRUE(forced(2.51F));
}

TEST(ChatterboxAlignmentAnalyzer, ShortRowsArePaddedWithZeros) {
  ChatterboxAlignmentAnalyzer analyzer(2, 12, eos);
  std::vector<float> logits(4, 0.0F);
  analyzer.step(logits, {std::vector<float>(2, 0.0F)}, 1);
  EXPECT_EQ(analyzer.textPosition(), 0);
  EXPECT_EQ(logits[eos], forbidden);
}

}  // namespace
}  // namespace sonwick
