#include "speech/tts/luxtts/LuxTtsSynthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/log/Logger.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/tts/luxtts/LuxTtsError.h"
#include "speech/tts/luxtts/LuxTtsMelExtractor.h"
#include "speech/tts/luxtts/LuxTtsToneModels.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using luxttstest::kPhone;
using Kind = LuxTtsError::Kind;

class LuxTtsSynthesizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hub_.publish(luxttstest::kRepo, fs::path(LUXTTS_FIXTURES) / "luxtts");
    store_ = std::make_shared<LuxTtsModelStore>(hub_.cache(), "gpu", ml::ComputeUnits::cpuOnly, loader_);
    store_->loadIfNeeded();
  }
  LuxTtsSynthesisResult run(int promptIds, int textIds, std::size_t promptSamples, float speed = 1.0F,
                            float amplitude = 0.5F) const {
    return LuxTtsSynthesizer(AppLogger("LuxTtsSynthesizer"), store_)
        .synthesize(std::vector<int>(static_cast<std::size_t>(promptIds), kPhone),
                    std::vector<int>(static_cast<std::size_t>(textIds), kPhone),
                    luxttstest::tone(promptSamples, amplitude), speed, 42);
  }
  // The tone decoder's gain over a prompt the engine analyses as it should: 1 + 0.25 x the mean
  // over the decoder's 1024 x 100 frames of the prompt's log-mel features (of the prompt raised
  // to RMS 0.1 when quieter) x 0.1, weighed by (1 + (f mod 7) / 6) (1 + k / 50).
  static double rmsOf(const std::vector<float>& samples) {
    double squares = 0;
    for (const float s : samples) squares += static_cast<double>(s) * s;
    return std::sqrt(squares / static_cast<double>(samples.size()));
  }
  static double decoderGain(std::vector<float> prompt) {
    const double rms = rmsOf(prompt);
    if (rms < 0.1) {
      for (float& s : prompt) s = static_cast<float>(s * (0.1 / rms));
    }
    const auto mel = LuxTtsMelExtractor().extract(prompt);
    double sum = 0;
    for (std::size_t f = 0; f < mel.size(); ++f) {
      for (std::size_t k = 0; k < 100; ++k) sum += 0.1 * mel[f][k] * (1 + static_cast<double>(f % 7) / 6) * (1 + static_cast<double>(k) / 50);
    }
    return 1 + 0.25 * sum / (1024.0 * 100);
  }
  // The mel the vocoder is given for the G generated frames after P prompt frames, frame by frame
  // (10 x the decoder's last predicted end), when every frame holds a token of `level`. The tone
  // decoder's velocity at time t is v = (0.1 level gain - x) / (1 - t) + level t x; an anchor step
  // moves the state by (t' - t) v, and the last one predicts x + (1 - t) v, over the times 0, 1/7,
  // 1/3, 3/5 and 1 (four steps, shift 0.5). The state starts at the seed's noise.
  static std::vector<double> generatedMel(int P, int G, double level, double gain) {
    constexpr double times[] = {0, 1.0 / 7, 1.0 / 3, 0.6, 1};
    const auto noise = LuxTtsSynthesizer::noise(42, static_cast<std::size_t>(P + G) * 100);
    std::vector<double> mel;
    for (std::size_t i = static_cast<std::size_t>(P) * 100; i < noise.size(); ++i) {
      double x = noise[i];
      const auto velocity = [&](double t) { return (0.1 * level * gain - x) / (1 - t) + level * t * x; };
      for (int k = 0; k < 3; ++k) x += (times[k + 1] - times[k]) * velocity(times[k]);
      mel.push_back(10 * (x + (1 - times[3]) * velocity(times[3])));
    }
    return mel;
  }
  // What the tone vocoder plays at the peak of each generated frame: the mean of its mel.
  static std::vector<double> framePeaks(const std::vector<double>& mel) {
    std::vector<double> peaks;
    for (std::size_t at = 0; at < mel.size(); at += 100) peaks.push_back(std::accumulate(mel.begin() + at, mel.begin() + at + 100, 0.0) / 100);
    return peaks;
  }
  template <typename Action>
  static void expectError(Kind kind, const std::string& message, Action action) {
    try {
      action();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const LuxTtsError& error) {
      EXPECT_EQ(error.kind(), kind) << error.what();
      EXPECT_EQ(std::string(error.what()), message);
    }
  }

  tonetest::ToneModelHub hub_;
  luxttstest::ScriptedLoader loader_;
  std::shared_ptr<LuxTtsModelStore> store_;
};

TEST_F(LuxTtsSynthesizerTest, ChecksInputsBeforeAnyModelRuns) {
  const LuxTtsSynthesizer synthesizer(AppLogger("LuxTtsSynthesizer"), store_);
  const auto prompt = luxttstest::tone(24000);
  const std::vector<int> ids(5, kPhone);
  expectError(Kind::tokenizerFailed, "LuxTTS tokenizer failure: prompt produced no tokens",
              [&] { synthesizer.synthesize({}, ids, prompt, 1, 1); });
  expectError(Kind::tokenizerFailed, "LuxTTS tokenizer failure: text produced no tokens",
              [&] { synthesizer.synthesize(ids, {}, prompt, 1, 1); });
  expectError(Kind::invalidPromptAudio, "LuxTTS prompt audio invalid: no samples",
              [&] { synthesizer.synthesize(ids, ids, {}, 1, 1); });
  expectError(Kind::invalidPromptAudio, "LuxTTS prompt audio invalid: speed 0.0 is outside above 0.0",
              [&] { synthesizer.synthesize(ids, ids, prompt, 0, 1); });
  expectError(Kind::invalidPromptAudio, "LuxTTS prompt audio invalid: speed -1.5 is outside above 0.0",
              [&] { synthesizer.synthesize(ids, ids, prompt, -1.5F, 1); });
  expectError(Kind::invalidPromptAudio, "LuxTTS prompt audio invalid: speed nan is outside above 0.0",
              [&] { synthesizer.synthesize(ids, ids, prompt, std::nanf(""), 1); });
  expectError(Kind::invalidPromptAudio, "LuxTTS prompt audio invalid: speed inf is outside above 0.0",
              [&] { synthesizer.synthesize(ids, ids, prompt, std::numeric_limits<float>::infinity(), 1); });
  expectError(Kind::invalidPromptAudio, "LuxTTS prompt audio invalid: speed -inf is outside above 0.0",
              [&] { synthesizer.synthesize(ids, ids, prompt, -std::numeric_limits<float>::infinity(), 1); });
  expectError(Kind::invalidPromptAudio, "LuxTTS prompt audio invalid: prompt audio is silent",
              [&] { synthesizer.synthesize(ids, ids, std::vector<float>(24000, 0.0F), 1, 1); });
  expectError(Kind::invalidPromptAudio, "LuxTTS prompt audio invalid: prompt too short for one mel frame",
              [&] { synthesizer.synthesize(ids, ids, luxttstest::tone(100), 1, 1); });
  EXPECT_TRUE(loader_.calls.empty());
}

TEST_F(LuxTtsSynthesizerTest, HoldsTheFixedShapesAtTheirEdges) {
  // Prompt frames P = samples / 256; G = ceil(text x P / prompt tokens / speed).
  EXPECT_EQ(run(1, 254, 256).featuresLength, 255);  // 255 tokens fit
  expectError(Kind::inputTooLong, "LuxTTS input exceeds the fixed CoreML shape bucket: prompt + text tokens 256 + pad slot > 256",
              [&] { run(1, 255, 256); });
  EXPECT_EQ(run(11, 13, 120000).featuresLength, 1024);  // 469 + ceil(13 x 469 / 11) = 469 + 555
  expectError(Kind::inputTooLong, "LuxTTS input exceeds the fixed CoreML shape bucket: features length 1025 > 1024 "
                                  "frames (shorter text or shorter prompt required)",
              [&] { run(1, 4, 205 * 256); });
  expectError(Kind::tokenizerFailed, "LuxTTS tokenizer failure: estimated only 1 generated frames \u2014 text too short",
              [&] { run(1, 1, 256); });
  const auto two = run(1, 1, 512);
  EXPECT_EQ(two.generatedFrames, 2);
  EXPECT_EQ(two.samples.size(), 512u);
  expectError(Kind::inputTooLong, "LuxTTS input exceeds the fixed CoreML shape bucket: generated frames 556 exceed the "
                                  "largest vocoder bucket (555)",
              [&] { run(1, 2, 278 * 256); });
  expectError(Kind::degenerateDuration,
              "LuxTTS duration estimate is degenerate: features length 6 < token count 11 yields < 1 frame per token, "
              "which would collapse every frame onto the pad slot (prompt too short or too many tokens)",
              [&] { run(1, 10, 256, 2.0F); });
}

TEST_F(LuxTtsSynthesizerTest, PicksTheSmallestVocoderThatHoldsTheFrames) {
  const std::pair<int, std::string> cases[] = {{94, "Vocoder282.mlmodelc"}, {283, "Vocoder555.mlmodelc"}};
  // 3 text tokens over 94 prompt frames: G = 282; 1 over 283: G = 283.
  EXPECT_EQ(run(1, 3, 94 * 256).generatedFrames, 282);
  ASSERT_FALSE(loader_.calls.empty());
  EXPECT_EQ(loader_.calls.back().model, cases[0].second);
  EXPECT_EQ(loader_.calls.back().inputs.at("mel").shape(), (ml::Shape{1, 100, 282}));
  EXPECT_EQ(run(1, 1, 283 * 256).generatedFrames, 283);
  EXPECT_EQ(loader_.calls.back().model, cases[1].second);
  EXPECT_EQ(loader_.calls.back().inputs.at("mel").shape(), (ml::Shape{1, 100, 555}));
  // The output: min(vocoder length, (G - 1) x 512) samples at 48 kHz.
  const auto hundred = run(1, 1, 100 * 256);
  EXPECT_EQ(hundred.samples.size(), 50688u);
  EXPECT_EQ(hundred.sampleRate, 48000);
  EXPECT_EQ(hundred.promptFrames, 100);
  EXPECT_EQ(hundred.featuresLength, 200);
}

TEST_F(LuxTtsSynthesizerTest, FillsTheModelTensorsAndStepsTheSchedule) {
  quillory::ScopedLogCapture capture;
  const auto result = run(2, 3, 10 * 256);  // P 10, G 15, F 25, n 5: 5 frames per token
  const auto encoder = loader_.callsOf("TextEncoder.mlmodelc");
  ASSERT_EQ(encoder.size(), 1u);
  const auto tokens = encoder[0].inputs.at("tokens").toFloats();
  const auto mask = encoder[0].inputs.at("padding_mask").toFloats();
  EXPECT_EQ(tokens[4], kPhone);
  EXPECT_EQ(tokens[5], 0);
  EXPECT_EQ(mask[4], 0);
  EXPECT_EQ(mask[5], 1);
  const auto steps = loader_.callsOf("FmDecoder.mlmodelc");
  ASSERT_EQ(steps.size(), 4u);
  const float times[] = {0.0F, 1.0F / 7, 1.0F / 3, 0.6F};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(steps[static_cast<std::size_t>(k)].inputs.at("t").toFloats()[0], times[k]);
  EXPECT_EQ(steps[0].inputs.at("guidance_scale").toFloats()[0], 3.0F);
  const auto frameMask = steps[0].inputs.at("padding_mask").toFloats();
  EXPECT_EQ(frameMask[24], 0);
  EXPECT_EQ(frameMask[25], 1);
  // The first state is the seed's noise in the active frames and 0 after them.
  const auto x = steps[0].inputs.at("x").toFloats();
  const auto noise = LuxTtsSynthesizer::noise(42, 2500);
  EXPECT_TRUE(std::equal(noise.begin(), noise.end(), x.begin()));
  EXPECT_EQ(x[2500], 0.0F);
  // Token embeddings spread over the frames: the tone encoder gives 0.5 per token, 0 at the pad slot.
  const auto text = steps[0].inputs.at("text_condition").toFloats();
  EXPECT_EQ(text[24 * 100], 0.5F);
  EXPECT_EQ(text[25 * 100], 0.0F);
  const auto speech = steps[0].inputs.at("speech_condition").toFloats();
  EXPECT_NE(speech[9 * 100], 0.0F);
  EXPECT_EQ(speech[10 * 100], 0.0F);
  // The vocoder sees the generated frames x 10, feature by feature, and ln(1e-7) past them.
  const auto mel = loader_.callsOf("Vocoder282.mlmodelc")[0].inputs.at("mel").toFloats();
  const auto expected = generatedMel(10, 15, 0.5, decoderGain(luxttstest::tone(10 * 256)));
  double worst = 0;
  for (std::size_t j = 0; j < 15; ++j) {
    for (std::size_t k = 0; k < 100; ++k) worst = std::max(worst, std::fabs(mel[k * 282 + j] - expected[j * 100 + k]));
  }
  EXPECT_LT(worst, 1e-5);
  EXPECT_FLOAT_EQ(mel[15], -16.118095F);
  EXPECT_EQ(result.samples.size(), 14u * 512);
  ASSERT_FALSE(capture.sink().messages().empty());
  EXPECT_EQ(capture.sink().messages().back(), "LuxTTS synth: prompt 10 frames, generated 15 frames (bucket 282), 7168 samples @48kHz");
}

TEST_F(LuxTtsSynthesizerTest, TheAudioFollowsEveryInputOfTheDecoder) {
  // P 10, G 15, F 25, all phonemes: each generated frame is a sine of 4 periods whose peak, sample
  // 32 of its 512, is the mean of the frame's mel. That follows the seed's noise, the time and
  // state of every step, and the decoder's gain, which the prompt's features (their frames, their
  // features, their scale, the prompt's raise when quiet), the guidance and the frame mask move.
  // The prompt swells, so that its frames differ.
  const LuxTtsSynthesizer synthesizer(AppLogger("LuxTtsSynthesizer"), store_);
  for (const float amplitude : {0.5F, 0.0707107F}) {
    SCOPED_TRACE(amplitude);
    auto prompt = luxttstest::tone(10 * 256, amplitude);
    for (std::size_t i = 0; i < prompt.size(); ++i) prompt[i] *= 0.2F + static_cast<float>(i) / 2560;
    const auto samples = synthesizer.synthesize({kPhone, kPhone}, {kPhone, kPhone, kPhone}, prompt, 1, 42).samples;
    const auto peaks = framePeaks(generatedMel(10, 15, 0.5, decoderGain(prompt)));
    const double scale = std::min(1.0, rmsOf(prompt) / 0.1);
    ASSERT_EQ(samples.size(), 14u * 512);
    for (std::size_t j = 0; j < 14; ++j) EXPECT_NEAR(samples[j * 512 + 32], peaks[j] * scale, 1e-5) << "frame " << j;
  }
}

TEST_F(LuxTtsSynthesizerTest, ScalesQuietPromptsAndClipsTheOutput) {
  // P 100, G 100: the loudest of the 99 frames played.
  const auto loudest = [](float amplitude) {
    const auto peaks = framePeaks(generatedMel(100, 100, 0.5, decoderGain(luxttstest::tone(100 * 256, amplitude))));
    return *std::max_element(peaks.begin(), peaks.end() - 1);
  };
  float peak = 0;
  for (const float s : run(1, 1, 100 * 256, 1.0F, 0.5F).samples) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, loudest(0.5F), 1e-3);  // RMS 0.35: unchanged
  peak = 0;
  // RMS 0.05 (amplitude 0.0707): analysed at twice its level, the output halved.
  for (const float s : run(1, 1, 100 * 256, 1.0F, 0.0707107F).samples) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.5 * loudest(0.0707107F), 2e-3);
  const LuxTtsSynthesizer synthesizer(AppLogger("LuxTtsSynthesizer"), store_);
  const auto loud = synthesizer.synthesize({kPhone}, std::vector<int>(2, luxttstest::kLoud), luxttstest::tone(50 * 256), 1, 1);
  peak = 0;
  for (const float s : loud.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_EQ(peak, 1.0F);  // the tone vocoder renders 3.0: clipped
  // Only the first 120000 prompt samples are analysed.
  EXPECT_EQ(run(10, 5, 200000).promptFrames, 469);
}

TEST_F(LuxTtsSynthesizerTest, SameSeedSameAudioAndModelFailuresNameTheirStage) {
  const auto samples = run(1, 2, 50 * 256).samples;
  EXPECT_EQ(run(1, 2, 50 * 256).samples, samples);
  // The decoder's velocities must be single precision.
  loader_.halfModel = "FmDecoder.mlmodelc";
  expectError(Kind::inferenceFailed,
              "LuxTTS inference failed at FmDecoder step 0: unexpected output layout: shape [1, 1024, 100] strides "
              "[102400, 100, 1] dtype 65552 for 150\u00D7100 read",
              [&] { run(1, 2, 50 * 256); });
  loader_.halfModel.clear();
  loader_.failModel = "FmDecoder.mlmodelc";
  loader_.failAt = loader_.counts["FmDecoder.mlmodelc"] + 2;
  expectError(Kind::inferenceFailed, "LuxTTS inference failed at FmDecoder step 2: scripted failure", [&] { run(1, 2, 50 * 256); });
  store_->unload();
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.", [&] { run(1, 2, 50 * 256); });
}

TEST_F(LuxTtsSynthesizerTest, StoreLoadsVocodersOnDemandAndForgetsModelsOnUnload) {
  EXPECT_EQ(loader_.loaded, (std::vector<std::string>{"gpu/TextEncoder.mlmodelc", "gpu/FmDecoder.mlmodelc"}));
  EXPECT_EQ(store_->vocoder(282), store_->vocoder(282));
  ASSERT_FALSE(loader_.loaded.empty());
  EXPECT_EQ(loader_.loaded.back(), "vocoder/Vocoder282.mlmodelc");
  store_->vocoder(300);
  EXPECT_EQ(loader_.loaded.back(), "vocoder/Vocoder555.mlmodelc");
  store_->loadIfNeeded();  // loaded: nothing happens
  ASSERT_EQ(loader_.loaded.size(), 4u);
  store_->unload();
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.", [&] { store_->textEncoder(); });
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.", [&] { store_->tokenizer(); });
  store_->vocoder(282);  // again from the remembered folder
  EXPECT_EQ(loader_.loaded.back(), "vocoder/Vocoder282.mlmodelc");
  const LuxTtsModelStore fresh(hub_.cache(), "gpu", std::nullopt, loader_);
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.", [&] { fresh.fmDecoder(); });
  LuxTtsModelStore unknownRepository(hub_.cache(), "gpu", std::nullopt, loader_);
  expectError(Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first.",
              [&] { unknownRepository.vocoder(282); });
}

TEST_F(LuxTtsSynthesizerTest, StoreReportsMissingAndBrokenModels) {
  const fs::path repository = hub_.cache() / "luxtts";
  // The ane variant: its own models, the Neural Engine without an override, the vocoder on the GPU.
  LuxTtsModelStore ane(hub_.cache(), "ane", std::nullopt, loader_);
  ane.loadIfNeeded();
  ane.vocoder(282);
  EXPECT_EQ(loader_.units.back(), ml::ComputeUnits::cpuAndGPU);
  EXPECT_EQ(loader_.units[loader_.units.size() - 2], ml::ComputeUnits::cpuAndNeuralEngine);
  fs::remove(repository / "ane" / "FmDecoder.mlmodelc" / "model.onnx");
  {
    std::ofstream(repository / "ane" / "FmDecoder.mlmodelc" / "model.onnx") << "not a model";
  }
  LuxTtsModelStore broken(hub_.cache(), "ane", ml::ComputeUnits::cpuOnly, loader_);
  try {
    broken.loadIfNeeded();
    ADD_FAILURE();
  } catch (const LuxTtsError& error) {
    EXPECT_EQ(error.kind(), Kind::corruptedModel);
    EXPECT_EQ(std::string(error.what()).rfind("LuxTTS model ane/FmDecoder.mlmodelc failed to load: ", 0), 0u);
  }
  EXPECT_NO_THROW(broken.textEncoder());  // loaded before the failing step, kept
  fs::remove_all(repository / "vocoder" / "Vocoder555.mlmodelc");
  expectError(Kind::modelFileNotFound, "LuxTTS model file not found: vocoder/Vocoder555.mlmodelc", [&] { ane.vocoder(555); });
  hub_.hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", "tokens.txt"}, {"status", 404}}})}});
  fs::remove(repository / "tokens.txt");
  LuxTtsModelStore offline(hub_.cache(), "gpu", ml::ComputeUnits::cpuOnly, loader_);
  try {
    offline.loadIfNeeded();
    ADD_FAILURE();
  } catch (const LuxTtsError& error) {
    EXPECT_EQ(error.kind(), Kind::downloadFailed);
    EXPECT_EQ(std::string(error.what()).rfind("LuxTTS model download failed: ", 0), 0u);
  }
}

}  // namespace
}  // namespace sonwick
