/*
 * Pins down how model inputs and outputs are recognised from their names and shapes. Fake models
 * that carry only a description are passed to the two discover functions, and the tests compare
 * the resulting key lists, their order and the exact error texts. The number parsing and sorting
 * that such ordering needs is tested first, on plain strings. No prediction is run here.
 */
#include <gtest/gtest.h>

#include "platform/ml/FakeModel.h"
#include "speech/tts/pockettts/PocketTtsLayerKeys.h"
#include "speech/tts/pockettts/PocketTtsMimiKeys.h"
#include "speech/tts/pockettts/PocketTtsText.h"

namespace sonwick {
namespace {

using quillory::ml::FakeModel;
using quillory::ml::floatFeature;
using quillory::ml::ModelDescription;
using quillory::ml::Shape;
using Strings = std::vector<std::string>;

// The shape the fake cache outputs share; an output that differs only in its last dimension is
// used below as one that must not be picked.
const Shape kCache{2, 1, 512, 16, 64};

// Builds a model that has a description and a callback returning nothing, which is enough because
// discovery looks at names and shapes. The outputs come first and the inputs may be left out, as
// the layer-key tests do.
FakeModel modelWith(std::vector<std::pair<std::string, Shape>> outputs,
                    std::vector<std::pair<std::string, Shape>> inputs = {}) {
  ModelDescription description;
  for (auto& [name, shape] : inputs) description.inputs.push_back(floatFeature(name, shape));
  for (auto& [name, shape] : outputs) description.outputs.push_back(floatFeature(name, shape));
  return FakeModel(description, [](const FakeModel::Features&) { return FakeModel::Features{}; });
}

// The whole text must be the number: spaces, letters or a second sign give no value, and neither
// does a lone sign or an empty text. Twenty nines exceed the 64-bit range and give no value rather
// than a wrapped one.
TEST(PocketTtsText, ANumberInANameIsWholeWithAtMostOneSign) {
  const std::pair<std::string_view, std::optional<std::int64_t>> cases[] = {
      {"12", 12},         {"+3", 3},          {"-4", -4},       {"0", 0},
      {"", std::nullopt}, {"+", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt},
      {"12x", std::nullopt}, {"x12", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(signedDecimal(text), value) << text;

  // A name that is all digits is its own number (one too long to be kept inside the string).
  Strings names = {"cache20", "1234567890123456", "x", "cache3"};
  // By number, 3 comes before 20, although as text cache20 sorts before cache3. The name without a
  // number goes last.
  sortByTrailingNumber(names);
  EXPECT_EQ(names, (Strings{"cache3", "cache20", "1234567890123456", "x"}));
}

// Names are built from the layer count alone, numbered from 0, so 12 layers end at new_k_cache11.
// The flag adds the two extra output names.
TEST(PocketTtsLayerKeys, SplitLayoutFollowsTheNamingConvention) {
  const auto keys = PocketTtsLayerKeys::named(2, false);
  EXPECT_EQ(keys.cacheKeys, (Strings{"new_k_cache0", "new_k_cache1"}));
  EXPECT_EQ(keys.vCacheKeys, (Strings{"new_v_cache0", "new_v_cache1"}));
  EXPECT_EQ(keys.positionKeys, (Strings{"new_position0", "new_position1"}));
  EXPECT_FALSE(keys.transformerOut);
  EXPECT_FALSE(keys.eosLogit);
  const auto flow = PocketTtsLayerKeys::named(12, true);
  EXPECT_EQ(flow.cacheKeys.back(), "new_k_cache11");
  EXPECT_EQ(flow.transformerOut, "transformer_out");
  EXPECT_EQ(flow.eosLogit, "is_eos");
  // Zero layers still give a value-cache list, present but empty. That differs from the combined
  // layout below, where the list is absent altogether.
  const auto none = PocketTtsLayerKeys::named(0, false);
  EXPECT_TRUE(none.cacheKeys.empty() && none.vCacheKeys && none.vCacheKeys->empty());
}

TEST(PocketTtsLayerKeys, CombinedLayoutSortsByLayerAndCounterNumber) {
  // The outputs are declared out of order on purpose, so the expected order can only come from
  // sorting. The output named other ends in 32 instead of 64 and is left out, which leaves four
  // caches for the four layers asked for.
  const auto model = modelWith({{"new_cache_5", kCache},
                                {"new_position7", {1}},
                                {"new_cache_03_x", kCache},
                                {"new_cache_+2_w", kCache},
                                {"hidden", {1, 1, 1024}},
                                {"new_position19", {1}},
                                {"new_cache_1_y", kCache},
                                {"other", {2, 1, 512, 16, 32}},
                                {"new_position2", {1}},
                                {"count", {1}}});
  const auto keys = PocketTtsLayerKeys::discover(model, 4, false, "cond_prefill");
  // new_cache_+2_w and new_cache_1_y are both layer 0 (key and value of one layer), so their text
  // decides; new_cache_03_x is layer 1 though its text sorts before theirs; new_cache_5 has no
  // layer and goes last.
  EXPECT_EQ(keys.cacheKeys, (Strings{"new_cache_+2_w", "new_cache_1_y", "new_cache_03_x", "new_cache_5"}));
  // Numbers decide, so 19 follows 7 although its text sorts before 2. The output count has the {1}
  // shape of a counter and is accepted despite its name; having no number, it goes last.
  EXPECT_EQ(keys.positionKeys, (Strings{"new_position2", "new_position7", "new_position19", "count"}));
  EXPECT_FALSE(keys.vCacheKeys);
  EXPECT_FALSE(keys.transformerOut);  // present, but not asked for
  // Counters named by a number alone.
  const auto numbered = modelWith({{"new_cache_1_k", kCache}, {"10", {1}}, {"new_cache_3_k", kCache}, {"9", {1}}});
  // As text "10" would come before "9"; as numbers they come in counting order.
  EXPECT_EQ(PocketTtsLayerKeys::discover(numbered, 2, false, "cond_prefill").positionKeys, (Strings{"9", "10"}));
}

TEST(PocketTtsLayerKeys, ReportsTheFirstFailingCheck) {
  std::vector<std::pair<std::string, Shape>> five;
  // Gives odd numbers only: new_cache_1_k, new_cache_3_k and so on up to new_cache_9_k, five cache
  // outputs in all.
  for (int i = 0; i < 5; ++i) five.push_back({"new_cache_" + std::to_string(2 * i + 1) + "_k", kCache});
  // Varies only the number of counters and the presence of is_eos; the five caches and
  // transformer_out are there each time.
  const auto withPositions = [&](int positions, bool eos) {
    auto outputs = five;
    for (int i = 0; i < positions; ++i) outputs.push_back({"new_position" + std::to_string(i), {1}});
    outputs.push_back({"transformer_out", {1, 1, 1024}});
    if (eos) outputs.push_back({"is_eos", {1, 1, 1}});
    return modelWith(outputs);
  };
  struct Case {
    int positions;
    int layers;
    std::string name;
    PocketTtsLayerKeys::DiscoveryError::Kind kind;
    std::string description;
  };
  using Kind = PocketTtsLayerKeys::DiscoveryError::Kind;
  // The first two cases also break the later rules, which fixes the order of the checks. In the
  // first, 5 caches miss the 6 wanted, while 4 counters and the absent is_eos are wrong too, yet
  // only the cache count is reported. The second has enough caches and stops at the counters, and
  // the third fails on is_eos alone.
  const std::vector<Case> cases = {
      {4, 6, "cond_prefill", Kind::shapeMismatch,
       "PocketTTS layer-key discovery on cond_prefill: expected 6 cache outputs, found 5"},
      {4, 5, "flowlm_step", Kind::positionMismatch,
       "PocketTTS layer-key discovery on flowlm_step: 5 cache outputs but 4 position outputs"},
      {5, 5, "flowlm_step", Kind::missingFlowLMOutputs,
       "PocketTTS flowlm_step missing flowlm outputs (transformer=true, eos=false)"},
  };
  for (const Case& c : cases) {
    try {
      PocketTtsLayerKeys::discover(withPositions(c.positions, false), c.layers, true, c.name);
      ADD_FAILURE() << "accepted: " << c.description;
    } catch (const PocketTtsLayerKeys::DiscoveryError& error) {
      EXPECT_EQ(error.kind(), c.kind);
      EXPECT_EQ(std::string(error.what()), c.description);
    }
  }
  // The third case again with is_eos added: nothing is left to fail, and both extra names are
  // filled in.
  const auto keys = PocketTtsLayerKeys::discover(withPositions(5, true), 5, true, "flowlm_step");
  EXPECT_EQ(keys.transformerOut, "transformer_out");
  EXPECT_EQ(keys.eosLogit, "is_eos");
}

TEST(PocketTtsMimiKeys, PairsStatesByNameThenByShapeInTheFixedOrder) {
  // Inputs and outputs list the two states in opposite orders, yet each input is paired with the
  // output of its own name.
  const auto sameNames = modelWith({{"audio", {1, 1, 1920}}, {"attn0_cache", {1, 4, 8}}, {"conv0_prev", {1, 2}}},
                                   {{"latent", {1, 32}}, {"conv0_prev", {1, 2}}, {"attn0_cache", {1, 4, 8}}});
  const auto same = PocketTtsMimiKeys::discover(sameNames);
  EXPECT_EQ(same.audioOutput, "audio");
  EXPECT_EQ(same.stateMapping, (std::vector<PocketTtsMimiKeys::StatePair>{{"attn0_cache", "attn0_cache"},
                                                                          {"conv0_prev", "conv0_prev"}}));
  EXPECT_EQ(same.stateShapes.size(), 2u);  // "latent" is not a state

  // No output shares an input's name, so shape decides. Two inputs and two outputs have the same
  // shape; both sides are listed in reverse, and still attn0_cache gets var_12 and attn1_cache
  // gets var_40. The input extra has no output of its shape, and that is no error.
  const auto byShape = modelWith({{"var_40", {1, 4, 8}}, {"out", {1, 1, 1920}}, {"var_12", {1, 4, 8}}},
                                 {{"attn1_cache", {1, 4, 8}}, {"attn0_cache", {1, 4, 8}}, {"extra", {3}}});
  const auto shaped = PocketTtsMimiKeys::discover(byShape);
  EXPECT_EQ(shaped.stateMapping, (std::vector<PocketTtsMimiKeys::StatePair>{{"attn0_cache", "var_12"},
                                                                            {"attn1_cache", "var_40"}}));
  EXPECT_EQ(shaped.stateShapes.at("extra"), (Shape{3}));  // kept, though not a known state
}

TEST(PocketTtsMimiKeys, EveryStateOfTheDecoderIsKnownInItsOrder) {
  const Strings order = {
      "upsample_partial", "attn0_cache",      "attn0_offset",    "attn1_cache",      "attn1_offset",
      "conv0_prev",       "conv0_first",      "convtr0_partial", "res0_conv0_prev",  "res0_conv0_first",
      "res0_conv1_prev",  "res0_conv1_first", "convtr1_partial", "res1_conv0_prev",  "res1_conv0_first",
      "res1_conv1_prev",  "res1_conv1_first", "convtr2_partial", "res2_conv0_prev",  "res2_conv0_first",
      "res2_conv1_prev",  "res2_conv1_first", "conv_final_prev", "conv_final_first"};
  std::vector<std::pair<std::string, Shape>> states;
  // Declared backwards and all with one shape, so neither the declaration order nor the shape can
  // yield the expected pairs; the names and the fixed order must.
  for (auto name = order.rbegin(); name != order.rend(); ++name) states.push_back({*name, {1, 2}});
  auto outputs = states;
  outputs.push_back({"audio", {1, 1, 1920}});
  std::vector<PocketTtsMimiKeys::StatePair> expected;
  for (const auto& name : order) expected.push_back({name, name});
  EXPECT_EQ(PocketTtsMimiKeys::discover(modelWith(outputs, states)).stateMapping, expected);
}

TEST(PocketTtsMimiKeys, FailsWithoutAudioOrAMatchingOutput) {
  try {
    // The name and the 1920 values are right, but the shape has two dimensions instead of three,
    // so it does not count as audio.
    PocketTtsMimiKeys::discover(modelWith({{"audio", {1, 1920}}}));
    ADD_FAILURE() << "accepted";
  } catch (const PocketTtsMimiKeys::DiscoveryError& error) {
    EXPECT_EQ(error.kind(), PocketTtsMimiKeys::DiscoveryError::Kind::missingAudioOutput);
    EXPECT_STREQ(error.what(), "PocketTTS Mimi decoder is missing a [1, 1, 1920] audio output");
  }
  try {
    // One output serves one input: attn0_cache comes first and uses up var_3, which leaves nothing
    // of that shape for attn1_cache.
    PocketTtsMimiKeys::discover(modelWith({{"audio", {1, 1, 1920}}, {"var_3", {1, 4, 8}}},
                                          {{"attn0_cache", {1, 4, 8}}, {"attn1_cache", {1, 4, 8}}}));
    ADD_FAILURE() << "accepted";
  } catch (const PocketTtsMimiKeys::DiscoveryError& error) {
    EXPECT_EQ(error.kind(), PocketTtsMimiKeys::DiscoveryError::Kind::unmatchedStateInput);
    EXPECT_STREQ(error.what(), "PocketTTS Mimi decoder: no output of shape [1, 4, 8] for state input 'attn1_cache'");
  }
}

}  // namespace
}  // namespace sonwick
