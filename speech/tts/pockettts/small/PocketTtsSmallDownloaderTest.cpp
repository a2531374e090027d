/*
 * Covers how model names are resolved, which files make a pack complete, which repository paths
 * are skipped, and the full course of ensurePack. The last runs against a local mock hub: an empty
 * cache is filled, a complete one is used without a request, and a pack that lost one file is
 * fetched again. ModelHub takes its session and sleeper through global setters, so that test
 * installs its own and removes them at the end.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallDownloader.h"

#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/net/HttpSession.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/Sleeper.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-hub/MockHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using Model = PocketTtsSmallModel;
using quillory::testing::ScopedEnv;

TEST(PocketTtsSmallModel, NamesRawValuesAndFolders) {
  // Lookup by name ignores case and treats "_" and "-" alike, but a space is not accepted in their
  // place. Short aliases and full raw values both resolve; a raw value cut short gives nullopt, as
  // does a name that is empty.
  const std::vector<std::pair<std::string, std::optional<Model>>> names = {
      {"English_7M", Model::english7m},     {"english-7m", Model::english7m},
      {"7m", Model::english7m},             {"english_7m_2026-10", Model::english7m},
      {"ZEVIZI_31M", Model::zevizi31m},     {"zevizi-31m-en", Model::zevizi31m},
      {"2M-refl", Model::english2mRefl},    {"english 7m", std::nullopt},
      // Every alias.
      {"18m", Model::english18m},           {"english-18m", Model::english18m},
      {"18m-refl", Model::english18mRefl},  {"english-18m-refl", Model::english18mRefl},
      {"english-7m", Model::english7m},     {"7m-refl", Model::english7mRefl},
      {"english-7m-refl", Model::english7mRefl}, {"2m", Model::english2m},
      {"english-2m", Model::english2m},     {"english-2m-refl", Model::english2mRefl},
      {"zevizi", Model::zevizi31m},         {"zevizi-31m", Model::zevizi31m},
      {"zevizi31m", Model::zevizi31m},
      {"english-7m-2026", std::nullopt},    {"", std::nullopt},
  };
  for (const auto& [name, model] : names) EXPECT_EQ(PocketTtsSmallModelInfo::fromName(name), model) << name;
  // Unlike fromName, this lookup is exact: the capital letter is enough to miss.
  EXPECT_EQ(PocketTtsSmallModelInfo::fromRawValue("English_7m_2026-10"), std::nullopt);
  std::vector<std::string_view> listed;
  for (const Model model : allPocketTtsSmallModels) listed.push_back(PocketTtsSmallModelInfo::rawValue(model));
  // Compares the order as well as the names, so reordering the list of models fails here.
  EXPECT_EQ(listed, (std::vector<std::string_view>{"english_18m_2026-10", "english_18m_refl_2026-10",
                                                   "english_7m_2026-10", "english_7m_refl_2026-10",
                                                   "english_2m_2026-10", "english_2m_refl_2026-10", "zevizi-31m-en"}));
  // Each listed model must survive the trip to its raw value and back, which also rules out two
  // models sharing one.
  for (const Model model : allPocketTtsSmallModels) {
    EXPECT_EQ(PocketTtsSmallModelInfo::fromRawValue(PocketTtsSmallModelInfo::rawValue(model)), model);
  }
  // The folder above the raw value depends on the model family: "v4" for the English model,
  // "zevizi" for the other.
  EXPECT_EQ(PocketTtsSmallModelInfo::repoSubdirectory(Model::english2m), "v4/english_2m_2026-10");
  EXPECT_EQ(PocketTtsSmallModelInfo::repoSubdirectory(Model::zevizi31m), "zevizi/zevizi-31m-en");
  // The default voice is appended last, and it differs by model: "default" here, "alba" for the
  // English one below.
  EXPECT_EQ(PocketTtsSmallDownloader::requiredFiles(Model::zevizi31m).back(), "constants_bin/default.safetensors");
  EXPECT_EQ(PocketTtsSmallDownloader::requiredFiles(Model::english7m).back(), "constants_bin/alba.safetensors");
  // Eight base files and one voice.
  EXPECT_EQ(PocketTtsSmallDownloader::requiredFiles(Model::english7m).size(), 9u);
  // A pack is complete only with every one of these, each spelled out: a misspelt name would
  // take a pack without its decoder as complete.
  const std::vector<std::string> english7m = {
      "pocket_state.mlmodelc/coremldata.bin", "pocket_state.mlmodelc/model.mil",
      "mimi_decoder.mlmodelc/coremldata.bin", "mimi_decoder.mlmodelc/model.mil",
      "arch.json",                            "pocket_state.json",
      "constants_bin/tokenizer.model",        "constants_bin/text_embed_table.bin",
      "constants_bin/alba.safetensors"};
  EXPECT_EQ(PocketTtsSmallDownloader::requiredFiles(Model::english7m), english7m);
}

TEST(PocketTtsSmallDownloader, SkipRule) {
  const std::string pack = "v4/english_2m_2026-10/";
  // Near misses sit beside the names they resemble: "constants_bin" is kept while "constants" is
  // skipped, and "Manifest.json" is kept because the match is case-sensitive.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"constants/x.npy", true},
      {"constants_bin/alba.safetensors", false},
      {"mimi_encoderv2.mlmodelc/model.mil", true},
      {"pocket_state.mlmodelc/weights/weight.bin", false},
      {"mimi_decoder.mlmodelc/model.mil", false},
      {"pocket_state.mlpackage/Data/x", true},
      {"manifest.json", true},
      {"Manifest.json", false},
      {"voices/alba.wav", true},
      {".DS_Store", true},
      {"pocket_state.mlmodelc/inner.mlmodelc/x", false},  // only the first compiled model counts
  };
  // The pack prefix is added to each path, so the rule is tested on paths as they stand in the
  // repository, with folders ahead of the deciding component.
  for (const auto& [path, skipped] : cases) EXPECT_EQ(PocketTtsSmallDownloader::shouldSkipFile(pack + path), skipped) << path;
  // Paths of one component are read whole.
  EXPECT_TRUE(PocketTtsSmallDownloader::shouldSkipFile(".DS_Store"));
  // The folder of a kept model is itself kept, not just the files below it.
  EXPECT_FALSE(PocketTtsSmallDownloader::shouldSkipFile("pocket_state.mlmodelc"));
}

TEST(PocketTtsSmallDownloader, ACompletePackIsUsedAndAMissingVoiceFetchesThePack) {
  // Proxy settings of the host are put aside for the test, so that requests reach the mock hub
  // directly.
  ScopedEnv https{"https_proxy", std::nullopt};
  ScopedEnv http{"http_proxy", std::nullopt};
  quillory::testing::MockHub hub;
  ScopedEnv registry{"REGISTRY_URL", hub.baseUrl()};
  VirtualSleeper sleeper;
  // The session is given the hub's own certificate authority, which its HTTPS address needs to
  // pass verification.
  quillory::net::CurlSession session{std::nullopt, hub.certificateAuthority()};
  ModelHub::setSleeper(&sleeper);
  ModelHub::setSession(&session);
  quillory::files::PrivateTempDir base("pocket-small-pack");
  const std::string folder = "zevizi/zevizi-31m-en/";
  // The hub offers exactly the required files, so one missing from the download would show up as
  // an incomplete pack in the second call.
  for (const auto& file : PocketTtsSmallDownloader::requiredFiles(Model::zevizi31m)) {
    hub.addFile("Tarnvale/pocket-tts-coreml", folder + file, "x");
  }
  // A file the skip rule leaves out, there to show that ensurePack really passes the filter to the
  // download.
  hub.addFile("Tarnvale/pocket-tts-coreml", folder + "flow.mlpackage/model.mil", "x");

  const fs::path expected = base.path() / "Models" / "pocket-tts" / "zevizi" / "zevizi-31m-en";
  int progress = 0;
  EXPECT_EQ(PocketTtsSmallDownloader::ensurePack(Model::zevizi31m, base.path(),
                                                 [&](const DownloadProgress&) { ++progress; }),
            expected);
  EXPECT_GT(progress, 0);
  EXPECT_TRUE(fs::exists(expected / "constants_bin" / "default.safetensors"));
  EXPECT_FALSE(fs::exists(expected / "flow.mlpackage"));

  // Forgets the requests of the first download; the empty list checked below then belongs to the
  // second call alone.
  hub.control({{"clear_requests", true}});
  progress = 0;
  // Starts after the first call, so the last message captured comes from the cached one.
  quillory::ScopedLogCapture capture;
  EXPECT_EQ(PocketTtsSmallDownloader::ensurePack(Model::zevizi31m, base.path(),
                                                 [&](const DownloadProgress&) { ++progress; }),
            expected);
  EXPECT_TRUE(hub.requests().empty());
  EXPECT_EQ(progress, 0);
  ASSERT_FALSE(capture.sink().messages().empty());
  EXPECT_EQ(capture.sink().messages().back(), "PocketTTS zevizi-31m-en pack found in cache");

  // Removing the voice alone makes the pack incomplete, though both models are still there. The
  // request list was empty until now, so an entry in it proves that the hub was asked again.
  fs::remove(expected / "constants_bin" / "default.safetensors");
  PocketTtsSmallDownloader::ensurePack(Model::zevizi31m, base.path());
  EXPECT_TRUE(fs::exists(expected / "constants_bin" / "default.safetensors"));
  EXPECT_FALSE(hub.requests().empty());
  // ModelHub was given the addresses of local objects, so both must be withdrawn before they go
  // out of scope.
  ModelHub::setSession(nullptr);
  ModelHub::setSleeper(nullptr);
}

}  // namespace
}  // namespace sonwick
