// The unified value types: family names and files, languages, derived sizes, the offline window
// placement and the streaming window plan.
#include <gtest/gtest.h>

#include "speech/streaming/unified/UnifiedConfig.h"
#include "speech/streaming/unified/UnifiedStreamingWindower.h"

namespace sonwick {
namespace {

// Pins down the values other components build on: model file names, prompt and blank ids, sample
// counts and window positions. The size and layout tests are tables of inputs with hand-computed
// results, most of them placed on either side of a boundary. The windower test differs in that its
// object keeps state: each nextWindow call may move it forward, so the order of the calls, and the
// direct writes to consumedSamples between them, are part of the test.
TEST(UnifiedConfig, FamiliesLanguagesAndPrecisions) {
  const auto english = UnifiedModelFamily::parakeetEnglish();
  const auto german = UnifiedModelFamily::nemotronMultilingual(NemotronUnifiedLanguage::de);
  const auto automatic = UnifiedModelFamily::nemotronMultilingual(NemotronUnifiedLanguage::autoDetect);
  EXPECT_EQ(english.displayName(), "Parakeet Unified 0.6B");
  EXPECT_EQ(german.displayName(), "Nemotron Unified ASR 0.6B (de)");
  EXPECT_EQ(automatic.displayName(), "Nemotron Unified ASR 0.6B (auto)");
  EXPECT_EQ(automatic.promptId(), 127);
  EXPECT_EQ(english.promptId(), std::nullopt);
  EXPECT_EQ(english.repo(), Repo::parakeetUnified);
  EXPECT_EQ(german.repo(), Repo::nemotronUnified);
  EXPECT_EQ(english, UnifiedModelFamily::parakeetEnglish());
  EXPECT_NE(german, UnifiedModelFamily::nemotronMultilingual(NemotronUnifiedLanguage::fr));
  EXPECT_NE(english, automatic);

  EXPECT_EQ(english.offlineEncoderFile(UnifiedEncoderPrecision::int8), "parakeet_unified_encoder_int8.mlmodelc");
  EXPECT_EQ(english.offlineEncoderFile(UnifiedEncoderPrecision::fp16), "parakeet_unified_encoder.mlmodelc");
  EXPECT_EQ(english.streamingEncoderFile(UnifiedEncoderPrecision::int8, "70_13_13"),
            "parakeet_unified_encoder_streaming_70_13_13_int8.mlmodelc");
  EXPECT_EQ(english.streamingEncoderFile(UnifiedEncoderPrecision::fp16, "70_2_2"),
            "parakeet_unified_encoder_streaming_70_2_2.mlmodelc");
  EXPECT_EQ(german.decoderFile(), "nemotron_unified_decoder.mlmodelc");
  EXPECT_EQ(german.jointDecisionFile(), "nemotron_unified_joint_decision_single_step.mlmodelc");

  EXPECT_EQ(unifiedEncoderPrecision("fp16"), UnifiedEncoderPrecision::fp16);
  EXPECT_EQ(unifiedEncoderPrecision("FP16"), std::nullopt);
  EXPECT_EQ(nemotronUnifiedLanguage("en"), NemotronUnifiedLanguage::en);
  EXPECT_EQ(nemotronUnifiedLanguage("EN"), std::nullopt);
  EXPECT_EQ(allNemotronUnifiedLanguages().size(), 26u);
  EXPECT_EQ(promptId(NemotronUnifiedLanguage::mt), 102);
}

TEST(UnifiedConfig, DerivedSizes) {
  struct Case {
    std::int64_t chunk, right, windowSamples, latencyMs;
    std::string suffix;
  };
  // For 13/13, (70 + 13 + 13) * 1,280 = 122,880 samples, and the latency counts chunk and
  // look-ahead only: 26 * 1,280 * 1,000 / 16,000 = 2,080 ms. The left context adds to the window
  // but not to the delay.
  for (const auto& c : std::vector<Case>{{13, 13, 122880, 2080, "70_13_13"},
                                         {7, 7, 107520, 1120, "70_7_7"},
                                         {7, 1, 99840, 640, "70_7_1"},
                                         {2, 2, 94720, 320, "70_2_2"}}) {
    const auto config = UnifiedConfig::english(c.chunk, c.right);
    EXPECT_EQ(config.windowSamples(), c.windowSamples) << c.suffix;
    EXPECT_EQ(config.latencyMs(), c.latencyMs) << c.suffix;
    EXPECT_EQ(config.contextSuffix(), c.suffix);
    EXPECT_EQ(config.blankIdx, 1024);
  }
  const auto nemotron = UnifiedModelFamily::nemotronMultilingual(NemotronUnifiedLanguage::it);
  // Without an explicit id the multilingual family supplies 4095; the next case shows that a given
  // id is kept.
  EXPECT_EQ(UnifiedConfig::make(70, 13, 13, 16000, 1280, 128, 2, 640, std::nullopt, 10, true, nemotron).blankIdx, 4095);
  EXPECT_EQ(UnifiedConfig::make(70, 13, 13, 16000, 1280, 128, 2, 640, 7, 10, true, nemotron).blankIdx, 7);
  // Latency truncates.
  EXPECT_EQ(UnifiedConfig::make(0, 1, 0, 44100, 1280, 128, 2, 640, std::nullopt, 10, true,
                                UnifiedModelFamily::parakeetEnglish())
                .latencyMs(),
            29);
  auto bad = UnifiedConfig::english(13, 13);
  // A zero frame size must be refused before validate divides by it.
  bad.frameSamples = 0;
  EXPECT_THROW(bad.validate(), std::invalid_argument);
  bad = UnifiedConfig::english(0, 13);
  EXPECT_THROW(bad.validate(), std::invalid_argument);
  bad = UnifiedConfig::english(13, 13);
  // 2^40 fits the 64-bit field but not the 32 bits validate demands.
  bad.blankIdx = std::int64_t{1} << 40;
  EXPECT_THROW(bad.validate(), std::invalid_argument);
}

TEST(UnifiedConfig, BatchLayoutWindowStarts) {
  const UnifiedBatchLayout layout{UnifiedConfig::english(13, 13)};
  EXPECT_EQ(layout.batchWindowSamples(), 239360);
  EXPECT_EQ(layout.overlapSamples(), 32000);
  struct Case {
    std::int64_t total;
    std::vector<std::int64_t> starts;
  };
  // The totals straddle the points where a window is added. The second window ends at 207,360 +
  // 239,360 = 446,720, so a third starts only at 446,721. For 800,000 the next candidate, 829,440,
  // is past the end.
  for (const auto& c : std::vector<Case>{{0, {}},
                                         {-5, {}},
                                         {1, {0}},
                                         {239360, {0}},
                                         {239361, {0, 207360}},
                                         {446720, {0, 207360}},
                                         {446721, {0, 207360, 414720}},
                                         {800000, {0, 207360, 414720, 622080}}}) {
    EXPECT_EQ(layout.windowStarts(c.total), c.starts) << c.total;
  }
  // The overlap is never more than half a window.
  auto tiny = UnifiedConfig::english(13, 13);
  // The window is 15 * 100 = 1,500 samples. Half of it is 750, so the two seconds, 200 samples,
  // are the smaller and set the overlap.
  tiny.sampleRate = 100;
  tiny.frameSamples = 10;
  EXPECT_EQ(UnifiedBatchLayout{tiny}.batchWindowSamples(), 1500);
  EXPECT_EQ(UnifiedBatchLayout{tiny}.overlapSamples(), 200);
}

TEST(UnifiedStreamingWindower, Plans) {
  using W = UnifiedStreamingWindower::Window;
  // 1120 ms: chunk 8960, look-ahead 8960, window 107520 samples.
  UnifiedStreamingWindower w{UnifiedConfig::english(7, 7)};
  // The first window needs a chunk and its look-ahead, 8,960 + 8,960 = 17,920 samples; one fewer
  // yields nothing.
  EXPECT_EQ(w.nextWindow(17919, false), std::nullopt);
  EXPECT_EQ(w.nextWindow(17920, false), (W{0, 17920, 0, 7}));
  // Later windows need just one more chunk: 17,920 + 8,960 = 26,880. The start stays at 0 while
  // the audio is shorter than the 107,520-sample window.
  EXPECT_EQ(w.nextWindow(26880, false), (W{0, 26880, 0, 7}));
  // Jumps ahead to where the window is full, in place of many calls.
  w.consumedSamples = 107520;
  // The start now slides: 116,480 - 107,520 = 8,960. The third value is that start in frames,
  // 8,960 / 1,280 = 7, and the fourth is the look-ahead held back.
  EXPECT_EQ(w.nextWindow(116480, false), (W{8960, 116480, 7, 7}));
  w.consumedSamples = 125440;
  EXPECT_EQ(w.nextWindow(134400, false), (W{26880, 134400, 21, 7}));
  // Final with nothing new: one window ending at the total, nothing held back, then nothing.
  EXPECT_EQ(w.nextWindow(134400, true), (W{26880, 134400, 21, 0}));
  EXPECT_TRUE(w.finalFlushEmitted);
  // The final flush happens once; even a larger total yields no window after it.
  EXPECT_EQ(w.nextWindow(200000, true), std::nullopt);

  UnifiedStreamingWindower empty{UnifiedConfig::english(7, 7)};
  // Ending a stream that received no audio must not produce an empty window.
  EXPECT_EQ(empty.nextWindow(0, true), std::nullopt);
  // A start that is not on a frame boundary is rounded up: 130000 - 107520 = 22480 -> 23040.
  UnifiedStreamingWindower late{UnifiedConfig::english(7, 7)};
  late.consumedSamples = 125440;
  // The start in frames is 23,040 / 1,280 = 18. Rounding up rather than down keeps the span,
  // 106,960 samples, within the encoder's window.
  EXPECT_EQ(late.nextWindow(130000, true), (W{23040, 130000, 18, 0}));
  // Final with complete chunks left: they come first, each holding its look-ahead back.
  UnifiedStreamingWindower behind{UnifiedConfig::english(13, 13)};
  // The ends advance by the 16,640-sample chunk, 33,280 then 49,920. Another would reach 66,560,
  // past the total, so the third call takes the rest and holds nothing back. A caller ending a
  // stream must therefore keep calling until nullopt.
  EXPECT_EQ(behind.nextWindow(60000, true), (W{0, 33280, 0, 13}));
  EXPECT_EQ(behind.nextWindow(60000, true), (W{0, 49920, 0, 13}));
  EXPECT_EQ(behind.nextWindow(60000, true), (W{0, 60000, 0, 0}));
}

}  // namespace
}  // namespace sonwick
