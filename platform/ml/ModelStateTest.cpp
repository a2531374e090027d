/*
 * Exercises model states with ONNX fixtures and with fakes built in memory. The fixture functions
 * show how one state passes between functions, how buffers alternate and how the backend's path
 * agrees with the base class's copying path; the fakes declare shapes, types and file sizes that
 * are awkward to get from a real graph. Many tests walk a table of cases under SCOPED_TRACE and
 * compare complete error messages, so a change of wording in the state code shows up here. Within
 * a test the state usually carries over from one step to the next, so the order of the steps
 * matters.
 */
#include "platform/ml/ModelState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <set>

#include "platform/ml/FakeModel.h"
#include "platform/ml/PredictionSupport.h"

namespace quillory::ml {
namespace {

// Root of the ONNX graphs loaded below: Counter.mlmodelc, Accumulator.mlmodelc and the single
// files in LargeStates.
const std::filesystem::path fixtures = QUILLORY_ONNX_FIXTURES;

// The expectations below rest on what these functions do: prefill replaces the cache with `rows`;
// generate adds `delta` to the cache and 1 to mimi and steps, and returns total and steps from the
// values it read; peek returns mimi and changes nothing.
std::shared_ptr<Model> counterFunction(const std::string& function) {
  ModelConfiguration config;
  config.functionName = function;
  return onnxLoader().load(fixtures / "Counter.mlmodelc", config);
}

// The amount generate adds to every cache element, so an expected cache is its starting value plus
// the deltas given.
DictionaryFeatureProvider delta(float value) {
  return DictionaryFeatureProvider({{"delta", MultiArray::fromFloats({1}, std::vector<float>{value})}});
}

// Comparing bit patterns is stricter than comparing floats, which would treat 0 and -0 as equal.
std::vector<std::uint16_t> halvesOf(const std::vector<float>& values) {
  std::vector<std::uint16_t> halves;
  for (float v : values) halves.push_back(floatToHalf(v));
  return halves;
}

// Meant for outputs of one element; at(0) throws when the output is empty.
float scalar(const DictionaryFeatureProvider& out, const std::string& name) { return out.featureValue(name)->toFloats().at(0); }

TEST(ModelState, IsSharedByTheFunctionsOfAFolder) {
  auto generate = counterFunction("generate");
  auto prefill = counterFunction("prefill");
  auto peek = counterFunction("peek");
  // generate declares all three states, so a state made from it can also serve prefill and peek,
  // which declare fewer.
  ModelState state(generate);
  ASSERT_EQ(state.states().size(), 3u);
  // The states come in name order, cache, mimi, steps, which is why the cache is at index 0.
  EXPECT_EQ(state.states()[0].name, "cache");
  EXPECT_EQ(state.states()[0].elementType, ElementType::float16);
  EXPECT_EQ(state.states()[0].shape, (Shape{4, 4}));
  EXPECT_EQ(state.state("mimi")->count(), 4);
  EXPECT_EQ(state.state("steps")->elementType, ElementType::float32);

  std::vector<float> rows(16);
  // Most multiples of 0.1 have no exact float16 form, so the stored values differ from the ones
  // given and the rounding can be seen.
  for (int i = 0; i < 16; ++i) rows[i] = 0.1f * static_cast<float>(i);
  std::vector<float> rounded;  // what a float16 state holds of them
  for (float v : rows) rounded.push_back(halfToFloat(floatToHalf(v)));
  // Close to 0.1 * (0 + 1 + ... + 15) = 12, which generate should report as its total.
  float roundedSum = 0;
  for (float v : rounded) roundedSum += v;
  std::vector<float> advanced;
  // Adding 1 to a rounded value can need rounding again, since the sum is stored as float16 too.
  for (float v : rounded) advanced.push_back(halfToFloat(floatToHalf(v + 1.0f)));

  // One prediction per row: `run` makes it, `expectOutputs` looks at what it returns, and the last
  // three fields are the state's values afterwards. Each row starts from the values the row before
  // it left, so rows cannot be reordered or dropped on their own.
  struct Step {
    const char* what;
    std::function<DictionaryFeatureProvider()> run;
    std::function<void(const DictionaryFeatureProvider&)> expectOutputs;
    std::vector<float> cache, mimi;
    float steps;
  } steps[] = {
      {"prefill writes rows into the float16 cache and leaves the rest",
       [&] { return prefill->predict(DictionaryFeatureProvider({{"rows", MultiArray::fromFloats({4, 4}, rows)}}), state); },
       [](const auto& out) { EXPECT_EQ(out.featureNames(), std::set<std::string>{}); },  // no state outputs
       rounded, std::vector<float>(4, 0.f), 0.f},
      {"generate reads what prefill wrote and advances all three",
       [&] { return generate->predict(delta(1.0f), state); },
       [&](const auto& out) {
         // total is summed from the cache as it was read, before delta is added; the tolerance
         // allows for float additions made in another order.
         EXPECT_NEAR(scalar(out, "total"), roundedSum, 1e-4);
         // The count returned is the one read, 0, while the state itself moves on to 1.
         EXPECT_EQ(scalar(out, "steps"), 0.f);
         EXPECT_EQ(out.featureNames(), (std::set<std::string>{"steps", "total"}));
       },
       advanced, std::vector<float>(4, 1.f), 1.f},
      {"peek declares only mimi and reads it",
       [&] { return peek->predict(DictionaryFeatureProvider(), state); },
       [](const auto& out) { EXPECT_EQ(out.featureValue("mimi")->toFloats(), std::vector<float>(4, 1.f)); },
       advanced, std::vector<float>(4, 1.f), 1.f},
      {"a second generate goes on from there",
       [&] { return state.predict(delta(0.0f)); },  // the function the state was made from
       [](const auto& out) { EXPECT_EQ(scalar(out, "steps"), 1.f); },
       advanced, std::vector<float>(4, 2.f), 2.f},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // The prediction runs first and its outputs are checked before the state is, so a failure
    // shows which of the two went wrong.
    step.expectOutputs(step.run());
    EXPECT_EQ(state.value("cache").elementType(), ElementType::float16);
    EXPECT_EQ(state.readHalves("cache"), halvesOf(step.cache));  // float16 kept bit for bit
    EXPECT_EQ(state.value("mimi").toFloats(), step.mimi);
    EXPECT_EQ(state.value("steps").toFloats(), std::vector<float>{step.steps});
  }

  // Zeroing one state must not reach its neighbours: steps keeps the 2 left by the two generate
  // runs until reset clears everything.
  state.zeroFill("mimi");
  EXPECT_EQ(state.value("mimi").toFloats(), std::vector<float>(4, 0.f));
  EXPECT_EQ(state.value("steps").toFloats(), std::vector<float>{2.f});
  state.reset();
  EXPECT_EQ(state.readHalves("cache"), std::vector<std::uint16_t>(16, 0));
  EXPECT_EQ(state.value("steps").toFloats(), std::vector<float>{0.f});
}

// Covers both places where declarations are checked: a function run with a state it does not
// match, and the making of a state from its source.
TEST(ModelState, RefusesFunctionsThatDeclareItDifferently) {
  ModelState state(counterFunction("generate"));
  // A value other than zero, so that a refused prediction which cleared or swapped the cache would
  // be noticed; 3 is exact in float16.
  state.writeHalves("cache", std::vector<std::uint16_t>(16, floatToHalf(3.f)));
  // Makes a model with a single state of the given name, type and shape. Its handler returns the
  // state as it came in, so a run that is accepted changes no values.
  auto fakeDeclaring = [](const std::string& name, ElementType type, Shape shape) {
    ModelDescription d;
    declareState(d, name, type, std::move(shape));
    return std::make_shared<FakeModel>(d, [name](const FakeModel::Features& in) {  // passes the state through
      return FakeModel::Features{{"out_" + name, in.at("in_" + name)}};
    });
  };
  struct Case {
    const char* what;
    std::shared_ptr<Model> model;
    std::string message;
  } cases[] = {
      {"another element type", fakeDeclaring("cache", ElementType::float32, {4, 4}),
       "the model declares state 'cache' as float32 [4, 4], this state holds it as float16 [4, 4]"},
      {"another shape", fakeDeclaring("cache", ElementType::float16, {4, 5}),
       "the model declares state 'cache' as float16 [4, 5], this state holds it as float16 [4, 4]"},
      {"another rank", fakeDeclaring("steps", ElementType::float32, {1, 1}),
       "the model declares state 'steps' as float32 [1, 1], this state holds it as float32 [1]"},
      {"a state it does not hold (real backend)", onnxLoader().load(fixtures / "Accumulator.mlmodelc", {}),
       "the model declares state 'total', which this state does not hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One input set serves every case, because the refusal comes before any model reads its
    // inputs.
    const float x[] = {1, 2, 3, 4};
    try {
      c.model->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 4}, x)}}), state);
      ADD_FAILURE() << "no error";
    } catch (const ModelError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    // Checked after each case, since the same state goes on to the next one.
    EXPECT_EQ(state.value("cache").toFloats(), std::vector<float>(16, 3.f));
  }
  // A dynamic dimension in a function's declaration accepts the state's size.
  EXPECT_NO_THROW(fakeDeclaring("mimi", ElementType::float16, {1, -1})->predict(DictionaryFeatureProvider(), state));

  // The state's own source must be consistent and fixed.
  ModelDescription sides;
  // Written out by hand because declareState takes one element type for both sides, and here the
  // two must differ.
  sides.inputs.push_back({"in_h", ElementType::float16, {1}, {}, {}});
  sides.outputs.push_back({"out_h", ElementType::float32, {1}, {}, {}});
  try {
    ModelState::declaredStates(sides);
    ADD_FAILURE() << "no error";
  } catch (const ModelError& e) {
    EXPECT_STREQ(e.what(), "state 'h' is read as float16 [1] and written as float32 [1]");
  }
  try {
    // A function may leave a dimension open when it uses a state, but not when the state is made
    // from it: there would be no size to allocate.
    ModelState(fakeDeclaring("h", ElementType::float32, {1, -1}));
    ADD_FAILURE() << "no error";
  } catch (const ModelError& e) {
    EXPECT_STREQ(e.what(), "state 'h' has no fixed shape");
  }
  // An input "in_X" without an output "out_X" is an ordinary input.
  ModelDescription loose;
  // Has the prefix but no "out_mel" beside it, so nothing is declared.
  loose.inputs.push_back(floatFeature("in_mel", {1, 80}));
  EXPECT_TRUE(ModelState::declaredStates(loose).empty());
}

// Goes through the refusals first, then makes one raw write and one write in place to show that
// accepted values reach the model.
TEST(ModelState, RawAccessChecksTypeAndCountAndNamesTheState) {
  ModelState state(counterFunction("generate"));
  using Kind = StateAccessError::Kind;
  // `expected` is the number of values given and `actual` the state's own count, as in 15 and 16
  // for the short write. The other kinds leave both at 0.
  struct Case {
    const char* what;
    std::function<void()> access;
    Kind kind;
    std::string message;
    std::int64_t expected, actual;
  } cases[] = {
      {"a write of too few values", [&] { state.writeHalves("cache", std::vector<std::uint16_t>(15)); },
       Kind::countMismatch, "state 'cache' has 16 elements, 15 values were given", 15, 16},
      {"a write of too many values", [&] { state.writeHalves("mimi", std::vector<std::uint16_t>(5)); },
       Kind::countMismatch, "state 'mimi' has 4 elements, 5 values were given", 5, 4},
      {"a half write into a float32 state", [&] { state.writeHalves("steps", std::vector<std::uint16_t>(1)); },
       Kind::notFloat16, "state 'steps' is not float16", 0, 0},
      {"a half read of a float32 state", [&] { state.readHalves("steps"); }, Kind::notFloat16,
       "state 'steps' is not float16", 0, 0},
      {"an unknown name", [&] { state.readHalves("k_cache0"); }, Kind::unknownState, "no state 'k_cache0'", 0, 0},
      {"an unknown name to zero", [&] { state.zeroFill("kv_k_12"); }, Kind::unknownState, "no state 'kv_k_12'", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.access();
      ADD_FAILURE() << "no error";
    } catch (const StateAccessError& e) {
      // The fields are checked beside the text, so callers can act on kind and counts without
      // parsing the message.
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.what(), c.message);
      EXPECT_EQ(e.expected(), c.expected);
      EXPECT_EQ(e.actual(), c.actual);
    }
  }
  EXPECT_EQ(state.readHalves("cache"), std::vector<std::uint16_t>(16, 0));  // refused writes wrote nothing

  std::vector<std::uint16_t> pattern(16);
  // Sixteen different patterns, so an element that is moved, repeated or converted on the way
  // would not compare equal.
  for (int i = 0; i < 16; ++i) pattern[i] = static_cast<std::uint16_t>(0x3c00 + i);
  state.writeHalves("cache", pattern);
  EXPECT_EQ(state.readHalves("cache"), pattern);
  EXPECT_EQ(state.value("cache").value(1), halfToFloat(0x3c01));  // row-major, element 1
  // setValue writes straight into the state's own buffer. generate returns steps as it read it, so
  // the next prediction must report 41, not 42.
  state.mutableValue("steps").setValue(0, 41);
  EXPECT_EQ(state.predict(delta(0)).featureValue("steps")->toFloats(), std::vector<float>{41});
}

// A declared shape whose element count, a stride or the byte size overflows is refused when
// the state is made, before anything is sized by it, whatever the order of its dimensions: a zero
// makes the count 0, but the runtime and the strides still multiply the others.
TEST(ModelState, RefusesStatesTooLargeToAddress) {
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  // `bytes` is the size denseBytes must report, and is absent when the shape must be refused.
  struct Case {
    Shape shape;
    ElementType type;
    std::optional<std::int64_t> bytes;
  } cases[] = {
      {{4611686018427387905, 4}, ElementType::float16, std::nullopt},  // count wraps to 4
      {{3037000500, 3037000500}, ElementType::float32, std::nullopt},  // count wraps negative
      {{3037000499, 3037000499}, ElementType::float16, std::nullopt},  // count fits, bytes do not
      {{0, std::int64_t(1) << 62, 4}, ElementType::float16, std::nullopt},  // no elements, a stride overflows
      {{8675403428970627076, 31084746153944419, 0}, ElementType::float16, std::nullopt},  // zero last
      {{std::int64_t(1) << 62, std::int64_t(1) << 62, 0}, ElementType::float16, std::nullopt},
      {{std::int64_t(1) << 62, 0, 2}, ElementType::float32, std::nullopt},  // the others just past 2^63 - 1
      {{std::int64_t(1) << 61, 0, 3}, ElementType::float32, 0},  // the others just fit
      {{max, 0, 1}, ElementType::float16, 0},
      {{(std::int64_t(1) << 61) - 1}, ElementType::float32, max - 3},
      {{std::int64_t(1) << 61}, ElementType::float32, std::nullopt},
      {{max, 0}, ElementType::float64, 0},
      {{}, ElementType::float64, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shapeText(c.shape));
    EXPECT_EQ(MultiArray::denseBytes(c.shape, c.type), c.bytes);
    // For {0, 2^62, 4} the reverse is {4, 2^62, 0}. A check that stopped at the first zero would
    // accept one and refuse the other.
    const Shape reversed(c.shape.rbegin(), c.shape.rend());
    EXPECT_EQ(MultiArray::denseBytes(reversed, c.type), c.bytes);
    ModelDescription d;
    declareState(d, "s", c.type, c.shape);
    if (c.bytes) {
      // Works the count back from the bytes: {2^61 - 1} of float32 takes 2^63 - 4 bytes, which is
      // max - 3, and a quarter of that is the dimension again.
      EXPECT_EQ(MultiArray::elementCount(c.shape), *c.bytes / static_cast<std::int64_t>(elementSize(c.type)));
      // Of the accepted shapes only {2^61 - 1} is skipped; the others need 0 or 8 bytes and are
      // really made below.
      if (*c.bytes > 64) continue;  // held only by a real allocation
      // The fake reports no file size, so no bound applies and only the overflow checks decide.
      ModelState state(std::make_shared<FakeModel>(d, [](const FakeModel::Features&) { return FakeModel::Features{}; }));
      EXPECT_EQ(state.states().at(0).count(), *MultiArray::elementCount(c.shape));
      EXPECT_EQ(state.value("s").count(), *MultiArray::elementCount(c.shape));
      continue;
    }
    // An array of such a shape is refused on its own as well, but with invalid_argument; the state
    // has to turn it into a ModelError that carries its name.
    EXPECT_THROW(MultiArray(c.shape, c.type), std::invalid_argument);
    try {
      ModelState state(std::make_shared<FakeModel>(d, [](const FakeModel::Features&) { return FakeModel::Features{}; }));
      ADD_FAILURE() << "no error";
    } catch (const ModelError& e) {
      EXPECT_EQ(e.what(), "state 's' of shape " + shapeText(c.shape) + " is too large to hold");
    }
  }
}

// A state's shape comes from the model's file, so a file of a hundred bytes may declare any
// amount: the states are held to the file's size, or to the engine's widths where those are more,
// and refused with the model's error before anything is allocated.
TEST(ModelState, HoldsItsStatesToTheModelFileOrTheEngineWidths) {
  // `fileBytes` is the exact size of the fixture and becomes part of the expected message, so a
  // fixture written anew may need its number changed here.
  struct Large {
    const char* file;
    std::int64_t fileBytes;
    std::string declared;
  } large[] = {
      {"f32-67108864x4.onnx", 112, "float32 [67108864, 4]"},  // 1 GiB
      {"f16-2097152x4x1024.onnx", 122, "float16 [2097152, 4, 1024]"},  // 16 GiB
      {"f32-274877906944.onnx", 108, "float32 [274877906944]"},  // 1 TiB
      {"f32-288230376151711744.onnx", 114, "float32 [288230376151711744]"},  // 1 EiB
  };
  // No elements, and two dimensions whose product is past 64 bits: the model's own error, not the
  // runtime's overflow once it sizes them.
  {
    // Its byte size would be 0 because of the last dimension and would pass any bound, so the
    // overflow check has to be the one that refuses it.
    const auto model = onnxLoader().load(fixtures / "LargeStates" / "f16-4611686018427387904x4611686018427387904x0.onnx", {});
    EXPECT_THAT([&] { ModelState state(model); },
                testing::ThrowsMessage<ModelError>("state 's' of shape [4611686018427387904, 4611686018427387904, 0] is "
                                                   "too large to hold"));
  }
  for (const auto& c : large) {
    SCOPED_TRACE(c.file);
    const auto model = onnxLoader().load(fixtures / "LargeStates" / c.file, {});
    EXPECT_EQ(model->fileBytes(), c.fileBytes);
    const std::int64_t stateBytes = *MultiArray::denseBytes(model->description().input("in_s")->shape,
                                                            model->description().input("in_s")->elementType);
    // 0 leaves the file size as the bound; stateBytes - 1 is the largest bound that must still
    // refuse, 1073741823 for the state of 1 GiB. The exact size is not tried, because it would be
    // allocated.
    for (const std::int64_t engineBytes : {std::int64_t{0}, stateBytes - 1}) {
      const std::int64_t bound = std::max(c.fileBytes, engineBytes);
      EXPECT_THAT([&] { ModelState state(model, engineBytes); },
                  testing::ThrowsMessage<ModelError>(
                      "state 's' of " + c.declared + " takes the model's states past the " + std::to_string(bound) +
                      " bytes it may hold (" + std::to_string(c.fileBytes) + " in its file, " +
                      std::to_string(engineBytes) + " for its engine's widths)"));
    }
  }

  // The states together, in name order: the one that crosses the bound is named.
  ModelDescription d;
  // The three take 8, 8 and 2 bytes, 18 together, which the bounds below are chosen around.
  declareState(d, "a", ElementType::float32, {2});
  declareState(d, "b", ElementType::float32, {2});
  declareState(d, "c", ElementType::float16, {1});
  auto fake = std::make_shared<FakeModel>(d, [](const FakeModel::Features&) { return FakeModel::Features{}; });
  EXPECT_EQ(ModelState(fake).states().size(), 3u);  // a stand-in without a file is not bounded
  // 18 is an exact fit and is accepted. With 17, a and b use 16 and c brings the total to 18, so c
  // is named; with 7, a alone is already too much. The rows with engineBytes repeat this with the
  // larger of the two numbers as the bound.
  struct Bound {
    std::int64_t fileBytes, engineBytes;
    const char* refusal;  // null: made
  } bounds[] = {
      {18, 0, nullptr},
      {17, 0, "state 'c' of float16 [1] takes the model's states past the 17 bytes it may hold (17 in its file, 0 for "
              "its engine's widths)"},
      {7, 0, "state 'a' of float32 [2] takes the model's states past the 7 bytes it may hold (7 in its file, 0 for its "
             "engine's widths)"},
      {0, 18, nullptr},
      {16, 17, "state 'c' of float16 [1] takes the model's states past the 17 bytes it may hold (16 in its file, 17 "
               "for its engine's widths)"},
      {18, 1, nullptr},  // the larger of the two
  };
  for (const auto& b : bounds) {
    SCOPED_TRACE(testing::Message() << b.fileBytes << " " << b.engineBytes);
    // The size is read when a state is made, so one fake can serve every row as long as each row
    // makes a new state.
    fake->setFileBytes(b.fileBytes);
    if (b.refusal) {
      EXPECT_THAT([&] { ModelState state(fake, b.engineBytes); }, testing::ThrowsMessage<ModelError>(b.refusal));
    } else {
      // Reading c shows that the last state in name order was allocated too.
      EXPECT_EQ(ModelState(fake, b.engineBytes).value("c").count(), 1);
    }
  }
}

// Empty values copy nothing, from or to storage that may be absent.
TEST(ModelState, EmptyStatesAndArraysReadAndWriteNothing) {
  ModelDescription d;
  // The zero dimension gives a count of 0, while the type stays float16 so that the raw reads and
  // writes accept the state.
  declareState(d, "empty", ElementType::float16, {0, 4});
  ModelState state(std::make_shared<FakeModel>(d, [](const FakeModel::Features&) { return FakeModel::Features{}; }));
  // No values for no elements is a matching count, not a countMismatch.
  state.writeHalves("empty", {});
  EXPECT_TRUE(state.readHalves("empty").empty());
  // A default span has a null data pointer, so the conversion must cope with a source that has no
  // storage.
  const MultiArray none = MultiArray::fromFloats({0}, std::span<const float>());
  EXPECT_TRUE(none.toFloats().empty());
  EXPECT_EQ(none.copy().count(), 0);
}

TEST(ModelState, UpdatesInPlaceAlternatingTwoBuffers) {
  auto generate = counterFunction("generate");
  auto prefill = counterFunction("prefill");
  // Both states get the same inputs, one through the backend's own override and the other through
  // the base class, so they must agree after every step.
  ModelState bound(generate), copied(generate);
  const auto rows = DictionaryFeatureProvider({{"rows", MultiArray::fromFloats({4, 4}, std::vector<float>(16, 0.25f))}});
  std::vector<const void*> caches, mimis;  // where the state's values lie after each prediction
  for (int step = 0; step < 100; ++step) {
    SCOPED_TRACE(step);
    // The deltas repeat -1, 0, 1. As prefill sets the cache to 0.25 each time, generate leaves
    // -0.75, 0.25 or 1.25, all exact in float16.
    const auto in = delta(static_cast<float>(step % 3) - 1.0f);
    prefill->predict(rows, bound);
    // The cache is written by both functions and so is recorded twice per step, 200 places in all;
    // mimi is written only by generate and gives 100.
    caches.push_back(bound.value("cache").data());
    const auto fast = generate->predict(in, bound);
    caches.push_back(bound.value("cache").data());
    mimis.push_back(bound.value("mimi").data());
    // The base class's path, which copies the model's outputs into the state.
    prefill->Model::predict(rows, copied);
    const auto slow = generate->Model::predict(in, copied);
    ASSERT_EQ(fast.featureValue("total")->toFloats(), slow.featureValue("total")->toFloats());
    ASSERT_EQ(bound.readHalves("cache"), copied.readHalves("cache"));
    ASSERT_EQ(bound.value("mimi").toFloats(), copied.value("mimi").toFloats());
    ASSERT_EQ(bound.value("steps").toFloats(), copied.value("steps").toFloats());
  }
  for (const auto* places : {&caches, &mimis}) {
    // Two addresses over the whole loop mean that no step allocated a new buffer: a reference left
    // over from a run would have made freeSpare do so.
    EXPECT_EQ(std::set<const void*>(places->begin(), places->end()).size(), 2u);
    // Neighbouring places must differ as well, since two addresses alone would not prove that the
    // buffers take turns.
    for (std::size_t i = 1; i < places->size(); ++i) ASSERT_NE((*places)[i], (*places)[i - 1]) << i;
  }
}

TEST(ModelState, KeepsHandedOutValuesAndCopiesUnchanged) {
  auto generate = counterFunction("generate");
  ModelState state(generate);
  // Leaves 2 in every cache element and 1 in steps, the starting point for all the sums below.
  generate->predict(delta(2.0f), state);
  // The copied MultiArray shares its storage with the state, so the use count tells freeSpare not
  // to write into that buffer.
  const MultiArray held = state.value("cache");  // a snapshot the next steps must not overwrite
  ModelState copy = state;
  // More than one run is needed: the first writes the other buffer, and only the second would come
  // back to the one held here.
  for (int i = 0; i < 3; ++i) generate->predict(delta(1.0f), state);
  EXPECT_EQ(held.toFloats(), std::vector<float>(16, 2.f));
  EXPECT_EQ(copy.value("cache").toFloats(), std::vector<float>(16, 2.f));
  // 2 from the first run and 1 from each of the three since.
  EXPECT_EQ(state.value("cache").toFloats(), std::vector<float>(16, 5.f));
  // The copy goes on from its own 2 and reaches 0, while the original keeps its 5.
  generate->predict(delta(-2.0f), copy);
  EXPECT_EQ(copy.value("cache").toFloats(), std::vector<float>(16, 0.f));
  EXPECT_EQ(state.value("cache").toFloats(), std::vector<float>(16, 5.f));
  // Gives the copy a value of its own, so that the assignment on the next line has something to
  // replace.
  copy.writeHalves("cache", std::vector<std::uint16_t>(16, floatToHalf(7.f)));
  copy = state;
  // After the assignment both sides share one buffer, so zeroing has to move the copy to a new one
  // or the original would lose its 5s.
  copy.zeroFill("cache");
  EXPECT_EQ(state.value("cache").toFloats(), std::vector<float>(16, 5.f));
  EXPECT_EQ(held.toFloats(), std::vector<float>(16, 2.f));

  // A failed prediction leaves the state as it was.
  EXPECT_THROW(generate->predict(DictionaryFeatureProvider(), state), ModelError);  // no "delta"
  EXPECT_EQ(state.value("cache").toFloats(), std::vector<float>(16, 5.f));
  // Four runs succeeded, one with delta 2 and three with delta 1; the failed one is not counted.
  EXPECT_EQ(state.value("steps").toFloats(), std::vector<float>{4.f});
}

// Runs the copying path of Model::predict with a handler written here, including its refusals when
// the state output is absent or has the wrong shape.
TEST(ModelState, WorksWithFakeModelsOfAFolder) {
  ModelDescription d;
  d.inputs.push_back(floatFeature("x", {1}));
  declareState(d, "k_cache0", ElementType::float16, {2});
  d.outputs.push_back(floatFeature("seen", {2}));
  // The next value is the state plus x, put in a new array so that the current value is not
  // touched; `seen` gives back the value that was read, as float32.
  auto counting = [](const FakeModel::Features& in) {
    MultiArray next(in.at("in_k_cache0").shape(), ElementType::float16);
    for (int i = 0; i < 2; ++i) next.setValue(i, in.at("in_k_cache0").value(i) + in.at("x").value(0));
    return FakeModel::Features{{"out_k_cache0", next}, {"seen", in.at("in_k_cache0").converted(ElementType::float32)}};
  };
  auto model = std::make_shared<FakeModel>(d, counting);
  FakeModelLoader loader;
  loader.addFunction("/packs/pocket_state.mlmodelc", "generate", [model](const ModelConfiguration&) { return model; });
  ModelConfiguration config;
  config.functionName = "generate";
  auto loaded = loader.load("/packs/pocket_state.mlmodelc", config);
  // The registered callback hands out this same object, so the handler can be exchanged later
  // through `model` and take effect in `loaded`.
  ASSERT_EQ(loaded, model);

  ModelState state(loaded);
  const auto x = DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1}, std::vector<float>{1.5f})}});
  // The state goes 0, 1.5, 3, 4.5.
  for (int i = 0; i < 3; ++i) loaded->predict(x, state);
  EXPECT_EQ(state.value("k_cache0").toFloats(), (std::vector<float>{4.5f, 4.5f}));
  EXPECT_EQ(state.value("k_cache0").elementType(), ElementType::float16);
  const auto recorded = model->recordedInputs();
  ASSERT_EQ(recorded.size(), 3u);
  // The third run read what the second had written, 3, and not the 4.5 it produced itself.
  EXPECT_EQ(recorded[2].at("in_k_cache0").toFloats(), (std::vector<float>{3.f, 3.f}));

  // A run that returns no features at all: the state output is looked for by name and its absence
  // is an error.
  model->setHandler([](const FakeModel::Features&) { return FakeModel::Features{}; });
  try {
    loaded->predict(x, state);
    ADD_FAILURE() << "no error";
  } catch (const ModelError& e) {
    EXPECT_STREQ(e.what(), "the model returned no state output 'out_k_cache0'");
  }
  model->setHandler([](const FakeModel::Features&) {
    // Three elements for a state of two, which must be refused before anything is copied.
    return FakeModel::Features{{"out_k_cache0", MultiArray({3}, ElementType::float16)}};
  });
  try {
    loaded->predict(x, state);
    ADD_FAILURE() << "no error";
  } catch (const ModelError& e) {
    EXPECT_STREQ(e.what(), "the model returned state output 'out_k_cache0' as float16 [3], the state holds float16 [2]");
  }
  // Both failures come before the commit, so the value of the third run is still there.
  EXPECT_EQ(state.value("k_cache0").toFloats(), (std::vector<float>{4.5f, 4.5f}));

  // The folder's functions load by name only, with the real loader's messages.
  struct Case {
    std::optional<std::string> function;
    std::string message;
  } cases[] = {{std::nullopt, "model folder /packs/pocket_state.mlmodelc holds no model.onnx"},
               {"generate_decode", "model /packs/pocket_state.mlmodelc has no function 'generate_decode'"}};
  for (const auto& c : cases) {
    // An absent name asks for model.onnx, which this folder was never given; the second case asks
    // for a function that was not added.
    config.functionName = c.function;
    try {
      loader.load("/packs/pocket_state.mlmodelc", config);
      ADD_FAILURE() << "no error";
    } catch (const ModelError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace quillory::ml
