/*
 * Pins the preset table, the name lookup, the size checks and the error texts of the Nemotron 3
 * configuration. Expected values are written out as literals instead of being computed from the
 * configuration, so a changed preset or formula fails here. No model is loaded: the tests touch
 * only plain values and the zeroed streaming state.
 */
#include "speech/diarization/nemotron3/Nemotron3Config.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

TEST(Nemotron3Config, PresetsAndTheirGeometry) {
  // `config` is a reference to the shared preset, which lives until the program ends, so the rows
  // may hold it safely for the whole test.
  struct Row {
    const char* name;
    const Nemotron3Config& config;
    std::int64_t chunkLen, right, fifo, period, packed;
    const char* file;
    double chunkSeconds, latencySeconds;
  };
  // The derived columns follow from the first ones. For "offline", packed is 264 + 40 + 340 + 40 =
  // 684 frames, a chunk lasts 340 * 8 * 0.01 = 27.2 s, and the right context of 40 raises the
  // latency to 380 * 8 * 0.01 = 30.4 s.
  const Row rows[] = {
      {"offline", Nemotron3Config::offline(), 340, 40, 40, 300, 684, "Nemotron3Diarizer_offline.mlmodelc", 27.2, 30.4},
      {"low", Nemotron3Config::low(), 9, 4, 264, 222, 541, "Nemotron3Diarizer_low.mlmodelc", 0.72, 1.04},
      {"verylow", Nemotron3Config::veryLow(), 6, 2, 264, 222, 536, "Nemotron3Diarizer_verylow.mlmodelc", 0.48, 0.64},
      {"ultra", Nemotron3Config::ultraLow(), 3, 1, 264, 222, 532, "Nemotron3Diarizer_ultra.mlmodelc", 0.24, 0.32},
      {"fast", Nemotron3Config::fast(), 9, 4, 40, 40, 317, "Nemotron3Diarizer_fast.mlmodelc", 0.72, 1.04},
      {"efficient", Nemotron3Config::efficient(), 48, 4, 264, 222, 580, "Nemotron3Diarizer_efficient.mlmodelc", 3.84,
       4.16},
      {"fast24", Nemotron3Config::fast24(), 24, 4, 40, 40, 332, "Nemotron3Diarizer_fast24.mlmodelc", 1.92, 2.24},
      {"fast32", Nemotron3Config::fast32(), 32, 4, 40, 40, 340, "Nemotron3Diarizer_fast32.mlmodelc", 2.56, 2.88},
      {"fast128", Nemotron3Config::fast128(), 128, 4, 40, 40, 436, "Nemotron3Diarizer_fast128.mlmodelc", 10.24, 10.56},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto& c = row.config;
    EXPECT_EQ(c.chunkLen, row.chunkLen);
    EXPECT_EQ(c.chunkLeftContext, 0);
    EXPECT_EQ(c.chunkRightContext, row.right);
    EXPECT_EQ(c.fifoLen, row.fifo);
    EXPECT_EQ(c.spkcacheLen, 264);
    EXPECT_EQ(c.spkcacheUpdatePeriod, row.period);
    EXPECT_EQ(c.packedFrames(), row.packed);
    EXPECT_EQ(c.modelFileName, row.file);
    EXPECT_FALSE(c.splitGraph);
    EXPECT_EQ(c.hubSubdirectory(), "monolithic/v2");
    // Compared with a tolerance because 0.01 has no exact binary form.
    EXPECT_NEAR(c.chunkSeconds(), row.chunkSeconds, 1e-9);
    EXPECT_NEAR(c.latencySeconds(), row.latencySeconds, 1e-9);
    EXPECT_NO_THROW(c.validate());
    // Ties the name to the accessor: both must lead to the same graph file.
    EXPECT_EQ(Nemotron3Config::preset(row.name)->modelFileName, row.file);
    // A fresh state: full-size zero memories.
    const Nemotron3StreamingState state(c);
    // 264 cache frames of 512 values each, the same for each row because these presets share the
    // cache length.
    EXPECT_EQ(state.spkcache.size(), 135168u);
    EXPECT_EQ(state.fifo.size(), std::size_t(c.fifoLen * 512));
    EXPECT_EQ(state.fifoPreds.size(), std::size_t(c.fifoLen * 8));
    EXPECT_EQ(std::count(state.spkcache.begin(), state.spkcache.end(), 0.0f), 135168);
  }
  // (9 + 4) encoder frames of 8 mel frames each.
  EXPECT_EQ(Nemotron3Config::fast().chunkMelFrames(), 104);
  EXPECT_EQ(Nemotron3Config::outputFrameSeconds, 0.01f);
}

TEST(Nemotron3Config, NamesResolveExactly) {
  // The suffix is resolved recursively, and each "-int8" adds one "_int8" before the extension.
  EXPECT_EQ(Nemotron3Config::preset("fast-int8")->modelFileName, "Nemotron3Diarizer_fast_int8.mlmodelc");
  EXPECT_EQ(Nemotron3Config::preset("fast-int8-int8")->modelFileName, "Nemotron3Diarizer_fast_int8_int8.mlmodelc");
  const auto split = Nemotron3Config::preset("c256-split-int8");
  // ASSERT rather than EXPECT, because the lines below dereference the optional.
  ASSERT_TRUE(split);
  EXPECT_TRUE(split->splitGraph);
  EXPECT_EQ(split->modelFileName, "Nemotron3Diarizer_c256_split_int8.mlmodelc");
  EXPECT_EQ(split->hubSubdirectory(), "split");
  struct Split {
    const char* name;
    std::int64_t chunkLen;
    const char* file;
  };
  // The file names use their own short forms, so "fast32-split" maps to "s32_split" and the
  // expected file cannot be derived from the preset name.
  for (const auto& [name, chunkLen, file] :
       {Split{"fast32-split", 32, "Nemotron3Diarizer_s32_split.mlmodelc"},
        Split{"fast32-split-w8a8", 32, "Nemotron3Diarizer_s32_split_w8a8.mlmodelc"},
        Split{"c128-split", 128, "Nemotron3Diarizer_c128_split.mlmodelc"},
        Split{"c128-split-w8a8", 128, "Nemotron3Diarizer_c128_split_w8a8.mlmodelc"},
        Split{"c192-split", 192, "Nemotron3Diarizer_c192_split.mlmodelc"},
        Split{"c256-split", 256, "Nemotron3Diarizer_c256_split.mlmodelc"}}) {
    const auto c = Nemotron3Config::preset(name);
    ASSERT_TRUE(c) << name;
    EXPECT_EQ(c->chunkLen, chunkLen);
    EXPECT_EQ(c->modelFileName, file);
    EXPECT_EQ(c->chunkRightContext, 4);
    EXPECT_EQ(c->fifoLen, 40);
    EXPECT_EQ(c->spkcacheUpdatePeriod, 40);
    EXPECT_TRUE(c->splitGraph);
    EXPECT_NO_THROW(c->validate());
  }
  // "veryLow" and "ultraLow" are the accessors' spellings, not preset names. The others cover
  // wrong case in the name and in the suffix, a suffix with no base or an unknown one, the empty
  // name and a trailing space.
  for (const char* name : {"veryLow", "ultraLow", "Fast", "-int8", "", "fast-INT8", "nope-int8", "offline "})
    EXPECT_FALSE(Nemotron3Config::preset(name)) << name;
}

// Sizes that would divide by zero, repeat a chunk forever or read past the graph's inputs.
TEST(Nemotron3Config, ValidationRefusesBrokenSizes) {
  using Change = void (*)(Nemotron3Config&);
  // Each entry breaks one rule of an otherwise valid preset, so the exception can only come from
  // that rule. The label is used only in the failure message. Lambdas without captures convert to
  // the plain function pointer type.
  const std::pair<const char*, Change> broken[] = {
      {"chunkLen", [](Nemotron3Config& c) { c.chunkLen = 0; }},
      {"subsamplingFactor", [](Nemotron3Config& c) { c.subsamplingFactor = 0; }},
      {"numSpeakers", [](Nemotron3Config& c) { c.numSpeakers = 0; }},
      {"upsampleFactor", [](Nemotron3Config& c) { c.upsampleFactor = 0; }},
      {"melFeatures", [](Nemotron3Config& c) { c.melFeatures = 0; }},
      {"preEncoderDims", [](Nemotron3Config& c) { c.preEncoderDims = 0; }},
      {"contexts", [](Nemotron3Config& c) { c.chunkRightContext = -1; }},
      {"fifoLen", [](Nemotron3Config& c) { c.fifoLen = -1; }},
      {"spkcacheLen", [](Nemotron3Config& c) { c.spkcacheLen = 0; }},
      {"maxIndex", [](Nemotron3Config& c) { c.maxIndex = 100; }},
      {"modelFileName", [](Nemotron3Config& c) { c.modelFileName = "../escape.mlmodelc"; }},
      {"split width", [](Nemotron3Config& c) {
         // Both changes are needed: 8 * 64 = 512 mel values break the split graph's 1024, but a
         // monolithic graph with 64 mel features would pass.
         c.splitGraph = true;
         c.melFeatures = 64;
       }},
  };
  for (const auto& [what, change] : broken) {
    // `auto` drops the reference and copies, so the changes never reach the shared preset and the
    // cases stay independent.
    auto config = Nemotron3Config::fast();
    change(config);
    EXPECT_THROW(config.validate(), std::invalid_argument) << what;
  }
}

// The kind's fixed prefix comes first and the caller's detail is appended unchanged, so the full
// text is compared.
TEST(Nemotron3Config, ErrorDescriptions) {
  EXPECT_STREQ(Nemotron3Error::modelLoadFailed("x").what(), "Failed to load Nemotron 3 diarization model: x");
  EXPECT_STREQ(Nemotron3Error::inferenceFailed("y").what(), "Nemotron 3 diarization inference failed: y");
  EXPECT_STREQ(Nemotron3Error::invalidState("z").what(), "Invalid Nemotron 3 diarization state: z");
}

}  // namespace
}  // namespace sonwick
