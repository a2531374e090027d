#include "speech/tts/kokoro/KokoroAnePauses.h"

#include <gtest/gtest.h>

#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

namespace P = KokoroAnePauses;
using Span = P::Span;

KokoroAneVocab vocabOf(const std::vector<std::string>& symbols) {
  std::unordered_map<std::string, std::int32_t> map;
  for (std::size_t i = 0; i < symbols.size(); ++i) map[symbols[i]] = static_cast<std::int32_t>(i + 1);
  return KokoroAneVocab(map);
}

const KokoroAneVocab kVocab = vocabOf({"x", "y", "z", ",", " ", "?", "!", ".", "ɑ", "\u0303"});

TEST(KokoroAnePausesTest, Spans) {
  const KokoroAnePauseTable table = {{",", 10}, {"?", 12}, {"!", 8}, {".", 5}};
  struct Case {
    std::string phonemes;
    std::optional<KokoroAnePunctuationMap> punctuation;
    KokoroAnePauseTable pauses;
    std::vector<Span> expected;
  };
  const Case cases[] = {
      {"xy, z", std::nullopt, {}, {}},
      {"xy, z", std::nullopt, table, {{{3, 5}, 10, {2, 4}}}},
      // A run of marks takes the longest pause; white space before a mark stays outside.
      {"x ?!z", std::nullopt, table, {{{3, 5}, 12, {2, 4}}}},
      {"x?! z", std::nullopt, table, {{{2, 5}, 12, {1, 4}}}},
      // A scalar outside the vocabulary neither counts nor splits the span, but shifts the offsets.
      {"x?#!z", std::nullopt, table, {{{2, 4}, 12, {1, 4}}}},
      // Only listed offsets carry a pause; the map's mark picks the pause.
      {"x,y.z", KokoroAnePunctuationMap{{3, "?"}}, table, {{{4, 5}, 12, {3, 4}}}},
      {"x,y.z", KokoroAnePunctuationMap{}, table, {}},
      // A mark the table lacks falls back to the scalar's own pause, if it has one.
      {"x,y.z", KokoroAnePunctuationMap{{3, ";"}}, table, {{{4, 5}, 5, {3, 4}}}},
      {"x,y.z", KokoroAnePunctuationMap{{2, ";"}}, table, {}},
      {"x, y. ", std::nullopt, table, {{{2, 4}, 10, {1, 3}}, {{5, 7}, 5, {4, 6}}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(P::spans(c.phonemes, kVocab, c.punctuation, c.pauses), c.expected) << c.phonemes;
  }
  EXPECT_TRUE(P::spans("x,", KokoroAneVocab(), std::nullopt, table).empty());
}

TEST(KokoroAnePausesTest, ApplyToDurations) {
  struct Case {
    std::vector<std::int32_t> durations;
    std::vector<Span> spans;
    std::vector<std::int32_t> fitted;
    std::vector<P::Range> silent;
  };
  const Case cases[] = {
      {{1, 3, 2, 1, 4, 1}, {{{3, 5}, 10, {}}}, {1, 3, 2, 6, 4, 1}, {{7, 15}}},
      {{1, 4, 3, 1}, {{{1, 3}, 2, {}}}, {1, 1, 1, 1}, {}},          // shrunk, never below a frame per token
      {{1, 1, 1}, {{{1, 2}, 2, {}}}, {1, 2, 1}, {}},                 // stretched to 2 frames: nothing silent
      {{1, 1, 1}, {{{1, 2}, 3, {}}}, {1, 3, 1}, {{2, 3}}},           // 3 frames: the middle one
      {{1, 2, 1}, {{{2, 9}, 40, {}}}, {1, 2, 1}, {}},                // past the durations: skipped
      {{1, 2, 2, 1}, {{{1, 3}, 1, {}}}, {1, 1, 1, 1}, {}},           // target at least the token count
  };
  for (const auto& c : cases) {
    auto durations = c.durations;
    EXPECT_EQ(P::applyToDurations(c.spans, durations), c.silent);
    EXPECT_EQ(durations, c.fitted);
  }
}

TEST(KokoroAnePausesTest, SilenceProsody) {
  const std::vector<std::int32_t> durations = {2, 3, 2};
  std::vector<float> f0(15, 1.0F), n(15, 1.0F);
  try {
    P::silenceProsody(f0, n, {{1, 3}}, durations);
    ADD_FAILURE();
  } catch (const KokoroAneError& error) {
    EXPECT_EQ(error.errorDescription(),
              "KokoroAne stage 'prosody' returned unexpected shape (expected F0/N at a multiple of 7 frames, got F0 15, "
              "N 15).");
  }
  EXPECT_EQ(f0, std::vector<float>(15, 1.0F));

  f0.assign(14, 1.0F);
  n = {8, 7, 1, 2, 9, 9, 9, 9, 9, 9, 3, 4, 6, 5};  // boundary values 8 7 1 2 | 3 4 6 5: index 4 of the sorted is 5
  P::silenceProsody(f0, n, {{2, 5}}, durations);
  for (int i = 0; i < 14; ++i) {
    const bool silent = i >= 4 && i < 10;
    EXPECT_EQ(f0[i], silent ? 0.0F : 1.0F) << i;
    if (silent) EXPECT_EQ(n[i], 5.0F) << i;
  }
  EXPECT_EQ(n[0], 8.0F);

  // The smallest prosody: one token of one frame, two values a frame, silenced whole.
  f0 = {1, 1};
  n = {4, 6};
  P::silenceProsody(f0, n, {{0, 1}}, {1});
  EXPECT_EQ(f0, (std::vector<float>{0, 0}));
  EXPECT_EQ(n, (std::vector<float>{6, 6}));
}

TEST(KokoroAnePausesTest, SplitNearMiddleCutsOnScalars) {
  const auto ends = [](std::vector<int> offsets) {
    std::vector<Span> spans;
    for (const int end : offsets) spans.push_back({{}, 5, {end - 1, end}});
    return spans;
  };
  const std::string ten = "xxxxxxxxxx";
  EXPECT_EQ(P::splitNearMiddle(ten, ends({3, 6}), std::nullopt)->first.phonemes, "xxxxxx");
  EXPECT_EQ(P::splitNearMiddle(ten, ends({4, 6}), std::nullopt)->first.phonemes, "xxxx");
  EXPECT_FALSE(P::splitNearMiddle(ten, ends({0, 10}), std::nullopt));

  // French nasal vowels: ɑ̃ is two scalars, one character. The cut after "ɑ̃ɑ̃, " is scalar 6.
  const std::string french = "\u0251\u0303\u0251\u0303, \u0251\u0303\u0251\u0303";  // 10 scalars
  const auto spans = P::spans(french, kVocab, std::nullopt, {{",", 10}});
  ASSERT_EQ(spans.size(), 1U);
  EXPECT_EQ(spans[0].scalars, (P::Range{4, 6}));
  // Each half keeps the marks from its first scalar to its last, renumbered from its start.
  const auto halves = P::splitNearMiddle(
      french, spans, KokoroAnePunctuationMap{{0, "a"}, {4, ","}, {5, "b"}, {6, "c"}, {7, "x"}, {9, "e"}, {10, "d"}});
  ASSERT_TRUE(halves);
  EXPECT_EQ(halves->first.phonemes, "\u0251\u0303\u0251\u0303, ");
  EXPECT_EQ(halves->second.phonemes, "\u0251\u0303\u0251\u0303");
  EXPECT_EQ(*halves->first.punctuation, (KokoroAnePunctuationMap{{0, "a"}, {4, ","}, {5, "b"}}));
  EXPECT_EQ(*halves->second.punctuation, (KokoroAnePunctuationMap{{0, "c"}, {1, "x"}, {3, "e"}}));
  EXPECT_FALSE(P::splitNearMiddle("x, x", P::spans("x, x", kVocab, std::nullopt, {{",", 3}}), std::nullopt)
                   ->second.punctuation);
}

}  // namespace
}  // namespace sonwick
