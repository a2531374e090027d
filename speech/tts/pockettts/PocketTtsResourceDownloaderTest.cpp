/*
 * Runs the downloader against a mock hub and a private cache folder, then judges it by three
 * traces: the files left on disk, the request paths the hub recorded and the captured log lines. A
 * test first sets the scene, by adding files to the hub or laying a pack on disk, and then calls
 * the downloader's functions directly. Before it looks at the requests of a later call it clears
 * the hub's record, so that those of the earlier call don't count. The hub layer is reached
 * through static setters that point into the fixture, so they are set before a test and unset
 * after it.
 */
#include "speech/tts/pockettts/PocketTtsResourceDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/errors/DomainError.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/net/HttpSession.h"
#include "speech/models/AssetDownloader.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/Sleeper.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-hub/MockHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace downloader = PocketTtsResourceDownloader;
using quillory::testing::ScopedEnv;
using namespace pockettts_test;

// Paths given to addFile() are relative to this repository, so a pack file carries its language
// folder in front ("v2.1/german/…") while the shared encoder and the re-projection matrix lie at
// the top.
constexpr const char* kRepo = "Tarnvale/pocket-tts-coreml";
// Serves as the graph wherever the pack encoder has to count as complete.
const std::string kOnnx("\x08\x07", 2);  // a model proto holding only its IR version

// A file that cannot be read gives an empty string, so a comparison with expected bytes fails as
// an ordinary expectation.
std::string contents(const fs::path& file) {
  std::error_code error;
  return quillory::files::readFile(file, error).value_or("");
}

// The mock hub as the registry, with the layer's session and sleeper pointed at it.
class PocketTtsDownloaderTest : public ::testing::Test {
 protected:
  // The session and the sleeper are handed over as plain addresses of fixture members; the hub
  // layer does not own them.
  void SetUp() override {
    ModelHub::setSleeper(&sleeper_);
    ModelHub::setSession(&session_);
    ModelHub::forgetIntactFolders();
  }
  // Runs before the fixture's members are destroyed, so the hub layer is never left holding the
  // address of a dead session or sleeper.
  void TearDown() override {
    ModelHub::setSession(nullptr);
    ModelHub::setSleeper(nullptr);
  }

  // Written out by hand instead of calling repositoryRoot(), so the tests also pin the folder
  // layout that the downloader promises.
  fs::path root() const { return cache_.path() / "Models" / "pocket-tts"; }
  fs::path pack(PocketTtsLanguage language) const { return root() / repoSubdirectory(language); }

  // A pack on disk holding `names` (folders for compiled models, small files otherwise).
  void cachePack(PocketTtsLanguage language, const std::vector<std::string>& names) const {
    for (const auto& name : names) {
      // Compiled models become empty folders, which is enough for a check that asks only whether a
      // name exists. A name such as "constants_bin/bos_before_voice.bin" matches neither condition
      // and becomes a file of one byte.
      if (name.ends_with(".mlmodelc") || name == "constants_bin") {
        fs::create_directories(pack(language) / name);
      } else {
        writeBytes(pack(language) / name, "x");
      }
    }
  }

  // The paths in the hub's record, which reaches back to the last "clear_requests" or, without
  // one, to the start of the test.
  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : hub_.requests()) paths.push_back(request.at("path").get<std::string>());
    return paths;
  }

  std::vector<std::string> logged() const { return capture_.sink().messages(); }
  // Compares whole lines. Tests whose message ends in variable text search logged() with
  // starts_with instead.
  bool loggedLine(const std::string& line) const {
    const auto lines = logged();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // Both proxy variables are overridden for the life of the fixture, so a proxy set on the
  // developer's machine does not come between the session and the mock hub.
  ScopedEnv httpsProxy_{"https_proxy", std::nullopt};
  ScopedEnv httpProxy_{"http_proxy", std::nullopt};
  quillory::testing::MockHub hub_;
  // Members are built in the order of declaration: the hub must stand above this line and above
  // the session, because both ask it for a value, its address here and its certificate authority
  // there.
  ScopedEnv registry_{"REGISTRY_URL", hub_.baseUrl()};
  VirtualSleeper sleeper_;
  quillory::net::CurlSession session_{std::nullopt, hub_.certificateAuthority()};
  quillory::files::PrivateTempDir cache_{"pocket-downloader"};
  // Mutable because the const helper logged() reads the messages through sink().
  mutable quillory::ScopedLogCapture capture_;
};

TEST_F(PocketTtsDownloaderTest, ACachedPackMakesNoRequestAndLosesTheOtherPrecisionsFlowModel) {
  // The list includes the BOS constant, and german takes no cloning backfills. Nothing is left to
  // fetch, which is what lets the test demand an empty request record.
  cachePack(PocketTtsLanguage::german,
            {"cond_prefill.mlmodelc", "flowlm_stepv2.mlmodelc", "flowlm_step.mlmodelc", "flow_decoder_fused.mlmodelc",
             "mimi_decoder.mlmodelc", "constants_bin", "constants_bin/bos_before_voice.bin"});
  // A half-filled required bundle still counts: only existence is tested.
  writeBytes(pack(PocketTtsLanguage::german) / "mimi_decoder.mlmodelc" / "weights.bin", "partial");
  const auto folder = downloader::ensureModels(PocketTtsLanguage::german, cache_.path(), PocketTtsPrecision::int8,
                                               PocketTtsModelPlacement::gpu);
  EXPECT_EQ(folder, pack(PocketTtsLanguage::german));
  EXPECT_TRUE(requestedPaths().empty());
  // For int8 the bundle to keep is flowlm_stepv2, so flowlm_step is the one that goes, although it
  // was in the cache before the call.
  EXPECT_FALSE(fs::exists(folder / "flowlm_step.mlmodelc"));
  EXPECT_TRUE(fs::exists(folder / "flowlm_stepv2.mlmodelc"));
  EXPECT_TRUE(loggedLine("PocketTTS german (int8) models found in cache"));
  EXPECT_TRUE(loggedLine("Removed unused PocketTTS variant on disk: flowlm_step.mlmodelc"));
}

TEST_F(PocketTtsDownloaderTest, ACachedPackIsBackfilledAndAMissingProjectionIsNoFailure) {
  // The pack has its required names but no BOS constant, so it counts as cached and still needs a
  // backfill.
  const std::vector<std::string> ane = {"cond_prefill_ane.mlmodelc", "flowlm_step_ane.mlmodelc",
                                        "flow_decoder_fused.mlmodelc", "mimi_decoder.mlmodelc", "constants_bin"};
  // 4096 bytes are 1024 floats of four bytes; the same number must come back in the "Wrote …" log
  // line.
  const std::string bos(4096, '\1');
  hub_.addFile(kRepo, "v2.1/german_24l/constants_bin/bos_before_voice.bin", bos);
  hub_.addFile(kRepo, "v2.1/german/constants_bin/bos_before_voice.bin", bos);
  hub_.addFile(kRepo, "encoder_recover_pinv.bin", std::string(131072, '\2'));
  // german_24l takes the cloning backfills; its projection is not on the hub.
  cachePack(PocketTtsLanguage::german24L, ane);
  auto folder = downloader::ensureModels(PocketTtsLanguage::german24L, cache_.path(), PocketTtsPrecision::fp16,
                                         PocketTtsModelPlacement::ane);
  EXPECT_EQ(contents(folder / "constants_bin" / "bos_before_voice.bin"), bos);
  EXPECT_EQ(fs::file_size(root() / "encoder_recover_pinv.bin"), 131072u);
  // The 404 must leave no file behind, and the matrix, whose log line is checked below, must
  // arrive in spite of it.
  EXPECT_FALSE(fs::exists(folder / "constants_bin" / "speaker_proj_weight.bin"));
  EXPECT_TRUE(loggedLine("Wrote bos_before_voice.bin (4096 bytes)"));
  EXPECT_TRUE(loggedLine("No speaker_proj_weight.bin for german_24l (Unexpected response (status 404) while "
                         "downloading speaker_proj_weight.bin (german_24l)); voice cloning there is unaffected or "
                         "unsupported."));
  EXPECT_TRUE(loggedLine("Wrote encoder_recover_pinv.bin (131072 bytes)"));

  // german takes the BOS backfill alone.
  hub_.control({{"clear_requests", true}});
  cachePack(PocketTtsLanguage::german, ane);
  folder = downloader::ensureModels(PocketTtsLanguage::german, cache_.path(), PocketTtsPrecision::fp16,
                                    PocketTtsModelPlacement::ane);
  const auto paths = requestedPaths();
  EXPECT_TRUE(std::all_of(paths.begin(), paths.end(), [](const std::string& path) {
    return path.find("speaker_proj") == std::string::npos && path.find("encoder_recover") == std::string::npos;
  }));
  EXPECT_TRUE(fs::exists(folder / "constants_bin" / "bos_before_voice.bin"));

  // A BOS file the hub does not have is a warning; the pack is still returned.
  cachePack(PocketTtsLanguage::italian, ane);
  // The hub holds BOS files for german and german_24l alone, so this backfill gets a 404.
  EXPECT_NO_THROW(downloader::ensureModels(PocketTtsLanguage::italian, cache_.path(), PocketTtsPrecision::fp16,
                                           PocketTtsModelPlacement::ane));
  const auto lines = logged();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Failed to backfill bos_before_voice.bin for italian: Unexpected response (status 404)");
  }));
}

TEST_F(PocketTtsDownloaderTest, ThePackDownloadFetchesOnlyTheRequiredModelsAndTheConstants) {
  // Wanted and unwanted files side by side. "constants" is a prefix of "constants_bin", so the
  // selection has to tell whole folder names apart, and flowlm_stepv2 belongs to the precision
  // that was not asked for.
  for (const char* file : {"cond_prefill.mlmodelc/model.onnx", "flowlm_step.mlmodelc/model.onnx",
                           "flowlm_stepv2.mlmodelc/model.onnx", "flow_decoder_fused.mlmodelc/model.onnx",
                           "mimi_decoder.mlmodelc/model.onnx", "mimi_encoderv3.mlmodelc/model.onnx",
                           "constants_bin/tokenizer.model", "constants/x.safetensors", "flow.mlpackage/model.mil",
                           "samples/verify.wav"}) {
    hub_.addFile(kRepo, std::string("v2.1/english_2026-10/") + file, "data");
  }
  // Neither the BOS constant nor the projection is put on the hub, yet the call has to return
  // normally.
  hub_.addFile(kRepo, "encoder_recover_pinv.bin", std::string(131072, '\2'));
  const auto folder = downloader::ensureModels(PocketTtsLanguage::english, cache_.path(), PocketTtsPrecision::fp16,
                                               PocketTtsModelPlacement::gpu);
  EXPECT_EQ(folder, root() / "v2.1" / "english_2026-10");
  for (const char* kept : {"cond_prefill.mlmodelc/model.onnx", "flowlm_step.mlmodelc/model.onnx",
                           "constants_bin/tokenizer.model", "mimi_decoder.mlmodelc/model.onnx"}) {
    EXPECT_TRUE(fs::exists(folder / kept)) << kept;
  }
  // The pack's own encoder is among the skipped names because ensurePackMimiEncoder() fetches it
  // separately.
  for (const char* skipped : {"flowlm_stepv2.mlmodelc", "mimi_encoderv3.mlmodelc", "constants", "flow.mlpackage",
                              "samples"}) {
    EXPECT_FALSE(fs::exists(folder / skipped)) << skipped;
  }
  EXPECT_TRUE(fs::exists(root() / "encoder_recover_pinv.bin"));  // English takes the cloning backfills
}

TEST_F(PocketTtsDownloaderTest, AStatePackWithoutTheStateModelFailsAfterItsDownload) {
  hub_.addFile(kRepo, "v2.1/spanish/mimi_decoder.mlmodelc/model.onnx", "data");
  hub_.addFile(kRepo, "v2.1/spanish/constants_bin/tokenizer.model", "data");
  // Worked out before the call, since the error message has to end with this full path.
  const fs::path missing = pack(PocketTtsLanguage::spanish) / "pocket_state.mlmodelc";
  try {
    downloader::ensureModels(PocketTtsLanguage::spanish, cache_.path(), PocketTtsPrecision::fp16,
                             PocketTtsModelPlacement::aneState);
    // Reached only if nothing was thrown. ADD_FAILURE records the failure without throwing, so the
    // handler below does not swallow it.
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.kind(), PocketTTSError::Kind::modelNotFound);
    EXPECT_EQ(error.message(),
              "pocket_state.mlmodelc is required for the `.aneState` placement but is not published upstream. "
              "Install the Trial 23 multifunction artifact (bench_pipeline_mlstate.py, "
              "pocket_flowlm_mf_state.mlmodelc) at " + missing.string() + ".");
  }
  // The check for the state model comes after the transfer and does not undo it: what was fetched
  // stays on disk.
  EXPECT_TRUE(fs::exists(pack(PocketTtsLanguage::spanish) / "mimi_decoder.mlmodelc" / "model.onnx"));
  EXPECT_TRUE(fs::exists(pack(PocketTtsLanguage::spanish) / "constants_bin" / "tokenizer.model"));
}

TEST_F(PocketTtsDownloaderTest, ThePackEncoderIsDownloadedOnceMoreWhenIncompleteThenGivenUp) {
  const std::string listing = "/api/models/Tarnvale/pocket-tts-coreml/tree/main/v2.1/german/mimi_encoderv3.mlmodelc";
  // Counts the folder listings asked of the hub, one for each download attempt of this flat
  // bundle. The prefix match lets a query string follow the path.
  const auto listings = [&] {
    const auto paths = requestedPaths();
    return std::count_if(paths.begin(), paths.end(), [&](const std::string& p) { return p.starts_with(listing); });
  };
  // A bundle without its graph is incomplete however often it is fetched.
  hub_.addFile(kRepo, "v2.1/german/mimi_encoderv3.mlmodelc/weights.bin", "w");
  EXPECT_EQ(downloader::ensurePackMimiEncoder(PocketTtsLanguage::german, cache_.path()), std::nullopt);
  // One listing for the first attempt and one for the single repeat after clearing; a third would
  // mean that the retry has no limit.
  EXPECT_EQ(listings(), 2);
  EXPECT_TRUE(loggedLine("Per-language Mimi encoder bundle for german is corrupt after resume; clearing and "
                         "re-downloading once..."));
  EXPECT_TRUE(loggedLine("Per-language Mimi encoder unavailable or incomplete for german; falling back to the "
                         "shared encoder + reprojection (#793)."));

  hub_.addFile(kRepo, "v2.1/german/mimi_encoderv3.mlmodelc/model.onnx", kOnnx);
  hub_.control({{"clear_requests", true}});
  const auto encoder = downloader::ensurePackMimiEncoder(PocketTtsLanguage::german, cache_.path());
  EXPECT_EQ(encoder, pack(PocketTtsLanguage::german) / "mimi_encoderv3.mlmodelc");
  // With the graph on the hub the first attempt is already complete, so no repeat follows. The
  // earlier failure does not keep the downloader from trying again.
  EXPECT_EQ(listings(), 1);
  hub_.control({{"clear_requests", true}});
  EXPECT_EQ(downloader::ensurePackMimiEncoder(PocketTtsLanguage::german, cache_.path()), encoder);
  EXPECT_TRUE(requestedPaths().empty());  // complete on disk
}

TEST_F(PocketTtsDownloaderTest, ThePackEncoderFallsBackOnFailuresButRethrowsACancellation) {
  // The hub has no file for italian yet, so the fetch itself fails; the caller sees the same empty
  // result as for an incomplete bundle, but another log line.
  EXPECT_EQ(downloader::ensurePackMimiEncoder(PocketTtsLanguage::italian, cache_.path()), std::nullopt);
  const auto lines = logged();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Failed to fetch per-language Mimi encoder for italian: ") &&
           line.ends_with(". Falling back to the shared encoder + reprojection (#793).");
  }));
  hub_.addFile(kRepo, "v2.1/italian/mimi_encoderv3.mlmodelc/model.onnx", "graph");
  // The file is now on the hub and the stop is requested before the call, so the cancellation is
  // the one thing that can end it, and it must not turn into the fallback.
  std::stop_source stop;
  stop.request_stop();
  EXPECT_THROW(downloader::ensurePackMimiEncoder(PocketTtsLanguage::italian, cache_.path(), stop.get_token()),
               quillory::CancelledError);
}

TEST_F(PocketTtsDownloaderTest, TheSharedEncoderIsFetchedOnceIntoTheRepositoryRoot) {
  hub_.addFile(kRepo, "mimi_encoderv2.mlmodelc/model.onnx", "graph");
  EXPECT_EQ(downloader::ensureMimiEncoder(cache_.path()), root() / "mimi_encoderv2.mlmodelc");
  EXPECT_TRUE(fs::exists(root() / "mimi_encoderv2.mlmodelc" / "model.onnx"));
  hub_.control({{"clear_requests", true}});
  // The first call left the bundle on disk, so this one is answered from there without a request.
  downloader::ensureMimiEncoder(cache_.path());
  EXPECT_TRUE(requestedPaths().empty());
  EXPECT_TRUE(loggedLine("Mimi encoder found in cache"));
}

TEST_F(PocketTtsDownloaderTest, VoicesAreFetchedUnderTheirFilteredNames) {
  cachePack(PocketTtsLanguage::german, {"constants_bin"});
  // One layer of one position, the header padded so that the file is 9.5 KB.
  std::string voice = voiceSafetensors(1, 1, 0);
  // A safetensors file is an 8-byte length, the header and then the data, here 8192 + 8 bytes.
  // What remains after taking those off is the header's length.
  const std::size_t headerLength = voice.size() - 8 - 8192 - 8;
  // Spaces after the header's JSON are allowed, so padding changes the size but not the tensors.
  // The target is 9 * 1024 + 512 = 9728 bytes, 9.5 KB, and the log must say 9: the size is cut
  // down, not rounded up.
  std::string header = voice.substr(8, headerLength) + std::string(9 * 1024 + 512 - voice.size(), ' ');
  voice = safetensors(header, voice.substr(8 + headerLength));
  ASSERT_EQ(voice.size(), 9728u);
  hub_.addFile(kRepo, "v2.1/german/constants_bin/myvoice.safetensors", voice);

  // The hyphen and the exclamation mark are dropped, and the remaining "myvoice" names the hub
  // file, the local file and the log lines.
  const auto data = downloader::ensureVoice("my-voice!", PocketTtsLanguage::german, pack(PocketTtsLanguage::german));
  ASSERT_TRUE(data.cacheSnapshot);
  EXPECT_EQ(data.cacheSnapshot->cacheSeqLen, 1);
  EXPECT_TRUE(fs::exists(pack(PocketTtsLanguage::german) / "constants_bin" / "myvoice.safetensors"));
  EXPECT_TRUE(loggedLine("Downloading voice 'myvoice' for german from HuggingFace (myvoice.safetensors)..."));
  EXPECT_TRUE(loggedLine("Downloaded voice 'myvoice' (9 KB)"));

  hub_.control({{"clear_requests", true}});
  downloader::ensureVoice("myvoice", PocketTtsLanguage::german, pack(PocketTtsLanguage::german));
  EXPECT_TRUE(requestedPaths().empty());
  try {
    // Nothing is left of this name after filtering, so it is refused before any request; the
    // message quotes the name as it was given.
    downloader::ensureVoice("--", PocketTtsLanguage::german, pack(PocketTtsLanguage::german));
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.errorDescription(), "Processing failed: Invalid voice name: --");
  }
  EXPECT_TRUE(requestedPaths().empty());
  try {
    downloader::ensureVoice("nobody", PocketTtsLanguage::german, pack(PocketTtsLanguage::german));
    ADD_FAILURE() << "accepted";
  } catch (const AssetDownloader::Error& error) {
    EXPECT_STREQ(error.what(), "Unexpected response (status 404) while downloading nobody voice prompt (german)");
  }
  // A leftover file would pass for a cached voice on the next call, as a voice is fetched only
  // when its file is missing.
  EXPECT_FALSE(fs::exists(pack(PocketTtsLanguage::german) / "constants_bin" / "nobody.safetensors"));
}

}  // namespace
}  // namespace sonwick
