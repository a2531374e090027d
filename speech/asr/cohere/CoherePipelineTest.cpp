// Loading and the pipeline's failures, over fake models; the tone models' runs are in
// CoherePipelineToneTest.cpp.
#include "speech/asr/cohere/CoherePipeline.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "platform/ml/FakeModel.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace fs = std::filesystem;
using Variant = CoherePipeline::DecoderVariant;

// Defaults to float16, the type most of these cases use for the cache; tests that depend on the
// type pass it explicitly.
ml::FeatureDescription feature(std::string name, ml::Shape shape, ml::ElementType type = ml::ElementType::float16) {
  ml::FeatureDescription d;
  d.name = std::move(name);
  d.shape = std::move(shape);
  d.elementType = type;
  return d;
}

// A model folder whose encoder and decoder the fake loader serves.
struct FakeFolder {
  // Holds vocab.json and the decoder folder on disk, and supplies the paths under which the fake
  // models are registered. The folder for encoder, decoder and vocabulary is the same one.
  quillory::files::PrivateTempDir dir{"cohere-test"};
  ml::FakeModelLoader loader;
  std::shared_ptr<ml::FakeModel> encoder, decoder;

  FakeFolder(Variant variant, std::vector<ml::FeatureDescription> decoderInputs,
             std::string vocab = R"({"0": "<unk>", "20": "\u2581a"})") {
    // loadModels looks for the decoder on disk before it asks the loader, so this folder has to
    // exist even though the model is a fake. The encoder has no such check and gets no folder.
    fs::create_directories(decoderPath(variant));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before any load reads it.
    std::ofstream(dir.path() / "vocab.json") << vocab;
    ml::ModelDescription e;
    e.inputs = {feature("input_features", {1, 128, 3500}, ml::ElementType::float32),
                feature("feature_length", {1}, ml::ElementType::int32)};
    // By default the encoder answers with a well-formed hidden_states output, so a run gets as far
    // as the decoder.
    encoder = std::make_shared<ml::FakeModel>(e, [](const auto&) {
      return ml::FakeModel::Features{{"hidden_states", ml::MultiArray({1, 4, 2}, ml::ElementType::float32)}};
    });
    ml::ModelDescription d;
    d.inputs = std::move(decoderInputs);
    // The default decoder returns no outputs at all. Load tests never run it, and
    // ReportsMissingModelOutputs uses that emptiness as its missing-logits case.
    decoder = std::make_shared<ml::FakeModel>(d, [](const auto&) { return ml::FakeModel::Features{}; });
    // The handlers capture this, so a FakeFolder must stay where it was built: a copy would keep
    // handlers that point at the original.
    loader.add(dir.path() / "cohere_encoder.mlmodelc", [this](const auto&) { return encoder; });
    loader.add(decoderPath(variant), [this](const auto&) { return decoder; });
  }
  fs::path decoderPath(Variant variant) const { return dir.path() / CoherePipeline::compiledFileName(variant); }
  // Leaves the encoder's own setting empty, so the encoder follows units while decoderUnits can
  // override it for the decoder alone.
  CoherePipeline::LoadedModels load(Variant variant, std::optional<ml::ComputeUnits> units = std::nullopt,
                                    std::optional<ml::ComputeUnits> decoderUnits = std::nullopt) {
    return CoherePipeline::loadModels(dir.path(), dir.path(), dir.path(), variant, units, std::nullopt, decoderUnits,
                                      loader);
  }
};

// The default mask length of 24 matches the 24-slot caches used in most cases; passing another
// length creates a mismatch on purpose or fits a larger cache.
std::vector<ml::FeatureDescription> decoderInputs(ml::FeatureDescription cache, std::int64_t maskLength = 24) {
  return {std::move(cache), feature("attention_mask", {1, 1, 1, maskLength})};
}

// Passes only if the body throws a CohereAsrError with exactly this kind and message. Other
// exception types aren't caught here and so fail the calling test.
template <class Body>
void expectCohereError(Body body, CohereAsrError::Kind kind, const std::string& description) {
  try {
    body();
    ADD_FAILURE() << "no error, expected " << description;
  } catch (const CohereAsrError& e) {
    EXPECT_EQ(e.kind(), kind);
    EXPECT_EQ(e.what(), description);
  }
}

TEST(CoherePipelineLoad, ReadsTheCacheLengthFromTheDeclaredShapes) {
  // The slot dimension is -1 in the default shape, so the expected 108 can come only from the
  // enumerated shapes. The smaller 64 is listed first to show that the largest is taken, not the
  // first.
  auto enumerated = feature("k_cache_0", {1, 8, -1, 128});
  enumerated.enumeratedShapes = {{1, 8, 64, 128}, {1, 8, 108, 128}};
  auto ranged = feature("k_cache_0", {1, 8, -1, 128}, ml::ElementType::float32);
  // One {lower, upper} pair per dimension; the third, {1, 108}, supplies the length of 108.
  ranged.shapeRange = {{1, 1}, {8, 8}, {1, 108}, {128, 128}};
  struct Case {
    Variant variant;
    std::vector<ml::FeatureDescription> inputs;
    std::int64_t cacheLength;
    ml::ElementType type;
  };
  // The rows cover a fixed shape, enumerated shapes, a range, and a v1 decoder whose mask of 12
  // disagrees with its 24 slots and is still accepted. The ranged row also shows a float32 cache
  // type being carried over.
  const std::vector<Case> cases = {
      {Variant::v3, decoderInputs(feature("k_cache_0", {1, 8, 24, 128})), 24, ml::ElementType::float16},
      {Variant::v2, decoderInputs(enumerated, 108), 108, ml::ElementType::float16},
      {Variant::v3, decoderInputs(ranged, 108), 108, ml::ElementType::float32},
      {Variant::v1, decoderInputs(feature("k_cache_0", {1, 8, 24, 128}), 12), 24, ml::ElementType::float16},
  };
  for (const auto& c : cases) {
    FakeFolder folder(c.variant, c.inputs);
    const auto models = folder.load(c.variant);
    EXPECT_EQ(models.cacheLength, c.cacheLength);
    EXPECT_EQ(models.cacheDataType, c.type);
    EXPECT_EQ(models.decoderVariant, c.variant);
    EXPECT_EQ(models.vocabulary.at(20), "\u2581a");
  }
}

TEST(CoherePipelineLoad, RefusesDecodersThatDoNotKeepTheirCacheOutside) {
  using Kind = CohereAsrError::Kind;
  // The folder is set up for v3 and then asked for v2, so the path check fails. The empty input
  // list doesn't matter, since no decoder is loaded.
  FakeFolder missing(Variant::v3, {});
  const std::string v2 = (missing.dir.path() / "cohere_decoder_cache_external_v2.mlmodelc").string();
  expectCohereError([&] { missing.load(Variant::v2); }, Kind::modelNotFound,
                    "Model not found: Decoder not found at " + v2 + " (variant: v2).");
  // Shows that the missing decoder is noticed before even the encoder is loaded.
  EXPECT_EQ(missing.loader.loadCount(), 0);

  struct Case {
    Variant variant;
    std::vector<ml::FeatureDescription> inputs;
    std::string detail;
  };
  // In order: no cache input, a cache of rank 3, a cache with 0 slots, a mask of 12 against 24
  // slots, and no mask at all. The rank-3 row uses v1 to show that the cache checks apply to every
  // variant, unlike the mask check.
  const std::vector<Case> cases = {
      {Variant::v3, {feature("attention_mask", {1, 1, 1, 24})}, " is not cache-external (missing rank-4 k_cache_0)."},
      {Variant::v1, decoderInputs(feature("k_cache_0", {1, 8, 24})), " is not cache-external (missing rank-4 k_cache_0)."},
      {Variant::v3, decoderInputs(feature("k_cache_0", {1, 8, 0, 128})),
       " declares an empty KV cache (k_cache_0 shape [1, 8, 0, 128])."},
      {Variant::v3, decoderInputs(feature("k_cache_0", {1, 8, 24, 128}), 12),
       ": static attention_mask length does not match the 24-slot KV cache (variant v3)."},
      {Variant::v2, {feature("k_cache_0", {1, 8, 24, 128})},
       ": static attention_mask length does not match the 24-slot KV cache (variant v2)."},
  };
  for (const auto& c : cases) {
    FakeFolder folder(c.variant, c.inputs);
    expectCohereError([&] { folder.load(c.variant); }, Kind::decodingFailed,
                      "Decoding failed: Decoder at " + folder.decoderPath(c.variant).string() + c.detail);
  }
}

TEST(CoherePipelineLoad, ReadsTheVocabularyAndRefusesOtherShapes) {
  const auto cache = decoderInputs(feature("k_cache_0", {1, 8, 24, 128}));
  // Keys that aren't integers ("x") or don't fit 64 bits are dropped without an error, while
  // signed keys are read as numbers: "+7" becomes 7 and "-2" stays -2.
  FakeFolder good(Variant::v3, cache, R"({"0": "<unk>", "x": "a", "+7": "b", "-2": "c", "99999999999999999999": "d"})");
  EXPECT_EQ(good.load(Variant::v3).vocabulary,
            (std::unordered_map<std::int64_t, std::string>{{0, "<unk>"}, {7, "b"}, {-2, "c"}}));
  // Three valid JSON texts of the wrong form: an array, an object with a value that isn't a
  // string, and a bare string.
  for (const char* wrong : {R"(["<unk>", "a"])", R"({"0": 5})", R"("text")"}) {
    FakeFolder folder(Variant::v3, cache, wrong);
    expectCohereError([&] { folder.load(Variant::v3); }, CohereAsrError::Kind::modelNotFound,
                      "Model not found: Invalid vocab.json format");
  }
  // Cut off after the colon, so parsing itself fails and the error is DecodeError instead of the
  // format error above.
  FakeFolder broken(Variant::v3, cache, "{\"0\": ");
  EXPECT_THROW(broken.load(Variant::v3), quillory::json::DecodeError);
  FakeFolder unreadable(Variant::v3, cache);
  // The constructor wrote the file, so it is removed here to make the read fail.
  fs::remove(unreadable.dir.path() / "vocab.json");
  EXPECT_THROW(unreadable.load(Variant::v3), std::system_error);
}

TEST(CoherePipelineLoad, ChoosesComputeUnitsPerModel) {
  using Units = ml::ComputeUnits;
  const auto cache = decoderInputs(feature("k_cache_0", {1, 8, 24, 128}));
  FakeFolder plain(Variant::v3, cache);
  // With no units given, both models fall back to CPU and Neural Engine.
  const auto models = plain.load(Variant::v3);
  EXPECT_EQ(models.encoderComputeUnits, Units::cpuAndNeuralEngine);
  EXPECT_EQ(models.decoderComputeUnits, Units::cpuAndNeuralEngine);
  FakeFolder mixed(Variant::v3, cache);
  mixed.load(Variant::v3, Units::cpuOnly, Units::all);
  // The configurations are in load order: index 0 is the encoder, which falls back to the shared
  // cpuOnly, and index 1 is the decoder with its own setting.
  const auto configs = mixed.loader.loadedConfigurations();
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs[0].computeUnits, Units::cpuOnly);
  EXPECT_EQ(configs[1].computeUnits, Units::all);
  EXPECT_EQ(CoherePipeline::describe(Units::cpuAndNeuralEngine), "cpu-ane");
  EXPECT_EQ(CoherePipeline::describe(Units::cpuAndGPU), "cpu-gpu");
}

TEST(CoherePipeline, ReportsMissingModelOutputs) {
  using Kind = CohereAsrError::Kind;
  // One set of loaded models serves every step below. They share the FakeModel objects with the
  // folder, so changing a handler alters what the next run sees without loading again.
  FakeFolder folder(Variant::v3, decoderInputs(feature("k_cache_0", {1, 8, 24, 128})));
  const auto models = folder.load(Variant::v3);
  const CoherePipeline pipeline(std::make_shared<CohereMelSpectrogram>(CohereMelSpectrogram::forModel()));
  // One second of silence at 16 kHz. The content is irrelevant, as the fakes ignore their inputs.
  const std::vector<float> audio(16000, 0.0f);
  auto run = [&] { pipeline.transcribe(audio, models, CohereAsrConfig::Language::english); };

  // With 159 samples the run stops at feature extraction, and the prediction count confirms that
  // the encoder was never called.
  expectCohereError([&] { pipeline.transcribe(std::vector<float>(159), models, CohereAsrConfig::Language::english); },
                    Kind::invalidInput, "Invalid input: Audio too short to extract mel features");
  EXPECT_EQ(folder.encoder->predictionCount(), 0);

  folder.encoder->setHandler([](const auto&) { return ml::FakeModel::Features{}; });
  expectCohereError(run, Kind::encodingFailed, "Encoding failed: Encoder output missing 'hidden_states'");
  // Puts back a valid encoder output; otherwise the runs below would keep failing at the encoder
  // and never reach the decoder.
  folder.encoder->setHandler([](const auto&) {
    return ml::FakeModel::Features{{"hidden_states", ml::MultiArray({1, 4, 2}, ml::ElementType::float32)}};
  });

  expectCohereError(run, Kind::decodingFailed, "Decoding failed: Decoder output missing 'logits'");
  folder.decoder->setHandler([](const auto&) {
    // Three scores with the highest at id 1, enough to get past the logits check and on to the
    // cache outputs.
    ml::FakeModel::Features out{{"logits", ml::MultiArray::fromFloats({1, 1, 3}, std::vector<float>{0, 1, 0})}};
    for (int i = 0; i < 8; ++i) {
      // Layers 0 to 2 and 4 to 7 are complete, so the error has to name layer 3 exactly.
      if (i == 3) continue;
      out["k_cache_" + std::to_string(i) + "_out"] = ml::MultiArray({1, 8, 24, 128}, ml::ElementType::float16);
      out["v_cache_" + std::to_string(i) + "_out"] = ml::MultiArray({1, 8, 24, 128}, ml::ElementType::float16);
    }
    return out;
  });
  expectCohereError(run, Kind::decodingFailed, "Decoding failed: Missing updated cache for layer 3");
}

}  // namespace
}  // namespace sonwick
