/*
 * Tests the engine, its model loading, and the session and manager above it against fake models
 * whose outputs are simple arithmetic on their inputs. The fixture writes a tiny pack to a
 * temporary directory, loads constants_ from it and builds fakes to match. An input that is
 * dropped, padded wrongly or placed at the wrong position therefore changes a value the test can
 * predict. A test that needs another pack rewrites the files and reloads constants_ before it
 * calls models(), because the fakes' shapes are taken from constants_, slots and stateType at that
 * moment.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallEngine.h"
#include "speech/tts/pockettts/small/PocketTtsSmallManager.h"
#include "speech/tts/pockettts/small/PocketTtsSmallSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/tts/pockettts/PocketTtsDeEssing.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"
#include "speech/tts/pockettts/PocketTtsTestModels.h"
#include "speech/tts/pockettts/PocketTtsTextPreparation.h"
#include "speech/tts/pockettts/small/PocketTtsSmallTestPack.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using namespace pockettts_test;
using Features = ml::FakeModel::Features;
using EngineError = PocketTtsSmallEngine::EngineError;

// A pack of 2 layers, 2 key/value heads of 2, 150 cache slots, prefill pieces of 64 rows, 8 Mimi
// phases of which 4 repeat (capacity 8, 2 tokens a frame).
class PocketTtsSmallEngineTest : public ::testing::Test {
 protected:
  // The files have to be in place before the load at the end reads them. Tests that replace one of
  // them repeat that load.
  void SetUp() override {
    writeBytes(dir_.path() / "arch.json", pockettts_small_test::tinyArchJson().dump());
    auto state = pockettts_small_test::stateJson(8, 2, 8, 150, 64);
    // The fused path takes its convolution inputs from this entry, so the name and shape agree
    // with those in stateFunction.
    state["mimi_conv_io"] = {{"conv0_in", {1, 3}}};
    writeBytes(dir_.path() / "pocket_state.json", state.dump());
    writeBytes(dir_.path() / "constants_bin" / "bos_emb.bin", floatBytes({0.5f, -0.5f}));
    // Twelve values are three rows of the conditioning width, 4.
    writeBytes(dir_.path() / "constants_bin" / "text_embed_table.bin", floatBytes(std::vector<float>(12, 1.0f)));
    writeBytes(dir_.path() / "constants_bin" / "tokenizer.model", "");
    constants_ = std::make_shared<const PocketTtsSmallConstants>(PocketTtsSmallConstants::load(dir_.path()));
  }

  // Describes a state function: prefill, generate, or, with fused, generate with the decoder
  // added. It reads stateType and slots when called, so a test changes them before models().
  ml::ModelDescription stateFunction(bool prefill, bool fused = false) const {
    ml::ModelDescription d;
    for (int i = 0; i < 2; ++i) {
      // The 4 is 2 heads of 2, so 150 slots hold 600 values, the length the engine writes.
      ml::declareState(d, PocketTtsStateEngine::kName(i), stateType, {1, slots, 4});
      ml::declareState(d, PocketTtsStateEngine::vName(i), stateType, {1, slots, 4});
    }
    d.inputs.push_back(ml::floatFeature("position", {1}));
    if (prefill) {
      d.inputs.push_back(ml::floatFeature("conditioning", {1, 64, 4}));
      d.inputs.push_back(ml::floatFeature("valid_len", {1}));
    } else {
      d.inputs.push_back(ml::floatFeature("sequence", {1, 1, 2}));
      d.inputs.push_back(ml::floatFeature("latent_init", {1, 2}));
    }
    // The fused function takes the decoder's inputs and gives its outputs itself, and it alone
    // declares the Mimi buffers as state.
    if (fused) {
      for (const auto& [name, shape] : constants_->state().mimiState) {
        ml::declareState(d, name, ml::ElementType::float16, ml::Shape(shape.begin(), shape.end()));
      }
      d.inputs.push_back(ml::floatFeature("phase", {1, 8}));
      d.inputs.push_back(ml::floatFeature("conv0_in", {1, 3}));
      d.outputs.push_back(ml::floatFeature("audio", {1, 1, 1920}));
      d.outputs.push_back(ml::floatFeature("conv0_in_out", {1, 3}));
    }
    return d;
  }

  // The fakes see a state buffer as in_ plus its name and return it as out_ plus its name. The
  // copy lets a fake change the returned buffer without altering the input, which prefills may
  // have recorded.
  static Features passStates(const Features& in) {
    Features out;
    for (const auto& [name, value] : in) {
      if (name.starts_with("in_")) out["out_" + name.substr(3)] = value.copy();
    }
    return out;
  }

  // The fakes' rule: each input reaches an output. Prefill adds to the last value of layer 0's
  // key buffer (kDigest) (position + k + 1) * mean(row k) / 16 for each valid row k. Generate's
  // latent is latent_init + sequence / 2 + the voice (K0[0] + 2 V0[0] + 3 K1[0] + 4 V1[0]) + that
  // digest, and its end-of-speech score `eosScore` of the position (the position itself unless a
  // test says otherwise). The decoder's samples 0, 1 and 2 are 100 +
  // the phase index, latent[0] + 10 latent[1] and the frames its convolution state (or, fused, its
  // Mimi state) counted since the last reset; the others the phase index.
  static constexpr std::int64_t kDigest = 150 * 4 - 1;
  static Features decode(const Features& in, const std::vector<float>& latent, const std::string& counter) {
    const auto phase = in.at("phase").toFloats();
    // The phase is one-hot, so the place of its largest value is the phase index.
    const float index = static_cast<float>(std::max_element(phase.begin(), phase.end()) - phase.begin());
    auto conv = in.at("conv0_in").toFloats();
    // Starting from zeros, the convolution values count the calls since the last reset. If the
    // engine did not carry them over, the count would stay at 0.
    for (auto& v : conv) v += 1;
    std::vector<float> audio(1920, index);
    audio[0] = 100 + index;
    // The factor 10 tells the two latent values apart: {0.75, 1} gives 10.75, while the reverse
    // order would give 8.5.
    audio[1] = latent[0] + 10 * latent[1];
    // Read as it came in, before this call is counted, so the first frame after a reset reports 0.
    audio[2] = static_cast<float>(in.at(counter).value(0));
    return Features{{"audio", ml::MultiArray::fromFloats({1, 1, 1920}, audio)},
                    {"conv0_in_out", ml::MultiArray::fromFloats({1, 3}, conv)}};
  }
  // Does the per-frame work that the separate and the fused fakes share; the fused one adds the
  // decoder's outputs to the result.
  Features generated(const Features& in) const {
    Features out = passStates(in);
    const auto state = [&](const std::string& name, std::int64_t at) { return in.at("in_" + name).value(at); };
    // The weights 1 to 4 give each buffer its own share, so exchanged layers, or keys exchanged
    // with values, change the latent.
    const double voice = state("k_cache0", 0) + 2 * state("v_cache0", 0) + 3 * state("k_cache1", 0) +
                         4 * state("v_cache1", 0) + state("k_cache0", kDigest);
    std::vector<float> latent = in.at("latent_init").toFloats();
    const auto sequence = in.at("sequence").toFloats();
    for (std::size_t j = 0; j < latent.size(); ++j) latent[j] += static_cast<float>(sequence[j] / 2 + voice);
    out["latent_final"] = ml::MultiArray::fromFloats({1, 2}, latent);
    // The position comes in before the engine advances it, so the first step on an empty cache
    // scores 0 by default.
    const float score = eosScore(static_cast<float>(in.at("position").value(0)));
    out["is_eos"] = ml::MultiArray::fromFloats({1, 1}, {&score, 1});
    return out;
  }

  // Builds a matching set of fakes. Their closures hold the fixture, so they record into prefills
  // and see a changed eosScore even after they are made.
  PocketTtsSmallModels models(bool decoderHasOut = true, bool fused = false) {
    PocketTtsSmallModels m;
    m.mimiPrecision = fused ? PocketTtsSmallMimiPrecision::fp16Fused : PocketTtsSmallMimiPrecision::fp32;
    m.prefill = std::make_shared<ml::FakeModel>(stateFunction(true), [this](const Features& in) {
      prefills.push_back(in);
      Features out = passStates(in);
      const auto rows = in.at("conditioning").toFloats();
      // Starts from the digest already in the cache, so the pieces of a long prefill add up.
      double digest = out.at("out_k_cache0").value(kDigest);
      // Rows past valid_len are left out, so a wrong row count shows in the digest.
      for (int k = 0; k < in.at("valid_len").value(0); ++k) {
        double sum = 0;
        for (int c = 0; c < 4; ++c) sum += rows[static_cast<std::size_t>(k * 4 + c)];
        // The weight is the row's place in the cache plus one, so rows put at the wrong position
        // give another sum.
        digest += (in.at("position").value(0) + k + 1) * sum / 4 / 16;
      }
      out.at("out_k_cache0").setValue(kDigest, digest);
      return out;
    });
    if (fused) {
      m.generateDecode = std::make_shared<ml::FakeModel>(stateFunction(false, true), [this](const Features& in) {
        Features out = generated(in);
        // The fused fake decodes the latent it has just made and counts its frames in the
        // mimi_frames state buffer, where the separate decoder counts in conv0_in.
        for (auto& [name, value] : decode(in, out.at("latent_final").toFloats(), "in_mimi_frames")) out[name] = value;
        out.at("out_mimi_frames").setValue(0, in.at("in_mimi_frames").value(0) + 1);
        return out;
      });
      m.stateSource = m.generateDecode;
      // Leaves generate and mimiDecoder null, as a fused load does.
      return m;
    }
    m.generate = std::make_shared<ml::FakeModel>(stateFunction(false), [this](const Features& in) { return generated(in); });
    ml::ModelDescription decoder;
    decoder.inputs = {ml::floatFeature("latent", {1, 2}), ml::floatFeature("phase", {1, 8}),
                      ml::floatFeature("conv0_in", {1, 3})};
    decoder.outputs = {ml::floatFeature("audio", {1, 1, 1920})};
    // Without this output the convolution state could not be carried on, which the engine has to
    // refuse at construction.
    if (decoderHasOut) decoder.outputs.push_back(ml::floatFeature("conv0_in_out", {1, 3}));
    m.mimiDecoder = std::make_shared<ml::FakeModel>(
        decoder, [](const Features& in) { return decode(in, in.at("latent").toFloats(), "conv0_in"); });
    m.stateSource = m.generate;
    return m;
  }

  quillory::files::PrivateTempDir dir_{"pocket-small-engine"};
  std::shared_ptr<const PocketTtsSmallConstants> constants_;
  // The inputs of each prefill call in order, from all engines a test makes.
  std::vector<Features> prefills;
  // Looked up at each step, so a test may replace it at any time.
  std::function<float(float)> eosScore = [](float position) { return position; };
  ml::ElementType stateType = ml::ElementType::float16;
  std::int64_t slots = 150;  // of the cache the state functions declare
};

// Returns a fixed text when nothing is thrown, so one comparison checks both that a call failed
// and why.
std::string messageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

TEST_F(PocketTtsSmallEngineTest, PrefillGoesInPiecesWithinTheCache) {
  PocketTtsSmallEngine engine(models(), constants_);
  // With a count of 0 the model is not called, even though values are given.
  engine.prefill(std::vector<float>(8), 0);
  EXPECT_TRUE(prefills.empty());
  std::vector<float> rows(130 * 4);
  // Each row's first value is its number counted from 1, which shows where a piece begins.
  for (std::size_t r = 0; r < 130; ++r) rows[r * 4] = static_cast<float>(r + 1);
  engine.prefill(rows, 130);
  // 130 rows make pieces of 64, 64 and 2, so the third begins at row 128, whose first value is
  // 129.
  ASSERT_EQ(prefills.size(), 3u);
  EXPECT_EQ(prefills[2].at("valid_len").value(0), 2);
  EXPECT_EQ(prefills[2].at("conditioning").value(0), 129);
  EXPECT_EQ(prefills[2].at("conditioning").value(2 * 4), 0);  // zero-filled to 64 rows
  EXPECT_EQ(engine.position(), 130.0f);

  // A row given as one value: that value, the rest zero.
  engine.resetKVCache();
  engine.prefill(std::vector<float>{7}, 1);
  EXPECT_EQ(prefills.back().at("conditioning").value(0), 7);
  EXPECT_EQ(prefills.back().at("conditioning").value(1), 0);

  engine.resetKVCache();
  engine.prefill(rows, 120);
  // The refused call leaves the position at 120, which is why the 30 rows that follow still fit
  // and end at exactly 150.
  EXPECT_EQ(messageOf([&] { engine.prefill(rows, 40); }),
            "Processing failed: PocketTTS small: conditioning (120 + 40) exceeds the 150-slot KV cache");
  engine.prefill(rows, 30);
  EXPECT_EQ(engine.position(), 150.0f);
  // With the cache full, the step is refused before its empty inputs matter.
  EXPECT_EQ(messageOf([&] { engine.generateStep({}, {}); }),
            "Processing failed: PocketTTS small: KV cache exhausted at position 150");
}

TEST_F(PocketTtsSmallEngineTest, StepsRunThePhasesAndCarryTheConvolutionState) {
  PocketTtsSmallEngine engine(models(), constants_);
  std::vector<float> phases;
  PocketTtsSmallEngine::Step step;
  for (int frame = 0; frame < 9; ++frame) {
    // The engine makes these {1, 2} and {0.25, 0}; with a cache of zeros the fake's latent is
    // {0.25 + 1/2, 0 + 2/2}, or {0.75, 1}.
    step = engine.generateStep(std::vector<float>{1, 2, 3}, std::vector<float>{0.25f});
    phases.push_back(step.audio[0]);
  }
  // The first eight frames run through phases 0 to 7 and the ninth goes back to 4, the start of
  // the repeating part.
  EXPECT_EQ(phases, (std::vector<float>{100, 101, 102, 103, 104, 105, 106, 107, 104}));
  // A short latent_init is zero-filled, a long sequence cut.
  EXPECT_EQ(step.latent, (std::vector<float>{0.75f, 1.0f}));
  // The score is the position passed in, and the ninth step runs at position 8.
  EXPECT_EQ(step.eos, 8.0f);
  EXPECT_EQ(engine.mimiFrame(), 9);
  engine.resetMimiState();
  EXPECT_EQ(engine.mimiFrame(), 0);
  // The reset takes the phase back to 0, which the fake's first sample shows as 100.
  EXPECT_EQ(engine.generateStep({}, {}).audio[0], 100.0f);
  EXPECT_EQ(engine.position(), 10.0f);  // the cache is not the Mimi state
}

TEST_F(PocketTtsSmallEngineTest, VoicesBecomeSnapshotsThatRestoreExactly) {
  PocketTtsSmallEngine engine(models(), constants_);
  // Layer 0's keys fill all 600 values and the other buffers hold one each, so this covers both a
  // full and a short layer. The prompt length of 150 is the largest the cache allows.
  PocketTtsSmallVoice voice{"alba", {std::vector<float>(600, 1.0f), {2.0f}}, {{3.0f}, {4.0f}}, 150};
  const auto snapshot = engine.voiceSnapshot(voice);
  EXPECT_EQ(snapshot.position, 150.0f);
  EXPECT_EQ(snapshot.kBuffers[1][0], ml::floatToHalf(2.0f));
  EXPECT_EQ(snapshot.kBuffers[1][1], 0);  // a short layer leaves the rest zero
  engine.restoreKVCache(snapshot.kBuffers, snapshot.vBuffers, snapshot.position);
  // The comparison can be exact, because restoring and reading back move halves without converting
  // them.
  EXPECT_EQ(engine.snapshotKVCache(), snapshot);

  voice.promptLength = 151;
  EXPECT_EQ(messageOf([&] { engine.voiceSnapshot(voice); }),
            "Processing failed: voice alba prompt length 151 exceeds the KV cache");
  // The prompt length is still 151 here, so the message also shows that the layer count is checked
  // first.
  voice.kLayers.pop_back();
  EXPECT_EQ(messageOf([&] { engine.voiceSnapshot(voice); }), "Processing failed: voice alba has 1 layers, model has 2");
}

TEST_F(PocketTtsSmallEngineTest, ModelsThatDoNotFitAreRefused) {
  EXPECT_EQ(messageOf([&] { PocketTtsSmallEngine(models(false), constants_); }),
            "PocketTTS small: mimi_decoder input 'conv0_in_out' is not a multi-array");
  auto missing = models();
  missing.mimiDecoder = nullptr;
  EXPECT_EQ(messageOf([&] { PocketTtsSmallEngine(missing, constants_); }),
            "PocketTTS small: the per-frame models for mimiPrecision .fp32 are not loaded");
  // A decoder is held to the pack's latent width, phases and frame, and each convolution output to
  // its input; a dimension fixed only at run time has no count and fits nothing.
  const struct {
    const char* feature;
    ml::Shape shape;
    const char* message;
  } shapes[] = {
      {"latent", {1, 3}, "output 'latent' has 3 elements, expected 2"},
      {"latent", {1, -1}, "output 'latent' has -1 elements, expected 2"},
      {"phase", {1, 9}, "output 'phase' has 9 elements, expected 8"},
      {"audio", {1, 1, 1919}, "output 'audio' has 1919 elements, expected 1920"},
      {"conv0_in_out", {1, 4}, "output 'conv0_in_out' has 4 elements, expected 3"},
  };
  // Each case changes the shape of one feature in a description that otherwise fits, so the
  // message has to name that feature.
  for (const auto& c : shapes) {
    auto unfit = models();
    auto description = unfit.mimiDecoder->description();
    for (auto* list : {&description.inputs, &description.outputs}) {
      for (auto& feature : *list) {
        if (feature.name == c.feature) feature.shape = c.shape;
      }
    }
    // The fake can return nothing, since construction fails before a prediction is run.
    unfit.mimiDecoder = std::make_shared<ml::FakeModel>(description, [](const Features&) { return Features{}; });
    EXPECT_EQ(messageOf([&] { PocketTtsSmallEngine(unfit, constants_); }), std::string("PocketTTS small: ") + c.message);
  }

  // The engine can still be built with such a state; the first write to the cache is what reveals
  // the element type.
  stateType = ml::ElementType::float32;
  PocketTtsSmallEngine floats(models(), constants_);
  EXPECT_EQ(messageOf([&] { floats.resetKVCache(); }), "PocketTTS small: state buffer 'k_cache0' is not fp16");

  ml::FakeModelLoader loader;
  // The loader has nothing registered, and both failures come from the directory checks that load
  // makes before it uses the loader.
  EXPECT_EQ(messageOf([&] {
              PocketTtsSmallModels::load(dir_.path(), ml::ComputeUnits::all, PocketTtsSmallMimiPrecision::fp32, loader);
            }),
            "Model pocket_state.mlmodelc missing in " + dir_.path().string() + " not found");
  // An empty directory is enough to pass the first check, so the next refusal is about the
  // decoder.
  fs::create_directories(dir_.path() / "pocket_state.mlmodelc");
  EXPECT_EQ(messageOf([&] {
              PocketTtsSmallModels::load(dir_.path(), ml::ComputeUnits::all, PocketTtsSmallMimiPrecision::fp32, loader);
            }),
            "Model mimi_decoder.mlmodelc missing in " + dir_.path().string() +
                " (needed for mimiPrecision .fp32; re-download the pack or use .fp16Fused) not found");
}

// Reads a session to its end. Frames received before a failure are kept, and the exception goes to
// error if one is given; without it the failure is dropped, so such callers check the frames
// themselves.
std::vector<PocketTtsAudioFrame> drain(PocketTtsSmallSession& session, std::exception_ptr* error = nullptr) {
  std::vector<PocketTtsAudioFrame> frames;
  auto stream = session.frames();
  try {
    while (auto frame = stream->next()) frames.push_back(std::move(*frame));
  } catch (...) {
    if (error) *error = std::current_exception();
  }
  return frames;
}

// The fake's end-of-speech score is the position, above the threshold from the start: the end of
// speech is taken at step 3, the pack's minimum; a short text's tail is 3 + 2 frames.
TEST_F(PocketTtsSmallEngineTest, SessionsSpeakEachTextFromAFreshMimiState) {
  auto engine = std::make_unique<PocketTtsSmallEngine>(models(), constants_);
  // Made before the session, which takes the engine over. Empty layers are allowed and become
  // buffers of zeros.
  const auto voice = engine->voiceSnapshot({"alba", {{}, {}}, {{}, {}}, 0});
  quillory::ScopedLogCapture capture;
  PocketTtsSmallSession session(std::move(engine), constants_, voice, 0.7f, 5);
  // A blank text produces no frames and takes no utterance index, as the indices checked below are
  // just 0 and 1.
  session.enqueue("   ");
  session.enqueue("Hi.");
  session.enqueue("wait\u2014what\u2019s that");
  session.finish();
  const auto frames = drain(session);
  // Two texts of 3 + 5 frames each.
  ASSERT_EQ(frames.size(), 16u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].utteranceIndex, static_cast<int>(i / 8));
    EXPECT_EQ(frames[i].frameIndex, static_cast<int>(i % 8));
    EXPECT_EQ(frames[i].samples[0], static_cast<float>(100 + i % 8)) << i;  // the Mimi phase of each text starts at 0
  }
  const auto messages = capture.sink().messages();
  // The log shows the text after tidying: the long dash has become a comma and the curly
  // apostrophe a straight one.
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Small session enqueued 'wait,what's that', 1 chunk(s)"),
            messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Small chunk 0 EOS at step 3"), messages.end());
}

// The first step from the pack's minimum (3) whose score is above the threshold (-4) ends the
// text, 5 frames later; a text that never ends runs to its frame limit. With the decoder apart and
// fused into the step.
TEST_F(PocketTtsSmallEngineTest, TheFirstScoreAboveTheThresholdEndsTheText) {
  // kAbove is the next float above -4, so the cases tell "above the threshold" from "at or above"
  // by the smallest possible step.
  constexpr float kLow = -10, kAt = -4, kAbove = std::nextafter(-4.0f, 0.0f);
  const struct {
    const char* name;
    // The frame counts are the ending step plus 5: 5 gives 10, the minimum 3 gives 8, 7 gives 12
    // and 4 gives 9.
    std::vector<float> scores;  // per step; the steps after them score kLow
    std::size_t frames;         // 0: the frame limit
  } cases[] = {
      {"above at step 5", {kLow, kLow, kLow, kLow, kLow, kAbove}, 10},
      {"above from the start: the minimum", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8},
      {"above before the minimum only", {0, 0, 0}, 0},
      {"at the threshold, then above at step 7", {kLow, kLow, kLow, kAt, kAt, kAt, kAt, kAbove}, 12},
      {"above at step 4 and again later", {kLow, kLow, kLow, kLow, 5, kLow, 5, 5}, 9},
      {"never above", {}, 0},
  };
  auto state = pockettts_small_test::stateJson(8, 2, 8, 150, 64);
  state["mimi_conv_io"] = {{"conv0_in", {1, 3}}};
  // The fused fake counts its frames in this buffer, so the pack has to declare it before the
  // models are built.
  state["mimi_state"] = {{"mimi_frames", {1}}};
  writeBytes(dir_.path() / "pocket_state.json", state.dump());
  constants_ = std::make_shared<const PocketTtsSmallConstants>(PocketTtsSmallConstants::load(dir_.path()));
  for (const bool fused : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fused ? ", fused" : ", apart"));
      std::size_t step = 0;
      // step goes up with each call, also past the end of the list, so afterwards it is the number
      // of steps that were run.
      eosScore = [&](float) { return step < c.scores.size() ? c.scores[step++] : (++step, kLow); };
      auto engine = std::make_unique<PocketTtsSmallEngine>(models(true, fused), constants_);
      const auto voice = engine->voiceSnapshot({"alba", {{}, {}}, {{}, {}}, 0});
      quillory::ScopedLogCapture capture;
      PocketTtsSmallSession session(std::move(engine), constants_, voice, 0.0f, 5);
      session.enqueue("Hi.");
      session.finish();
      const auto frames = drain(session);
      const auto messages = capture.sink().messages();
      const bool limited = std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
        return m.find("reached the frame limit") != std::string::npos;
      });
      // The frame limit is logged just for the texts that never end by score.
      EXPECT_EQ(limited, c.frames == 0);
      if (c.frames != 0) {
        EXPECT_EQ(frames.size(), c.frames);
        // Taking off the 5 tail frames gives back the step at which the end was seen.
        EXPECT_NE(std::find(messages.begin(), messages.end(),
                            "Small chunk 0 EOS at step " + std::to_string(c.frames - 5)),
                  messages.end());
      } else {
        // For a text that runs to the limit, each step has to yield one frame.
        EXPECT_EQ(frames.size(), step);
        // 12 is the longest count among the cases that end by score, so the limit is shown to lie
        // beyond them.
        EXPECT_GT(frames.size(), 12u);
      }
    }
  }
}

// "Hi." takes no positions here (the tokenizer is empty) and speaks 3 + 5 frames: a voice ending
// at 142 leaves exactly the 8 it needs; from 143 the cache runs out after the frames that fit.
TEST_F(PocketTtsSmallEngineTest, ATextThatFillsTheCacheExactlyEndsAndOnePastItFails) {
  const struct {
    int voiceEnds;
    // The count is what fits between the voice's end and slot 150, up to the 8 frames needed: 150
    // - 143 gives 7 and 150 - 148 gives 2.
    std::size_t frames;
  } cases[] = {{141, 8}, {142, 8}, {143, 7}, {148, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.voiceEnds);
    auto engine = std::make_unique<PocketTtsSmallEngine>(models(), constants_);
    // The layers are empty, so the prompt length alone decides where the text begins in the cache.
    const auto voice = engine->voiceSnapshot({"alba", {{}, {}}, {{}, {}}, c.voiceEnds});
    PocketTtsSmallSession session(std::move(engine), constants_, voice, 0.7f, 5);
    session.enqueue("Hi.");
    session.finish();
    std::exception_ptr error;
    // Frames made before the cache ran out are still delivered, followed by the error.
    EXPECT_EQ(drain(session, &error).size(), c.frames);
    EXPECT_EQ(messageOf([&] {
                if (error) std::rethrow_exception(error);
              }),
              c.voiceEnds <= 142 ? "no error"
                                 : "Processing failed: PocketTTS generation exhausted the KV cache before completing "
                                   "the text: conditioning ended at position " +
                                       std::to_string(c.voiceEnds) + ", capacity 150");
  }
}

// In a cache with room for more, one sentence of 512 prepared tokens is one chunk; of 513 it is split.
TEST_F(PocketTtsSmallEngineTest, AChunkHoldsAtMost512Tokens) {
  // Has to equal the cache length written to the pack below. The engine writes 1000 * 4 values per
  // buffer, and buffers of another size would be refused.
  slots = 1000;
  auto state = pockettts_small_test::stateJson(8, 2, 8, 1000, 64);
  state["mimi_conv_io"] = {{"conv0_in", {1, 3}}};
  writeBytes(dir_.path() / "pocket_state.json", state.dump());
  const auto tokenizer = characterTokenizerModel();
  writeBytes(dir_.path() / "constants_bin" / "tokenizer.model", std::string(tokenizer.begin(), tokenizer.end()));
  constants_ = std::make_shared<const PocketTtsSmallConstants>(PocketTtsSmallConstants::load(dir_.path()));
  // Counts the tokens of the prepared text, since preparation can change what is encoded.
  const auto tokens = [&](const std::string& word) {
    return constants_->tokenizer().encode(PocketTtsSynthesizer::prepareText(word, false, PocketTtsLanguage::english).text).size();
  };
  std::string word(400, 'a');
  while (tokens(word) < 512) word += 'a';
  // Ends the test early if the added letters jumped over 512, as the two cases rest on the exact
  // count.
  ASSERT_EQ(tokens(word), 512u);
  for (const bool longer : {false, true}) {
    SCOPED_TRACE(longer ? "513 tokens" : "512 tokens");
    auto engine = std::make_unique<PocketTtsSmallEngine>(models(), constants_);
    const auto voice = engine->voiceSnapshot({"alba", {{}, {}}, {{}, {}}, 0});
    PocketTtsSmallSession session(std::move(engine), constants_, voice, 0.7f, 5);
    // One more letter takes the same word just past the limit.
    session.enqueue(longer ? word + "a" : word);
    session.finish();
    const auto frames = drain(session);
    ASSERT_FALSE(frames.empty());
    if (longer) {
      EXPECT_GT(frames.front().chunkCount, 1);
    } else {
      EXPECT_EQ(frames.front().chunkCount, 1);
    }
  }
  // Short sentences are gathered into chunks of at most the preferred 50 tokens, not of 512.
  auto engine = std::make_unique<PocketTtsSmallEngine>(models(), constants_);
  const auto voice = engine->voiceSnapshot({"alba", {{}, {}}, {{}, {}}, 0});
  quillory::ScopedLogCapture capture;
  PocketTtsSmallSession session(std::move(engine), constants_, voice, 0.7f, 5);
  std::string text;
  // Twenty short sentences go in as one text, so the splitting is left to the session.
  for (int i = 0; i < 20; ++i) text += "Hi there, my friend. ";
  session.enqueue(text);
  session.finish();
  const auto frames = drain(session);
  ASSERT_FALSE(frames.empty());
  int chunks = 0;
  for (const auto& message : capture.sink().messages()) {
    // Picks out the one log line per chunk that gives its token count, and leaves the other chunk
    // messages.
    if (!message.starts_with("Small chunk ") || message.find(" tokens, KV at ") == std::string::npos) continue;
    ++chunks;
    // The count follows the last opening bracket of the line, and stoi stops at the first
    // character that is not a digit.
    EXPECT_LE(std::stoi(message.substr(message.rfind(" (") + 2)), 50) << message;
  }
  EXPECT_GT(chunks, 1);
  // The chunks logged agree with the number each frame reports for its text.
  EXPECT_EQ(chunks, frames.front().chunkCount);
}

TEST_F(PocketTtsSmallEngineTest, ASessionWhoseVoiceFillsTheCacheFailsItsFirstText) {
  auto engine = std::make_unique<PocketTtsSmallEngine>(models(), constants_);
  // 149 of 150 slots is a valid snapshot and leaves the engine one step, but the session asks for
  // more room than that.
  auto voice = engine->voiceSnapshot({"alba", {{}, {}}, {{}, {}}, 149});
  PocketTtsSmallSession session(std::move(engine), constants_, voice, 0.7f, 5);
  session.enqueue("Hi.");
  std::exception_ptr error;
  // The error comes through the stream once the text is taken up; building the session and
  // enqueueing do not throw.
  EXPECT_TRUE(drain(session, &error).empty());
  EXPECT_EQ(messageOf([&] { std::rethrow_exception(error); }),
            "Processing failed: PocketTTS voice conditioning uses 149 of 150 cache positions, leaving too little room "
            "for generation");
  // A short dash between words also becomes a comma, and an opening curly quote a straight one.
  EXPECT_EQ(PocketTtsSmallSession::defaultCleanUp("a\u2013b\u2018c"), "a,b'c");
}

// Below the manager, a session takes its temperature from the caller: the same refusal.
TEST_F(PocketTtsSmallEngineTest, ASessionRefusesATemperatureBelowZeroOrNotFinite) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The first value is the negative float closest to zero, so nothing below zero is let through by
  // rounding. NaN has its own case because each ordered comparison with it is false.
  for (const auto& [temperature, shown] : {std::pair{std::nextafter(0.0f, -1.0f), "-1e-45"}, {-inf, "-inf"},
                                           {inf, "inf"}, {std::numeric_limits<float>::quiet_NaN(), "nan"}}) {
    // Made anew each time, because the engine is moved into the constructor call even when that
    // call throws.
    auto engine = std::make_unique<PocketTtsSmallEngine>(models(), constants_);
    const auto voice = engine->voiceSnapshot({"alba", {{}, {}}, {{}, {}}, 0});
    EXPECT_EQ(messageOf([&] { PocketTtsSmallSession(std::move(engine), constants_, voice, temperature, 5); }),
              std::string("Processing failed: PocketTTS temperature ") + shown + " is outside 0.0 or more");
  }
}

// A shipped voice file of the pack's layout: 2 layers of 3 positions, offsets 3; layer i's keys
// all 0.25 (i + 1), its values -0.125 (i + 1).
std::string alba() {
  std::string header = "{", data;
  for (int i = 0; i < 2; ++i) {
    const auto begin = data.size();
    // The 3 * 4 = 12 keys come first. The resize below keeps them and fills the second half, 12
    // more, with the values.
    std::vector<float> cache(3 * 4, 0.25f * static_cast<float>(i + 1));
    cache.resize(2 * 3 * 4, -0.125f * static_cast<float>(i + 1));
    data += floatBytes(cache);
    const auto middle = data.size();
    // The length is given because the literal contains zero bytes, at which a plain string
    // conversion would stop.
    data += std::string("\x03\0\0\0\0\0\0\0", 8);
    const std::string layer = "transformer.layers." + std::to_string(i) + ".self_attn/";
    // Offsets count from the start of the data. A cache of 24 floats takes 96 bytes and its offset
    // 8, so layer 0 covers 0 to 104 and layer 1 covers 104 to 208.
    header += (i ? "," : "") + std::string("\"") + layer + "cache\":{\"dtype\":\"F32\",\"shape\":[2,1,3,2,2]," +
              "\"data_offsets\":[" + std::to_string(begin) + "," + std::to_string(middle) + "]},\"" + layer +
              "offset\":{\"dtype\":\"I64\",\"shape\":[],\"data_offsets\":[" + std::to_string(middle) + "," +
              std::to_string(data.size()) + "]}";
  }
  return safetensors(header + "}", data);
}

TEST_F(PocketTtsSmallEngineTest, TheManagerKeepsOneSnapshotPerVoiceUntilItReloads) {
  EXPECT_EQ(PocketTtsSmallManager(PocketTtsSmallModel::zevizi31m).defaultVoice(), "default");
  EXPECT_EQ(PocketTtsSmallManager(PocketTtsSmallModel::english2m).defaultVoice(), "alba");
  EXPECT_EQ(PocketTtsSmallManager(PocketTtsSmallModel::english2m, "bob").defaultVoice(), "bob");

  ml::FakeModelLoader loader;
  // The loader's functions refer to this object, so it has to outlive the manager's loads,
  // including the reload at the end.
  auto served = models();
  fs::create_directories(dir_.path() / "pocket_state.mlmodelc");
  fs::create_directories(dir_.path() / "mimi_decoder.mlmodelc");
  loader.addFunction(dir_.path() / "pocket_state.mlmodelc", "prefill", [&](const auto&) { return served.prefill; });
  loader.addFunction(dir_.path() / "pocket_state.mlmodelc", "generate", [&](const auto&) { return served.generate; });
  loader.add(dir_.path() / "mimi_decoder.mlmodelc", [&](const auto&) { return served.mimiDecoder; });
  PocketTtsSmallManager manager(PocketTtsSmallModel::english2m, std::nullopt, ml::ComputeUnits::all,
                                PocketTtsSmallMimiPrecision::fp32, loader);
  EXPECT_FALSE(manager.isInitialized());
  EXPECT_FALSE(manager.arch());
  for (const auto& call : std::vector<std::function<void()>>{[&] { manager.availableVoices(); },
                                                             [&] { manager.makeSession(); },
                                                             [&] { manager.synthesize("Hi."); },
                                                             [&] { manager.synthesize("\U0001F600"); }}) {
    // The text without speech gives this message as well, so the check for a loaded model comes
    // before the check of the text.
    EXPECT_EQ(messageOf(call), "Model PocketTTS small model not initialized not found");
  }

  writeBytes(dir_.path() / "constants_bin" / "alba.safetensors", alba());
  manager.load(dir_.path());
  EXPECT_TRUE(manager.isInitialized());
  EXPECT_EQ(manager.availableVoices(), (std::vector<std::string>{"alba"}));
  std::vector<float> samples;
  {
    quillory::ScopedLogCapture capture;
    samples = manager.synthesizeSamples("Hi.", std::nullopt, 0.0f, 1);
    const auto messages = capture.sink().messages();
    ASSERT_FALSE(messages.empty());
    // Compares up to the elapsed time, which differs from run to run. 8 frames of 1920 samples are
    // 15360, or 0.64 s at 24 kHz.
    EXPECT_EQ(messages.back().substr(0, 45), "english_2m_2026-10: 8 frames, 0.64s audio in ") << messages.back();
  }
  EXPECT_EQ(samples.size(), 8u * 1920);
  const auto filtered = manager.synthesizeSamples("Hi.", std::nullopt, 0.0f, 1, true);
  // Filtering the plain samples here has to give what the manager gives with its last argument
  // set, within rounding.
  const auto expected = deEssed(samples);
  ASSERT_EQ(filtered.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(filtered[i], expected[i], 1e-6f) << i;
  // A temperature below 0 or not finite is refused first, in each form; the largest is taken.
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The middle call also has a text without speech and an unknown voice, yet the temperature is
  // what the message names.
  for (const auto& [temperature, shown] : {std::pair{std::nextafter(0.0f, -1.0f), "-1e-45"}, {-inf, "-inf"},
                                           {inf, "inf"}, {std::numeric_limits<float>::quiet_NaN(), "nan"}}) {
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { manager.makeSession(std::nullopt, temperature); },
             [&] { manager.synthesize("\U0001F600", "nobody", temperature); },
             [&] { manager.synthesizeStreaming("Hi.", std::nullopt, temperature); }}) {
      EXPECT_EQ(messageOf(call),
                std::string("Processing failed: PocketTTS temperature ") + shown + " is outside 0.0 or more");
    }
  }
  // The largest finite temperature has to run through. How many frames it makes is not fixed, so
  // just whole frames are checked.
  EXPECT_EQ(manager.synthesizeSamples("Hi.", std::nullopt, std::numeric_limits<float>::max(), 1).size() % 1920, 0u);
  // A request with nothing to speak is refused in each form.
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { manager.synthesizeSamples("\U0001F600 \U0001F389"); }, [&] { manager.synthesize(" . "); },
           [&] { manager.synthesizeStreaming(""); }}) {
    EXPECT_EQ(messageOf(call), "Processing failed: PocketTTS text has nothing to speak");
  }
  // The snapshot is kept: the file is not read again.
  fs::remove(dir_.path() / "constants_bin" / "alba.safetensors");
  // With its file gone the voice can come from the kept snapshot alone, and the samples have to be
  // identical.
  EXPECT_EQ(manager.synthesizeSamples("Hi.", std::nullopt, 0.0f, 1), samples);
  const fs::path output = dir_.path() / "out.wav";
  manager.synthesizeToFile("Hi.", output, std::nullopt, 0.0f, 1);
  // A WAV header of 44 bytes and 8 * 1920 samples of 2 bytes each, 30764 in all.
  EXPECT_EQ(fs::file_size(output), 44u + 8 * 1920 * 2);
  // A reload forgets it.
  manager.load(dir_.path());
  // The kept snapshot is gone after the reload, and the voice file was removed above, so asking
  // for a session has to fail.
  EXPECT_NE(messageOf([&] { manager.makeSession(); }), "no error");
}

// The multilingual pack's sessions read their texts through its own preparation (symbols and
// units as words); the other packs' sessions only tidy quotes and white space.
TEST_F(PocketTtsSmallEngineTest, OnlyTheMultilingualPackPreparesItsTexts) {
  ml::FakeModelLoader loader;
  auto served = models();
  fs::create_directories(dir_.path() / "pocket_state.mlmodelc");
  fs::create_directories(dir_.path() / "mimi_decoder.mlmodelc");
  loader.addFunction(dir_.path() / "pocket_state.mlmodelc", "prefill", [&](const auto&) { return served.prefill; });
  loader.addFunction(dir_.path() / "pocket_state.mlmodelc", "generate", [&](const auto&) { return served.generate; });
  loader.add(dir_.path() / "mimi_decoder.mlmodelc", [&](const auto&) { return served.mimiDecoder; });
  writeBytes(dir_.path() / "constants_bin" / "alba.safetensors", alba());
  const std::string text = "It is 20\u00b0C";
  // Both packs use the same files and fakes, so a difference in the text can only come from the
  // model chosen.
  for (const auto model : {PocketTtsSmallModel::zevizi31m, PocketTtsSmallModel::english2m}) {
    PocketTtsSmallManager manager(model, "alba", ml::ComputeUnits::all, PocketTtsSmallMimiPrecision::fp32, loader);
    manager.load(dir_.path());
    // Started after the load, so it holds just the messages of the synthesis.
    quillory::ScopedLogCapture capture;
    manager.synthesizeSamples(text, std::nullopt, 0.0f, 1);
    const std::string read = model == PocketTtsSmallModel::zevizi31m ? "It is 20 degrees Celsius" : text;
    bool seen = false;
    for (const auto& message : capture.sink().messages()) {
      if (message.rfind("Small session enqueued '", 0) == 0) {
        // Cuts the message at the quote that closes the text, which leaves out the chunk count.
        EXPECT_EQ(message.substr(0, message.find("', ")), "Small session enqueued '" + read);
        seen = true;
      }
    }
    // Without this the test would pass if the message were never logged.
    EXPECT_TRUE(seen);
  }
}

// Every input of the fakes reaches the samples (see their rule): the text rows and the positions
// they land at, the voice's layers and halves (a shipped snapshot, or a voice of voices/ that is
// prefilled), the latent fed back, the decoder state reset for each text, the fade-in of the
// first frame; with the decoder apart and fused into the step.
TEST_F(PocketTtsSmallEngineTest, TextVoiceAndStateReachTheSamplesOfBothDecoderPaths) {
  auto arch = pockettts_small_test::tinyArchJson();
  // 100 rows of width 4 make the 400 values of the table below.
  arch["text_vocab"] = 100;
  arch["fade_in"] = true;
  arch["fade_in_ms"] = 0.125;  // 3 samples: 0, 1/3, 2/3
  writeBytes(dir_.path() / "arch.json", arch.dump());
  auto state = pockettts_small_test::stateJson(8, 2, 8, 150, 64);
  state["mimi_conv_io"] = {{"conv0_in", {1, 3}}};
  state["mimi_state"] = {{"mimi_frames", {1}}};
  writeBytes(dir_.path() / "pocket_state.json", state.dump());
  std::vector<float> table(400);
  // Value v is (row + column) / 64, so each token's row has a mean of its own, which the digest
  // can tell apart.
  for (std::size_t v = 0; v < table.size(); ++v) table[v] = static_cast<float>(v / 4 + v % 4) / 64;  // mean (r + 1.5) / 64
  writeBytes(dir_.path() / "constants_bin" / "text_embed_table.bin", floatBytes(table));
  const auto tokenizer = characterTokenizerModel();
  writeBytes(dir_.path() / "constants_bin" / "tokenizer.model", std::string(tokenizer.begin(), tokenizer.end()));
  writeBytes(dir_.path() / "constants_bin" / "alba.safetensors", alba());
  // Two rows of conditioning with means 1 and 2.5. This voice has no stored cache, so its rows go
  // through prefill.
  writeBytes(dir_.path() / "voices" / "bob.safetensors",
             safetensors(R"({"emb":{"dtype":"F32","shape":[1,2,4],"data_offsets":[0,32]}})",
                         floatBytes({1, 1, 1, 1, 2, 3, 2, 3})));
  constants_ = std::make_shared<const PocketTtsSmallConstants>(PocketTtsSmallConstants::load(dir_.path()));
  fs::create_directories(dir_.path() / "pocket_state.mlmodelc");
  fs::create_directories(dir_.path() / "mimi_decoder.mlmodelc");

  // The cache holds halves, so the expected digest has to be rounded the same way, once for each
  // prefill call.
  const auto half = [](double value) { return static_cast<double>(ml::halfToFloat(ml::floatToHalf(static_cast<float>(value)))); };
  // One prefill call: the digest kept in half precision.
  const auto prefilled = [&](double digest, int position, const std::vector<double>& rowMeans) {
    // Mirrors the sum in the prefill fake, with the row means given directly.
    for (std::size_t k = 0; k < rowMeans.size(); ++k) digest += (position + static_cast<int>(k) + 1) * rowMeans[k] / 16;
    return half(digest);
  };
  std::vector<double> text;
  // The expected text rows come from the prepared form of "Hi.", which has eight leading spaces.
  // Token id r selects row r, whose mean is (r + 1.5) / 64.
  for (const int id : SentencePieceTokenizer(tokenizer).encode("        Hi.")) text.push_back((id + 1.5) / 64);
  struct Voice {
    const char* name;
    double digest;
    double voice;
  };
  // The stored voice ends at position 3, so the text starts there, and its four weighted buffers
  // add up to 0.25 - 0.25 + 1.5 - 1 = 0.5. For bob the voice rows add (1 * 1 + 2 * 2.5) / 16 =
  // 0.375 first, and the text follows from position 2.
  const std::vector<Voice> voices{{"alba", prefilled(0, 3, text), 0.25 - 2 * 0.125 + 3 * 0.5 - 4 * 0.25},
                                  {"bob", prefilled(prefilled(0, 0, {1, 2.5}), 2, text), 0}};

  for (const bool fused : {false, true}) {
    ml::FakeModelLoader loader;
    auto served = models(true, fused);
    loader.addFunction(dir_.path() / "pocket_state.mlmodelc", "prefill", [&](const auto&) { return served.prefill; });
    loader.addFunction(dir_.path() / "pocket_state.mlmodelc", fused ? "generate_decode" : "generate",
                       [&](const auto&) { return fused ? served.generateDecode : served.generate; });
    // Registered for both paths, although a fused load does not ask for the decoder.
    loader.add(dir_.path() / "mimi_decoder.mlmodelc", [&](const auto&) { return served.mimiDecoder; });
    PocketTtsSmallManager manager(PocketTtsSmallModel::english2m, "alba", ml::ComputeUnits::all,
                                  fused ? PocketTtsSmallMimiPrecision::fp16Fused : PocketTtsSmallMimiPrecision::fp32,
                                  loader);
    manager.load(dir_.path());
    for (const auto& voice : voices) {
      SCOPED_TRACE(std::string(voice.name) + (fused ? " fused" : " apart"));
      auto session = manager.makeSession(voice.name, 0.0f, 1);
      session->enqueue("Hi.");
      // The same text again has to give the same samples, which shows that cache, latent and
      // decoder state all start afresh.
      session->enqueue("Hi.");
      session->finish();
      const auto frames = drain(*session);
      ASSERT_EQ(frames.size(), 16u);
      double latent[2] = {0.5, -0.5};  // bos_emb
      for (std::size_t i = 0; i < frames.size(); ++i) {
        const int s = static_cast<int>(i % 8);
        if (s == 0) latent[0] = 0.5, latent[1] = -0.5;
        // Each step halves the latent fed back and adds the voice and the digest. At temperature 0
        // the starting latent adds nothing.
        for (double& value : latent) value = value / 2 + voice.voice + voice.digest;
        const double ramp[3] = {0, 1 / 3.0, 2 / 3.0};
        // The fade-in covers the first three samples of a text's first frame; elsewhere the gain
        // is 1.
        const double gain[3] = {s == 0 ? ramp[0] : 1, s == 0 ? ramp[1] : 1, s == 0 ? ramp[2] : 1};
        const auto& samples = frames[i].samples;
        EXPECT_NEAR(samples[0], (100 + s) * gain[0], 1e-4) << i;
        EXPECT_NEAR(samples[1], (latent[0] + 10 * latent[1]) * gain[1], 1e-4) << i;
        EXPECT_EQ(samples[2], s) << i;  // the frames counted since the reset, exactly (0 at the faded first)
        EXPECT_EQ(samples[3], s) << i;
      }
    }
    // A text of several chunks: the first frame of every chunk fades in (its first sample, at least
    // 100 unfaded, is 0), the others do not. The decoder state runs on across the chunks of one
    // text: its frame count, sample 2, only grows.
    auto session = manager.makeSession("alba", 0.0f, 1);
    // Twelve sentences are more than one chunk holds, which the check of the last chunk index
    // confirms.
    std::string text;
    for (int i = 0; i < 12; ++i) text += "Hi there, my friend. ";
    session->enqueue(text);
    session->finish();
    const auto frames = drain(*session);
    ASSERT_FALSE(frames.empty());
    ASSERT_GT(frames.back().chunkIndex, 0);
    // Below the first count, which is 0, so the first comparison passes.
    float counted = -1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].frameIndex == 0) {
        EXPECT_EQ(frames[i].samples[0], 0.0F) << i << " chunk " << frames[i].chunkIndex;
      } else {
        EXPECT_GE(frames[i].samples[0], 100.0F) << i << " chunk " << frames[i].chunkIndex;
      }
      // Sample 2 of a faded frame was scaled by 2/3, so 1.5 gives the count back. A decoder reset
      // at a chunk's start would make it fall and fail the comparison.
      const float count = frames[i].frameIndex == 0 ? frames[i].samples[2] * 1.5F : frames[i].samples[2];
      EXPECT_GT(count, counted) << i << " chunk " << frames[i].chunkIndex;
      counted = count;
    }
  }
}

}  // namespace
}  // namespace sonwick
