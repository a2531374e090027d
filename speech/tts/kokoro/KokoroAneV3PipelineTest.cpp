/*
 * Drives the bucketed pipeline, and the store and manager above it, with small tone models whose
 * sound tells which ids went in: an id sets its token's frames and, for some ids, its pitch.
 * Pipeline tests work on a private copy of the model folders, store and manager tests install from
 * a test hub. Both load through a loader that records its loads and can wrap a model by file name,
 * to capture inputs or replace outputs. A hook has to be registered before the pipeline or manager
 * loads its models; later changes reach it through the variables it captured by reference.
 */
#include "speech/tts/kokoro/KokoroAneV3Pipeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>

#include "platform/errors/DomainError.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/tts/kokoro/KokoroAneArrays.h"
#include "speech/tts/kokoro/KokoroAneManager.h"
#include "speech/tts/kokoro/KokoroAneModelStore.h"
#include "speech/tts/kokoro/KokoroAneV3Assets.h"
#include "speech/tts/kokoro/KokoroAneV3Error.h"
#include "speech/tts/kokoro/KokoroToneFixtures.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace V3 = KokoroAneV3Assets;
using ml::ElementType;
using ml::MultiArray;

using kokorotest::kFixtures;
using kokorotest::kFrame;
using kokorotest::kRepo;

// The ONNX Runtime loader; the model of one file name can be wrapped to see its inputs and change
// its outputs.
class WrappingLoader final : public ml::ModelLoader {
 public:
  using Change = std::function<void(const ml::FeatureProvider& inputs, ml::DictionaryFeatureProvider& outputs)>;

  // Loads through the ONNX Runtime loader and wraps the result when `changes` has an entry for the
  // file name. The lookup uses the name of the compiled folder, such as "KokoroTail_v2.mlmodelc",
  // so an entry under the package's name would not match. The lock is held across the real load,
  // which makes concurrent loads run one after another.
  std::shared_ptr<ml::Model> load(const fs::path& location, const ml::ModelConfiguration& config) const override {
    std::lock_guard lock(mutex);
    // Noted before the load itself, so a load that then throws is counted too.
    loaded.push_back(location.filename().string());
    // Keyed by file name alone: a later load of the same name replaces the configuration, so a
    // test reads that of the latest load.
    units[location.filename().string()] = config;
    auto model = ml::onnxLoader().load(location, config);
    const auto found = changes.find(location.filename().string());
    if (found == changes.end()) return model;
    // The wrapper gets its own copy of the hook. Editing or clearing `changes` afterwards leaves
    // models already loaded as they are.
    return std::make_shared<Wrapped>(std::move(model), found->second);
  }

  // Mutable, like the two records below, because `load` is const in the interface and still has to
  // write them.
  mutable std::mutex mutex;
  mutable std::vector<std::string> loaded;
  mutable std::map<std::string, ml::ModelConfiguration> units;
  // Filled by the tests before they build a pipeline; `load` reads it under the lock, while the
  // tests write it without.
  std::map<std::string, Change> changes;

 private:
  // Passes the description and configuration of the real model through, so the caller picks input
  // names and element types as if there were no wrapper.
  class Wrapped final : public ml::Model {
   public:
    Wrapped(std::shared_ptr<ml::Model> model, Change change) : model_(std::move(model)), change_(std::move(change)) {}
    const ml::ModelDescription& description() const override { return model_->description(); }
    const ml::ModelConfiguration& configuration() const override { return model_->configuration(); }
    // The real model runs first and the hook second: the hook sees the inputs exactly as the model
    // got them, and what it sets in the outputs is what the caller receives.
    ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
      auto outputs = model_->predict(inputs, options);
      change_(inputs, outputs);
      return outputs;
    }
    using ml::Model::predict;

   private:
    std::shared_ptr<ml::Model> model_;
    Change change_;
  };
};

// What the tone PostAlbert predicts for an id.
int predictedFrames(int id, float speed = 1.0F) { return static_cast<int>(std::round(((id % 10) + 1) / speed)); }

using kokorotest::goertzel;
using kokorotest::toneAt;

// Largest absolute sample, 0 for an empty span. A NaN compares false inside std::max and is passed
// over, so this says nothing about whether the samples are finite.
float peak(std::span<const float> samples) {
  float most = 0;
  for (const float x : samples) most = std::max(most, std::abs(x));
  return most;
}

// Each token's segment lasts its frames and, for ids whose tone runs on across frames, sounds
// at 100 + 10 x id Hz.
void expectSegments(std::span<const std::int32_t> ids, std::span<const std::int32_t> durations,
                    std::span<const float> samples) {
  // A fatal assertion leaves this helper and not the calling test, which goes on with its next
  // statement.
  ASSERT_EQ(ids.size(), durations.size());
  std::size_t start = 0;
  for (std::size_t j = 0; j < ids.size(); ++j) {
    const auto length = static_cast<std::size_t>(durations[j]) * kFrame;
    // Has to stop here on failure, since `subspan` past the end is undefined behaviour.
    ASSERT_LE(start + length, samples.size());
    // Ids 2, 6, 10 and so on up to 102 are checked by pitch: id 2 at 120 Hz, id 6 at 160 Hz, id
    // 102 at 1120 Hz. Other ids add their length and nothing else.
    if (ids[j] % 4 == 2 && ids[j] <= 102) {
      EXPECT_TRUE(toneAt(samples.subspan(start, length), 100 + 10 * ids[j])) << "token " << j << " id " << ids[j];
    }
    start += length;
  }
  // Catches samples left over after the last token, which the bounds check in the loop would let
  // through.
  EXPECT_EQ(start, samples.size());
}

// A voice row: the timbre half, then the style half, negative as the tone voices' are.
std::vector<float> style() {
  // The opposite signs make the halves distinguishable wherever a model is handed one of them.
  std::vector<float> row(256, 0.25F);
  std::fill(row.begin() + 128, row.end(), -0.25F);
  return row;
}

// The installed layout of the tone repository's English set, copied so that compiling changes
// only the copy.
struct Folders {
  // `dir` is constructed before this body runs, so the three paths are valid here. A recursive
  // copy onto a path that does not exist creates it, which gives the base, fast and decoder
  // folders.
  Folders() {
    const auto options = fs::copy_options::recursive;
    fs::copy(kFixtures / "ANE", base(), options);
    fs::copy(kFixtures / "ANE-v3/fast", fast(), options);
    fs::copy(kFixtures / "ANE-v3/decoder", decoder(), options);
  }
  fs::path base() const { return dir.path() / "base"; }
  fs::path fast() const { return dir.path() / "fast"; }
  fs::path decoder() const { return dir.path() / "decoder"; }
  quillory::files::PrivateTempDir dir{"kokoro-v3"};
};

// Runs the action and compares kind and full text of the error. An exception of another type is
// not caught here; it ends the test and is reported by the framework as a failure.
template <class Action>
void expectV3Error(KokoroAneV3Error::Kind kind, const std::string& text, Action action) {
  try {
    action();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const KokoroAneV3Error& error) {
    EXPECT_EQ(error.kind(), kind);
    EXPECT_EQ(error.text(), text);
  }
}

using kokorotest::expectKokoroError;

// Gives each test fresh folders and a fresh loader. The pipeline keeps a reference to the loader,
// so it must not outlive the fixture; the tests hold it in a local variable.
class KokoroAneV3PipelineTest : public ::testing::Test {
 protected:
  // The default puts the tail on the GPU and so turns the fast path on. Tests that need the
  // standard path, for instance to hook the tail model, pass aneTailCpu.
  std::unique_ptr<KokoroAneV3Pipeline> pipeline(KokoroAneComputeUnits units = KokoroAneComputeUnits::aneTailGpu()) {
    return std::make_unique<KokoroAneV3Pipeline>(folders_.base(), folders_.fast(), folders_.decoder(), units, loader_);
  }

  Folders folders_;
  WrappingLoader loader_;
  quillory::ScopedLogCapture log_;
};

// Ids whose durations add up to `total` frames with the boundary ids: nines (10 frames) and a rest.
std::vector<std::int32_t> idsOfFrames(int total) {
  // For 150 frames: the two boundary zeros take 1 each, which leaves 148; fourteen nines take 140,
  // and the rest of 8 becomes id 7, as an id below 10 lasts id + 1 frames. That makes 17 tokens.
  // The total must be at least 3, or the rest would become a negative id.
  std::vector<std::int32_t> ids = {0};
  int left = total - 2;
  // Stopping at 10 and not at 0 keeps a rest of 1 to 10 frames, which maps to an id from 0 to 9.
  while (left > 10) {
    ids.push_back(9);
    left -= 10;
  }
  ids.push_back(left - 1);
  ids.push_back(0);
  return ids;
}

// Walks token and frame counts across the bucket edges and reads the chosen models from the timing
// keys.
TEST_F(KokoroAneV3PipelineTest, EncoderAndDecoderBucketsAndThePaths) {
  std::map<std::string, ml::Shape> generatorShapes;
  // Registered before the pipeline exists, because the loader looks for it at load time. It keeps
  // the shapes of the latest generator call.
  loader_.changes["KokoroSourceGenerator.mlmodelc"] = [&](const ml::FeatureProvider& in, ml::DictionaryFeatureProvider&) {
    for (const auto& name : in.featureNames()) generatorShapes[name] = in.featureValue(name)->shape();
  };
  const auto v3 = pipeline();
  EXPECT_EQ(v3->albertBuckets(), (std::vector<int>{32, 64}));
  EXPECT_EQ(v3->decoderBuckets(), (std::vector<int>{120, 200}));
  ASSERT_TRUE(v3->source());
  struct Case {
    std::vector<std::int32_t> ids;
    std::string encoder;
    std::string decoder;  // empty: the standard path
  };
  // The encoder goes by tokens and the decoder by frames. 64 tokens still fit the largest encoder
  // bucket, while 65 fall back to the base "Albert". A token of id 2 lasts 3 frames, so 40 give
  // exactly 120 and fit the small decoder bucket, and 64 give 192 and need the large one. 200
  // frames still take the fast path; 201 exceed the largest decoder bucket and take the standard
  // one.
  const Case cases[] = {
      {std::vector<std::int32_t>(40, 2), "Albert_64", "Decoder_120"},  // 120 frames, 24 padded tokens
      {std::vector<std::int32_t>(64, 2), "Albert_64", "Decoder_200"},
      {std::vector<std::int32_t>(65, 2), "Albert", "Decoder_200"},
      {idsOfFrames(150), "Albert_32", "Decoder_200"},
      {idsOfFrames(200), "Albert_32", "Decoder_200"},
      {idsOfFrames(201), "Albert_32", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ids.size()) + " tokens");
    const auto out = v3->synthesize(c.ids, style(), {}, 1.0F);
    std::vector<std::int32_t> durations;
    int total = 0;
    for (const int id : c.ids) {
      durations.push_back(predictedFrames(id));
      total += predictedFrames(id);
    }
    // The first case pads 40 tokens to 64 but must return 40 durations, so this also proves that
    // padding does not leak into the result.
    EXPECT_EQ(out.predictedDurations, durations);
    EXPECT_EQ(out.acousticFrames, total);
    EXPECT_TRUE(out.timings.contains(c.encoder));
    // Both paths time seven stages: the decoder, native source and source generator stand in for
    // the noise, vocoder and tail models, three for three.
    EXPECT_EQ(out.timings.size(), 7U);
    EXPECT_EQ(out.usedFastVocoder, !c.decoder.empty());
    if (!c.decoder.empty()) {
      for (const auto& key : {c.decoder, std::string("NativeSource"), std::string("SourceGenerator")}) {
        EXPECT_TRUE(out.timings.contains(key)) << key;
      }
      // The peak tells who made the sound: the generator's tone reaches 0.4, the tail model's on
      // the standard path 0.5.
      EXPECT_NEAR(peak(out.samples), 0.4F, 0.01F);
    } else {
      for (const char* key : {"Noise", "Vocoder", "Tail"}) EXPECT_TRUE(out.timings.contains(key)) << key;
      EXPECT_NEAR(peak(out.samples), 0.5F, 0.01F);
    }
    expectSegments(c.ids, out.predictedDurations, out.samples);
  }
  // The features form, its weights declared as [1, 1, L]; the last fast run had 200 frames.
  EXPECT_EQ(generatorShapes["features"], (ml::Shape{1, 1, 400}));
  // From 200 frames: 2 x 200 = 400 features, 20 x 200 = 4000 weights at x10 and 120 x 200 + 1 =
  // 24001 at x60. These follow the real frame count, not the bucket size.
  EXPECT_EQ(generatorShapes["weights_x10"], (ml::Shape{1, 1, 4000}));
  EXPECT_EQ(generatorShapes["weights_x60"], (ml::Shape{1, 1, 24001}));
  EXPECT_EQ(generatorShapes["style_timbre"], (ml::Shape{1, 128}));
}

// Swaps in a generator that declares other inputs: the whole voice row, masks, and weights with
// the length on the middle axis. The pipeline has to build what the loaded model declares.
TEST_F(KokoroAneV3PipelineTest, ASourceGeneratorOfTheReferenceStyleForm) {
  // The old package must go first, since a recursive copy without an overwrite option fails on
  // files that already exist.
  fs::remove_all(folders_.fast() / "KokoroSourceGenerator.mlpackage");
  fs::copy(kFixtures / "v3-variants/KokoroSourceGenerator.mlpackage", folders_.fast() / "KokoroSourceGenerator.mlpackage",
           fs::copy_options::recursive);
  std::map<std::string, MultiArray> seen;
  loader_.changes["KokoroSourceGenerator.mlmodelc"] = [&](const ml::FeatureProvider& in, ml::DictionaryFeatureProvider&) {
    // Copied so that the values stay readable after the call, whatever happens to the input
    // arrays.
    for (const auto& name : in.featureNames()) seen[name] = in.featureValue(name)->copy();
  };
  const auto v3 = pipeline();
  const std::vector<std::int32_t> ids = {0, 2, 6, 10, 0};  // 1 + 3 + 7 + 1 + 1 frames
  // Thirteen frames run in the 120-frame decoder bucket, so the expected lengths of 26, 260 and
  // 1561 show that the decoder's output is cut back before the generator sees it.
  const std::int64_t f = 13;
  const auto out = v3->synthesize(ids, style(), {}, 1.0F);
  EXPECT_TRUE(out.usedFastVocoder);
  EXPECT_NEAR(peak(out.samples), 0.3F, 0.01F);  // its "waveform"
  expectSegments(ids, out.predictedDurations, out.samples);
  EXPECT_EQ(seen["x_pre"].shape(), (ml::Shape{1, 1, 2 * f}));
  EXPECT_EQ(seen["har"].shape(), (ml::Shape{1, 22, 120 * f + 1}));
  EXPECT_EQ(seen["ref_s"].elementType(), ElementType::float32);
  // All 256 values, in float32 as declared, where the other form takes the 128-value timbre half.
  EXPECT_EQ(seen["ref_s"].toFloats(), style());
  EXPECT_EQ(seen["mask"].shape(), (ml::Shape{1, 1, 2 * f}));
  EXPECT_EQ(seen["mask_x10"].shape(), (ml::Shape{1, 1, 20 * f}));
  EXPECT_EQ(seen["mask_x60"].shape(), (ml::Shape{1, 1, 120 * f + 1}));
  // Ones throughout: at the real length there is no padding to mask out.
  EXPECT_EQ(seen["mask_x60"].toFloats(), std::vector<float>(120 * f + 1, 1.0F));
  // Declared as [1, L, 1], the weights come in that layout.
  EXPECT_EQ(seen["weights_x10"].shape(), (ml::Shape{1, 20 * f, 1}));
  EXPECT_EQ(seen["weights_x60"].shape(), (ml::Shape{1, 120 * f + 1, 1}));
  EXPECT_EQ(seen["weights_x10"].elementType(), ElementType::float16);
  // 0.0009765625 is 1/1024, a power of two that fp16 holds exactly, so comparing for equality
  // works.
  EXPECT_EQ(seen["weights_x60"].toFloats(), std::vector<float>(120 * f + 1, 0.0009765625F));
  EXPECT_FALSE(seen.contains("style_timbre"));
}

// Feeds chosen durations to the code that rounds them, checks them and fits them to pauses. The
// CPU tail keeps these runs on the standard path.
TEST_F(KokoroAneV3PipelineTest, DurationsRoundAndFitThePauses) {
  // PostAlbert's duration replaced by a table of values.
  std::vector<float> values;
  // Reads `values` at call time, so one loaded pipeline serves all the cases. The array takes its
  // length from the table, which lets a case return the wrong number of durations.
  loader_.changes["KokoroPostAlbert.mlmodelc"] = [&](const ml::FeatureProvider&, ml::DictionaryFeatureProvider& out) {
    out.set("duration", MultiArray::fromFloats({1, static_cast<std::int64_t>(values.size())}, values));
  };
  const auto v3 = pipeline(KokoroAneComputeUnits::aneTailCpu());
  const std::vector<std::int32_t> ids = {0, 2, 6, 10, 0};
  struct Case {
    std::vector<float> predicted;
    std::vector<std::int32_t> frames;
  };
  // Halves round away from zero, so 2.5 becomes 3 where rounding to even would give 2. Results
  // below one frame are raised to 1, as for 0.4 and for negative zero. A single value of 2000 is
  // valid; it is the sum of 2000 + 4 that exceeds the cap.
  const Case cases[] = {
      {{0.4F, 0.5F, 1.5F, 2.5F, -0.0F}, {1, 1, 2, 3, 1}},
      {{2000, 1, 1, 1, 1}, {}},  // 2004 frames: over the cap
  };
  for (const auto& c : cases) {
    values = c.predicted;
    // An empty list marks the case that must fail. The error carries both the total and the limit.
    if (c.frames.empty()) {
      try {
        v3->synthesize(ids, style(), {}, 1.0F);
        ADD_FAILURE() << "no cap error";
      } catch (const KokoroAneError& error) {
        EXPECT_EQ(error.kind(), KokoroAneError::Kind::acousticFramesExceedCap);
        EXPECT_EQ(error.have(), 2004);
        EXPECT_EQ(error.cap(), 2000);
      }
      continue;
    }
    EXPECT_EQ(v3->synthesize(ids, style(), {}, 1.0F).predictedDurations, c.frames);
  }
  // The range is checked before rounding: -0.1 would round to zero and still is refused, and
  // 2000.5 is past the limit for one token.
  for (const float bad : {-0.1F, 2000.5F, NAN, INFINITY}) {
    values = {1, bad, 1, 1, 1};
    expectV3Error(KokoroAneV3Error::Kind::invalidInput, "Invalid predicted durations",
                  [&] { v3->synthesize(ids, style(), {}, 1.0F); });
  }
  // Two durations for five ids. The same two values pass at the end of this test, where two ids go
  // with them.
  values = {0.2F, 0.3F};
  expectV3Error(KokoroAneV3Error::Kind::invalidInput, "Invalid predicted durations",
                [&] { v3->synthesize(ids, style(), {}, 1.0F); });

  // A span over tokens 3 ..< 5 of 10 frames with counts 2 and 3: the first token takes 7, and
  // frames 21 ..< 29 of its stretch are silent.
  const std::vector<std::int32_t> six = {0, 2, 6, 2, 6, 0};
  // The first three tokens take 9 + 8 + 3 = 20 frames, so the span starts at frame 20. Its tokens
  // have 2 + 3 = 5 of the wanted 10, and the missing 5 go to the first: 2 + 5 = 7.
  values = {9, 8, 3, 2, 3, 1};
  const KokoroAnePauses::Span span{{3, 5}, 10, {2, 4}};
  const auto out = v3->synthesize(six, style(), {span}, 1.0F);
  EXPECT_EQ(out.predictedDurations, (std::vector<std::int32_t>{9, 8, 3, 7, 3, 1}));
  const std::span<const float> samples(out.samples);
  // Silence is exact zero. The span covers frames 20 to 29, and the two checks after this one show
  // that its first and last frame keep their sound.
  EXPECT_EQ(peak(samples.subspan(21 * kFrame, 8 * kFrame)), 0.0F);
  EXPECT_GT(peak(samples.subspan(20 * kFrame, kFrame)), 0.1F);
  EXPECT_GT(peak(samples.subspan(29 * kFrame, kFrame)), 0.1F);
  // Counts 8 and 6 give up frames of the first token only: 4 and 6, nothing silent.
  values = {9, 8, 3, 8, 6, 1};
  // 8 + 6 = 14 is 4 over the wanted 10, and the first token gives up those 4.
  const auto shrunk = v3->synthesize(six, style(), {span}, 1.0F);
  EXPECT_EQ(shrunk.predictedDurations, (std::vector<std::int32_t>{9, 8, 3, 4, 6, 1}));
  // Two tokens of under half a frame each still make the two frames a run needs.
  values = {0.2F, 0.3F};
  // Both round to 0 and are raised to 1, which gives the two frames.
  EXPECT_EQ(v3->synthesize(std::vector<std::int32_t>{0, 0}, style(), {}, 1.0F).acousticFrames, 2);
}

// Breaks the last model's output in three ways, then checks an unknown key and a stop.
TEST_F(KokoroAneV3PipelineTest, OutputsAreChecked) {
  std::function<void(ml::DictionaryFeatureProvider&)> tail = [](ml::DictionaryFeatureProvider&) {};
  // Calls through the reference to `tail`, so assigning a new function changes the behaviour of
  // the model already loaded. The CPU tail is needed because the fast path does not run this
  // model.
  loader_.changes["KokoroTail_v2.mlmodelc"] = [&](const ml::FeatureProvider&, ml::DictionaryFeatureProvider& out) {
    tail(out);
  };
  const auto v3 = pipeline(KokoroAneComputeUnits::aneTailCpu());
  const std::vector<std::int32_t> ids = {0, 2, 6, 0};
  const auto audio = [](std::vector<float> values) {
    return MultiArray::fromFloats({1, static_cast<std::int64_t>(values.size())}, values);
  };
  const int total = 1 + 3 + 7 + 1;
  // One sample short of 12 frames: the length must match exactly and is not padded.
  tail = [&](ml::DictionaryFeatureProvider& out) { out.set("audio", audio(std::vector<float>(total * kFrame - 1))); };
  expectV3Error(KokoroAneV3Error::Kind::invalidInput, "Invalid audio output", [&] { v3->synthesize(ids, style(), {}, 1); });
  tail = [&](ml::DictionaryFeatureProvider& out) {
    std::vector<float> values(total * kFrame);
    // One bad sample within the right length is enough to refuse the whole output.
    values[100] = NAN;
    out.set("audio", audio(values));
  };
  expectV3Error(KokoroAneV3Error::Kind::invalidInput, "Invalid audio output", [&] { v3->synthesize(ids, style(), {}, 1); });
  // Replaces the outputs by an empty set; the error then names the output that was looked for.
  tail = [&](ml::DictionaryFeatureProvider& out) { out = ml::DictionaryFeatureProvider(); };
  expectV3Error(KokoroAneV3Error::Kind::missingOutput, "audio", [&] { v3->synthesize(ids, style(), {}, 1); });

  // Unknown keys, and a stop request before the next model.
  KokoroAneV3Pipeline::Timings timings;
  // The fixture has this decoder on disk, but with the CPU tail it is not loaded, so the key is
  // unknown to this pipeline.
  expectV3Error(KokoroAneV3Error::Kind::missingModel, "Decoder_120", [&] { v3->predict("Decoder_120", {}, timings); });
  std::stop_source stop;
  stop.request_stop();
  // The tail hook still returns nothing, so a run that went on to the end would fail with
  // missingOutput. Getting CancelledError shows that the stop was seen earlier.
  EXPECT_THROW(v3->synthesize(ids, style(), {}, 1, stop.get_token()), quillory::CancelledError);
}

// Calls one model directly, without `synthesize`, and looks at the element types that reach it.
TEST_F(KokoroAneV3PipelineTest, PredictConvertsToTheDeclaredTypesAndKeepsTheLastTime) {
  std::vector<std::map<std::string, ElementType>> seen;
  loader_.changes["KokoroPostAlbert.mlmodelc"] = [&](const ml::FeatureProvider& in, ml::DictionaryFeatureProvider&) {
    std::map<std::string, ElementType> types;
    for (const auto& name : in.featureNames()) types[name] = in.featureValue(name)->elementType();
    seen.push_back(types);
  };
  const auto v3 = pipeline(KokoroAneComputeUnits::aneTailCpu());
  const std::vector<float> bert(2 * 768, 3.0F), halfStyle(128, 0.5F), speed = {1.0F};
  const std::vector<std::int32_t> ids = {0, 3}, mask = {1, 1};
  // Starts with an old entry, which the call has to overwrite: an insert that keeps existing keys
  // would leave -1 behind.
  KokoroAneV3Pipeline::Timings timings{{"PostAlbert", -1.0}};
  const auto out = v3->predict("PostAlbert",
                               {{"bert_dur", MultiArray::fromFloats({1, 2, 768}, bert)},
                                {"input_ids", MultiArray::fromInts({1, 2}, ids)},
                                {"attention_mask", MultiArray::fromInts({1, 2}, mask)},
                                {"style_s", MultiArray::fromFloats({1, 128}, halfStyle)},
                                {"speed", MultiArray::fromFloats({1}, speed)}},
                               timings);
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0]["bert_dur"], ElementType::float16);
  EXPECT_EQ(seen[0]["speed"], ElementType::float16);
  EXPECT_EQ(seen[0]["input_ids"], ElementType::int32);
  EXPECT_GE(timings["PostAlbert"], 0.0);
  // Both are 4, the frames of an id of 3, which is the value that fills bert_dur. Taken from
  // input_ids, the first would be 1.
  EXPECT_EQ(out.featureValue("duration")->toFloats(), (std::vector<float>{4, 4}));
}

TEST(KokoroAneV3ArraysTest, Resizing) {
  std::vector<float> values(512 * 150);
  // Numbers each row 0 to 149, so a value tells its column. Integers this small are exact in fp16.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i % 150);
  const MultiArray source = KokoroAneArrays::makeFloat16Array({1, 512, 150}, values);
  const MultiArray longer = KokoroAneV3Pipeline::resized(source, 200);
  EXPECT_EQ(longer.shape(), (ml::Shape{1, 512, 200}));
  const auto grown = longer.toFloats();
  // First and last row: copying the flat data instead of row by row would go wrong in the last one
  // even if the first came out right.
  for (int row : {0, 511}) {
    for (int j = 0; j < 200; ++j) ASSERT_EQ(grown[row * 200 + j], j < 150 ? static_cast<float>(j) : 0.0F) << row << " " << j;
  }
  const auto cut = KokoroAneV3Pipeline::resized(source, 120).toFloats();
  ASSERT_EQ(cut.size(), 512U * 120);
  // The last element of the last row. A flat cut of the buffer would have 61439 mod 150 = 89 here.
  EXPECT_EQ(cut[511 * 120 + 119], 119.0F);
  const std::vector<float> pair = {1, 2};
  EXPECT_EQ(KokoroAneV3Pipeline::resized(KokoroAneArrays::makeFloat16Array({1, 2}, pair), 3).toFloats(),
            (std::vector<float>{1, 2, 0}));
  const std::vector<float> twenty(20, 1.0F);
  // One case for each condition: wrong element type, first axis of 2, and rank 1. A target length
  // of 0 is refused as well.
  for (const auto& bad : {KokoroAneArrays::makeFloat32Array({1, 20}, twenty), KokoroAneArrays::makeFloat16Array({2, 10}, twenty),
                          KokoroAneArrays::makeFloat16Array({20}, twenty)}) {
    expectV3Error(KokoroAneV3Error::Kind::invalidInput, "Invalid resize shape", [&] { KokoroAneV3Pipeline::resized(bad, 4); });
  }
  expectV3Error(KokoroAneV3Error::Kind::invalidInput, "Invalid resize shape",
                [&] { KokoroAneV3Pipeline::resized(KokoroAneArrays::makeFloat16Array({1, 20}, twenty), 0); });
}

// Follows the folders through compiling, reloading, damage and repair. The steps build on each
// other, since they change the same folders, so their order matters.
TEST_F(KokoroAneV3PipelineTest, BucketsAndCompiledModels) {
  quillory::files::PrivateTempDir dir("buckets");
  // 64 is there as package and as compiled model and must be listed once. Names with no number,
  // with letters in it, with another extension or with another prefix are passed over.
  for (const char* name : {"KokoroAlbert_64.mlpackage", "KokoroAlbert_64.mlmodelc", "KokoroAlbert_32.mlmodelc",
                           "KokoroAlbert_.mlpackage", "KokoroAlbert_x.mlpackage", "KokoroAlbert_7x.mlmodelc",
                           "KokoroAlbert_128.mlmodel", "KokoroDecoderPre_120.mlpackage"}) {
    fs::create_directories(dir.path() / name);
  }
  EXPECT_EQ(KokoroAneV3Pipeline::bucketSizes(dir.path(), "KokoroAlbert_", 512), (std::vector<int>{32, 64}));
  // The limit itself is allowed.
  EXPECT_EQ(KokoroAneV3Pipeline::bucketSizes(dir.path(), "KokoroAlbert_", 64), (std::vector<int>{32, 64}));
  EXPECT_THROW(KokoroAneV3Pipeline::bucketSizes(dir.path() / "missing", "KokoroAlbert_", 512), fs::filesystem_error);
  // A bucket past the limit, or of no length, would pad inputs to it.
  for (const char* name : {"KokoroAlbert_0.mlmodelc", "KokoroAlbert_65.mlpackage", "KokoroAlbert_-8.mlmodelc",
                           "KokoroAlbert_99999999999.mlpackage", "KokoroAlbert_-99999999999.mlmodelc"}) {
    // A new folder for each name, so the error can name no other file.
    quillory::files::PrivateTempDir bad("kokoro-v3-bad-bucket");
    fs::create_directories(bad.path() / name);
    try {
      KokoroAneV3Pipeline::bucketSizes(bad.path(), "KokoroAlbert_", 64);
      ADD_FAILURE() << name;
    } catch (const KokoroAneV3Error& error) {
      // A whole number out of range is an error, unlike "x" or "7x", which are skipped. That
      // includes the eleven-digit values, which do not fit a 32-bit int.
      EXPECT_EQ(error.text(), "Bucket " + std::string(name) + " is outside 1...64");
    }
  }

  // Compiled once, then loaded as compiled; a folder without its marker is rebuilt.
  { const auto first = pipeline(KokoroAneComputeUnits::aneTailCpu()); }
  EXPECT_TRUE(V3::isCompiledModel(folders_.fast() / "KokoroAlbert_32.mlmodelc"));
  EXPECT_TRUE(fs::exists(folders_.base() / "KokoroVocoder.mlmodelc/model.onnx"));
  // The marker is what makes a compiled folder count as complete; without it the folder is not
  // used even though its model file is still there.
  fs::remove(folders_.base() / "KokoroTail_v2.mlmodelc/coremldata.bin");
  // The tail is installed in compiled form, so a package has to be made for the rebuild: the
  // vocoder's package supplies the layout and the next step puts the tail's own model file in it.
  fs::copy(folders_.base() / "KokoroVocoder.mlpackage", folders_.base() / "KokoroTail_v2.mlpackage",
           fs::copy_options::recursive);
  fs::copy_file(kFixtures / "ANE/KokoroTail_v2.mlmodelc/model.onnx", folders_.base() / "KokoroTail_v2.mlpackage/model.onnx",
                fs::copy_options::overwrite_existing);
  { const auto second = pipeline(KokoroAneComputeUnits::aneTailCpu()); }
  EXPECT_TRUE(V3::isCompiledModel(folders_.base() / "KokoroTail_v2.mlmodelc"));
  // Staging folders carry a suffix after ".mlmodelc", which is what the search looks for.
  for (const auto& entry : fs::directory_iterator(folders_.base())) {
    EXPECT_EQ(entry.path().filename().string().find(".mlmodelc."), std::string::npos) << entry.path();  // no staging left
  }
  fs::remove_all(folders_.base() / "KokoroTail_v2.mlpackage");
  fs::remove(folders_.base() / "KokoroTail_v2.mlmodelc/coremldata.bin");
  // With neither a package nor a marker there is nothing to load or rebuild from.
  expectV3Error(KokoroAneV3Error::Kind::missingModel, "KokoroTail_v2", [&] { pipeline(KokoroAneComputeUnits::aneTailCpu()); });
  // The incomplete folder is removed even though loading fails. The copy that follows relies on
  // it, as it would fail on files already there.
  EXPECT_FALSE(fs::exists(folders_.base() / "KokoroTail_v2.mlmodelc"));

  // Without the fast path neither the decoder folder nor the native source is read.
  fs::copy(kFixtures / "ANE/KokoroTail_v2.mlmodelc", folders_.base() / "KokoroTail_v2.mlmodelc", fs::copy_options::recursive);
  // Takes away what the fast path alone needs. The construction below has to succeed without it.
  fs::remove_all(folders_.decoder());
  fs::remove(folders_.fast() / "native-source.json");
  const auto plain = pipeline(KokoroAneComputeUnits::aneTailCpu());
  EXPECT_TRUE(plain->decoderBuckets().empty());
  EXPECT_FALSE(plain->source());
  EXPECT_FALSE(plain->hasModel("SourceGenerator"));
  // The configurations come from the latest load of each name, that of `plain`. The text encoder
  // goes to the neural engine with low-precision accumulation off, while the vocoder has it on.
  EXPECT_EQ(loader_.units["KokoroAlbert_32.mlmodelc"].computeUnits, ml::ComputeUnits::cpuAndNeuralEngine);
  EXPECT_FALSE(loader_.units["KokoroAlbert_32.mlmodelc"].allowLowPrecisionAccumulationOnGPU);
  EXPECT_TRUE(loader_.units["KokoroVocoder.mlmodelc"].allowLowPrecisionAccumulationOnGPU);
  EXPECT_EQ(loader_.units["KokoroTail_v2.mlmodelc"].computeUnits, ml::ComputeUnits::cpuOnly);

  // The fast path needs decoder buckets.
  expectV3Error(KokoroAneV3Error::Kind::missingModel, "Static buckets", [&] {
    fs::copy_file(kFixtures / "ANE-v3/fast/native-source.json", folders_.fast() / "native-source.json");
    fs::create_directories(folders_.decoder());
    pipeline();
  });
  for (const auto& entry : fs::directory_iterator(folders_.fast())) {
    // Takes both forms of a bucket. A compiled folder left by the earlier pipelines would count as
    // a bucket without its package.
    if (entry.path().filename().string().starts_with("KokoroAlbert_")) fs::remove_all(entry.path());
  }
  expectV3Error(KokoroAneV3Error::Kind::missingModel, "Static buckets", [&] { pipeline(); });
}

// ---- The store's v3 branch and the manager, over the hub ----

class KokoroAneV3ManagerTest : public ::testing::Test {
 protected:
  // Publishes the fixtures and pins the digests computed from those same files, so the store's
  // check accepts them.
  void SetUp() override {
    hub_.publish(kRepo, kFixtures);
    std::error_code error;
    const auto digest = [&](const char* path) {
      return V3::sha256Hex(*quillory::files::readFile(kFixtures / path, error));
    };
    V3::setPinnedDigests({digest("ANE-v3/manifest.json"), digest("ANE-v3/zh/manifest.json"),
                          digest("ANE-v3/ja/manifest.json"), digest("ANE/vocab.json")});
  }
  // The pinned digests are not part of the fixture object and would carry over into later tests.
  void TearDown() override { V3::setPinnedDigests({}); }

  // Managers built from this share the hub's cache folder and the recording loader, so a second
  // one finds what the first installed.
  KokoroAneManagerConfig config(KokoroAneComputeUnits units = KokoroAneComputeUnits::aneTailGpu()) const {
    KokoroAneManagerConfig c;
    c.directory = hub_.cache();
    c.computeUnits = units;
    c.version = KokoroAneVersion::v3;
    c.loader = &loader_;
    // Returns no text, so the result does not depend on a text normalizer of the platform.
    c.textNormalizer = [](const char*, const char*) -> std::optional<std::string> { return std::nullopt; };
    return c;
  }
  std::shared_ptr<KokoroAneModelStore> store(KokoroAneComputeUnits units, KokoroAneVariant variant = KokoroAneVariant::english,
                                             KokoroAneVocoderPrecision precision = KokoroAneVocoderPrecision::float16,
                                             KokoroAneSystemVersion system = {}) const {
    return std::make_shared<KokoroAneModelStore>(hub_.cache(), units, variant, KokoroAneVersion::v3, precision, loader_,
                                                 quillory::SystemClock::instance(), system);
  }

  tonetest::ToneModelHub hub_;
  WrappingLoader loader_;
  quillory::ScopedLogCapture log_;
};

// Several requests break more than one rule, and the message that comes out shows the order of the
// checks: system version, language, vocoder precision, then routing.
TEST_F(KokoroAneV3ManagerTest, LoadChecksComeFirst) {
  using Kind = KokoroAneError::Kind;
  const std::string routing = "ANE-v3 supports the default, aneTailGpu or aneTailCpu routing only";
  for (const auto& units : {KokoroAneComputeUnits::cpuAndGpu(), KokoroAneComputeUnits::cpuOnly(), KokoroAneComputeUnits::allAne()}) {
    expectKokoroError(Kind::inputProcessingFailed, routing, [&] { store(units)->loadIfNeeded(); });
  }
  expectKokoroError(Kind::inputProcessingFailed, "ANE-v3 currently supports English, Japanese and Mandarin", [&] {
    // Routing and precision are wrong here too, yet the language is reported.
    store(KokoroAneComputeUnits::cpuOnly(), KokoroAneVariant::spanish, KokoroAneVocoderPrecision::float32)->loadIfNeeded();
  });
  expectKokoroError(Kind::inputProcessingFailed, "ANE-v3 does not support the fp32 vocoder yet (#1135)", [&] {
    // With a supported language, the precision is reported ahead of the CPU-only routing.
    store(KokoroAneComputeUnits::cpuOnly(), KokoroAneVariant::english, KokoroAneVocoderPrecision::float32)->loadIfNeeded();
  });
  expectKokoroError(Kind::inputProcessingFailed, "ANE-v3 requires macOS 15 / iOS 18 or newer", [&] {
    // French and fp32 are both refused elsewhere, but the system version comes before them.
    store(KokoroAneComputeUnits::aneTailGpu(), KokoroAneVariant::french, KokoroAneVocoderPrecision::float32, {14, 7})
        ->loadIfNeeded();
  });
  // All the refusals above happened without a single request to the hub.
  EXPECT_THAT(hub_.hub.requests(), ::testing::IsEmpty());
  const auto unloaded = store(KokoroAneComputeUnits::aneTailGpu());
  // Each half is given as 256 values where 128 are required. The missing load is reported first.
  expectKokoroError(Kind::modelNotLoaded, "ANE-v3", [&] { unloaded->synthesizeV3({0, 0}, style(), style(), {}, 1); });
}

TEST_F(KokoroAneV3ManagerTest, TailOnTheCpuInstallsAndRunsWithoutTheFastPath) {
  // System 26 defaults to the GPU tail; the CPU tail is accepted as a preset.
  const auto cpuTail = store(KokoroAneComputeUnits::aneTailCpu(), KokoroAneVariant::japanese,
                             KokoroAneVocoderPrecision::float16, {26, 0});
  cpuTail->loadIfNeeded();
  EXPECT_TRUE(cpuTail->isLoaded());
  const fs::path root = V3::languageRoot(KokoroAneVariant::japanese, hub_.cache());
  // The decoder models are not installed when the routing cannot use them.
  EXPECT_FALSE(fs::exists(root / "decoder"));
  const std::vector<float> half(128, 0.1F);
  const auto result = cpuTail->synthesizeV3({0, 2, 6, 0}, half, half, {}, 1.0F);
  EXPECT_FALSE(result.usedFastVocoder);
  // Stages that did not run report a time of 0, so the sum proves that the fast path was left out.
  EXPECT_EQ(result.timings.nativeSource + result.timings.decoder + result.timings.generator, 0);
  EXPECT_GT(result.timings.albert, 0);
  EXPECT_GT(result.timings.vocoder, 0);
  EXPECT_EQ(result.encoderTokens, 4);
  EXPECT_EQ(result.phonemes, "");
  EXPECT_FALSE(result.normalizedText);

  struct Case {
    std::vector<std::int32_t> ids;
    std::size_t styleValues;
    float styleValue;
    float speed;
  };
  const std::vector<std::int32_t> fine = {0, 2, 0};
  // One broken value per row: 1 and 513 tokens, ids outside the vocabulary, a short or non-finite
  // style half, and speeds that fail as fp16. 70000 is above the largest finite fp16 value, 65504,
  // and 5.9e-8 is just under the smallest positive one, about 5.96e-8.
  const Case bad[] = {{{0}, 128, 0, 1},
                      {std::vector<std::int32_t>(513, 2), 128, 0, 1},
                      {{0, 178, 0}, 128, 0, 1},
                      {{0, -1, 0}, 128, 0, 1},
                      {fine, 127, 0, 1},
                      {fine, 128, NAN, 1},
                      {fine, 128, 0, 0},
                      {fine, 128, 0, -1},
                      {fine, 128, 0, 70000},
                      {fine, 128, 0, INFINITY},
                      {fine, 128, 0, 5.9e-8F}};
  for (const auto& c : bad) {
    const std::vector<float> timbre(c.styleValues, c.styleValue);
    expectV3Error(KokoroAneV3Error::Kind::invalidInput,
                  "Expected 2...512 valid tokens, finite 256-value style and positive speed",
                  [&] { cpuTail->synthesizeV3(c.ids, half, timbre, {}, c.speed); });
  }
  // The largest speed that fp16 can hold is accepted. The durations then round to 0 and are raised
  // to one frame each.
  EXPECT_EQ(cpuTail->synthesizeV3(fine, half, half, {}, 65504.0F).predictedDurations, (std::vector<std::int32_t>{1, 1, 1}));
}

// Every stage that takes half of the voice row is handed its own half, on the staged path and on
// both paths of the bucketed pipeline. The tone voice's style half is negative, its timbre half not.
TEST_F(KokoroAneV3ManagerTest, EachStageIsHandedItsHalfOfTheVoiceRow) {
  struct Stage {
    std::string model;
    std::string input;
    bool styleHalf;
  };
  const Stage postAlbert{"KokoroPostAlbert.mlmodelc", "style_s", true}, prosody{"KokoroProsody_v2.mlmodelc", "style_s", true},
      noise{"KokoroNoise_v2.mlmodelc", "style_timbre", false}, vocoder{"KokoroVocoder.mlmodelc", "style_timbre", false},
      decoder{"KokoroDecoderPre_120.mlmodelc", "style_timbre", false},
      generator{"KokoroSourceGenerator.mlmodelc", "style_timbre", false};
  struct Path {
    std::string name;
    KokoroAneVersion version;
    KokoroAneComputeUnits units;
    bool fast;
    std::vector<Stage> stages;
  };
  // The same voice goes through three routes. On the fast one the decoder and generator take the
  // timbre half in place of the noise and vocoder models.
  const Path paths[] = {
      {"staged", KokoroAneVersion::legacy, KokoroAneComputeUnits::aneTailGpu(), false, {postAlbert, prosody, noise, vocoder}},
      {"bucketed", KokoroAneVersion::v3, KokoroAneComputeUnits::aneTailCpu(), false, {postAlbert, prosody, noise, vocoder}},
      {"bucketed fast", KokoroAneVersion::v3, KokoroAneComputeUnits::aneTailGpu(), true,
       {postAlbert, prosody, decoder, generator}}};
  for (const auto& path : paths) {
    // Declared before the manager, because the hooks inside its models write to this map by
    // reference.
    std::map<std::string, std::vector<float>> given;
    loader_.changes.clear();
    for (const auto& stage : path.stages) {
      // The stage is captured by value, as the loop variable is gone by the time the model runs.
      loader_.changes[stage.model] = [&given, stage](const ml::FeatureProvider& inputs, ml::DictionaryFeatureProvider&) {
        if (const auto value = inputs.featureValue(stage.input)) given[stage.model] = KokoroAneArrays::floatValues(*value);
      };
    }
    auto settings = config(path.units);
    settings.version = path.version;
    KokoroAneManager kokoro(KokoroAneVariant::english, settings);
    // Two letters and two boundary ids last at most 10 frames each, 40 in all, so the fast path
    // picks the 120-frame decoder that is hooked here.
    EXPECT_EQ(kokoro.synthesizeFromPhonemesDetailed("ab").usedFastVocoder, path.fast) << path.name;
    for (const auto& stage : path.stages) {
      const auto& values = given[stage.model];
      // A stage that was not run, or was given no such input, leaves its entry empty and fails
      // here, before `values.front()` is read below.
      ASSERT_EQ(values.size(), 128U) << path.name << " " << stage.model;
      EXPECT_TRUE(std::all_of(values.begin(), values.end(), [&](float v) { return stage.styleHalf ? v < 0 : v >= 0; }))
          << path.name << " " << stage.model << " " << stage.input << ": " << values.front();
    }
  }
}

// Runs phonemes through the manager on the fast path, then a text too long for one run, then a
// second manager on the installed folder.
TEST_F(KokoroAneV3ManagerTest, EndToEndOnTheFastPath) {
  KokoroAneManager kokoro(KokoroAneVariant::english, config());
  kokoro.setPunctuationPauses({{",", std::chrono::milliseconds(500)}});
  const auto result = kokoro.synthesizeFromPhonemesDetailed("ab, e");
  EXPECT_TRUE(result.usedFastVocoder);
  EXPECT_GT(result.timings.nativeSource, 0);
  EXPECT_GT(result.timings.decoder, 0);
  EXPECT_GT(result.timings.generator, 0);
  EXPECT_EQ(result.timings.vocoder + result.timings.noise + result.timings.tail, 0);
  EXPECT_EQ(result.phonemes, "ab, e");
  ASSERT_EQ(result.predictedDurations.size(), 7U);
  // Tokens 3 and 4 are the comma and the space, after the boundary id, "a" and "b". 500 ms come to
  // 20 frames, which makes a frame 25 ms.
  EXPECT_EQ(result.predictedDurations[3] + result.predictedDurations[4], 20);
  int before = 0;
  for (int j = 0; j < 3; ++j) before += result.predictedDurations[j];
  const std::span<const float> samples(result.samples);
  // 18 of the 20 frames are silent; the first and the last keep their sound.
  EXPECT_EQ(peak(samples.subspan((before + 1) * kFrame, 18 * kFrame)), 0.0F);
  expectSegments(result.inputIds, result.predictedDurations, result.samples);

  // Over 2000 frames the segment is split at its middle pause, and each half takes the standard path.
  const std::string half(120, 'e');
  const auto split = kokoro.synthesizeFromPhonemesDetailed(half + ", " + half);
  // Two runs, each with a zero at its start and end. The next check shows that the frame cap holds
  // for a run and not for the joined result.
  EXPECT_EQ(std::count(split.inputIds.begin(), split.inputIds.end(), 0), 4);
  EXPECT_GT(split.acousticFrames, 2000);
  EXPECT_FALSE(split.usedFastVocoder);
  expectSegments(split.inputIds, split.predictedDurations, split.samples);

  // A second manager over the same folder makes no request and loads the same models.
  hub_.hub.control({{"clear_requests", true}});
  // Taken after all runs of the first manager, so it is the number of models one manager loads.
  const auto compiled = loader_.loaded.size();
  KokoroAneManager again(KokoroAneVariant::english, config());
  // The pauses belong to the manager and have to be set again for the lengths to match.
  again.setPunctuationPauses({{",", std::chrono::milliseconds(500)}});
  const auto same = again.synthesizeFromPhonemesDetailed("ab, e");
  EXPECT_EQ(same.samples.size(), result.samples.size());
  EXPECT_THAT(hub_.hub.requests(), ::testing::IsEmpty());
  // Exactly double: the second manager loads its own set, from the folders already compiled.
  EXPECT_EQ(loader_.loaded.size(), 2 * compiled);
}

}  // namespace
}  // namespace sonwick
