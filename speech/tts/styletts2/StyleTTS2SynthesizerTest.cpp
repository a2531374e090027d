/*
 * Runs the synthesizer over fake models whose answers are simple functions of their input shapes,
 * so output length and error texts can be worked out by hand. The fixture registers the fakes
 * under a temporary repository folder, loads a store from it and synthesizes with a fixed mel,
 * style weights and seed. One test follows the good path in single and half precision. The other
 * breaks one model at a time and expects the error to name the stage, which relies on the rest of
 * the set staying valid.
 */
#include "speech/tts/styletts2/StyleTTS2Synthesizer.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/files/PrivateTempDir.h"
#include "platform/ml/FakeModel.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/styletts2/StyleTTS2Error.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using Kind = StyleTTS2Error::Kind;
using Ids = std::vector<std::int32_t>;
using Features = ml::FakeModel::Features;

// Builds on floatFeature and then overwrites the element type, so integer inputs such as token ids
// can be declared the same way.
ml::FeatureDescription feature(std::string name, ml::Shape shape, ml::ElementType type = ml::ElementType::float32) {
  auto d = ml::floatFeature(std::move(name), std::move(shape));
  d.elementType = type;
  return d;
}

ml::MultiArray filled(ml::Shape shape, float value) {
  ml::MultiArray array(shape, ml::ElementType::float32);
  for (std::int64_t i = 0; i < array.count(); ++i) array.setValue(i, value);
  return array;
}

// One fake model: its outputs and what it answers.
struct FakeSpec {
  std::vector<ml::FeatureDescription> inputs;
  std::vector<ml::FeatureDescription> outputs;
  std::function<Features(const Features&)> answer;
};

// Lets a fake size its answer from the request. The at lookup throws if the synthesizer did not
// supply the named input.
std::int64_t dim(const Features& in, const std::string& name, std::size_t axis) { return in.at(name).shape()[axis]; }

// Fakes with the tensor layout of the real models: every token lasts two frames.
std::map<std::string, FakeSpec> workingModels() {
  using T = ml::ElementType;
  // The sizes that must agree between stages follow from the inputs, while free ones are small: 3
  // text channels, hidden size 4 and 5 duration channels. The synthesizer derives these three
  // itself, so they need not match real models.
  std::map<std::string, FakeSpec> m;
  m["text_encoder_fp16.mlmodelc"] = {
      {feature("tokens", {1, -1}, T::int32), feature("input_lengths", {1}, T::int32), feature("text_mask", {1, -1})},
      {feature("t_en", {1, 3, -1})},
      [](const Features& in) { return Features{{"t_en", filled({1, 3, dim(in, "tokens", 1)}, 1)}}; }};
  // The length is a parameter because BERT answers for the whole padded axis, not for the number
  // of real tokens.
  const auto bert = [](std::int64_t t) {
    return FakeSpec{{feature("tokens", {1, t}, T::int32), feature("attention_mask", {1, t}, T::int32)},
                    {feature("hidden_states", {1, t, 4}), feature("pred_d_en", {1, 5, t})},
                    [t](const Features&) {
                      return Features{{"hidden_states", filled({1, t, 4}, 1)}, {"pred_d_en", filled({1, 5, t}, 1)}};
                    }};
  };
  // Only the default length is set up, so these fakes serve texts of at most 57 tokens; a longer
  // one would need a bucket's models.
  m["bert_fp16.mlmodelc"] = bert(57);
  m["ref_encoder_fp16.mlmodelc"] = {{feature("mel", {1, 1, 80, -1})}, {feature("ref_s", {1, 256})},
                                    [](const Features&) { return Features{{"ref_s", filled({1, 256}, 0.5F)}}; }};
  m["fused_diffusion_sampler_fp16.mlmodelc"] = {
      {feature("noise_init", {1, 1, 256}), feature("noises_aux", {4, 1, 1, 256}), feature("embedding", {1, 57, 4}),
       feature("features", {1, 256})},
      {feature("s_pred", {1, 256})},
      [](const Features&) { return Features{{"s_pred", filled({1, 256}, 0.5F)}}; }};
  m["duration_predictor_fp16.mlmodelc"] = {
      {feature("d_en", {1, -1, -1}), feature("s", {1, 128}), feature("text_mask", {1, -1})},
      {feature("d_feat", {1, -1, 2}), feature("duration", {1, -1, 2})},
      [](const Features& in) {
        // The token count is read from the last axis of d_en, which the synthesizer has already
        // cropped from 57 to the real tokens. Two columns with a large logit of 30 for each token
        // come out as the two frames per token.
        const auto n = dim(in, "d_en", 2);
        return Features{{"d_feat", filled({1, n, 2}, 1)}, {"duration", filled({1, n, 2}, 30)}};
      }};
  m["fused_f0n_har_source.mlmodelc"] = {
      {feature("en", {1, -1, -1}), feature("s", {1, 128})},
      {feature("F0_pred", {1, -1}), feature("N_pred", {1, -1}), feature("har_source", {1, 1, -1})},
      [](const Features& in) {
        // Curves have two values per frame and the harmonic source 300 samples per frame, so 6
        // frames give 12 and 1,800.
        const auto f = dim(in, "en", 2);
        return Features{{"F0_pred", filled({1, 2 * f}, 1)}, {"N_pred", filled({1, 2 * f}, 1)},
                        {"har_source", filled({1, 1, 300 * f}, 0.25F)}};
      }};
  m["decoder_pre_fp16.mlmodelc"] = {
      {feature("asr", {1, -1, -1}), feature("f0_pred", {1, -1}), feature("n_pred", {1, -1}), feature("ref", {1, 128})},
      {feature("x_pre", {1, 512, -1})},
      [](const Features& in) { return Features{{"x_pre", filled({1, 512, dim(in, "f0_pred", 1)}, 1)}}; }};
  m["decoder_upsample_fp16.mlmodelc"] = {
      {feature("x_pre", {1, 512, -1}), feature("ref", {1, 128}), feature("har_source", {1, 1, -1})},
      {feature("waveform", {1, -1})},
      [](const Features& in) { return Features{{"waveform", in.at("har_source").copy()}}; }};
  // The first decoder half takes its length from f0_pred, which meets the check for two columns
  // per frame. The second returns a copy of the harmonic source, so the final samples show whether
  // that curve arrived intact and at full length.
  return m;
}

class StyleTTS2SynthesizerTest : public ::testing::Test {
 protected:
  // Builds a new loader and store for each call, so changed models from one case cannot leak into
  // the next. The mel of 80 * 3 zeros with 3 frames satisfies the size check, leaving the models
  // and ids as the only things that vary.
  std::vector<float> run(const std::map<std::string, FakeSpec>& models, const Ids& ids) {
    loader_ = std::make_unique<ml::FakeModelLoader>();
    const fs::path repository = root_.path() / "styletts2";
    // Empty folders are enough for a check that looks only at names, such as the one in
    // ensureDefaultModels, so the model set counts as present.
    for (const auto& name : ModelNames::StyleTTS2::requiredModels()) fs::create_directories(repository / name);
    for (const auto& [name, spec] : models) {
      auto model = std::make_shared<ml::FakeModel>(ml::ModelDescription{spec.inputs, spec.outputs, {}}, spec.answer);
      // The factory holds the shared pointer by value, which keeps the fake alive after this loop
      // ends. The configuration is ignored.
      loader_->add(repository / name, [model](const ml::ModelConfiguration&) { return model; });
    }
    auto store = std::make_shared<StyleTTS2ModelStore>(root_.path(), ml::ComputeUnits::cpuOnly, *loader_);
    store->loadIfNeeded();
    return StyleTTS2Synthesizer(store).synthesize(ids, std::vector<float>(80 * 3, 0.0F), 3, 0.3F, 0.7F, 1);
  }

  quillory::files::PrivateTempDir root_{"styletts2-synth"};
  std::unique_ptr<ml::FakeModelLoader> loader_;
};

TEST_F(StyleTTS2SynthesizerTest, WorkingModelsGiveTrimmedAudio) {
  // Three tokens of two frames: 1,800 samples less the tail.
  const auto samples = run(workingModels(), {0, 5, 9});
  // 3 tokens * 2 frames * 300 samples = 1,800, and the tail takes 50 of them.
  ASSERT_EQ(samples.size(), 1750U);
  EXPECT_EQ(samples.front(), 0.25F);
  // Curves in half precision reach the decoder as the same float32 values.
  auto models = workingModels();
  auto& curves = models["fused_f0n_har_source.mlmodelc"].answer;
  // The old function is copied into the capture before the assignment replaces it. Capturing
  // curves by reference would make the new function call itself without end.
  curves = [inner = curves](const Features& in) {
    auto out = inner(in);
    // Half precision is not accepted for wrapping in asInput, so this run goes through the
    // converting copy. The value 0.25 is exact in both formats, which allows comparing with
    // equality.
    for (auto& [name, value] : out) value = value.converted(ml::ElementType::float16);
    return out;
  };
  const auto half = run(models, {0, 5, 9});
  ASSERT_EQ(half.size(), 1750U);
  EXPECT_EQ(half.front(), 0.25F);
  EXPECT_EQ(half.back(), 0.25F);
}

// Each case changes one thing in a working set and compares both the error kind and the full
// message, so the wording and the stage names are fixed by this test.
TEST_F(StyleTTS2SynthesizerTest, ModelsThatBreakTheLayoutAreNamed) {
  using Change = std::function<void(std::map<std::string, FakeSpec>&)>;
  // Replaces only what a fake returns and leaves its declared outputs alone. Cases that edit
  // outputs directly do the reverse and so reach the output count check instead.
  const auto answer = [](std::map<std::string, FakeSpec>& m, const std::string& model, std::function<Features(const Features&)> f) {
    m[model].answer = std::move(f);
  };
  struct Case {
    Change change;
    Kind kind;
    std::string message;
  } cases[] = {
      {[](auto& m) { m["bert_fp16.mlmodelc"].outputs.push_back(feature("z", {1})); }, Kind::inferenceFailed,
       "StyleTTS2 bert inference failed: expected 2 outputs, got 3"},
      {[&](auto& m) {
         // Two outputs are still declared but one is returned, so the count check passes and the
         // lookup of the second value fails.
         answer(m, "bert_fp16.mlmodelc", [](const Features&) { return Features{{"hidden_states", filled({1, 57, 4}, 1)}}; });
       },
       Kind::inferenceFailed, "StyleTTS2 bert inference failed: missing output value(s)"},
      {[&](auto& m) {
         // The last axis here is 1 instead of 57 and there are four axes, so the shape is refused
         // although 57 appears in it.
         answer(m, "bert_fp16.mlmodelc", [](const Features&) {
           return Features{{"hidden_states", filled({1, 57, 4}, 1)}, {"pred_d_en", filled({1, 512, 57, 1}, 1)}};
         });
       },
       Kind::invalidTensorShape, "StyleTTS2 bert.d_en tensor shape mismatch: expected [1, C, 57], got [1, 512, 57, 1]"},
      {[&](auto& m) {
         // One value short of the style size.
         answer(m, "ref_encoder_fp16.mlmodelc", [](const Features&) { return Features{{"ref_s", filled({1, 255}, 0)}}; });
       },
       Kind::invalidTensorShape, "StyleTTS2 ref_encoder tensor shape mismatch: expected [1, 256] (256 values), got 255 values"},
      {[&](auto& m) {
         // 4 values cannot be split evenly over 3 tokens.
         answer(m, "text_encoder_fp16.mlmodelc", [](const Features&) { return Features{{"t_en", filled({1, 4}, 1)}}; });
       },
       Kind::invalidTensorShape, "StyleTTS2 text_encoder tensor shape mismatch: expected [1, E, 3], got 4 values"},
      {[](auto& m) { m["duration_predictor_fp16.mlmodelc"].outputs.pop_back(); }, Kind::inferenceFailed,
       "StyleTTS2 duration_predictor inference failed: expected 2 outputs, got 1"},
      {[&](auto& m) {
         // A well-formed tensor with 4 rows for 3 tokens, caught by comparing the number of
         // rounded durations with the number of tokens.
         answer(m, "duration_predictor_fp16.mlmodelc", [](const Features& in) {
           const auto n = dim(in, "d_en", 2);
           return Features{{"d_feat", filled({1, n, 2}, 1)}, {"duration", filled({1, n + 1, 2}, 30)}};
         });
       },
       Kind::invalidTensorShape, "StyleTTS2 duration_logits tensor shape mismatch: expected [1, 3, C], got [1, 4, 2]"},
      {[&](auto& m) {
         // With the token and column axes merged into 6 values, the message shows the general [1,
         // T, C] instead of the token count 3, so it is not the synthesizer's own count check that
         // refuses it.
         answer(m, "duration_predictor_fp16.mlmodelc", [](const Features& in) {
           const auto n = dim(in, "d_en", 2);
           return Features{{"d_feat", filled({1, n, 2}, 1)}, {"duration", filled({1, n * 2}, 30)}};
         });
       },
       Kind::invalidTensorShape, "StyleTTS2 duration_logits tensor shape mismatch: expected [1, T, C], got [1, 6]"},
      {[](auto& m) { m["fused_f0n_har_source.mlmodelc"].outputs.pop_back(); }, Kind::inferenceFailed,
       "StyleTTS2 fused_f0n_har_source inference failed: expected 3 outputs, got 2"},
      {[&](auto& m) {
         // 512 * 5 = 2560 values against the 512 * 12 = 6144 that 6 frames require.
         answer(m, "decoder_pre_fp16.mlmodelc", [](const Features&) { return Features{{"x_pre", filled({1, 512, 5}, 1)}}; });
       },
       Kind::invalidTensorShape,
       "StyleTTS2 decoder_pre tensor shape mismatch: expected [1, 512, 12] (6144 values), got 2560 values"},
      {[&](auto& m) {
         // The last stage returns nothing, which shows that even the final output is checked
         // before the tail is trimmed.
         answer(m, "decoder_upsample_fp16.mlmodelc", [](const Features&) { return Features{}; });
       },
       Kind::inferenceFailed, "StyleTTS2 decoder_upsample inference failed: no output value"},
  };
  for (const auto& c : cases) {
    // A fresh set each time, because the change edits it in place.
    auto models = workingModels();
    c.change(models);
    try {
      run(models, {0, 5, 9});
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error, expected " << c.message;
    } catch (const StyleTTS2Error& error) {
      EXPECT_EQ(error.kind(), c.kind) << error.what();
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  try {
    // The mel and weights are valid here, so the empty id list is what gets refused. The message
    // names the text encoder although the refusal comes before that model is run.
    run(workingModels(), {});
    ADD_FAILURE();
  } catch (const StyleTTS2Error& error) {
    EXPECT_EQ(std::string(error.what()), "StyleTTS2 text_encoder inference failed: no tokens to synthesize");
  }
}

}  // namespace
}  // namespace sonwick
