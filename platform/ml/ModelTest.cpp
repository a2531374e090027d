/*
 * Checks the model layer by running it: small model folders are loaded through the ONNX loader,
 * fed dictionaries of arrays, and their outputs compared with exact numbers. Further tests cover
 * state carried between predictions, choosing a function within a folder, and compiling a package
 * into a folder. For compilation, a run's totals and cache bits act as a fingerprint that the
 * compiled folder must share with its package. A fake model and loader are held to similar input
 * checks without a graph, and the half precision conversion and thread budget are tested directly.
 * The thread budget is set for the whole process, so the last test sets it back to one model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/ml/FakeModel.h"
#include "platform/ml/Model.h"
#include "platform/ml/ModelState.h"
#include "platform/ml/PredictionSupport.h"
#include "platform/ml/Runtime.h"

namespace quillory::ml {
namespace {

const std::filesystem::path modelFixtures = QUILLORY_ONNX_FIXTURES;

std::shared_ptr<Model> loadFixture(const std::string& folder, ModelConfiguration config = {}) {
  return onnxLoader().load(modelFixtures / folder, config);
}

TEST(OnnxModel, RunsTheSmokeModelAndDescribesIt) {
  ModelConfiguration config;
  config.computeUnits = ComputeUnits::cpuAndNeuralEngine;
  auto model = loadFixture("AddOne.mlmodelc", config);
  const auto& d = model->description();
  // ASSERT rather than EXPECT, because the lines below index into the list and must not run when
  // it is empty.
  ASSERT_EQ(d.inputs.size(), 1u);
  EXPECT_EQ(d.inputs[0].name, "x");
  EXPECT_EQ(d.inputs[0].shape, (Shape{1, 4}));
  EXPECT_EQ(d.outputs[0].name, "y");
  EXPECT_EQ(d.metadata.author, "Quillory tests");
  EXPECT_EQ(d.metadata.version, "1");
  EXPECT_EQ(d.metadata.shortDescription, "adds one");
  // The configuration given at load must still be readable from the loaded model.
  EXPECT_EQ(model->configuration().computeUnits, ComputeUnits::cpuAndNeuralEngine);

  const float x[] = {0.f, 1.5f, -2.f, 41.f};
  auto out = model->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 4}, x)}}));
  EXPECT_EQ(out.featureValue("y")->toFloats(), (std::vector<float>{1.f, 2.5f, -1.f, 42.f}));
}

// Counts the entries of /proc/self/task, where Linux keeps one directory per live thread of the
// process. The count therefore includes threads started inside libraries, which the test could not
// see otherwise.
long threadsOfThisProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<long>(std::distance(begin(tasks), end(tasks)));
}

// Loads and runs a model, releases it and ends the process, successfully when as many threads run
// as before the load.
[[noreturn]] void exitWithThreadsLeftByAModel() {
  // Taken before the load, so that every thread the runtime starts for the model shows up as a
  // difference.
  const long before = threadsOfThisProcess();
  {
    // The model lives in a block of its own: its last reference must be gone before the second
    // count, or the threads of a model still in use would be counted as left over.
    auto model = loadFixture("AddOne.mlmodelc");
    const float x[] = {0.f, 1.f, 2.f, 3.f};
    model->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 4}, x)}}));
  }
  const long after = threadsOfThisProcess();
  // The parent test matches the start of this text on stderr, so the wording here and the pattern
  // there must change together. The two counts help when the exit code is 1.
  std::fprintf(stderr, "threads before the model %ld, after it %ld\n", before, after);
  // std::exit runs the exit handlers and static destructors, so the child also goes through the
  // shutdown in which a leftover thread would do harm.
  std::exit(after == before ? 0 : 1);
}

// The runtime must leave no thread of its own running once its models are gone: one still running
// when the process ends reads the runtime's memory while the exit handlers free it. Run in a process
// of its own, in which the runtime has not been opened before.
TEST(OnnxModel, LeavesNoThreadRunningOnceItsModelsAreReleased) {
  // The "threadsafe" style starts the test binary anew for the child instead of only forking. A
  // plain fork would inherit whatever earlier tests had already opened in this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exitWithThreadsLeftByAModel(), testing::ExitedWithCode(0), "threads before the model");
}

TEST(OnnxModel, HandlesElementTypesDynamicAxesConversionAndStrides) {
  auto model = loadFixture("MixedTypes.mlmodelc");
  const auto& d = model->description();
  // The first axis is dynamic and reported as -1; the predictions below then give it the length 2.
  EXPECT_EQ(d.input("a")->shape, (Shape{-1, 3}));
  EXPECT_EQ(d.input("b")->elementType, ElementType::int32);
  EXPECT_EQ(d.output("half")->elementType, ElementType::float16);
  // Outputs in the graph's order, a symbolic dimension as -1.
  ASSERT_EQ(d.outputs.size(), 3u);
  EXPECT_EQ(d.outputs[0].name, "scaled");
  EXPECT_EQ(d.outputs[1].name, "counts");
  EXPECT_EQ(d.outputs[2].name, "half");
  EXPECT_EQ(d.outputs[0].shape, (Shape{-1, 3}));

  // "a" arrives as float64 with padded rows (stride 4): converted and packed for the runtime.
  auto storage = std::make_shared<std::vector<double>>(8, 0.0);
  // Two rows of 3 values, each row starting 4 doubles after the previous one, so 8 doubles or 64
  // bytes in all. Elements 3 and 7 of the storage are padding and must not reach the model.
  MultiArray a = MultiArray::wrap(storage->data(), 64, {2, 3}, ElementType::float64, {4, 1}, storage);
  // setValue counts elements in row order, not storage positions: index 3 is row 1, column 0 and
  // lands at storage offset 4. That is why the packed input reads 1 to 6 without a gap.
  for (int i = 0; i < 6; ++i) a.setValue(i, i + 1);
  const std::int32_t b[] = {1, 2, 3, 4, 5, 6};
  // Filled with 0, 2, 4, 6, which the "half" output returns as 0, 1, 2, 3. All of these are exact
  // in float16, so equality can be demanded.
  MultiArray h({2, 2}, ElementType::float16);
  for (int i = 0; i < 4; ++i) h.setValue(i, 2.0 * i);

  auto out = model->predict(DictionaryFeatureProvider(
      {{"a", a}, {"b", MultiArray::fromInts({2, 3}, b)}, {"h", h}}));
  EXPECT_EQ(out.featureValue("scaled")->toFloats(), (std::vector<float>{2, 4, 6, 8, 10, 12}));
  auto counts = *out.featureValue("counts");
  EXPECT_EQ(counts.elementType(), ElementType::int32);
  EXPECT_EQ(counts.shape(), (Shape{2, 3}));
  // Read through a typed pointer rather than toFloats, so the integers are checked as they are
  // stored.
  EXPECT_EQ(counts.dataAs<std::int32_t>()[5], 16);
  auto half = *out.featureValue("half");
  EXPECT_EQ(half.elementType(), ElementType::float16);
  EXPECT_EQ(half.toFloats(), (std::vector<float>{0, 1, 2, 3}));
}

TEST(OnnxModel, ReadsADenseInputInPlaceAndPacksAStridedOneOfItsOwnType) {
  struct Case {
    Shape shape, strides;
    bool contiguous;
  };
  // Dense means the strides are exactly those of packed row order, worked out from the last axis.
  // {4, 1} leaves a gap after each row; {1, 2} fills six adjacent places, but in column order; {3,
  // 2} skips elements within a row. With a zero axis the products carry on: for {2, 0, 3} they are
  // 1, 3 and 0 * 3 = 0, so {0, 3, 1} counts as dense and {3, 3, 1} does not, though neither holds
  // an element. A scalar has no strides and is dense.
  const Case cases[] = {
      {{2, 3}, {3, 1}, true},      {{2, 3}, {4, 1}, false}, {{2, 3}, {1, 2}, false}, {{2, 3}, {3, 2}, false},
      {{2, 0, 3}, {0, 3, 1}, true}, {{2, 0, 3}, {3, 3, 1}, false}, {{}, {}, true},     {{5}, {1}, true},
  };
  // 16 floats are 64 bytes, the size passed to each wrap below. The largest offset in the table, 1
  // * 3 + 2 * 2 = 7, stays well inside.
  auto storage = std::make_shared<std::vector<float>>(16, 0.0F);
  for (const Case& c : cases) {
    EXPECT_EQ(MultiArray::wrap(storage->data(), 64, c.shape, ElementType::float32, c.strides, storage).isContiguous(),
              c.contiguous)
        << shapeText(c.shape) << " strides " << shapeText(c.strides);
  }

  // Rows padded to 4 floats: the runtime must get the six values packed, not the padded memory.
  auto model = loadFixture("MixedTypes.mlmodelc");
  // Same layout as in the previous test, but already float32: no conversion is due, so packing has
  // to be triggered by the strides alone.
  MultiArray a = MultiArray::wrap(storage->data(), 64, {2, 3}, ElementType::float32, {4, 1}, storage);
  for (int i = 0; i < 6; ++i) a.setValue(i, i + 1);
  const std::int32_t b[] = {1, 2, 3, 4, 5, 6};
  // Its output is not looked at here; it is passed because the model is given all three of its
  // inputs.
  const MultiArray h({2, 2}, ElementType::float16);
  auto out = model->predict(DictionaryFeatureProvider({{"a", a}, {"b", MultiArray::fromInts({2, 3}, b)}, {"h", h}}));
  EXPECT_EQ(out.featureValue("scaled")->toFloats(), (std::vector<float>{2, 4, 6, 8, 10, 12}));
}

TEST(OnnxModel, ReportsMissingInputsAndWrongShapes) {
  auto model = loadFixture("AddOne.mlmodelc");
  EXPECT_THROW(model->predict(DictionaryFeatureProvider()), ModelError);
  MultiArray wrong({1, 5}, ElementType::float32);
  try {
    model->predict(DictionaryFeatureProvider({{"x", wrong}}));
    // FAIL records the failure and returns from the test; it throws nothing, so the handler below
    // cannot swallow it.
    FAIL();
  } catch (const ModelError& e) {
    // The whole message is pinned: it names the input and gives both the shape received and the
    // shape expected.
    EXPECT_STREQ(e.what(), "input 'x' has shape [1, 5], the model expects [1, 4]");
  }
}

TEST(OnnxModel, WritesIntoPreBoundOutputsAndRunsBatches) {
  auto model = loadFixture("AddOne.mlmodelc");
  MultiArray backing({1, 4}, ElementType::float32);
  PredictionOptions options;
  // The copy stored in the options shares its memory with the local array. The checks below depend
  // on this: the output has the same data pointer, and the values are read back through the local
  // one.
  options.outputBackings["y"] = backing;
  const float x[] = {1, 2, 3, 4};
  auto out = model->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 4}, x)}}), options);
  EXPECT_EQ(out.featureValue("y")->data(), backing.data());
  EXPECT_EQ(backing.toFloats(), (std::vector<float>{2, 3, 4, 5}));

  // One of another element type gets the values converted.
  MultiArray half({1, 4}, ElementType::float16);
  // Replaces the earlier entry for "y". The result must still point at the caller's half precision
  // memory, not at a float32 array made on the way.
  options.outputBackings["y"] = half;
  EXPECT_EQ(model->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 4}, x)}}), options)
                .featureValue("y")->data(),
            half.data());
  EXPECT_EQ(half.toFloats(), (std::vector<float>{2, 3, 4, 5}));

  // Holds four floats like the declared {1, 4}, but has one axis instead of two: a matching
  // element count is not enough, the shape itself must agree.
  MultiArray wrongBacking({4}, ElementType::float32);
  options.outputBackings["y"] = wrongBacking;
  EXPECT_THROW(model->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 4}, x)}}), options),
               ModelError);

  const float x2[] = {10, 20, 30, 40};
  // Results come back in the order of the inputs, so index 1 belongs to x2. No options are passed,
  // so the rejected backing above plays no part.
  auto results = model->predictBatch({DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 4}, x)}}),
                                      DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 4}, x2)}})});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].featureValue("y")->toFloats(), (std::vector<float>{11, 21, 31, 41}));
}

TEST(OnnxModel, AcceptsOnlyItsEnumeratedShapes) {
  auto model = loadFixture("Enumerated.mlmodelc");
  EXPECT_EQ(model->description().input("x")->enumeratedShapes, (std::vector<Shape>{{1, 8}, {1, 16}}));
  for (std::int64_t length : {8, 16}) {
    std::vector<float> ones(static_cast<std::size_t>(length), 1.f);
    // The model sums its input, so ones of length 8 give 8 and ones of length 16 give 16.
    EXPECT_EQ(model->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, length}, ones)}}))
                  .featureValue("total")->toFloats(),
              (std::vector<float>{static_cast<float>(length)}));
  }
  // 12 lies between the two listed lengths: the list is a set of allowed shapes, not the ends of a
  // range.
  EXPECT_THROW(model->predict(DictionaryFeatureProvider({{"x", MultiArray({1, 12}, ElementType::float32)}})), ModelError);
}

TEST(OnnxModel, FollowsAPlannedTokenStream) {
  auto joint = loadFixture("Joint.mlmodelc");
  // Contains 7 twice in a row, so one step runs with the feedback on the very token it must emit
  // again; at the other steps the feedback points elsewhere or is still zero.
  const std::vector<int> planned = {3, 0, 7, 7, 1};
  std::vector<int> emitted;
  std::vector<float> feedback(8, 0.f);
  for (int token : planned) {
    std::vector<float> frame(8, 0.f);
    frame[token] = 10.f;  // one-hot encoder frame: the joint's argmax
    auto out = joint->predict(DictionaryFeatureProvider(
        {{"encoder_step", MultiArray::fromFloats({1, 8}, frame)}, {"decoder_step", MultiArray::fromFloats({1, 8}, feedback)}}));
    const auto logits = out.featureValue("logits")->toFloats();
    // max_element gives the first of equal maxima, so a tie would go to the lowest token.
    const int best = static_cast<int>(std::max_element(logits.begin(), logits.end()) - logits.begin());
    emitted.push_back(best);
    // Cleared first so that only the latest token is marked; otherwise the marks of earlier steps
    // would pile up.
    std::fill(feedback.begin(), feedback.end(), 0.f);
    feedback[best] = 0.5f;  // a decoder's own feedback never outweighs the frame
  }
  EXPECT_EQ(emitted, planned);
}

TEST(ModelState, CarriesStateOfEitherPrecisionBetweenPredictions) {
  for (std::string folder : {"Accumulator.mlmodelc", "AccumulatorHalf.mlmodelc"}) {
    SCOPED_TRACE(folder);
    auto model = loadFixture(folder);
    // The state finds its tensors from the model: the pair in_total and out_total becomes one
    // state named "total".
    ModelState state(model);
    ASSERT_EQ(state.states().size(), 1u);
    EXPECT_EQ(state.states()[0].output(), "out_total");
    const float x[] = {1, 2, 3, 0.5f};
    auto input = DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 4}, x)}});
    // The first call leaves x in the running total; the second adds x again, so y is 2, 4, 6, 1.
    // The inputs are exact in float16, so both fixtures must give identical numbers.
    state.predict(input);
    auto out = state.predict(input);
    EXPECT_EQ(out.featureValue("y")->toFloats(), (std::vector<float>{2, 4, 6, 1}));
    // The state's output is kept by the state and not handed to the caller among the results.
    EXPECT_FALSE(out.featureValue("out_total"));
    // The state is held in the model's own element type, so the half precision fixture is not
    // widened to float32.
    EXPECT_EQ(state.value("total").elementType(), model->description().input("in_total")->elementType);
    // Back to zero: the next prediction returns x itself instead of three times x.
    state.reset();
    EXPECT_EQ(state.predict(input).featureValue("y")->toFloats(), (std::vector<float>{1, 2, 3, 0.5f}));
  }
  // A model without such tensors is accepted and simply has no states.
  EXPECT_TRUE(ModelState(loadFixture("AddOne.mlmodelc")).states().empty());
}

TEST(ModelFiles, SelectsFunctionsAndPackages) {
  ModelConfiguration config;
  config.functionName = "long";
  auto longFn = loadFixture("Ladder.mlmodelc", config);
  EXPECT_EQ(longFn->description().input("x")->shape, (Shape{1, 16}));
  std::vector<float> ones(16, 1.f);
  EXPECT_EQ(longFn->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 16}, ones)}}))
                .featureValue("total")->toFloats(),
            (std::vector<float>{32.f}));
  // The functions are listed by name in sorted order.
  EXPECT_EQ(modelFunctions(modelFixtures / "Ladder.mlmodelc"), (std::vector<std::string>{"long", "short"}));
  config.functionName = "medium";
  EXPECT_THROW(loadFixture("Ladder.mlmodelc", config), ModelError);
  EXPECT_THROW(loadFixture("Ladder.mlmodelc"), ModelError);  // no default function
  // Appended to the folder, this name would lead to a graph that does exist in the neighbouring
  // fixture. The load must fail all the same, which shows that a function name cannot step out of
  // its model's folder.
  config.functionName = "../AddOne.mlmodelc/model";
  EXPECT_THROW(loadFixture("Ladder.mlmodelc", config), ModelError);

  // A package is loaded as it is; compiling it is a no-op that checks there is a graph.
  files::PrivateTempDir dir("ml-test");
  auto package = dir.path() / "AddOne.mlpackage";
  std::filesystem::create_directory(package);
  std::filesystem::copy_file(modelFixtures / "AddOne.mlmodelc" / "model.onnx", package / "model.onnx");
  EXPECT_EQ(compileModel(package), package);
  EXPECT_NO_THROW(onnxLoader().load(compileModel(package), {}));
  EXPECT_THROW(compileModel(dir.path() / "Missing.mlpackage"), ModelError);
  EXPECT_THROW(onnxLoader().load(dir.path() / "Missing.mlmodelc", {}), ModelError);
}

std::shared_ptr<Model> loadFunction(const std::filesystem::path& folder, const std::string& function) {
  ModelConfiguration config;
  config.functionName = function;
  return onnxLoader().load(folder, config);
}

// Three generate steps after a prefill, from zeros: the outputs and the cache as float16 bits.
std::vector<float> counterRun(const std::filesystem::path& folder) {
  auto generate = loadFunction(folder, "generate");
  // Built from the generate function but also handed to prefill below: the two are separate models
  // that share one cache, and generate continues from what prefill wrote.
  ModelState state(generate);
  std::vector<float> rows(16);
  // Multiples of 0.3 mostly have no exact binary form, so a change in rounding or precision would
  // show in the cache bits.
  for (int i = 0; i < 16; ++i) rows[i] = 0.3f * static_cast<float>(i);
  loadFunction(folder, "prefill")->predict(DictionaryFeatureProvider({{"rows", MultiArray::fromFloats({4, 4}, rows)}}), state);
  std::vector<float> seen;
  for (float delta : {0.5f, -1.f, 2.f}) {
    // The steps run in order on one state, so each result depends on all the steps before it.
    auto out = generate->predict(DictionaryFeatureProvider({{"delta", MultiArray::fromFloats({1}, std::vector<float>{delta})}}),
                                 state);
    seen.push_back(out.featureValue("total")->toFloats()[0]);
  }
  // The bits are collected as plain numbers. A 16-bit integer fits a float exactly, so comparing
  // two runs compares the cache bit for bit, including the sign of a zero.
  for (auto bits : state.readHalves("cache")) seen.push_back(bits);
  return seen;
}

TEST(ModelFiles, CompilesAPackageIntoAFolderThatPredictsAlike) {
  namespace fs = std::filesystem;
  files::PrivateTempDir dir("ml-compile");
  const fs::path package = dir.path() / "Counter.mlpackage";
  fs::copy(modelFixtures / "Counter.mlmodelc", package, fs::copy_options::recursive);
  // The parent folder "staging" does not exist yet, so the compilation has to create it as well.
  const fs::path staging = dir.path() / "staging" / "Counter.mlmodelc.1";
  compileModel(package, staging);
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(staging)) {
    written.insert(entry.path().filename().string());
    // Neither group nor others may have any permission on a written file; the folder itself is
    // checked below.
    EXPECT_EQ(entry.status().permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << entry.path();
  }
  // Exact equality also rules out leftover temporary files.
  EXPECT_EQ(written, (std::set<std::string>{"coremldata.bin", "generate.onnx", "peek.onnx", "prefill.onnx"}));
  EXPECT_EQ(fs::status(staging).permissions() & fs::perms::all, fs::perms::owner_all);
  for (const char* graph : {"generate.onnx", "peek.onnx", "prefill.onnx"}) {
    // The marker must be no older than any graph, since its presence stands for a finished
    // compilation. Equal times are allowed because two quick writes can get the same timestamp.
    EXPECT_GE(fs::last_write_time(staging / compiledModelMarker), fs::last_write_time(staging / graph));
  }
  EXPECT_EQ(counterRun(staging), counterRun(package));

  // A single graph file becomes model.onnx.
  const fs::path single = dir.path() / "AddOne.mlmodelc.2";
  compileModel(modelFixtures / "AddOne.mlmodelc" / "model.onnx", single);
  const float x[] = {1, 2, 3, 4};
  EXPECT_EQ(onnxLoader().load(single, {})->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 4}, x)}}))
                .featureValue("y")->toFloats(),
            (std::vector<float>{2, 3, 4, 5}));

  // A failed compilation leaves no marker, also where an earlier one had finished.
  const fs::path broken = dir.path() / "Broken.mlpackage";
  fs::create_directory(broken);
  files::writeAtomically(broken / "model.onnx", "not a graph");
  try {
    // Compiles into the folder that was completed just above, so a marker is already there and has
    // to be gone after the failure; otherwise the folder would still pass for finished.
    compileModel(broken, single);
    ADD_FAILURE() << "no error";
  } catch (const ModelError& e) {
    // rfind with position 0 tests for a prefix. Only the start of the message is fixed; the text
    // after the path describes the particular failure and is left open.
    EXPECT_EQ(std::string(e.what()).rfind("cannot compile model at " + broken.string() + ": ", 0), 0u) << e.what();
  }
  EXPECT_FALSE(fs::exists(single / compiledModelMarker));
  try {
    compileModel(dir.path() / "Missing.mlpackage", dir.path() / "Missing.mlmodelc");
    ADD_FAILURE() << "no error";
  } catch (const ModelError& e) {
    EXPECT_EQ(e.what(), "cannot compile model at " + (dir.path() / "Missing.mlpackage").string() + ": no ONNX graph found");
  }
  // A missing source must be noticed before the target folder is created.
  EXPECT_FALSE(fs::exists(dir.path() / "Missing.mlmodelc"));
}

TEST(ModelFiles, TwoCompilationsOfOnePackageBothEndWithAValidFolder) {
  namespace fs = std::filesystem;
  files::PrivateTempDir dir("ml-compile");
  const fs::path package = dir.path() / "Counter.mlpackage";
  fs::copy(modelFixtures / "Counter.mlmodelc", package, fs::copy_options::recursive);
  const fs::path compiled = dir.path() / "Counter.mlmodelc";
  const auto expected = counterRun(package);
  // Repeated because which worker comes first depends on scheduling; each round starts without a
  // compiled folder.
  for (int round = 0; round < 3; ++round) {
    fs::remove_all(compiled);
    // One slot per worker, written by that thread alone and read after both joins, so no lock is
    // needed.
    std::vector<float> results[2];
    auto compileAndLoad = [&](int worker) {
      // As the loader does it: compile into a folder of one's own, move it into place, and take
      // the other's when it came first.
      const fs::path staging = compiled.string() + "." + std::to_string(round) + "-" + std::to_string(worker);
      compileModel(package, staging);
      std::error_code error;
      // A rename onto a folder that has content fails, so the slower worker gets an error and
      // drops its own copy. The error_code form matters: an exception leaving a thread's function
      // would end the process.
      fs::rename(staging, compiled, error);
      if (error) fs::remove_all(staging);
      // Whether this worker's rename succeeded or not, a complete folder is in place by now, since
      // a rename makes it appear as a whole.
      results[worker] = counterRun(compiled);
    };
    std::thread first(compileAndLoad, 0), second(compileAndLoad, 1);
    first.join();
    second.join();
    EXPECT_TRUE(fs::exists(compiled / compiledModelMarker));
    EXPECT_EQ(results[0], expected);
    EXPECT_EQ(results[1], expected);
  }
}

TEST(FakeModel, ChecksInputsLikeTheRealBackendAndRecordsPredictions) {
  ModelDescription d;
  auto x = floatFeature("x", {1, -1});
  // The shape alone would let the second axis take any length; the enumeration narrows it to 8 and
  // 16.
  x.enumeratedShapes = {{1, 8}, {1, 16}};
  d.inputs = {x};
  d.outputs = {floatFeature("sum", {1})};
  auto model = std::make_shared<FakeModel>(d, [](const FakeModel::Features& in) {
    float s = 0;
    for (float v : in.at("x").toFloats()) s += v;
    return FakeModel::Features{{"sum", MultiArray::fromFloats({1}, std::vector<float>{s})}};
  });
  std::vector<float> eight(8, 0.5f), twelve(12, 0.5f);
  auto out = model->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 8}, eight)}}));
  EXPECT_EQ(out.featureValue("sum")->toFloats(), (std::vector<float>{4.f}));
  EXPECT_THROW(model->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 12}, twelve)}})), ModelError);
  // This failure happens inside an accepted prediction and is therefore counted: one success and
  // this one make 2.
  model->failNextPrediction("boom");
  EXPECT_THROW(model->predict(DictionaryFeatureProvider({{"x", MultiArray::fromFloats({1, 8}, eight)}})), ModelError);
  EXPECT_EQ(model->predictionCount(), 2);  // the shape failure never reached the model

  FakeModelLoader loader;
  loader.add("/models/Fake.mlmodelc", [model](const ModelConfiguration&) { return model; });
  ModelConfiguration config;
  config.computeUnits = ComputeUnits::cpuOnly;
  // The path is registered without the "./", so the loader has to normalise it before looking it
  // up.
  EXPECT_EQ(loader.load("/models/./Fake.mlmodelc", config), model);
  EXPECT_EQ(loader.loadedConfigurations().at(0).computeUnits, ComputeUnits::cpuOnly);
  // A path that was never added is an error, not an empty model.
  EXPECT_THROW(loader.load("/models/Other.mlmodelc", config), ModelError);
}

TEST(FakeModel, AcceptsOnlyShapesWithinTheDeclaredRange) {
  ModelDescription d;
  auto x = floatFeature("x", {1, -1});
  // One pair of inclusive limits per axis: the first must be 1, the second may run from 2 to 4.
  x.shapeRange = {{1, 1}, {2, 4}};
  d.inputs = {x};
  auto model = std::make_shared<FakeModel>(d, [](const FakeModel::Features&) { return FakeModel::Features{}; });
  for (std::int64_t length : {2, 4}) {
    EXPECT_NO_THROW(model->predict(DictionaryFeatureProvider({{"x", MultiArray({1, length}, ElementType::float32)}})));
  }
  // One case per way to fail: second axis below its minimum, above its maximum, first axis out of
  // range, and one axis too many.
  for (const Shape& shape : {Shape{1, 1}, Shape{1, 5}, Shape{2, 3}, Shape{1, 3, 1}}) {
    EXPECT_THROW(model->predict(DictionaryFeatureProvider({{"x", MultiArray(shape, ElementType::float32)}})), ModelError);
  }
}

TEST(ElementType, ConvertsHalfPrecision) {
  // The edges of the format: 65504 is the largest finite half, and 65520, midway to the next step
  // of 65536, already rounds to infinity. 5.96e-08 is the smallest positive half; 1e-8 is less
  // than half of that and becomes zero. 1.00048828125 lies midway between 0x3c00 and 0x3c01 and
  // goes to the even one.
  struct Case {
    float value;
    std::uint16_t bits;
  } cases[] = {{0.f, 0x0000}, {-0.f, 0x8000}, {1.f, 0x3c00}, {-2.f, 0xc000}, {65504.f, 0x7bff},
               {65520.f, 0x7c00}, {5.9604645e-08f, 0x0001}, {1e-8f, 0x0000}, {0.33325195f, 0x3555},
               {1.00048828125f, 0x3c00} /* tie rounds to even */, {INFINITY, 0x7c00}};
  for (const auto& c : cases) {
    EXPECT_EQ(floatToHalf(c.value), c.bits) << c.value;
    // These three values are rounded on the way in, so converting back cannot return them; the
    // others must survive the round trip unchanged.
    if (c.value != 1e-8f && c.value != 65520.f && c.value != 1.00048828125f) {
      EXPECT_EQ(halfToFloat(c.bits), c.value);
    }
  }
  // Checked apart from the table because NaN compares unequal even to itself.
  EXPECT_TRUE(std::isnan(halfToFloat(floatToHalf(NAN))));
  EXPECT_EQ(elementSize(ElementType::float16), 2u);
  EXPECT_EQ(static_cast<int>(ElementType::int32), 131104);
}

TEST(Runtime, KeepsThreadsTimesModelsWithinTheCores) {
  // hardware_concurrency may return 0 when the number is unknown, hence the minimum of one.
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  for (int models : {1, 3, cores, cores * 2}) {
    setExpectedParallelModels(models);
    EXPECT_GE(intraOpThreads(0), 1);
    // With 8 cores and 3 models each may take at most 2 threads, as 3 * 3 would exceed 8. Beyond
    // one model per core the limit cannot hold, since each model still needs a thread, so only the
    // minimum is checked.
    if (models <= cores) {
      EXPECT_LE(intraOpThreads(0) * models, cores);
    }
  }
  // An explicit request is returned as given, even though twice as many models as cores are
  // expected at this point; 0 asks for the computed share.
  EXPECT_EQ(intraOpThreads(2), 2);
  // The setting outlives this test, so it is put back to one model for tests that run later in the
  // same process.
  setExpectedParallelModels(1);
}

}  // namespace
}  // namespace quillory::ml
