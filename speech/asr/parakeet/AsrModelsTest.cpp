// Model versions, file sets, vocabulary files, and download and load through the mock hub.
#include "speech/asr/parakeet/AsrModels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/Sleeper.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-hub/MockHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using quillory::testing::ScopedEnv;

// Reads in binary mode so that model files reach the mock hub, and are compared later, byte for
// byte.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

TEST(AsrModelsVersion, PropertiesAndInference) {
  using V = AsrModelVersion;
  EXPECT_EQ(asrModelVersion::blankId(V::tdtJa), 3072);
  EXPECT_EQ(asrModelVersion::blankId(V::v2), 1024);
  EXPECT_EQ(asrModelVersion::blankId(V::tdtCtc110m), 1024);
  EXPECT_EQ(asrModelVersion::blankId(V::ziza3Clean), 8192);
  EXPECT_EQ(asrModelVersion::decoderLayers(V::tdtCtc110m), 1);
  EXPECT_EQ(asrModelVersion::encoderHiddenSize(V::tdtCtc110m), 512);
  EXPECT_EQ(asrModelVersion::encoderHiddenSize(V::v3), 1024);
  struct Case {
    std::string path;
    std::optional<V> version;
  };
  // Matching ignores case, and the longer "ziza-3.0-clean" has to win over "ziza-3.0", which it
  // contains. A path that fits no version gives no value instead of a default.
  for (const auto& c : {Case{"/m/PARAKEET-TDT-0.6b-V2", V::v2}, Case{"/m/parakeet-tdt-0.6b-v3-coreml", V::v3},
                        Case{"/m/ziza-3.0-clean-extra", V::ziza3Clean}, Case{"/m/ziza-3.0", V::ziza3},
                        Case{"/m/parakeet-0.6b-ja-coreml", std::nullopt}, Case{"/m/parakeet-ja", V::tdtJa},
                        Case{"/models/other", std::nullopt}}) {
    EXPECT_EQ(asrModelVersion::inferred(c.path), c.version) << c.path;
  }
  // The precision changes only the encoder's file name here, and v3 has a joint file of its own.
  EXPECT_EQ(AsrModels::requiredFiles(V::v3, ParakeetEncoderPrecision::int4),
            (std::set<std::string>{"Preprocessor.mlmodelc", "EncoderInt4.mlmodelc", "Decoder.mlmodelc",
                                   "JointDecisionv3.mlmodelc"}));
  // A fused version lists no encoder file, since its encoder name is empty.
  EXPECT_EQ(AsrModels::requiredFiles(V::tdtCtc110m, ParakeetEncoderPrecision::int8),
            (std::set<std::string>{"Preprocessor.mlmodelc", "Decoder.mlmodelc", "JointDecision.mlmodelc"}));
  // For this version a default that includes the Neural Engine is moved to the GPU, while a
  // CPU-only default is kept. Asking for the Neural Engine explicitly is an error, so the caller's
  // choice is not replaced without notice.
  EXPECT_EQ(AsrModels::resolveEncoderComputeUnits(V::zevizi25, ComputeUnits::cpuAndNeuralEngine, std::nullopt),
            ComputeUnits::cpuAndGPU);
  EXPECT_EQ(AsrModels::resolveEncoderComputeUnits(V::zevizi25, ComputeUnits::cpuOnly, std::nullopt),
            ComputeUnits::cpuOnly);
  EXPECT_THROW(AsrModels::resolveEncoderComputeUnits(V::zevizi25, ComputeUnits::cpuOnly, ComputeUnits::cpuAndNeuralEngine),
               AsrModelsError);
}

// Runs each JSON shape through the same file. A case holds either the expected vocabulary or the
// expected error text.
TEST(AsrModelsVocabulary, FileShapes) {
  quillory::files::PrivateTempDir dir("vocab");
  const auto file = dir.path() / "parakeet_vocab.json";
  struct Case {
    std::string json;
    std::optional<Vocabulary> vocabulary;
    std::string error;
  };
  // In an object, keys that parse as integers are kept, with a sign allowed: "+6" becomes 6 and
  // "-1" stays -1. "abc" and a number too large for the id type are dropped without an error. One
  // value that is not a string, in an array or an object, rejects the whole file.
  const std::vector<Case> cases = {
      {R"(["a","b"])", Vocabulary{{0, "a"}, {1, "b"}}, ""},
      {R"({"5":"x","+6":"y","-1":"z","abc":"w","99999999999999999999":"v"})", Vocabulary{{5, "x"}, {6, "y"}, {-1, "z"}}, ""},
      {"[]", Vocabulary{}, ""},
      {R"({"5":7})", std::nullopt, "Failed to load ASR models: Vocabulary file has unexpected format"},
      {R"(["a",1])", std::nullopt, "Failed to load ASR models: Vocabulary file has unexpected format"},
      {"\"word\"", std::nullopt, "Failed to load ASR models: Vocabulary file has unexpected format"},
      {"not json", std::nullopt, "Failed to load ASR models: Vocabulary parsing failed"},
  };
  for (const auto& c : cases) {
    quillory::files::writeAtomically(file, c.json);
    try {
      EXPECT_EQ(AsrModels::loadVocabulary(file), *c.vocabulary) << c.json;
    } catch (const AsrModelsError& e) {
      // A case that should succeed but throws also ends here, and fails because its expected error
      // text is empty.
      EXPECT_EQ(e.what(), c.error) << c.json;
    }
  }
  try {
    AsrModels::loadVocabulary(dir.path() / "missing.json");
    FAIL();
  } catch (const AsrModelsError& e) {
    // A file that does not exist has its own error kind, apart from the loadingFailed text of the
    // unreadable ones above.
    EXPECT_EQ(e.kind(), AsrModelsError::Kind::modelNotFound);
    EXPECT_EQ(std::string(e.what()), "ASR model 'missing.json' not found at: " + (dir.path() / "missing.json").string());
  }
}

TEST(AsrModelsLocal, IncompleteVocabularyOrMissingModel) {
  quillory::files::PrivateTempDir dir("local");
  const auto folder = dir.path() / "parakeet-tdt-0.6b-v3";
  // The test removes a model and overwrites the vocabulary, so it works on a copy and leaves the
  // shared tone models as they are.
  fs::copy(testing::toneModelFolder(), folder, fs::copy_options::recursive);
  EXPECT_TRUE(AsrModels::modelsExist(folder));
  // The set holds Encoder.mlmodelc, while int4 requires EncoderInt4.mlmodelc, so the same folder
  // is complete for one precision and not for the other.
  EXPECT_FALSE(AsrModels::modelsExist(folder, AsrModelVersion::v3, ParakeetEncoderPrecision::int4));
  fs::remove_all(folder / "JointDecisionv3.mlmodelc");
  EXPECT_FALSE(AsrModels::modelsExist(folder));
  try {
    // The vocabulary is still complete at this point, so the removed joint model is what stops the
    // load.
    AsrModels::loadLocal(folder, AsrModelVersion::v3, std::nullopt, ParakeetEncoderPrecision::int8);
    FAIL();
  } catch (const AsrModelsError& e) {
    EXPECT_EQ(std::string(e.what()),
              "ASR model 'JointDecisionv3.mlmodelc' not found at: " + (folder / "JointDecisionv3.mlmodelc").string());
  }
  // Two tokens fall far short of the blank id. The joint model is still missing as well, so the
  // error expected below also pins the order: the vocabulary is checked before the joint is
  // reported.
  quillory::files::writeAtomically(folder / "parakeet_vocab.json", R"(["a","b"])");
  EXPECT_THROW(
      {
        try {
          AsrModels::loadLocal(folder, AsrModelVersion::v3, std::nullopt, ParakeetEncoderPrecision::int8);
        } catch (const AsrModelsError& e) {
          EXPECT_STREQ(e.what(), "Failed to load ASR models: Local vocabulary must contain every token before the blank ID");
          // Thrown on after its text is compared, so that EXPECT_THROW can check the type.
          throw;
        }
      },
      AsrModelsError);
}

TEST(AsrModelsLadder, EncoderFunctionsBecomeALadderSortedByLength) {
  namespace ml = quillory::ml;
  quillory::files::PrivateTempDir dir("ladder");
  const fs::path encoder = dir.path() / "Encoder.mlmodelc";
  fs::create_directories(encoder);
  // Only two of these names can become ladder entries: "model" and "main" lack the "enc_" prefix,
  // and "enc_xms" has no digits between prefix and suffix. The file contents don't matter because
  // the fake loader supplies the models.
  for (const char* name : {"model", "main", "enc_5000ms", "enc_15000ms", "enc_xms"}) {
    quillory::files::writeAtomically(encoder / (std::string(name) + ".onnx"), "graph");
  }
  const auto withMel = [](std::int64_t frames) {
    ml::ModelDescription d;
    d.inputs = {ml::floatFeature("mel", {1, 128, frames})};
    return std::make_shared<ml::FakeModel>(d, nullptr);
  };
  ml::FakeModelLoader loader;
  // The loader knows only the 5 s function and throws for others, so a needless attempt to load
  // the 15 s one would lose that entry and fail the test.
  loader.add(encoder, [&](const ml::ModelConfiguration& config) -> std::shared_ptr<ml::Model> {
    if (config.functionName == "enc_5000ms") return withMel(501);
    throw ml::ModelError("no such function");
  });
  // 15.0 * 100 + 1 is 1501, so the base model matches enc_15000ms and is reused for it.
  const auto base = withMel(1501);
  quillory::ScopedLogCapture capture;
  const auto ladder = AsrModels::loadEncoderLadder(encoder, ComputeUnits::cpuAndGPU, base, loader);
  ASSERT_EQ(ladder.size(), 2u);
  EXPECT_EQ(ladder[0].seconds, 5.0);
  EXPECT_EQ(ladder[0].melFrames, 501);
  EXPECT_EQ(ladder[1].seconds, 15.0);
  EXPECT_EQ(ladder[1].melFrames, 1501);
  EXPECT_EQ(ladder[1].model, base);  // the base encoder already holds the 15 s function
  // A single load shows that the 15 s entry came from the base model; the function name and the
  // compute units passed in must reach the loader.
  ASSERT_EQ(loader.loadCount(), 1);
  EXPECT_EQ(loader.loadedConfigurations()[0].computeUnits, ComputeUnits::cpuAndGPU);
  EXPECT_EQ(loader.loadedConfigurations()[0].functionName, "enc_5000ms");
  int loadedLines = 0;
  // The line ends with a measured time that varies, so only the text before it is compared. Each
  // match adds one, which also catches a line logged twice.
  for (const auto& m : capture.sink().messages()) loadedLines += m.find("Loaded encoder function enc_5000ms in ") != std::string::npos;
  EXPECT_EQ(loadedLines, 1);
  // A folder that can't be listed gives an empty ladder, not an exception.
  EXPECT_TRUE(AsrModels::loadEncoderLadder(dir.path() / "missing", ComputeUnits::cpuOnly, base, loader).empty());
}

// Serves the tone models from a local mock hub and points the download layer at it, so that
// download and load run their real path against an empty cache folder in each test.
class AsrModelsHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sleeper and the session are set through static functions and outlive one test, so
    // TearDown must take both pointers back before the fixture's members are destroyed.
    ModelHub::setSleeper(&sleeper);
    ModelHub::setSession(&session);
    ModelHub::forgetIntactFolders();
    for (const auto& entry : fs::recursive_directory_iterator(testing::toneModelFolder())) {
      if (!entry.is_regular_file()) continue;
      // The path relative to the tone folder becomes the path in the repository, for example
      // "Encoder.mlmodelc/model.onnx".
      hub.addFile(kRepo, fs::relative(entry.path(), testing::toneModelFolder()).string(), read(entry.path()));
    }
  }
  void TearDown() override {
    ModelHub::setSession(nullptr);
    ModelHub::setSleeper(nullptr);
  }
  // Counts file downloads only: their request paths contain "/resolve/", so other requests to the
  // hub, such as listings, don't change the number.
  std::size_t resolveCount() {
    std::size_t n = 0;
    for (const auto& r : hub.requests()) n += r["path"].get<std::string>().find("/resolve/") != std::string::npos;
    return n;
  }
  // The repository name without its "-coreml" ending. The name matters because load hands the hub
  // only the parent folder.
  fs::path folder() const { return cache.path() / "parakeet-tdt-0.6b-v3"; }

  static constexpr std::string_view kRepo = "Tarnvale/parakeet-tdt-0.6b-v3-coreml";
  ScopedEnv https{"https_proxy", std::nullopt};
  ScopedEnv http{"http_proxy", std::nullopt};
  // Declaration order counts: the hub must exist before `registry` takes its URL and `session` its
  // certificate authority. Destruction runs in reverse, so both are gone before the hub stops.
  quillory::testing::MockHub hub;
  ScopedEnv registry{"REGISTRY_URL", hub.baseUrl()};
  VirtualSleeper sleeper;
  CurlSession session{std::nullopt, hub.certificateAuthority()};
  quillory::files::PrivateTempDir cache{"asr-models-hub"};
};

TEST_F(AsrModelsHubTest, DownloadThenLoadAndRecognise) {
  quillory::ScopedLogCapture capture;
  const fs::path target =
      AsrModels::download(folder(), false, AsrModelVersion::v3, ParakeetEncoderPrecision::int8);
  EXPECT_EQ(target, folder());
  EXPECT_TRUE(AsrModels::modelsExist(folder()));
  EXPECT_EQ(resolveCount(), 5u);  // four models and the vocabulary

  // The request log is emptied so that the next count covers the second download alone, which must
  // fetch nothing from a complete cache.
  hub.control({{"clear_requests", true}});
  EXPECT_EQ(AsrModels::download(folder(), false, AsrModelVersion::v3, ParakeetEncoderPrecision::int8), folder());
  EXPECT_EQ(resolveCount(), 0u);

  const AsrModels models = AsrModels::load(folder(), std::nullopt, AsrModelVersion::v3, ParakeetEncoderPrecision::int8);
  EXPECT_EQ(models.vocabulary.size(), 8192u);
  EXPECT_TRUE(models.encoderLadder.empty());
  // The preprocessor stays on the CPU although the default configuration, seen on the decoder in
  // the next line, includes the Neural Engine.
  EXPECT_EQ(models.preprocessor->configuration().computeUnits, ComputeUnits::cpuOnly);
  EXPECT_EQ(models.decoder->configuration().computeUnits, ComputeUnits::cpuAndNeuralEngine);
  // The caller's thread count reaches every model of a local folder, whatever compute units each
  // gets.
  quillory::ml::ModelConfiguration threaded = AsrModels::defaultConfiguration();
  threaded.intraOpThreads = 2;
  const AsrModels withThreads =
      AsrModels::loadLocal(folder(), AsrModelVersion::v3, threaded, ParakeetEncoderPrecision::int8);
  for (const auto& model : {withThreads.preprocessor, withThreads.encoder, withThreads.decoder, withThreads.joint}) {
    EXPECT_EQ(model->configuration().intraOpThreads, 2);
  }
  bool loadedLine = false;
  for (const auto& m : capture.sink().messages()) {
    loadedLine |= m.find("Loaded Preprocessor.mlmodelc with compute units: cpuOnly") != std::string::npos;
  }
  EXPECT_TRUE(loadedLine);

  // Text recognised from generated tones shows that the loaded models and the vocabulary fit
  // together, which the checks on single fields can't show.
  AsrManager manager(ASRConfig::defaults(), models);
  TdtDecoderState state = TdtDecoderState::make(2);
  const auto samples = testing::speak({{testing::hello, 5, 5}, {testing::again, 20, 5}}, 32000);
  EXPECT_EQ(manager.transcribe(std::span<const float>(samples), state).text, "hello again");
}

TEST_F(AsrModelsHubTest, ABrokenCacheEntryIsFetchedAgain) {
  AsrModels::download(folder(), false, AsrModelVersion::v3, ParakeetEncoderPrecision::int8);
  // A cut encoder file and a vocabulary that went missing.
  quillory::files::writeAtomically(folder() / "Encoder.mlmodelc/model.onnx", "\x08");
  fs::remove(folder() / "parakeet_vocab.json");
  // Cleared after the damage, so that only the repair is counted.
  hub.control({{"clear_requests", true}});
  const AsrModels models = AsrModels::downloadAndLoad(folder(), std::nullopt, AsrModelVersion::v3,
                                                      ParakeetEncoderPrecision::int8);
  // One request for the encoder file and one for the vocabulary; the three intact models are not
  // fetched again.
  EXPECT_EQ(resolveCount(), 2u);
  EXPECT_EQ(read(folder() / "Encoder.mlmodelc/model.onnx"),
            read(testing::toneModelFolder() / "Encoder.mlmodelc/model.onnx"));
  EXPECT_EQ(models.vocabulary.size(), 8192u);
}

// Loads from a hub that offers the whole set except the joint model. The cache starts empty, so no
// local copy can stand in for it.
TEST_F(AsrModelsHubTest, AMissingJointNamesItsFile) {
  quillory::testing::MockHub empty;
  // Overrides the fixture's registry URL for this test; the inner scope ends first, which puts the
  // fixture's value back before that one is undone in turn.
  ScopedEnv emptyRegistry{"REGISTRY_URL", empty.baseUrl()};
  for (const auto& entry : fs::recursive_directory_iterator(testing::toneModelFolder())) {
    if (!entry.is_regular_file() || entry.path().string().find("JointDecisionv3") != std::string::npos) continue;
    empty.addFile(kRepo, fs::relative(entry.path(), testing::toneModelFolder()).string(), read(entry.path()));
  }
  try {
    AsrModels::load(folder(), std::nullopt, AsrModelVersion::v3, ParakeetEncoderPrecision::int8);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("JointDecisionv3.mlmodelc"));
  }
}

}  // namespace
}  // namespace sonwick
