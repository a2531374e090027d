/*
 * Checks the split encoder against fake models whose arithmetic shows which half touched which
 * layer. Inputs are filled with their own element index, and the lower and upper fakes add
 * different amounts to the caches, so every output value tells both where it came from and which
 * model handled it. Further tests provoke each kind of failure and check when a state is offered.
 */
#include "speech/streaming/nemotron/NemotronSplitEncoder.h"

#include <gtest/gtest.h>

#include <numeric>

#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using Features = ml::FakeModel::Features;

// Each value equals its flat index, so for shape {1, 24, 3, 4} the first value of layer n is n *
// 12.
ml::MultiArray counting(ml::Shape shape) {
  ml::MultiArray array(shape, ml::ElementType::float32);
  std::iota(array.dataAs<float>(), array.dataAs<float>() + array.count(), 0.0f);
  return array;
}

// Changes a copy, as the argument may be an input array that a test still compares.
ml::MultiArray plus(const ml::MultiArray& a, float amount) {
  auto out = a.copy();
  for (std::int64_t i = 0; i < out.count(); ++i) out.dataAs<float>()[i] += amount;
  return out;
}

// Only the input names and types are declared. The outputs are whatever the handler returns.
std::shared_ptr<ml::FakeModel> model(std::vector<std::string> inputs, ml::FakeModel::Handler handler) {
  ml::ModelDescription description;
  for (auto& name : inputs) description.inputs.push_back({name, ml::ElementType::float32, {}, {}});
  return std::make_shared<ml::FakeModel>(description, std::move(handler));
}

// The members are built in the order they are declared, and `encoder` takes the three models, so
// it has to come last.
struct SplitModels {
  // The halves add 1 (lower) and 100 (upper) to the caches they are given; the upper half can
  // return its caches with another last dimension.
  std::int64_t upperDepth = 0;
  // Passes its inputs straight through under the names the next stage expects.
  std::shared_ptr<ml::FakeModel> frontend = model({"mel", "mel_length"}, [](const Features& in) {
    return Features{{"pre_encoded", in.at("mel")}, {"pre_encoded_length", in.at("mel_length")}};
  });
  std::shared_ptr<ml::FakeModel> lower = model(
      {"pre_encoded", "pre_encoded_length", "cache_channel", "cache_time", "cache_len"}, [](const Features& in) {
        return Features{{"hidden", in.at("pre_encoded")},
                        {"cache_channel_out", plus(in.at("cache_channel"), 1)},
                        {"cache_time_out", plus(in.at("cache_time"), 1)}};
      });
  // The handler captures `this` and reads `upperDepth` when it is called, so a test can change it
  // after construction; the struct must therefore stay where it was built.
  std::shared_ptr<ml::FakeModel> upper = model(
      {"hidden", "pre_encoded_length", "cache_channel", "cache_time", "cache_len", "prompt_id"}, [this](const Features& in) {
        auto channel = plus(in.at("cache_channel"), 100);
        // Zero keeps the normal output. Otherwise only the shape of the replacement matters, as
        // stacking fails before its values are used.
        if (upperDepth) {
          auto s = channel.shape();
          s[3] = upperDepth;
          channel = ml::MultiArray(s, ml::ElementType::float32);
        }
        return Features{{"encoded", in.at("hidden")},
                        {"encoded_length", in.at("pre_encoded_length")},
                        {"cache_channel_out", channel},
                        {"cache_time_out", plus(in.at("cache_time"), 100)},
                        {"cache_len_out", in.at("cache_len")}};
      });
  NemotronSplitEncoder encoder{frontend, lower, upper};
};

// The two caches have different inner dimensions, so each has to be sliced and stacked by its own
// shape.
ml::DictionaryFeatureProvider inputs(ml::Shape channel = {1, 24, 3, 4}, ml::Shape time = {1, 24, 4, 2}) {
  return ml::DictionaryFeatureProvider({{"mel", counting({1, 4, 5})},
                                        {"mel_length", counting({1})},
                                        {"cache_channel", counting(channel)},
                                        {"cache_time", counting(time)},
                                        {"cache_len", counting({1})},
                                        {"prompt_id", counting({1})}});
}

// Other exception types pass through and fail the test. The fixed text returned when nothing is
// thrown makes the comparison fail readably.
std::string failure(const std::function<void()>& action) {
  try {
    action();
  } catch (const ASRError& e) {
    return e.what();
  }
  return "no ASRError";
}

TEST(NemotronSplitEncoder, RunsTheHalvesOnTheirLayersAndStacksTheCaches) {
  SplitModels m;
  const auto input = inputs();
  const auto out = m.encoder.prediction(input);
  // What the fakes recorded shows the slices themselves, before anything is added to them.
  const auto lowerIn = m.lower->recordedInputs().at(0).at("cache_channel");
  const auto upperIn = m.upper->recordedInputs().at(0).at("cache_channel");
  EXPECT_EQ(lowerIn.shape(), (ml::Shape{1, 12, 3, 4}));
  EXPECT_EQ(upperIn.shape(), (ml::Shape{1, 12, 3, 4}));
  EXPECT_EQ(upperIn.toFloats().front(), 12 * 3 * 4);  // layer 12 onwards
  const auto channel = out.featureValue("cache_channel_out")->toFloats();
  // 24 layers of 3 * 4 = 12 values each, 288 in all.
  ASSERT_EQ(channel.size(), 24u * 12);
  EXPECT_EQ(channel[0], 1.0f);                        // layer 0, from the lower half
  // Index 144 is the first value of layer 12. It held 144, and the upper fake added 100, giving
  // 244.
  EXPECT_EQ(channel[12 * 12], 12 * 12 + 100.0f);      // layer 12, from the upper half
  // The exact set also shows that "hidden" and the pre-encoded features do not leak out.
  EXPECT_EQ(out.featureNames(), (std::set<std::string>{"cache_channel_out", "cache_len_out", "cache_time_out", "encoded",
                                                       "encoded_length"}));

  // A source whose last stride is not 1 (every other value of its rows) is copied element by element.
  const auto wide = counting({1, 4, 2, 6});
  // The view keeps the strides 48, 12 and 6 of `wide` but steps by 2 within a row, so the first
  // row reads 0, 2, 4.
  const auto strided = ml::MultiArray::wrap(wide.data(), wide.storageBytes(), {1, 4, 2, 3}, ml::ElementType::float32,
                                            {48, 12, 6, 2}, wide.owner());
  std::vector<float> expected;
  // Layers 1 and 2 are expected: the list starts with 12, 14, 16 and ends with 24 + 6 + 4 = 34.
  for (int layer = 1; layer < 3; ++layer) {
    for (int i = 0; i < 2; ++i) {
      for (int k = 0; k < 3; ++k) expected.push_back(static_cast<float>(layer * 12 + i * 6 + 2 * k));
    }
  }
  EXPECT_EQ(NemotronSplitEncoder::sliceCacheLayers(strided, 1, 3).toFloats(), expected);

  // An odd layer count: the last layer goes to neither half.
  SplitModels odd;
  // 5 / 2 = 2 layers per half, so 4 come back.
  EXPECT_EQ(odd.encoder.prediction(inputs({1, 5, 3, 4}, {1, 5, 4, 2})).featureValue("cache_channel_out")->shape(),
            (ml::Shape{1, 4, 3, 4}));
}

TEST(NemotronSplitEncoder, Failures) {
  SplitModels m;
  // Builds a complete input each time and removes one feature, so the cases do not affect each
  // other.
  auto without = [](const std::string& name) {
    auto features = inputs().features();
    features.erase(name);
    return ml::DictionaryFeatureProvider(features);
  };
  EXPECT_EQ(failure([&] { m.encoder.prediction(without("prompt_id")); }), "ASR processing failed: Split encoder: missing prompt_id");
  // The prompt is used only by the last model, yet its absence is noticed before the first one
  // runs.
  EXPECT_EQ(m.frontend->predictionCount(), 0);
  EXPECT_EQ(failure([&] { m.encoder.prediction(without("mel")); }), "ASR processing failed: Split encoder: missing mel");
  // The channel cache fits here, so the error can only come from slicing the rank 3 time cache.
  EXPECT_EQ(failure([&] { m.encoder.prediction(inputs({1, 24, 3, 4}, {1, 24, 4})); }),
            "ASR processing failed: Split encoder: unexpected cache layout [1, 24, 4]");
  // The lower half still returns a last dimension of 4, so the two cannot be stacked.
  m.upperDepth = 8;
  EXPECT_EQ(failure([&] { m.encoder.prediction(inputs()); }),
            "ASR processing failed: Split encoder: cannot stack caches [1, 12, 3, 4] and [1, 12, 3, 8]");
}

TEST(NemotronMultilingualEncoder, StateOnlyForASingleModelThatDeclaresOne) {
  SplitModels m;
  auto split = std::make_shared<const NemotronSplitEncoder>(m.frontend, m.lower, m.upper);
  EXPECT_FALSE(NemotronMultilingualEncoder(split).makeModelStateIfStateful());
  EXPECT_NE(NemotronMultilingualEncoder(split).split(), nullptr);

  // A single model without state tensors: no state is made, and a prediction goes straight to the
  // model.
  ml::ModelDescription plain;
  plain.inputs = {ml::floatFeature("mel", {1, 4})};
  plain.outputs = {ml::floatFeature("encoded", {1, 4})};
  auto single = std::make_shared<ml::FakeModel>(plain, [](const Features& in) { return Features{{"encoded", in.at("mel")}}; });
  EXPECT_FALSE(NemotronMultilingualEncoder(single).makeModelStateIfStateful());
  const NemotronMultilingualEncoder plainEncoder(single);
  EXPECT_EQ(plainEncoder.prediction(ml::DictionaryFeatureProvider({{"mel", counting({1, 4})}})).featureValue("encoded")->toFloats(),
            (std::vector<float>{0, 1, 2, 3}));

  // Adding a matching "in_" and "out_" pair to the same description is enough to get a state, and
  // the pair counts as one.
  auto stateful = plain;
  stateful.inputs.push_back(ml::floatFeature("in_state", {1}));
  stateful.outputs.push_back(ml::floatFeature("out_state", {1}));
  auto withState = std::make_shared<ml::FakeModel>(stateful, [](const Features& in) { return Features{}; });
  const auto state = NemotronMultilingualEncoder(withState).makeModelStateIfStateful();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->states().size(), 1u);
}

}  // namespace
}  // namespace sonwick
