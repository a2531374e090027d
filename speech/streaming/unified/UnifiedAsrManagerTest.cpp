// The offline unified recogniser on the tone models: 15 s windows joined at their seams, each
// word once; the streaming interface buffering until finish.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/ASRErrorMatchers.h"
#include "speech/streaming/unified/UnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedToneModels.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

using testing::asrNotInitialized;

using namespace sonwick::testing;

// Drives the offline recogniser through loading, transcription, buffered streaming and cleanup,
// and checks text, token times, confidence and the tensors handed to the encoder. Some tests
// decode synthesised speech with the tone models; TimingsAndConfidence uses FakeOffline, whose
// encoder and joint read fields the test sets, so exact ids and probabilities can be chosen.
// Models must be loaded before transcribing, and again after cleanup. The configuration built here
// gives windows of 239,360 samples overlapping by 32,000, and the expected window counts and
// lengths rest on those numbers.
UnifiedConfig offlineConfig() { return UnifiedConfig::english(13, 13); }

TEST(UnifiedAsrManager, FiftySecondsKeepEachWordOnceAcrossSeams) {
  // A word every 1.52 s for 50 s, cycling "one two three four.": windows start at 0, 12.96,
  // 25.92 and 38.88 s, so every seam overlap holds a word or two.
  const std::vector<UnifiedWord> cycle{one, two, three, fo, ur, fullStop};
  std::vector<SpokenWord> words;
  std::vector<int> expectedIds;
  std::string expected;
  // Places 32 words, at frames 20, 39 and so on up to 609; the next, at 628, would lie past the
  // 625 frames that 800,000 samples hold.
  for (int i = 0, frame = 20; frame + 5 < 625; ++i, frame += 19) {
    const auto w = cycle[static_cast<std::size_t>(i) % cycle.size()];
    words.push_back({w, frame});
    expectedIds.push_back(unifiedTones()[w].token);
  }
  const auto audio = speakUnified(words, 800000);
  UnifiedAsrManager engine(offlineConfig());
  EXPECT_THAT([&] { engine.transcribe(audio); }, asrNotInitialized);
  engine.loadModels(unifiedToneFolder());
  EXPECT_EQ(engine.displayName(), "Parakeet Unified 0.6B (offline 15s batch)");

  const auto result = engine.transcribeWithTimings(audio);
  std::vector<int> ids;
  for (const auto& t : result.tokenTimings) ids.push_back(static_cast<int>(t.tokenId));
  // Comparing the ids in order catches both a word lost at a seam and one kept from both
  // neighbouring windows.
  EXPECT_EQ(ids, expectedIds);
  ASSERT_EQ(result.tokenTimings.size(), words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A frame lasts 0.08 s, so 0.161 allows two frames of drift either way plus a little rounding.
    EXPECT_NEAR(result.tokenTimings[i].startTime, words[i].startFrame * 0.08, 0.161) << i;
  }
  // Six tokens spell this phrase: the fourth and fifth join as "four", and the stop attaches
  // without a space.
  EXPECT_TRUE(result.text.starts_with("one two three four. one two three four."));
  // A second run on the same engine must match, so state from an earlier transcription must not
  // leak into the next.
  EXPECT_EQ(engine.transcribe(audio), result.text);

  const auto detailed = engine.transcribeDetailed(audio);
  EXPECT_EQ(detailed.text, result.text);
  EXPECT_DOUBLE_EQ(detailed.duration, 50.0);
  EXPECT_GT(detailed.confidence, 0.8f);
  EXPECT_LT(detailed.confidence, 0.95f);
}

TEST(UnifiedAsrManager, EmptyAudioAndTheStreamingInterface) {
  UnifiedAsrManager engine(offlineConfig());
  EXPECT_THAT([&] { engine.finish(); }, asrNotInitialized);
  engine.loadModels(unifiedToneFolder());
  EXPECT_EQ(engine.transcribe(std::vector<float>{}), "");
  const auto empty = engine.transcribeDetailed(std::vector<float>{});
  // With no tokens there is no mean to take; the result is the same 0.1 that very low means are
  // raised to.
  EXPECT_FLOAT_EQ(empty.confidence, 0.1f);
  EXPECT_EQ(empty.duration, 0.0);
  EXPECT_TRUE(empty.tokenTimings->empty());

  std::vector<std::string> heard;
  engine.setPartialTranscriptCallback([&](const std::string& text) { heard.push_back(text); });
  EXPECT_EQ(engine.finish(), "");
  // The callback fires once even when finish has no text to give, so a listener must accept an
  // empty string.
  EXPECT_EQ(heard, std::vector<std::string>{""});

  // 80 frames are 102,400 samples. The first buffer ends at frame 30, between the words starting
  // at frames 20 and 40, so "two three" comes out only if both buffers are kept and joined in
  // order.
  const auto audio = speakUnified({{two, 20}, {three, 40}}, 80 * 1280);
  engine.appendAudio(pcmBuffer(audio.data(), 30 * 1280));
  engine.appendAudio(pcmBuffer(audio.data() + 30 * 1280, audio.size() - 30 * 1280));
  engine.processBufferedAudio();
  // 6.4 s of audio is waiting, yet processBufferedAudio leaves the partial transcript empty.
  EXPECT_EQ(engine.getPartialTranscript(), "");
  EXPECT_EQ(engine.finish(), "two three");
  EXPECT_EQ(engine.getPartialTranscript(), "two three");
  EXPECT_EQ(engine.finish(), "");  // the buffer was used up
  engine.reset();
  EXPECT_EQ(engine.getPartialTranscript(), "");
  engine.cleanup();
  EXPECT_THAT([&] { engine.transcribe(audio); }, asrNotInitialized);
  engine.loadModels(unifiedToneFolder());
  EXPECT_EQ(engine.transcribe(audio), "two three");
}

TEST(UnifiedAsrManager, WindowInputs) {
  UnifiedToneLoader tones;
  UnifiedAsrManager engine(offlineConfig(), UnifiedEncoderPrecision::int8, std::nullopt, tones.loader);
  engine.loadModels(unifiedToneFolder());
  auto& encoder = tones.model("parakeet_unified_encoder_int8.mlmodelc");
  // The recorded inputs accumulate across transcriptions, so each expectation below repeats the
  // earlier lengths and adds those of the new windows.
  const auto lengths = [&] {
    std::vector<int> out;
    for (const auto& inputs : encoder.recordedInputs()) {
      // The mel tensor keeps its full size however short the audio is; mel_length alone tells how
      // much of it is real.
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
  // At 160 samples a mel frame, 239,360 / 160 = 1,496, and 32,001 / 160 truncates to 200. The
  // second window starts at 207,360, so one extra sample brings the whole overlap with it.
  EXPECT_EQ(lengths(), (std::vector<int>{100, 1496, 200}));
  engine.transcribe(speakUnified({}, 239360));
  EXPECT_EQ(lengths(), (std::vector<int>{100, 1496, 200, 1496}));
}

// Fake models over a folder holding only "vocab.json": the encoder's frames carry the tokens to
// emit (channel 0, then channel 1 on the same frame), the joint reports `prob` for each.
struct FakeOffline {
  quillory::files::PrivateTempDir dir{"unified-offline-test"};
  quillory::ml::FakeModelLoader loader;
  // 188 slots a channel suffice for the longest mel input: (1501 + 7) / 8 = 188. Zero means no
  // token, since the joint emits only ids above 0.
  std::vector<float> frameTokens = std::vector<float>(2 * 188, 0.0f);  // [channel][frame]
  float prob = 0.5f;

  FakeOffline() {
    namespace ml = quillory::ml;
    // The "▁" mark opens a new word, so ids 1, 2, 3 read "ab c".
    std::ofstream(dir.path() / "vocab.json") << R"({"1":"▁a","2":"b","3":"▁c"})";
    const auto family = UnifiedModelFamily::parakeetEnglish();
    ml::ModelDescription encoder;
    encoder.inputs = {ml::floatFeature("mel", {1, 128, 1501}), {"mel_length", ml::ElementType::int32, {1}, {}}};
    // The encoder and joint lambdas hold `this`, so the object must stay at its address while its
    // models are in use. In return frameTokens and prob are read at prediction time, and a test
    // may change them after loadModels.
    loader.add(dir.path() / family.offlineEncoderFile(UnifiedEncoderPrecision::int8), [this, encoder](const auto&) {
      return std::make_shared<ml::FakeModel>(encoder, [this](const ml::FakeModel::Features& in) {
        // Rounds up to whole groups of eight: 97 mel frames give (97 + 7) / 8 = 13 encoder frames,
        // so frame 12 is the last.
        const std::int32_t frames = (static_cast<std::int32_t>(in.at("mel_length").value(0)) + 7) / 8;
        return ml::FakeModel::Features{{"encoder", ml::MultiArray::fromFloats({1, 2, 188}, frameTokens)},
                                       {"encoder_length", ml::MultiArray::fromInts({1}, std::vector{frames})}};
      });
    });
    ml::ModelDescription decoder;
    decoder.inputs = {{"targets", ml::ElementType::int32, {1, 1}, {}}};
    loader.add(dir.path() / family.decoderFile(), [decoder](const auto&) {
      return std::make_shared<ml::FakeModel>(decoder, [](const ml::FakeModel::Features& in) {
        // The previous token passes straight through as the decoder output, which is how the joint
        // knows what was just emitted. The joint reads neither h_out nor c_out.
        const float token = static_cast<float>(in.at("targets").value(0));
        return ml::FakeModel::Features{{"decoder", ml::MultiArray::fromFloats({1, 1, 1}, std::vector{token})},
                                       {"h_out", ml::MultiArray({2, 1, 640}, ml::ElementType::float32)},
                                       {"c_out", ml::MultiArray({2, 1, 640}, ml::ElementType::float32)}};
      });
    });
    ml::ModelDescription joint;
    joint.inputs = {ml::floatFeature("encoder_step", {1, 2, 1}), ml::floatFeature("decoder_step", {1, 1, 1})};
    loader.add(dir.path() / family.jointDecisionFile(), [this, joint](const auto&) {
      return std::make_shared<ml::FakeModel>(joint, [this](const ml::FakeModel::Features& in) {
        const auto first = static_cast<std::int32_t>(in.at("encoder_step").value(0));
        const auto second = static_cast<std::int32_t>(in.at("encoder_step").value(1));
        const auto last = static_cast<std::int32_t>(in.at("decoder_step").value(0));
        std::int32_t id = 1024;
        // With tokens 1 and 2 on a frame, this test gives 1 after some other token, the next test
        // gives 2 after 1, and after 2 neither holds, so the blank 1024 ends the frame. Without
        // `last != second` the frame would yield 1 again after 2. A token equal to the last one is
        // not repeated, so the same id on successive frames comes out once.
        if (first > 0 && last != first && last != second) id = first;
        if (second > 0 && last == first) id = second;
        return ml::FakeModel::Features{{"token_id", ml::MultiArray::fromInts({1, 1, 1}, std::vector{id})},
                                       {"token_prob", ml::MultiArray::fromFloats({1, 1, 1}, std::vector{prob})}};
      });
    });
  }
  // emit(10, 2, 1) writes index 188 + 10 = 198. A slot stays set until overwritten, so later
  // transcriptions with the same object see it too.
  void emit(int frame, int token, int channel = 0) { frameTokens[static_cast<std::size_t>(channel * 188 + frame)] = token; }
};

TEST(UnifiedAsrManager, TimingsAndConfidence) {
  FakeOffline f;
  UnifiedAsrManager engine(offlineConfig(), UnifiedEncoderPrecision::int8, std::nullopt, f.loader);
  engine.loadModels(f.dir.path());
  // Two tokens on frame 10: the first ends where the second starts. The last token, on frame 12
  // of a 0.97 s clip, ends with the clip.
  f.emit(10, 1);
  f.emit(10, 2, 1);
  f.emit(12, 3);
  f.prob = 0.05f;
  // 15,520 samples make 97 mel frames. Silence is enough because the fake encoder looks only at
  // mel_length.
  const auto result = engine.transcribeDetailed(std::vector<float>(15520, 0.0f));
  EXPECT_EQ(result.text, "ab c");
  ASSERT_EQ(result.tokenTimings->size(), 3u);
  const auto& t = *result.tokenTimings;
  EXPECT_DOUBLE_EQ(t[0].startTime, 0.8);
  EXPECT_DOUBLE_EQ(t[0].endTime, 0.8);
  // A token lasts one frame unless something cuts it short: this one ends at 0.88, although the
  // next starts at 0.96.
  EXPECT_DOUBLE_EQ(t[1].endTime, 0.8 + 0.08);
  EXPECT_EQ(t[1].token, "b");
  EXPECT_DOUBLE_EQ(t[2].startTime, 12 * 0.08);
  // A full frame would reach 1.04, past the end of the audio.
  EXPECT_DOUBLE_EQ(t[2].endTime, 0.97);
  EXPECT_FLOAT_EQ(result.confidence, 0.1f);  // mean 0.05, raised to 0.1
  f.prob = 0.9f;
  EXPECT_FLOAT_EQ(engine.transcribeDetailed(std::vector<float>(15520, 0.0f)).confidence, 0.9f);
  // Ids without a piece add neither text nor timing.
  f.emit(5, 77);
  EXPECT_EQ(engine.transcribeWithTimings(std::vector<float>(15520, 0.0f)).tokenTimings.size(), 3u);
}

TEST(UnifiedAsrManager, ComputeUnitsOfEachModel) {
  using quillory::ml::ComputeUnits;
  for (const auto precision : {UnifiedEncoderPrecision::int8, UnifiedEncoderPrecision::fp16}) {
    quillory::ml::FakeModelLoader loader;
    const std::string encoderFile = UnifiedModelFamily::parakeetEnglish().offlineEncoderFile(precision);
    for (const std::string& name : {encoderFile, std::string("parakeet_unified_decoder.mlmodelc"),
                                   std::string("parakeet_unified_joint_decision_single_step.mlmodelc")}) {
      // One tone decoder answers for the three names, since the test checks how models are
      // requested and transcribes nothing.
      loader.add(unifiedToneFolder() / name,
                 [](const quillory::ml::ModelConfiguration& c) { return quillory::ml::onnxLoader().load(
                     unifiedToneFolder() / "parakeet_unified_decoder.mlmodelc", c); });
    }
    // Asking for `all` shows which models override the caller: the decoder and joint at both
    // precisions, and the int8 encoder; the fp16 encoder keeps the choice.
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
