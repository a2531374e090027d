/*
 * Exercises the model store and its downloader against a local test hub, with a loader that
 * records the folders and compute units it is asked for. Each test drives a store or the
 * downloader, then checks three traces: the loader's record, the requests the hub saw and the
 * captured log lines. The hub's cache folder and the recorders live as long as one test, so
 * several stores within a test share files on disk, and the traces have to be cleared before a
 * step that is to be measured alone. Failures are provoked by hub rules that answer 404 and by
 * removing or swapping folders in the cache.
 */
#include "speech/tts/styletts2/StyleTTS2ModelStore.h"

#include <gtest/gtest.h>

#include "platform/log/Logger.h"
#include "speech/tts/styletts2/StyleTTS2Error.h"
#include "speech/tts/styletts2/StyleTTS2ResourceDownloader.h"
#include "speech/tts/styletts2/StyleTTS2TestHub.h"

namespace sonwick {
namespace {

using namespace styletts2Test;
using Kind = StyleTTS2Error::Kind;
using Units = ml::ComputeUnits;

class StyleTTS2ModelStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { publishAll(hub_); }
  fs::path repository() const { return hub_.cache() / "styletts2"; }
  // Counts only requests for file contents, recognised by "/resolve/" in the path; other requests
  // to the hub are left out.
  std::size_t fetches() const {
    std::size_t n = 0;
    for (const auto& request : hub_.hub.requests()) n += request["path"].get<std::string>().find("/resolve/") != std::string::npos;
    return n;
  }
  std::vector<std::string> infoLines(const std::string& category) const {
    std::vector<std::string> lines;
    for (const auto& record : log_.sink().records()) {
      if (record.category == category && record.level == quillory::LogLevel::Info) lines.push_back(record.message);
    }
    return lines;
  }
  // Compares the whole message, so it suits errors whose text is fully known. Where the text ends
  // in a cause from elsewhere, the tests catch the error themselves and compare only the
  // beginning. An exception of another type leaves this helper and fails the test.
  template <class Action>
  static void expectError(Kind kind, const std::string& message, Action action) {
    try {
      action();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const StyleTTS2Error& error) {
      EXPECT_EQ(error.kind(), kind) << error.what();
      EXPECT_EQ(std::string(error.what()), message);
    }
  }

  tonetest::ToneModelHub hub_;
  RecordingLoader loader_;
  // Mutable because `infoLines` is const yet reads the records through the sink.
  mutable quillory::ScopedLogCapture log_;
};

// The expected units are listed in load order, so this also pins the order of the store's table.
// cpuAndGPU shows that a store setting other than cpuOnly leaves the models' own units in place;
// cpuOnly replaces all eight.
TEST_F(StyleTTS2ModelStoreTest, LoadsTheDefaultSetWithItsComputeUnitsOnce) {
  for (const auto& [storeUnits, expected] :
       {std::pair{Units::cpuAndGPU, std::vector<Units>{Units::cpuOnly, Units::all, Units::cpuAndGPU, Units::all, Units::cpuOnly,
                                                       Units::cpuOnly, Units::cpuAndNeuralEngine, Units::cpuOnly}},
        std::pair{Units::cpuOnly, std::vector<Units>(8, Units::cpuOnly)}}) {
    // The loader serves both rounds, so the units of the first must go before the second is
    // compared.
    loader_.units.clear();
    StyleTTS2ModelStore store(hub_.cache(), storeUnits, loader_);
    store.loadIfNeeded();
    EXPECT_EQ(loader_.units, expected);
    // The first round cleared the log before its repeated call, which logged nothing, so the list
    // holds just the line from this store's load.
    if (storeUnits == Units::cpuOnly) {
      // The second store finds everything in the cache.
      EXPECT_EQ(infoLines("StyleTTS2ResourceDownloader"),
                (std::vector<std::string>{"StyleTTS2 default models found in cache at " + repository().string()}));
    }
    EXPECT_EQ(store.repoDir(), repository());
    const auto before = loader_.loaded.size();
    // Empties the hub's record and the log so that whatever appears afterwards comes from the
    // second `loadIfNeeded`, which must neither load, fetch nor log.
    hub_.hub.control({{"clear_requests", true}});
    log_.sink().clear();
    store.loadIfNeeded();
    EXPECT_EQ(loader_.loaded.size(), before);
    EXPECT_TRUE(hub_.hub.requests().empty());
    EXPECT_TRUE(log_.sink().records().empty());
  }
}

// Follows one store across the bucket borders, then tests the downloader on its own with bucket
// 128, which the store has not touched, and ends with `unload`.
TEST_F(StyleTTS2ModelStoreTest, BucketsLoadOnFirstNeedAndStay) {
  StyleTTS2ModelStore store(hub_.cache(), Units::all, loader_);
  store.loadIfNeeded();
  // The default set holds no bucket.
  EXPECT_FALSE(fs::exists(repository() / "bert_fp16_t64.mlmodelc"));
  // 57 tokens is the most the default models take, so the same pointer comes back; 58 below is the
  // first count that needs a bucket.
  EXPECT_EQ(store.bert(57), store.bert());
  EXPECT_EQ(store.sampler(1), store.fusedDiffusionSampler());
  log_.sink().clear();
  const auto t64 = store.bert(58);
  EXPECT_NE(t64, store.bert());
  ASSERT_FALSE(loader_.loaded.empty());
  EXPECT_EQ(loader_.loaded.back(), "bert_fp16_t64.mlmodelc");
  EXPECT_EQ(loader_.units.back(), Units::all);
  EXPECT_EQ(infoLines("StyleTTS2ResourceDownloader"), (std::vector<std::string>{"Fetching StyleTTS2 bucket T=64 (2 bundles)"}));
  hub_.hub.control({{"clear_requests", true}});
  const auto loads = loader_.loaded.size();
  // 60 tokens resolve to 64 just as 58 did, so the cached model is returned and the loader isn't
  // called.
  EXPECT_EQ(store.bert(60), t64);
  ASSERT_EQ(loader_.loaded.size(), loads);
  // The pair was fetched together: the sampler of the bucket loads without a fetch.
  store.sampler(64);
  EXPECT_EQ(fetches(), 0U);
  EXPECT_EQ(loader_.loaded.back(), "fused_diffusion_sampler_fp16_t64.mlmodelc");

  // 256 fits the largest bucket exactly; one token more has nowhere to go.
  store.sampler(256);
  EXPECT_EQ(loader_.loaded.back(), "fused_diffusion_sampler_fp16_t256.mlmodelc");
  expectError(Kind::noBucketAvailable, "No StyleTTS2 token-axis bucket fits 257 tokens (max bucket = 256).",
              [&] { store.sampler(257); });
  EXPECT_EQ(StyleTTS2ModelStore::resolveBucket(10), 64);
  EXPECT_EQ(StyleTTS2ModelStore::resolveBucket(129), 256);

  // A bucket with one of its two folders missing is fetched again; the count names the one.
  StyleTTS2ResourceDownloader::ensureBucket(128, repository());
  fs::remove_all(repository() / "bert_fp16_t128.mlmodelc");
  log_.sink().clear();
  StyleTTS2ResourceDownloader::ensureBucket(128, repository());
  EXPECT_EQ(infoLines("StyleTTS2ResourceDownloader"), (std::vector<std::string>{"Fetching StyleTTS2 bucket T=128 (1 bundles)"}));
  // A bucket the hub cannot serve names itself.
  fs::remove_all(repository() / "bert_fp16_t128.mlmodelc");
  // From here the hub answers 404 for the paths that match, until the rules are replaced by an
  // empty list below.
  hub_.hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", "bert_fp16_t128"}, {"status", 404}}})}});
  try {
    StyleTTS2ResourceDownloader::ensureBucket(128, repository());
    ADD_FAILURE();
  } catch (const StyleTTS2Error& error) {
    EXPECT_EQ(error.kind(), Kind::downloadFailed);
    // `rfind` with position 0 matches only at the start, so this compares the prefix and leaves
    // the cause after the dash open.
    EXPECT_EQ(std::string(error.what()).rfind("StyleTTS2 download failed: bucket T=128 \u2014 ", 0), 0U) << error.what();
  }
  hub_.hub.control({{"rules", nlohmann::json::array()}});
  // Restores the missing folder, so the next call finds the pair complete and must log nothing.
  StyleTTS2ResourceDownloader::ensureBucket(128, repository());
  log_.sink().clear();
  StyleTTS2ResourceDownloader::ensureBucket(128, repository());
  EXPECT_TRUE(infoLines("StyleTTS2ResourceDownloader").empty());
  // The downloader expects an exact bucket size and doesn't round up: 100 is refused here,
  // although the store would resolve it to 128.
  expectError(Kind::noBucketAvailable, "No StyleTTS2 token-axis bucket fits 100 tokens (max bucket = 256).",
              [&] { StyleTTS2ResourceDownloader::ensureBucket(100, hub_.cache() / "nowhere"); });

  store.unload();
  expectError(Kind::notInitialized, "StyleTTS2 manager has not been initialized. Call initialize() first.",
              [&] { store.textEncoder(); });
  // The folder outlives `unload`, unlike the models.
  EXPECT_EQ(store.repoDir(), repository());
}

// Goes through the ways a model folder can fail: absent and not downloadable, present but empty,
// and present with the model of another bucket. Each must give its own kind of error.
TEST_F(StyleTTS2ModelStoreTest, MissingAndBrokenFoldersAreNamed) {
  // 100 tokens resolve to bucket 128, so the size is fine and the error comes from the repository
  // folder that no load has set yet.
  StyleTTS2ModelStore unloaded(hub_.cache(), Units::all, loader_);
  expectError(Kind::notInitialized, "StyleTTS2 manager has not been initialized. Call initialize() first.",
              [&] { unloaded.bert(100); });
  {
    // This store only fills the cache on disk; the steps below damage that copy.
    StyleTTS2ModelStore store(hub_.cache(), Units::all, loader_);
    store.loadIfNeeded();
  }
  // Left out of the repository on the hub and removed from the cache: the download cannot bring it.
  fs::remove_all(repository() / "decoder_pre_fp16.mlmodelc");
  hub_.hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", "decoder_pre"}, {"status", 404}}})}});
  StyleTTS2ModelStore store(hub_.cache(), Units::all, loader_);
  loader_.loaded.clear();
  try {
    store.loadIfNeeded();
    ADD_FAILURE();
  } catch (const StyleTTS2Error& error) {
    EXPECT_EQ(error.kind(), Kind::downloadFailed) << error.what();
  }
  // The rule has to go before the next store, so that its failure comes from the empty folder and
  // not from the hub.
  hub_.hub.control({{"rules", nlohmann::json::array()}});

  // A folder that exists but holds no model, and a BERT whose token axis is not its bucket's.
  fs::create_directories(repository() / "decoder_pre_fp16.mlmodelc");
  // The empty folder passes for a downloaded one, so the failure surfaces only in the loader, as
  // corruptedModel instead of downloadFailed.
  StyleTTS2ModelStore broken(hub_.cache(), Units::all, loader_);
  try {
    broken.loadIfNeeded();
    ADD_FAILURE();
  } catch (const StyleTTS2Error& error) {
    EXPECT_EQ(error.kind(), Kind::corruptedModel) << error.what();
    EXPECT_EQ(std::string(error.what()).rfind("StyleTTS2 model appears corrupted: decoder_pre_fp16.mlmodelc (", 0), 0U);
  }
  // The first six stay loaded.
  EXPECT_NO_THROW(broken.fusedF0nHarSource());
  // The decoder's first part is seventh in load order, so its failure ended the loop before the
  // eighth model, the upsampler, was reached.
  expectError(Kind::notInitialized, "StyleTTS2 manager has not been initialized. Call initialize() first.",
              [&] { broken.decoderUpsample(); });

  fs::remove_all(repository() / "decoder_pre_fp16.mlmodelc");
  fs::copy(fs::path(STYLETTS2_FIXTURES) / "styletts2" / "decoder_pre_fp16.mlmodelc", repository() / "decoder_pre_fp16.mlmodelc",
           fs::copy_options::recursive);
  // Completes bucket 128 together with the BERT folder copied in the loop. Nothing is then left to
  // fetch, and the wrong model reaches the shape check.
  fs::copy(fs::path(STYLETTS2_FIXTURES) / "styletts2" / "fused_diffusion_sampler_fp16_t128.mlmodelc",
           repository() / "fused_diffusion_sampler_fp16_t128.mlmodelc", fs::copy_options::recursive);
  StyleTTS2ModelStore mislabelled(hub_.cache(), Units::all, loader_);
  mislabelled.loadIfNeeded();
  // A token axis of another bucket, or of a single token, is not the bucket's.
  for (const auto& wrong : {fs::path("styletts2") / "bert_fp16_t64.mlmodelc", fs::path("one_token") / "bert_fp16_t1.mlmodelc"}) {
    // A refused model isn't cached, so the same store examines the folder afresh in each round.
    fs::remove_all(repository() / "bert_fp16_t128.mlmodelc");
    fs::copy(fs::path(STYLETTS2_FIXTURES) / wrong, repository() / "bert_fp16_t128.mlmodelc", fs::copy_options::recursive);
    expectError(Kind::corruptedModel, "StyleTTS2 model appears corrupted: bert_fp16_t128.mlmodelc (input tokens is not [1, 128])",
                [&] { mislabelled.bert(100); });
  }
  // The same check for the sampler, whose token axis is the second of three. The H in the message
  // is literal text: the size of the third axis is not compared.
  fs::remove_all(repository() / "fused_diffusion_sampler_fp16_t128.mlmodelc");
  fs::copy(fs::path(STYLETTS2_FIXTURES) / "styletts2" / "fused_diffusion_sampler_fp16_t256.mlmodelc",
           repository() / "fused_diffusion_sampler_fp16_t128.mlmodelc", fs::copy_options::recursive);
  expectError(Kind::corruptedModel,
              "StyleTTS2 model appears corrupted: fused_diffusion_sampler_fp16_t128.mlmodelc (input embedding is not [1, 128, H])",
              [&] { mislabelled.sampler(100); });
}

TEST_F(StyleTTS2ModelStoreTest, FrontEndFilesArriveOnceInTheKokoroFolder) {
  const fs::path kokoro = hub_.cache() / "kokoro";
  StyleTTS2ResourceDownloader::ensureG2PAssets(hub_.cache());
  for (const char* name : {"G2PEncoder.mlmodelc", "G2PDecoder.mlmodelc", "g2p_vocab.json"}) EXPECT_TRUE(fs::exists(kokoro / name)) << name;
  EXPECT_EQ(StyleTTS2ResourceDownloader::ensureLexiconCache(hub_.cache()), kokoro);
  EXPECT_TRUE(fs::exists(kokoro / "us_lexicon_cache.json"));
  // Both kinds of file are in place by now, so repeating the calls must not reach the hub at all.
  hub_.hub.control({{"clear_requests", true}});
  StyleTTS2ResourceDownloader::ensureG2PAssets(hub_.cache());
  EXPECT_EQ(StyleTTS2ResourceDownloader::ensureLexiconCache(hub_.cache()), kokoro);
  EXPECT_TRUE(hub_.hub.requests().empty());

  // A lexicon the hub does not have.
  quillory::files::PrivateTempDir other("styletts2-lexicon");
  // The separate, empty cache folder forces a fetch; the first cache already holds the lexicon and
  // would never meet this rule.
  hub_.hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", "us_lexicon_cache"}, {"status", 404}}})}});
  try {
    StyleTTS2ResourceDownloader::ensureLexiconCache(other.path());
    ADD_FAILURE();
  } catch (const StyleTTS2Error& error) {
    EXPECT_EQ(error.kind(), Kind::downloadFailed);
    EXPECT_EQ(std::string(error.what()).rfind("StyleTTS2 download failed: us_lexicon_cache.json: ", 0), 0U) << error.what();
  }
}

}  // namespace
}  // namespace sonwick
