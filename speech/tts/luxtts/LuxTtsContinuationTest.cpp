#include "speech/tts/luxtts/LuxTtsContinuation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sonwick {
namespace {

namespace cont = LuxTtsContinuation;

// Speech (a constant 0.5) and silence in 10 ms windows at `rate`: e.g. {5, -8, 5} is 5 windows
// of speech, 8 of silence, 5 of speech.
std::vector<float> windows(std::initializer_list<int> pattern, int rate) {
  std::vector<float> samples;
  for (const int run : pattern) samples.insert(samples.end(), static_cast<std::size_t>(std::abs(run) * rate / 100), run > 0 ? 0.5F : 0.0F);
  return samples;
}

TEST(LuxTtsContinuation, FindsSpeechRunsOfFiftyMillisecondsOrMore) {
  for (const int rate : {48000, 24000}) {
    const auto speech = cont::speechRuns(windows({-3, 5, -8, 4, -8, 6}, rate), rate);
    EXPECT_EQ(speech.windowSize, rate / 100);
    // The 4-window burst is too short to be speech, so it does not split the silence.
    EXPECT_EQ(speech.runs, (std::vector<std::pair<int, int>>{{3, 8}, {28, 34}}));
    EXPECT_EQ(cont::pauseCount(speech, rate), 1);
  }
  EXPECT_TRUE(cont::speechRuns(std::vector<float>(4800, 0.0F), 48000).runs.empty());
  EXPECT_EQ(cont::pauseCount(cont::speechRuns(std::vector<float>(4800, 0.0F), 48000), 48000), 0);
  // At 100 Hz and below a window is one sample.
  for (const int rate : {1, 50, 99, 100}) {
    const auto slow = cont::speechRuns(std::vector<float>{0, 0, 0.5F, 0.5F, 0.5F, 0.5F, 0.5F, 0, 0}, rate);
    EXPECT_EQ(slow.windowSize, 1) << rate;
    EXPECT_EQ(slow.runs, (std::vector<std::pair<int, int>>{{2, 7}})) << rate;
  }
  EXPECT_EQ(cont::speechRuns({}, 48000).windowSize, 1);
  EXPECT_EQ(cont::speechRuns(std::vector<float>(10, 1.0F), 0).windowSize, 1);
  EXPECT_EQ(cont::speechRuns(std::vector<float>(100, 1.0F), 48000).windowSize, 480);  // less than a window
  // A clip ending inside speech closes its run at the last whole window; a partial one is ignored.
  auto open = windows({-2, 6}, 48000);
  open.resize(open.size() + 100, 0.5F);
  EXPECT_EQ(cont::speechRuns(open, 48000).runs, (std::vector<std::pair<int, int>>{{2, 8}}));
}

TEST(LuxTtsContinuation, CountsAPauseFromEightyMilliseconds) {
  EXPECT_EQ(cont::pauseCount(cont::speechRuns(windows({5, -8, 5}, 48000), 48000), 48000), 1);
  EXPECT_EQ(cont::pauseCount(cont::speechRuns(windows({5, -7, 5}, 48000), 48000), 48000), 0);
  // Level matters relative to the peak: -44 dB is speech, -46 dB silence.
  auto quiet = windows({5, 8, 5}, 48000);
  for (std::size_t i = 2400; i < 2400 + 3840; ++i) quiet[i] = 0.5F * std::pow(10.0F, -46.0F / 20);
  EXPECT_EQ(cont::pauseCount(cont::speechRuns(quiet, 48000), 48000), 1);
  for (std::size_t i = 2400; i < 2400 + 3840; ++i) quiet[i] = 0.5F * std::pow(10.0F, -44.0F / 20);
  EXPECT_EQ(cont::pauseCount(cont::speechRuns(quiet, 48000), 48000), 0);
  // The peak is every sample's: a click of 1.0 makes that gap -50 dB, on each of the first 18
  // samples (every lane of the first two groups of eight and the one after them) and one past the
  // last whole window.
  for (std::size_t at = 0; at <= 18; ++at) {
    auto clicked = quiet;
    if (at < 18) clicked[at] = 1.0F;
    else clicked.push_back(1.0F);
    EXPECT_EQ(cont::pauseCount(cont::speechRuns(clicked, 48000), 48000), 1) << at;
  }
}

TEST(LuxTtsContinuation, PausePositionsOfATextAndTheirSpans) {
  EXPECT_EQ(cont::pauseFractions("Wait... what"), (std::vector<double>{4.0 / 12}));
  EXPECT_EQ(cont::pauseFractions("(a)"), (std::vector<double>{0.0, 2.0 / 3}));
  EXPECT_TRUE(cont::pauseFractions("\u201Cquoted\u201D, and. done").empty());
  EXPECT_EQ(cont::pauseFractions("a\u2026 \"b\""), (std::vector<double>{1.0 / 6, 3.0 / 6, 5.0 / 6}));
  EXPECT_EQ(cont::pauseFractions("\u00E9...."), (std::vector<double>{1.0 / 5}));  // graphemes, one run of three
  EXPECT_TRUE(cont::pauseFractions(".a.").empty());  // three marks in a row only
  for (const char* text : {"a..", "ab..", "."}) EXPECT_TRUE(cont::pauseFractions(text).empty()) << text;  // two at the end
  // Every mark of a pause the phonemes do not show, and look-alikes that are none.
  for (const std::string mark : {"\u2026", "\"", "(", ")", "[", "]", "\u00AB", "\u00BB"}) {
    EXPECT_EQ(cont::pauseFractions("a" + mark), (std::vector<double>{0.5})) << mark;
  }
  for (const std::string mark : {"{", "}", "\u2039", "\u203A", "'", "\u00BC"}) {
    EXPECT_TRUE(cont::pauseFractions("a" + mark).empty()) << mark;
  }

  EXPECT_EQ(cont::allowedPausesPerSpan({83, 84, 83}, {0.5}), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(cont::allowedPausesPerSpan({10, 10}, {0.0, 0.49, 0.5, 0.999}), (std::vector<int>{2, 2}));
  EXPECT_EQ(cont::allowedPausesPerSpan({10, 10}, {1.5}), (std::vector<int>{0, 1}));
  EXPECT_EQ(cont::allowedPausesPerSpan({0, 0}, {0.5}), (std::vector<int>{0, 0}));
}

TEST(LuxTtsContinuation, SpanLimitFromTheSlotsAndThePromptsPace) {
  EXPECT_EQ(cont::spanTokenLimit(200, 20, 1.0), 46);
  EXPECT_EQ(cont::spanTokenLimit(469, 50, 1.0), 49);
  EXPECT_EQ(cont::spanTokenLimit(469, 30, 1.0), 29);
  EXPECT_EQ(cont::spanTokenLimit(100, 100, 1.0), 102);
  EXPECT_EQ(cont::spanTokenLimit(100, 200, 1.0), 55);
  EXPECT_EQ(cont::spanTokenLimit(100, 253, 1.0), 2);
  EXPECT_EQ(cont::spanTokenLimit(100, 254, 1.0), 1);
  EXPECT_EQ(cont::spanTokenLimit(100, 255, 1.0), 1);
  EXPECT_EQ(cont::spanTokenLimit(0, 0, 1.0), 102);
  // Without prompt frames or prompt tokens the pace is unknown: the slots alone limit a span.
  EXPECT_EQ(cont::spanTokenLimit(0, 20, 1.0), 102);
  EXPECT_EQ(cont::spanTokenLimit(200, 0, 1.0), 102);
  EXPECT_EQ(cont::spanTokenLimit(200, 20, 0.0), 102);
  // One prompt frame is a pace too: 468 x 0.15 frames over one token.
  EXPECT_EQ(cont::spanTokenLimit(1, 1, 0.15), 70);
  // A faster speech fits more tokens in the frame budget, a slower one fewer.
  EXPECT_EQ(cont::spanTokenLimit(200, 20, 2.0), 93);
  EXPECT_EQ(cont::spanTokenLimit(200, 20, 0.5), 23);
  EXPECT_EQ(cont::spanTokenLimit(200, 20, 3.0), 102);
}

TEST(LuxTtsContinuation, BalancedSpansPreferBreakTokensNearTheIdealCut) {
  std::vector<int> ids(250);
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int>(i);
  const auto sizes = [](const std::vector<std::vector<int>>& spans) {
    std::vector<std::size_t> out;
    for (const auto& span : spans) out.push_back(span.size());
    return out;
  };
  EXPECT_EQ(sizes(cont::balancedSpans(ids, 100, {})), (std::vector<std::size_t>{83, 84, 83}));
  EXPECT_EQ(sizes(cont::balancedSpans(ids, 100, {89})), (std::vector<std::size_t>{90, 80, 80}));
  // Two break tokens at equal distance from the ideal cut 83: the earlier cut wins.
  EXPECT_EQ(sizes(cont::balancedSpans(ids, 100, {79, 85})), (std::vector<std::size_t>{80, 85, 85}));
  // A break just outside the window (cut 57) is not taken.
  EXPECT_EQ(sizes(cont::balancedSpans(ids, 100, {56})), (std::vector<std::size_t>{83, 84, 83}));
  const auto spans = cont::balancedSpans(ids, 100, {});
  std::vector<int> joined;
  for (const auto& span : spans) joined.insert(joined.end(), span.begin(), span.end());
  EXPECT_EQ(joined, ids);
  EXPECT_TRUE(cont::balancedSpans({}, 10, {}).empty());
  EXPECT_EQ(cont::balancedSpans({1, 2, 3}, 3, {}), (std::vector<std::vector<int>>{{1, 2, 3}}));
  EXPECT_EQ(sizes(cont::balancedSpans({1, 2, 3, 4, 5}, 1, {})), (std::vector<std::size_t>{1, 1, 1, 1, 1}));
  EXPECT_EQ(sizes(cont::balancedSpans(std::vector<int>(102, 0), 49, {})), (std::vector<std::size_t>{34, 34, 34}));
}

TEST(LuxTtsContinuation, PausesASpanAsksForAndWhetherItEndsAtOne) {
  const cont::TokenSet pauses{2, 3};
  const cont::TokenSet boundaries{1, 2, 3};  // 1 is the word space
  EXPECT_EQ(cont::interiorPauseCount({5, 2, 5, 3, 5, 2, 1}, pauses, boundaries), 2);
  EXPECT_EQ(cont::interiorPauseCount({1, 2, 1, 2}, pauses, boundaries), 0);
  EXPECT_EQ(cont::interiorPauseCount({5, 2, 1, 2}, pauses, {}), 2);
  EXPECT_EQ(cont::interiorPauseCount({3, 5, 2, 5}, pauses, boundaries), 2);  // the first token counts too
  EXPECT_TRUE(cont::endsAtPause({5, 2, 1, 1}, pauses, boundaries));
  EXPECT_TRUE(cont::endsAtPause({1, 2, 1}, pauses, boundaries));
  EXPECT_TRUE(cont::endsAtPause({2, 1, 1}, pauses, boundaries));  // the pause is the span's first token
  EXPECT_TRUE(cont::endsAtPause({3}, pauses, boundaries));
  EXPECT_FALSE(cont::endsAtPause({2, 5, 1}, pauses, boundaries));
  EXPECT_FALSE(cont::endsAtPause({1, 1}, pauses, boundaries));
  EXPECT_FALSE(cont::endsAtPause({}, pauses, boundaries));
}

TEST(LuxTtsContinuation, FitsPromptsAndCrossfadesSeams) {
  std::vector<float> prompt(2000, 1.0F);
  cont::fitPrompt(prompt, 10);
  ASSERT_EQ(prompt.size(), 2560u);
  EXPECT_EQ(prompt[2559], 0.0F);
  cont::fitPrompt(prompt, 1);
  EXPECT_EQ(prompt.size(), 256u);
  cont::fitPrompt(prompt, 0);
  EXPECT_TRUE(prompt.empty());
  cont::fitPrompt(prompt, -3);
  EXPECT_TRUE(prompt.empty());

  std::vector<float> out{0, 0, 0, 0};
  cont::appendCrossfaded(std::vector<float>{1, 1, 1}, out, 3);
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0.5F, 1}));
  out = {0, 0};
  cont::appendCrossfaded(std::vector<float>{1, 2, 3}, out, 1);
  EXPECT_EQ(out, (std::vector<float>{0, 0.5F, 2, 3}));
  out = {4};
  cont::appendCrossfaded(std::vector<float>{1, 2}, out, 0);
  EXPECT_EQ(out, (std::vector<float>{4, 1, 2}));
  out = {};
  cont::appendCrossfaded(std::vector<float>{1, 2}, out, 1440);
  EXPECT_EQ(out, (std::vector<float>{1, 2}));
  cont::appendCrossfaded(std::vector<float>{}, out, 1440);
  EXPECT_EQ(out, (std::vector<float>{1, 2}));
  // Only as many samples as the accumulator holds are blended.
  out.assign(100, 0.0F);
  cont::appendCrossfaded(std::vector<float>(2000, 1.0F), out, 1440);
  ASSERT_EQ(out.size(), 2000u);
  EXPECT_EQ(out[0], 0.0F);
  EXPECT_EQ(out[99], 1.0F);
  EXPECT_NEAR(out[50], 50.0F / 99, 1e-6);
}

}  // namespace
}  // namespace sonwick
