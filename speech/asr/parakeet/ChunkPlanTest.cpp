// Window planning from the signal level alone: geometry, plans, level measurements, chunk starts.
#include <gtest/gtest.h>

#include <cmath>

#include "speech/asr/parakeet/ChunkProcessor.h"

namespace sonwick {
namespace {

using Decision = ChunkProcessor::ChunkStartDecision;
using Window = ChunkProcessor::PlannedWindow;
constexpr std::int64_t F = 1280;

// A recording given as stretches of constant-amplitude noise-free tone (0 = silence).
std::vector<float> levels(std::int64_t total, const std::vector<std::tuple<std::int64_t, std::int64_t, float>>& parts) {
  std::vector<float> s(static_cast<std::size_t>(total), 0.0f);
  for (const auto& [from, to, amplitude] : parts) {
    for (std::int64_t i = from; i < std::min(to, total); ++i) {
      s[static_cast<std::size_t>(i)] = amplitude * static_cast<float>(std::sin(0.3 * static_cast<double>(i)));
    }
  }
  return s;
}

TEST(ChunkPlan, GeometryAndStride) {
  const ArrayAudioSampleSource source(std::vector<float>(10, 0.0f));
  ChunkProcessor p{source, 300000};
  EXPECT_EQ(p.windowGeometry(true, AsrModelVersion::v2), (ChunkProcessor::Geometry{186 * F, 161 * F, 1280, 0}));
  EXPECT_EQ(p.windowGeometry(false, AsrModelVersion::v3), (ChunkProcessor::Geometry{187 * F, 162 * F, 0, 0}));
  p.noMelWarmupPrefixFrames = 7;
  EXPECT_EQ(p.windowGeometry(false, AsrModelVersion::v3).warmupSamples, 7 * F);
  EXPECT_EQ(p.windowGeometry(false, AsrModelVersion::tdtJa).warmupSamples, 0);
  p.overlapSeconds = 100;  // capped at half a window
  EXPECT_EQ(p.strideSamples(187 * F), 94 * F);
  p.overlapSeconds = 0;
  EXPECT_EQ(p.strideSamples(187 * F), 187 * F);
  // Fixed-stride starts: from the first sample, every stride while inside the recording.
  using Start = ChunkProcessor::ChunkStartDecision;
  EXPECT_EQ(p.fixedStrideStarts(100000), (std::vector<Start>{{0, false, false}, {100000, false, false}, {200000, false, false}}));
  EXPECT_EQ(p.fixedStrideStarts(150000), (std::vector<Start>{{0, false, false}, {150000, false, false}}));
}

TEST(ChunkPlan, WindowPlans) {
  const ArrayAudioSampleSource source(std::vector<float>(10, 0.0f));
  const ChunkProcessor::Geometry noMel{187 * F, 162 * F, 0, 0};
  const ChunkProcessor::Geometry mel{186 * F, 161 * F, 1280, 0};
  struct Case {
    std::string name;
    std::int64_t total;
    std::vector<Decision> starts;
    ChunkProcessor::Geometry geometry;
    std::optional<std::int64_t> trimmedEnd;
    bool ladder;
    std::vector<Window> expected;
  };
  const std::vector<Case> cases = {
      {"fixed stride, no trim", 300000, {{0}, {162 * F}}, noMel, std::nullopt, false,
       {{0, 0, 0, 0, 187 * F, 187 * F, false}, {1, 162 * F, 0, 0, 300000, 300000, true}}},
      {"trim mode extends the last window backwards", 300000, {{0}, {162 * F}}, noMel, 300000, false,
       {{0, 0, 0, 0, 187 * F, 187 * F, false}, {1, 162 * F, 114 * F, 0, 300000, 300000, true}}},
      {"mel context after the first window", 300000, {{0}, {161 * F}}, mel, std::nullopt, false,
       {{0, 0, 0, 0, 186 * F, 186 * F, false}, {1, 161 * F, 0, 1280, 300000, 300000, true}}},
      {"first start beyond the end", 300000, {{300000}}, noMel, std::nullopt, false, {}},
      {"no decisions start at 0", 100000, {}, noMel, std::nullopt, false, {{0, 0, 0, 0, 100000, 100000, true}}},
      {"warm-up clipped at the start, never on window 0", 300000, {{0, true}, {3000, true}},
       {187 * F, 162 * F, 0, 12800}, std::nullopt, false,
       {{0, 0, 0, 0, 187 * F, 187 * F, false}, {1, 3000, 3000, 0, 187 * F, 187 * F, false},
        {2, 3000 + 162 * F, 0, 0, 300000, 300000, true}}},
      {"trailing silence trimmed", 500000, {{0}, {162 * F}, {324 * F}}, noMel, 480000, false,
       {{0, 0, 0, 0, 187 * F, 187 * F, false}, {1, 162 * F, 0, 0, 349 * F, 349 * F, false},
        {2, 324 * F, 136 * F, 0, 480000, 480000, true}}},
      {"speech ends inside the first window: no window of silence follows", 500000, {{0}, {162 * F}, {324 * F}},
       noMel, 200000, false, {{0, 0, 0, 0, 187 * F, 187 * F, true}}},
      {"the window that ends one frame short of the trimmed end is not last", 500000, {{0}, {162 * F}}, noMel,
       187 * F + 1, false,
       {{0, 0, 0, 0, 187 * F, 187 * F, false}, {1, 162 * F, 0, 0, 349 * F, 349 * F, true}}},
      {"a ladder ends the window at a pause cut", 500000, {{0}, {150 * F, false, true}}, noMel, std::nullopt, true,
       {{0, 0, 0, 0, 187 * F, 150 * F, false}, {1, 150 * F, 0, 0, 337 * F, 337 * F, false},
        {2, 312 * F, 0, 0, 500000, 500000, true}}},
  };
  for (const auto& c : cases) {
    const ChunkProcessor p{source, c.total};
    const auto [plan, frames] = p.buildWindowPlan(c.starts, c.geometry, c.trimmedEnd, c.ladder);
    EXPECT_EQ(plan, c.expected) << c.name;
    ASSERT_EQ(frames.size(), plan.size()) << c.name;
    for (std::size_t i = 0; i < plan.size(); ++i) {
      const auto& w = plan[i];
      EXPECT_EQ(frames[i].decodeStart, (w.warmupSamples > 0 ? w.readStart() : w.start) / F) << c.name;
      EXPECT_EQ(frames[i].end, w.audioEnd / F) << c.name;
    }
  }
}

TEST(ChunkPlan, TokenTuplesAndLexicalContent) {
  EXPECT_EQ(ChunkProcessor::zipTokenTuples({1, 2, 3, 4}, {5, 6, 7, 8}, {0.1f, 0.2f, 0.3f}, {1, 1, 1, 1}).size(), 3u);
  for (const char* text : {"", ".", "\u2581,", "\u2581", "\u2026", "$"}) {
    EXPECT_FALSE(ChunkProcessor::hasLexicalContent(text)) << text;
  }
  for (const char* text : {"\u2581a", "1", " ", "é."}) EXPECT_TRUE(ChunkProcessor::hasLexicalContent(text)) << text;
}

TEST(ChunkLevels, Measurements) {
  // Speech to 80,000, then zeros to 100,000: the trimmed end is the end of the block, counted
  // from the end in 1,280-sample blocks, that still holds speech.
  const auto speech = levels(100000, {{0, 80000, 0.1f}});
  const ArrayAudioSampleSource s1(speech);
  const ChunkProcessor p1{s1, 100000};
  EXPECT_EQ(p1.trimmedAudioEnd(), 80800);

  const ArrayAudioSampleSource zeros(std::vector<float>(50000, 0.0f));
  const ChunkProcessor p2{zeros, 50000};
  EXPECT_EQ(p2.trimmedAudioEnd(), 50000);
  EXPECT_FLOAT_EQ(p2.adaptiveSilenceThreshold(), 0.008f);
  EXPECT_TRUE(p2.speechFollows(49900));  // the end comes first
  EXPECT_FALSE(p2.speechFollows(1000));

  const ArrayAudioSampleSource constant(std::vector<float>(12800, 0.01f));
  EXPECT_NEAR((ChunkProcessor{constant, 12800}.adaptiveSilenceThreshold()), 0.003f, 1e-6);
  const ArrayAudioSampleSource loud(std::vector<float>(12800, 0.5f));
  EXPECT_FLOAT_EQ((ChunkProcessor{loud, 12800}.adaptiveSilenceThreshold()), 0.008f);
  EXPECT_NEAR((ChunkProcessor{constant, 12800}.meanSquare(0, 1280)), 0.0001f, 1e-8);

  // 200 ms of silence followed by speech: speech follows only within 3,200 samples.
  const auto pause = levels(20000, {{6400, 20000, 0.1f}});
  const ArrayAudioSampleSource s3(pause);
  const ChunkProcessor p3{s3, 20000};
  EXPECT_FALSE(p3.speechFollows(3200));
  EXPECT_TRUE(p3.speechFollows(3300));

  std::vector<float> two(1281, 0.0f);
  two[1280] = 0.5f;
  const ArrayAudioSampleSource s4(two);
  const auto energies = ChunkProcessor{s4, 1281}.blockEnergies();
  ASSERT_EQ(energies.size(), 2u);
  EXPECT_FLOAT_EQ(energies[1], 0.25f);
}

// Blocks of distinct levels in no order: the threshold is 0.3 of the 75th percentile of the
// blocks that hold sound. The silent block and the trailing partial block are left out (either
// would move the percentile to 0.006).
TEST(ChunkLevels, ThresholdFromTheLevelPercentile) {
  const float blockLevels[] = {0.004f, 0.008f, 0, 0.001f, 0.006f, 0.002f, 0.007f, 0.003f, 0.005f};
  std::vector<float> samples;
  for (float level : blockLevels) samples.insert(samples.end(), F, level);
  samples.insert(samples.end(), F / 2, 0.0005f);
  const ArrayAudioSampleSource source(samples);
  EXPECT_NEAR((ChunkProcessor{source, source.sampleCount()}.adaptiveSilenceThreshold()), 0.3f * 0.007f, 1e-7);
}

// Per-block sums of squares over a recording longer than one read group of 256 blocks, each
// block at its own level, and a short last block.
TEST(ChunkLevels, BlockEnergiesAcrossReadGroups) {
  const std::int64_t blocks = 300;
  std::vector<float> samples(static_cast<std::size_t>(blocks * F + 100));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.001f * static_cast<float>(i / F % 17 + 1) * (i % 2 == 0 ? 1.0f : -1.0f);
  }
  const ArrayAudioSampleSource source(samples);
  const auto energies = ChunkProcessor{source, source.sampleCount()}.blockEnergies();
  ASSERT_EQ(energies.size(), std::size_t(blocks + 1));
  for (std::int64_t b : {0L, 1L, 255L, 256L, 257L, 299L}) {
    const float level = 0.001f * static_cast<float>(b % 17 + 1);
    const float expected = static_cast<float>(F) * level * level;
    EXPECT_NEAR(energies[std::size_t(b)], expected, expected * 1e-4f) << b;
  }
  const float last = 0.001f * static_cast<float>(blocks % 17 + 1);
  EXPECT_NEAR(energies.back(), 100 * last * last, 100 * last * last * 1e-4f);
}

TEST(ChunkStarts, PausesChooseTheStarts) {
  constexpr std::int64_t total = 40 * 16000;
  const std::int64_t chunk = 187 * F, stride = 162 * F;
  // A 0.5 s silence around 13 s: the second start lies inside it, as a pause cut.
  const auto withPause = levels(total, {{0, 12 * 16000 + 8000, 0.1f}, {13 * 16000, total, 0.1f}});
  const ArrayAudioSampleSource s1(withPause);
  const ChunkProcessor p1{s1, total};
  const auto starts = p1.planChunkStarts(chunk, stride, false, false);
  ASSERT_GE(starts.size(), 2u);
  EXPECT_EQ(starts[0], (Decision{0, false, false}));
  EXPECT_TRUE(starts[1].pauseCut);
  EXPECT_GT(starts[1].start, 12 * 16000 + 8000);
  EXPECT_LT(starts[1].start, 13 * 16000);
  EXPECT_EQ(starts[1].start % F, 0);
  // With warm-up on, no speech within 200 ms of the cut: no prefix, still a pause cut.
  EXPECT_EQ(p1.planChunkStarts(chunk, stride, true, false)[1], (Decision{starts[1].start, false, true}));
  // A short pause with speech right after it, but loud at the stride point and at the end of the
  // window it would start: the pause is given up for the stride point.
  const auto shortPause = levels(total, {{0, 12 * 16000 + 8000, 0.1f}, {12 * 16000 + 12000, total, 0.1f}});
  const ArrayAudioSampleSource s3(shortPause);
  EXPECT_EQ((ChunkProcessor{s3, total}.planChunkStarts(chunk, stride, true, false)[1]), (Decision{stride, false, false}));

  // Continuous speech: the frame-aligned stride points.
  const auto steady = levels(total, {{0, total, 0.1f}});
  const ArrayAudioSampleSource s2(steady);
  const auto fixed = ChunkProcessor{s2, total}.planChunkStarts(chunk, stride, false, false);
  ASSERT_EQ(fixed.size(), 4u);
  for (std::size_t k = 0; k < fixed.size(); ++k) EXPECT_EQ(fixed[k], (Decision{static_cast<std::int64_t>(k) * stride}));

  // Short input: only the start at 0.
  EXPECT_EQ((ChunkProcessor{s2, stride}.planChunkStarts(chunk, stride, false, false)), (std::vector<Decision>{{0}}));
}

TEST(ChunkStarts, LadderPauseCutsGoIntoTheLatestPause) {
  constexpr std::int64_t total = 40 * 16000;
  const std::int64_t chunk = 187 * F, stride = 162 * F;
  // A 400 ms pause ending 2 s before the first window's nominal end.
  const std::int64_t pauseEnd = chunk - 2 * 16000;
  const auto audio = levels(total, {{0, pauseEnd - 6400, 0.1f}, {pauseEnd, total, 0.1f}});
  const ArrayAudioSampleSource source(audio);
  const ChunkProcessor p{source, total};
  const auto energies = p.blockEnergies();
  const auto cut = p.findPauseCut(0, chunk, energies);
  ASSERT_TRUE(cut);
  EXPECT_GE(*cut, pauseEnd - 6400);
  EXPECT_LE(*cut, pauseEnd);
  const auto starts = p.planChunkStarts(chunk, stride, false, true);
  EXPECT_EQ(starts[1], (Decision{*cut, false, true}));
  // No quiet run in the last five seconds: nothing.
  const auto steady = levels(total, {{0, total, 0.1f}});
  const ArrayAudioSampleSource s2(steady);
  const ChunkProcessor p2{s2, total};
  EXPECT_FALSE(p2.findPauseCut(0, chunk, p2.blockEnergies()));
}

}  // namespace
}  // namespace sonwick
