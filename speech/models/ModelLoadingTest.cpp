// Loading through the cache against the mock hub, with a stand-in for the model runtime.
#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "platform/ml/FakeModel.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/DownloadError.h"
#include "speech/runtime/Errors.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-hub/MockHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using quillory::testing::ScopedEnv;

// These names serve as the hub's contents, the list handed to the loader and the expected load
// order, so reordering them also changes the progress fractions and the recorded loads the tests
// compare.
const std::vector<std::string> kModels = {"Preprocessor.mlmodelc", "Encoder.mlmodelc", "Decoder.mlmodelc",
                                          "JointDecision.mlmodelc"};

// Stands in for the model runtime: records loads and fails where the test says.
struct FakeRuntime final : quillory::ml::ModelLoader {
  // Mutable because the loader interface makes load() const. A name is added only after the
  // failure hook has returned, so a load that threw leaves no entry here.
  mutable std::vector<std::string> loaded;
  // An empty function means no injected failure. Otherwise it gets the bundle's folder name, such
  // as "Encoder.mlmodelc", and makes that load fail by throwing.
  std::function<void(const std::string&)> fail;
  std::shared_ptr<quillory::ml::Model> load(const fs::path& model, const quillory::ml::ModelConfiguration& config) const override {
    // The model file must already be on disk when its bundle is loaded, so a load that ran ahead
    // of its download would show up here as a ModelError.
    if (!fs::exists(model / "model.onnx")) throw quillory::ml::ModelError("no model file");
    const auto name = model.filename().string();
    if (fail) fail(name);
    loaded.push_back(name);
    return std::make_shared<quillory::ml::FakeModel>(quillory::ml::ModelDescription{}, nullptr, config);
  }
};

class ModelLoadingTest : public ::testing::Test {
 protected:
  // ModelHub keeps the sleeper, the session and its memory of intact folders in static state.
  // Setting the first two and clearing the third lets each test start without what an earlier one
  // left behind.
  void SetUp() override {
    ModelHub::setSleeper(&sleeper);
    ModelHub::setSession(&session);
    ModelHub::forgetIntactFolders();
    const std::string repo = "Tarnvale/parakeet-tdt-0.6b-v2-coreml";
    // The length is passed explicitly and the content is two bytes long. Tests rely on that: one
    // byte makes a file of the wrong size, while two different bytes keep the size and change only
    // the content.
    for (const auto& name : kModels) hub.addFile(repo, name + "/model.onnx", std::string("\x08\x07", 2));
    hub.addFile(repo, "parakeet_vocab.json", "{}");
  }
  // Runs before the fixture's members are destroyed, so ModelHub is not left pointing at a dead
  // session or sleeper. Offline mode is reset because one test switches it on and may stop early.
  void TearDown() override {
    ModelHub::setSession(nullptr);
    ModelHub::setSleeper(nullptr);
    ModelHub::setOfflineMode(false);
  }

  // Counts file downloads by the "/resolve/" in the request path, so listing requests under
  // "/api/models/" are left out. Each comparison adds 0 or 1.
  size_t resolveCount() {
    size_t n = 0;
    for (const auto& r : hub.requests()) n += r["path"].get<std::string>().find("/resolve/") != std::string::npos;
    return n;
  }
  // Counts messages that contain the text, not occurrences within a message. The capture lasts for
  // the whole test and is not cleared, so a later count includes messages from earlier loads.
  size_t count(std::string_view text) {
    size_t n = 0;
    for (const auto& m : capture.sink().messages()) n += m.find(text) != std::string::npos;
    return n;
  }
  // The runtime is passed by reference so that a test can read its record afterwards, or change
  // its failure hook between two loads from the same cache.
  ModelHub::LoadedModels load(FakeRuntime& runtime, const ProgressHandler& progress = {}) {
    return ModelHub::loadModels(Repo::parakeetV2, kModels, cache.path(), ComputeUnits::cpuOnly, std::nullopt,
                                DownloadConfig::defaults(), progress, {}, runtime);
  }

  ScopedEnv https{"https_proxy", std::nullopt};
  ScopedEnv http{"http_proxy", std::nullopt};
  // Declaration order matters from here on: the registry address and the session's certificate
  // authority are both read from the hub, so it must be constructed before them.
  quillory::testing::MockHub hub;
  ScopedEnv registry{"REGISTRY_URL", hub.baseUrl()};
  VirtualSleeper sleeper;
  CurlSession session{std::nullopt, hub.certificateAuthority()};
  quillory::files::PrivateTempDir cache{"model-loading-test"};
  quillory::ScopedLogCapture capture;
};

TEST_F(ModelLoadingTest, DownloadsOnceThenLoadsFromTheCache) {
  FakeRuntime runtime;
  const auto models = load(runtime);
  EXPECT_EQ(runtime.loaded, kModels);
  // Four model files and the vocabulary, one request each.
  EXPECT_EQ(resolveCount(), 5u);
  ASSERT_EQ(models.size(), 4u);
  EXPECT_EQ(models.at("Encoder.mlmodelc")->configuration().computeUnits, ComputeUnits::cpuOnly);

  // Forgets the first load's requests. The list is not cleared again in this test, so the last
  // check also covers both offline loads.
  hub.control({{"clear_requests", true}});
  std::vector<DownloadProgress> progress;
  FakeRuntime again;
  load(again, [&](const DownloadProgress& p) { progress.push_back(p); });
  EXPECT_TRUE(hub.requests().empty());
  EXPECT_EQ(count("Found parakeet-tdt-0.6b-v2 locally, no download needed"), 1u);
  // A load from the cache starts at 0.5 with zero files to download, and the four models share the
  // other half in steps of 0.5 / 4 = 0.125. Each entry is reported as its model starts, hence
  // 0.875 for the last one and a closing 1.0 with no name.
  const std::vector<DownloadProgress> expected = {
      {0.5, DownloadPhase::downloading(0, 0)},
      {0.5, DownloadPhase::compiling("Preprocessor.mlmodelc")},
      {0.625, DownloadPhase::compiling("Encoder.mlmodelc")},
      {0.75, DownloadPhase::compiling("Decoder.mlmodelc")},
      {0.875, DownloadPhase::compiling("JointDecision.mlmodelc")},
      {1.0, DownloadPhase::compiling("")},
  };
  EXPECT_EQ(progress, expected);
  // At most one, not exactly one: if an earlier test in the same process already caused the line,
  // this test's capture holds none.
  EXPECT_LE(count("Host environment: "), 1u);  // written once per process, by the first load

  // Offline, a complete cache still loads; a missing file fails without touching anything.
  ModelHub::setOfflineMode(true);
  FakeRuntime offline;
  load(offline);
  fs::remove_all(cache.path() / "parakeet-tdt-0.6b-v2/Decoder.mlmodelc");
  try {
    load(offline);
    FAIL();
  } catch (const DownloadError& e) {
    EXPECT_EQ(e.kind(), DownloadError::Kind::modelMissing);
    // The error names the missing bundle as it was asked for, not the model.onnx inside it.
    EXPECT_EQ(e.missing(), std::vector<std::string>{"Decoder.mlmodelc"});
  }
  EXPECT_TRUE(hub.requests().empty());
}

// A complete folder put in place by hand, with no revision marker and no record of checked
// files: for a repository on "main" it is used as it is, without a single request to the hub.
TEST_F(ModelLoadingTest, AnUnmarkedFolderOnMainIsUsedWithoutAsking) {
  const auto folder = cache.path() / "parakeet-tdt-0.6b-v2";
  for (const auto& name : kModels) {
    fs::create_directories(folder / name);
    quillory::files::writeAtomically(folder / name / "model.onnx", std::string("\x08\x07", 2));
  }
  quillory::files::writeAtomically(folder / "parakeet_vocab.json", "{}");
  FakeRuntime runtime;
  load(runtime);
  EXPECT_EQ(runtime.loaded, kModels);
  EXPECT_TRUE(hub.requests().empty());
  EXPECT_EQ(count("Found parakeet-tdt-0.6b-v2 locally, no download needed"), 1u);
  // Using the folder must not add a marker, since nothing was asked of the hub that could tell its
  // revision.
  EXPECT_FALSE(fs::exists(folder / ".sonwick-revision"));
}

TEST_F(ModelLoadingTest, DamagedCacheIsRepaired) {
  FakeRuntime runtime;
  load(runtime);
  // A cut model file is caught by the cache check and fetched again before any load.
  quillory::files::writeAtomically(cache.path() / "parakeet-tdt-0.6b-v2/Encoder.mlmodelc/model.onnx", "\x08");
  hub.control({{"clear_requests", true}});
  load(runtime);
  // Only the cut encoder, one byte instead of two, is requested; the other four files stay as they
  // were.
  EXPECT_EQ(resolveCount(), 1u);

  // Damage only the runtime notices: the named models are deleted, fetched again and loaded.
  hub.control({{"clear_requests", true}});
  // Declared outside the hook so that it outlives the first attempt: the encoder fails once and
  // the retry gets through.
  bool failed = false;
  FakeRuntime second;
  second.fail = [&](const std::string& name) {
    if (name == "Encoder.mlmodelc" && !failed) {
      failed = true;
      throw std::runtime_error("bad weights");
    }
  };
  load(second);
  // The first attempt loaded the preprocessor before the encoder failed; the second loads all.
  ASSERT_EQ(second.loaded.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(second.loaded.begin() + 1, second.loaded.end()), kModels);
  EXPECT_EQ(count("First load failed: bad weights"), 1u);
  EXPECT_EQ(resolveCount(), 4u);  // the four named models, not the vocabulary
}

TEST_F(ModelLoadingTest, ALoadThatCannotWorkIsNotDownloadedAgainAndAgain) {
  FakeRuntime runtime;
  // Throws for whichever model comes first, so each attempt ends at the preprocessor and no load
  // is ever recorded.
  runtime.fail = [](const std::string&) { throw std::runtime_error("unsupported operator"); };
  EXPECT_THROW(load(runtime), std::runtime_error);
  EXPECT_EQ(count("First load failed: unsupported operator"), 1u);
  EXPECT_EQ(count("Deleting Preprocessor.mlmodelc, Encoder.mlmodelc, Decoder.mlmodelc, JointDecision.mlmodelc and "
                  "re-downloading…"),
            1u);
  EXPECT_EQ(count("files match their published HuggingFace sizes"), 1u);
  // Five files for the first download, then the four named models for the single retry. The
  // vocabulary is not deleted, so it is not requested a second time.
  EXPECT_EQ(resolveCount(), 5u + 4u);

  // The diagnosis said the download is intact: the next failure keeps the cache.
  hub.control({{"clear_requests", true}});
  EXPECT_THROW(load(runtime), std::runtime_error);
  EXPECT_EQ(resolveCount(), 0u);
  EXPECT_EQ(count("not re-downloading"), 1u);
  EXPECT_TRUE(fs::exists(cache.path() / "parakeet-tdt-0.6b-v2/Encoder.mlmodelc/model.onnx"));

  // Clearing the cache lifts that.
  ModelHub::clearCache(Repo::parakeetV2, cache.path());
  // An empty hook lets the loads succeed, so the five requests below come from the cleared cache
  // alone and not from a retry.
  runtime.fail = {};
  load(runtime);
  EXPECT_EQ(resolveCount(), 5u);
}

// The hub's check is trusted while the models load; a model whose bytes changed on disk after it
// (same size, so the cache check passes) fails to load, and then only the changed file is
// fetched again, also once the folder was found intact before.
TEST_F(ModelLoadingTest, AModelWhoseBytesChangedOnDiskIsFetchedAgainWhenItFailsToLoad) {
  const auto encoder = cache.path() / "parakeet-tdt-0.6b-v2/Encoder.mlmodelc/model.onnx";
  FakeRuntime runtime;
  // Reads the encoder at the moment it is loaded, so the failure follows the bytes on disk: it
  // appears when they are changed and goes away once the file has been fetched again.
  runtime.fail = [&](const std::string& name) {
    std::error_code error;
    if (name == "Encoder.mlmodelc" && quillory::files::readFile(encoder, error) != std::string("\x08\x07", 2)) {
      throw std::runtime_error("bad weights");
    }
  };
  load(runtime);
  // The first pass damages a folder that has only loaded well. The second first makes a load fail
  // for another reason, so the folder is already known to be intact when the damage comes.
  for (const bool knownIntact : {false, true}) {
    SCOPED_TRACE(knownIntact ? "found intact before" : "first failure");
    if (knownIntact) {
      // A separate runtime, so that the content check in the outer one stays in place for the load
      // further down.
      FakeRuntime failing;
      failing.fail = [](const std::string&) { throw std::runtime_error("unsupported operator"); };
      EXPECT_THROW(load(failing), std::runtime_error);
      EXPECT_EQ(count("files match their published HuggingFace sizes"), 1u);
    }
    quillory::files::writeAtomically(encoder, std::string("\x08\x08", 2));
    hub.control({{"clear_requests", true}});
    EXPECT_EQ(load(runtime).size(), 4u);
    EXPECT_EQ(resolveCount(), 1u);
    std::error_code error;
    EXPECT_EQ(quillory::files::readFile(encoder, error), std::string("\x08\x07", 2));
  }
  // One message per pass, which shows that a folder once found intact still has its changed file
  // replaced.
  EXPECT_EQ(count("Fetching Encoder.mlmodelc/model.onnx again: its bytes changed on disk after they were checked"),
            2u);
  EXPECT_EQ(count("not re-downloading"), 0u);
}

TEST_F(ModelLoadingTest, ListingFailuresKeepTheCacheAndItsPartialFiles) {
  FakeRuntime runtime;
  load(runtime);
  const auto folder = cache.path() / "parakeet-tdt-0.6b-v2";
  // Without this file the cache is incomplete, so the load has to ask the hub for a listing, which
  // the rules below make fail. The partial file stands for an interrupted download that must
  // survive.
  std::filesystem::remove(folder / "Encoder.mlmodelc/model.onnx");
  quillory::files::writeAtomically(folder / "Encoder.mlmodelc/model.onnx.partial", "\x08");
  struct Case {
    nlohmann::json rule;
    DownloadError::Kind kind;
    const char* logged;
  } cases[] = {
      {{{"match", "/api/models/"}, {"status", 502}, {"content_type", "text/html"}, {"body", "<html>Bad gateway</html>"}},
       DownloadError::Kind::downloadFailed, "preserving model cache for resume"},
      {{{"match", "/api/models/"}, {"status", 401}, {"headers", {{"X-Error-Code", "RepoNotFound"}}}},
       DownloadError::Kind::hubRefused, "The hub refused the download; preserving model cache."},
  };
  // Both cases run on the same folder, so the second also shows that the first left it alone.
  // Their log texts do not contain one another, which keeps each count at 1.
  for (const auto& c : cases) {
    hub.control({{"rules", nlohmann::json::array({c.rule})}});
    try {
      load(runtime);
      FAIL();
    } catch (const DownloadError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
    }
    EXPECT_EQ(count(c.logged), 1u) << c.logged;
    EXPECT_TRUE(std::filesystem::exists(folder / "Encoder.mlmodelc/model.onnx.partial")) << c.logged;
    EXPECT_TRUE(std::filesystem::exists(folder / "Decoder.mlmodelc/model.onnx")) << c.logged;
  }
}

TEST_F(ModelLoadingTest, PreservingFailuresKeepTheCache) {
  FakeRuntime runtime;
  load(runtime);
  hub.control({{"clear_requests", true}});
  runtime.fail = [](const std::string&) { throw CancelledError(); };
  EXPECT_THROW(load(runtime), CancelledError);
  EXPECT_EQ(count("Load cancelled; preserving model cache."), 1u);
  runtime.fail = [](const std::string&) {
    throw DomainError(errorDomain::url, urlErrorCode::networkConnectionLost, "lost");
  };
  EXPECT_THROW(load(runtime), DomainError);
  EXPECT_EQ(count("Load failed with transient network error; preserving model cache for resume. lost"), 1u);
  // Requests were cleared after the first download, so this covers both failures: neither led to a
  // new fetch.
  EXPECT_TRUE(hub.requests().empty());

  // Carries the preserving interface beside an ordinary exception type, so recovery can learn from
  // the error itself that the cache is not to blame.
  struct OutsideTheCache : std::runtime_error, ModelHub::ModelCachePreservingError {
    OutsideTheCache() : std::runtime_error("no memory") {}
    bool preservesModelCache() const override { return true; }
  };
  // Counts attempts: a single call shows that a preserving error is passed on without a retry. The
  // vocabulary is already cached, so these calls need nothing from the hub.
  int calls = 0;
  EXPECT_THROW(ModelHub::loadWithRecovery<int>(Repo::parakeetV2, cache.path(), {"parakeet_vocab.json"}, std::nullopt,
                                               DownloadConfig::defaults(), {},
                                               [&]() -> int {
                                                 ++calls;
                                                 throw OutsideTheCache();
                                               }),
               OutsideTheCache);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(count("Load failed for a reason outside the model cache; preserving it. no memory"), 1u);
  EXPECT_EQ(ModelHub::loadWithRecovery<int>(Repo::parakeetV2, cache.path(), {"parakeet_vocab.json"}, std::nullopt,
                                            DownloadConfig::defaults(), {}, [] { return 7; }),
            7);
  EXPECT_TRUE(hub.requests().empty());
}

}  // namespace
}  // namespace sonwick
