// The offline unified recogniser on the tone models: 15 s windows joined at their seams, each
// word once; the streaming interface buffering until finish.
#include <gtest/gtest.h>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/unified/UnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedToneModels.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;

UnifiedConfig offlineConfig() { return UnifiedConfig::english(13, 13); }

TEST(UnifiedAsrManager, FiftySecondsKeepEachWordOnceAcrossSeams) {
  // A word every 1.52 s for 50 s, cycling "one two three four.": windows start at 0, 12.96,
  // 25.92 and 38.88 s, so every seam overlap holds a word or two.
  const std::vector<UnifiedWord> cycle{one, two, three, fo, ur, period};
  std::vector<SpokenWord> words;
  std::vector<int> expectedIds;
  std::string expected;
  for (int i = 0, frame = 20; frame + 5 < 625; ++i, frame += 19) {
    const auto w = cycle[static_cast<std::size_t>(i) % cycle.size()];
    words.push_back({w, frame});
    expectedIds.push_back(unifiedTones()[w].token);
  }
  const auto audio = speakUnified(words, 800000);
  UnifiedAsrManager engine(offlineConfig());
  EXPECT_THROW(engine.transcribe(audio), ASRError);
  engine.loadModels(unifiedToneFolder());
  EXPECT_EQ(engine.displayName(), "Parakeet Unified 0.6B (offline 15s batch)");

  const auto result = engine.transcribeWithTimings(audio);
  std::vector<int> ids;
  for (const auto& t : result.tokenTimings) ids.push_back(static_cast<int>(t.tokenId));
  EXPECT_EQ(ids, expectedIds);
  ASSERT_EQ(result.tokenTimings.size(), words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_NEAR(result.tokenTimings[i].startTime, words[i].startFrame * 0.08, 0.161) << i;
  }
  EXPECT_TRUE(result.text.starts_with("one two three four. one two three four."));
  EXPECT_EQ(engine.transcribe(audio), result.text);

  const auto detailed = engine.transcribeDetailed(audio);
  EXPECT_EQ(detailed.text, result.text);
  EXPECT_DOUBLE_EQ(detailed.duration, 50.0);
  EXPECT_GT(detailed.confidence, 0.8f);
  EXPECT_LT(detailed.confidence, 0.95f);
}

TEST(UnifiedAsrManager, EmptyAudioAndTheStreamingInterface) {
  UnifiedAsrManager engine(offlineConfig());
  EXPECT_THROW(engine.finish(), ASRError);
  engine.loadModels(unifiedToneFolder());
  EXPECT_EQ(engine.transcribe(std::vector<float>{}), "");
  const auto empty = engine.transcribeDetailed(std::vector<float>{});
  EXPECT_FLOAT_EQ(empty.confidence, 0.1f);
  EXPECT_EQ(empty.duration, 0.0);
  EXPECT_TRUE(empty.tokenTimings->empty());

  std::vector<std::string> heard;
  engine.setPartialTranscriptCallback([&](const std::string& text) { heard.push_back(text); });
  EXPECT_EQ(engine.finish(), "");
  EXPECT_EQ(heard, std::vector<std::string>{""});

  const auto audio = speakUnified({{two, 20}, {three, 40}}, 80 * 1280);
  engine.appendAudio(pcmBuffer(audio.data(), 30 * 1280));
  engine.appendAudio(pcmBuffer(audio.data() + 30 * 1280, audio.size() - 30 * 1280));
  engine.processBufferedAudio();
  EXPECT_EQ(engine.getPartialTranscript(), "");
  EXPECT_EQ(engine.finish(), "two three");
  EXPECT_EQ(engine.getPartialTranscript(), "two three");
  EXPECT_EQ(engine.finish(), "");  // the buffer was used up
  engine.reset();
  EXPECT_EQ(engine.getPartialTranscript(), "");
  engine.cleanup();
  EXPECT_THROW(engine.transcribe(audio), ASRError);
  engine.loadModels(unifiedToneFolder());
  EXPECT_EQ(engine.transcribe(audio), "two three");
}

TEST(UnifiedAsrManager, WindowInputs) {
  UnifiedToneLoader tones;
  UnifiedAsrManager engine(offlineConfig(), UnifiedEncoderPrecision::int8, std::nullopt, tones.loader);
  engine.loadModels(unifiedToneFolder());
  auto& encoder = tones.model("parakeet_unified_encoder_int8.mlmodelc");
  const auto lengths = [&] {
    std::vector<int> out;
    for (const auto& inputs : encoder.recordedInputs()) {
      EXPECT_EQ(inputs.at("mel").shape(), (quillory::ml::Shape{1, 128, 1501}));
      out.push_back(static_cast<int>(inputs.at("mel_length").value(0)));
    }
    return out;
  };
  // 1 s: one window padded to 15 s with 100 valid frames. 239,361 samples: a second window of the
  // last 32,001 samples; 239,360: one window.
  engine.transcribe(std::vector<float>(16000, 0.001f));
  EXPECT_EQ(lengths(), (std::vector<int>{100}));
  engine.transcribe(speakUnified({}, 239361));
  EXPECT_EQ(lengths(), (std::vector<int>{100, 1496, 200}));
  engine.transcribe(speakUnified({}, 239360));
  EXPECT_EQ(lengths(), (std::vector<int>{100, 1496, 200, 1496}));
}

TEST(UnifiedAsrManager, ComputeUnitsOfEachModel) {
  using quillory::ml::ComputeUnits;
  for (const auto precision : {UnifiedEncoderPrecision::int8, UnifiedEncoderPrecision::fp16}) {
    quillory::ml::FakeModelLoader loader;
    const std::string encoderFile = UnifiedModelFamily::parakeetEnglish().offlineEncoderFile(precision);
    for (const std::string name : {encoderFile, std::string("parakeet_unified_decoder.mlmodelc"),
                                   std::string("parakeet_unified_joint_decision_single_step.mlmodelc")}) {
      loader.add(unifiedToneFolder() / name,
                 [](const quillory::ml::ModelConfiguration& c) { return quillory::ml::onnxLoader().load(
                     unifiedToneFolder() / "parakeet_unified_decoder.mlmodelc", c); });
    }
    quillory::ml::ModelConfiguration all;
    all.computeUnits = ComputeUnits::all;
    UnifiedAsrManager engine(offlineConfig(), precision, all, loader);
    engine.loadModels(unifiedToneFolder());
    const auto configs = loader.loadedConfigurations();
    ASSERT_EQ(configs.size(), 3u);
    EXPECT_EQ(configs[0].computeUnits,
              precision == UnifiedEncoderPrecision::int8 ? ComputeUnits::cpuAndNeuralEngine : ComputeUnits::all);
    EXPECT_EQ(loader.loadedLocations()[0].filename(), encoderFile);
    EXPECT_EQ(configs[1].computeUnits, ComputeUnits::cpuOnly);
    EXPECT_EQ(configs[2].computeUnits, ComputeUnits::cpuOnly);
  }
}

}  // namespace
}  // namespace sonwick
