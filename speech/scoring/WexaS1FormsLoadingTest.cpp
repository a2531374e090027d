/*
 * Exercises the scorer end to end with a small fixture model, whose logit for an option is the
 * number of its bytes equal to the context's first byte, so expected values can be counted by
 * hand. The cases cover scoring, loading from cache and disk, and packages with symbolic links.
 * Each test works in its own folder, which the fixture creates before and removes after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "speech/models/ModelHub.h"
#include "speech/scoring/WexaS1FormsManager.h"
#include "speech/scoring/WexaS1FormsPackage.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

const fs::path compiled = fs::path(QUILLORY_FIXTURES) / "onnx" / "offline-tone" / "ziv-s1-forms" /
                          "ziv_s1_forms_fp16_options32.mlmodelc";

class WexaS1FormsLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs and neighbouring tests out of each other's
    // folders.
    root_ = fs::path(::testing::TempDir()) / ("wexa-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    // Runs after a failed assertion too, so offline mode switched on by one test does not carry
    // over into the next.
    ModelHub::setOfflineMode(false);
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(WexaS1FormsLoadingTest, ScoresOptionsByTheirBytesEqualToTheContextsFirst) {
  auto manager = WexaS1FormsManager::loadFromFile(compiled, ml::ComputeUnits::cpuOnly);
  const auto result = manager->score("book a flight", {"xyz", "bbb bb", "abc", std::string(100, 'b')});
  EXPECT_EQ(result.selectedIndex, 3);  // 96 "b" bytes reach the model
  EXPECT_EQ(result.selectedOption, std::string(100, 'b'));
  // The first byte is "b": "xyz" has none, "bbb bb" has five, "abc" has one, and the last option
  // is cut from 100 bytes to 96.
  EXPECT_EQ(result.logits, (std::vector<float>{0, 5, 1, 96}));
  EXPECT_EQ(result.truncatedOptionIndices, (std::vector<std::int64_t>{3}));
  EXPECT_FALSE(result.contextWasTruncated);
  float sum = 0;
  for (const float p : result.probabilities) sum += p;
  EXPECT_NEAR(sum, 1.0f, 1e-6f);
  EXPECT_EQ(result.rawProbabilities.size(), 4u);
  // No option contains "z", so both logits are 0 and the tie goes to the lower index.
  EXPECT_EQ(manager->score("zz", {"a", "b"}).selectedIndex, 0);
}

TEST_F(WexaS1FormsLoadingTest, LoadsFromTheCacheFolder) {
  const fs::path folder = root_ / "ziv-s1-forms";
  fs::create_directories(folder);
  fs::copy(compiled, folder / compiled.filename(), fs::copy_options::recursive);
  // With downloads off, the load can succeed only from the files just copied into the cache.
  ModelHub::setOfflineMode(true);
  EXPECT_EQ(WexaS1FormsManager::load(root_, ml::ComputeUnits::all)->score("a", {"a", "b"}).selectedIndex, 0);
}

TEST_F(WexaS1FormsLoadingTest, LocalFilesNeedACompiledModelOrAPackage) {
  const auto expectModelError = [](const fs::path& from, const std::string& message) {
    try {
      WexaS1FormsManager::loadFromFile(from, ml::ComputeUnits::all);
      ADD_FAILURE() << from;
    } catch (const WexaS1FormsError& e) {
      // Equality compares kind and payload, so the expected message is given without the prefix
      // that what() adds.
      EXPECT_EQ(e, WexaS1FormsError::invalidModel(message));
    }
  };
  expectModelError({}, "A local file URL is required");
  // Neither this file nor the next exists, which shows that the extension is judged before the
  // disk is touched.
  expectModelError(root_ / "model.MLPACKAGE", "Expected a .mlpackage or .mlmodelc URL");
  expectModelError(root_ / "model.onnx", "Expected a .mlpackage or .mlmodelc URL");
}

TEST_F(WexaS1FormsLoadingTest, PackagesWithLinksAreCompiledFromAResolvedCopy) {
  // In place without links.
  const fs::path plain = root_ / "plain.mlpackage";
  fs::copy(compiled, plain, fs::copy_options::recursive);
  auto package = WexaS1FormsPackage::prepare(plain);
  EXPECT_EQ(package.url, fs::canonical(plain));
  EXPECT_FALSE(package.temporaryDirectory);

  // A link to a file becomes a copy of it, in a private folder removed afterwards.
  const fs::path linked = root_ / "linked.mlpackage";
  fs::create_directories(linked);
  fs::create_symlink(fs::canonical(compiled) / "model.onnx", linked / "model.onnx");
  fs::path temporary;
  {
    package = WexaS1FormsPackage::prepare(linked);
    ASSERT_TRUE(package.temporaryDirectory);
    temporary = package.temporaryDirectory->path();
    EXPECT_FALSE(fs::is_symlink(package.url / "model.onnx"));
    EXPECT_EQ(fs::file_size(package.url / "model.onnx"), fs::file_size(compiled / "model.onnx"));
    // Masking with every permission bit demands exactly owner access, with no group, other or
    // set-id bits.
    EXPECT_EQ(fs::status(temporary).permissions() & fs::perms::all, fs::perms::owner_all);
    package = {};
  }
  EXPECT_FALSE(fs::exists(temporary));
  // Loads through the link from start to finish: "a" matches the second option, so index 1 wins.
  EXPECT_EQ(WexaS1FormsManager::loadFromFile(linked, ml::ComputeUnits::all)->score("a", {"b", "a"}).selectedIndex, 1);
}

TEST_F(WexaS1FormsLoadingTest, ALinkCycleFailsAndLeavesNoCopy) {
  const fs::path cyclic = root_ / "cyclic.mlpackage";
  fs::create_directories(cyclic / "inner");
  // The link points back to the package root, so following it would descend forever.
  fs::create_symlink(cyclic, cyclic / "inner" / "up");
  const auto copies = [] {
    // The fixture's own folder starts with "wexa-" and the process id, so it does not match this
    // prefix and stays out of the count.
    return std::count_if(fs::directory_iterator(fs::temp_directory_path()), fs::directory_iterator(),
                         [](const auto& entry) { return entry.path().filename().string().starts_with("wexa-s1-forms"); });
  };
  const auto before = copies();
  try {
    WexaS1FormsPackage::prepare(cyclic);
    ADD_FAILURE();
  } catch (const WexaS1FormsError& e) {
    EXPECT_EQ(e, WexaS1FormsError::invalidModel("Package contains a symbolic-link cycle"));
  }
  EXPECT_EQ(copies(), before);
}

}  // namespace
}  // namespace sonwick
