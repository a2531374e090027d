// The multilingual variants in the model cache, against the mock hub serving the tone repository:
// downloads with and without the encoder, the second-generation encoder and its fallback, mending
// what a cut-off download left, the vocabulary repair, the split encoder, and one set shared.
#include "speech/streaming/nemotron/SharedNemotronMultilingualModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/errors/DomainError.h"
#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/log/Logger.h"
#include "platform/ml/ModelState.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/runtime/DownloadError.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using Models = SharedNemotronMultilingualModels;

const fs::path toneRepository = NEMOTRON_MULTILINGUAL_FIXTURES;
constexpr std::string_view hubRepository = "Tarnvale/Nemotron-3.5-ASR-Streaming-Multilingual-0.6b-CoreML";

std::string readText(const fs::path& file) {
  std::error_code error;
  return quillory::files::readFile(file, error).value_or("");
}

// The vocabulary without its stray "<blank>", as the hub now serves it.
std::string fixedVocabulary(const fs::path& file) {
  auto json = *quillory::json::parse(readText(file));
  json.erase("31");
  return json.dump();
}

// The mock hub serving the tone repository, with its vocabularies fixed, and the cache to fill.
class MultilingualHub {
 public:
  MultilingualHub() {
    hub.publish(hubRepository, toneRepository);
    for (const auto& entry : fs::recursive_directory_iterator(toneRepository)) {
      if (entry.path().filename() != "tokenizer.json") continue;
      hub.hub.addFile(hubRepository, entry.path().lexically_relative(toneRepository).generic_string(),
                      fixedVocabulary(entry.path()));
    }
  }
  fs::path variant(const std::string& name) const { return hub.cache() / "nemotron-multilingual" / name; }
  // Puts a copy of the published folder into the cache, as an earlier download left it.
  fs::path cached(const std::string& name, const std::string& from = "") const {
    const auto folder = variant(name);
    fs::create_directories(folder.parent_path());
    fs::copy(toneRepository / (from.empty() ? name : from), folder, fs::copy_options::recursive);
    quillory::files::writeAtomically(folder / "tokenizer.json", fixedVocabulary(folder / "tokenizer.json"));
    return folder;
  }
  // Paths of the model files the hub served since the last call.
  std::vector<std::string> fetched() const {
    std::vector<std::string> paths;
    for (const auto& request : hub.hub.requests()) {
      const auto path = request["path"].get<std::string>();
      if (path.find("/resolve/") != std::string::npos) paths.push_back(path.substr(path.find("/resolve/") + 9));
    }
    hub.hub.control({{"clear_requests", true}});
    return paths;
  }
  void failRequestsFor(const std::string& match) const {
    hub.hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", match}, {"status", 404}}})}});
  }

  tonetest::ToneModelHub hub;
};

bool anyFetched(const std::vector<std::string>& paths, std::string_view part) {
  return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

bool logged(quillory::ScopedLogCapture& log, const std::function<bool(const std::string&)>& match) {
  const auto messages = log.sink().messages();
  return std::any_of(messages.begin(), messages.end(), match);
}

bool logged(quillory::ScopedLogCapture& log, const std::string& message) {
  return logged(log, [&](const std::string& m) { return m == message; });
}

TEST(SharedNemotronMultilingualDownload, AVariantWithoutItsEncoderThenFromTheCache) {
  MultilingualHub hub;
  quillory::ScopedLogCapture log;
  const auto folder = Models::downloadVariant("ja", 1120, hub.hub.cache(), false);
  EXPECT_EQ(folder, hub.variant("multilingual/1120ms"));
  EXPECT_TRUE(logged(log, "Downloading multilingual variant multilingual/1120ms (.mlmodelc only, no encoder)..."));
  EXPECT_TRUE(fs::exists(folder / "decoder_joint.mlmodelc" / "model.onnx"));
  EXPECT_TRUE(fs::exists(folder / "tokenizer.json"));
  EXPECT_FALSE(fs::exists(folder / "encoder.mlmodelc"));
  EXPECT_FALSE(anyFetched(hub.fetched(), "encoder"));

  log.sink().clear();
  EXPECT_EQ(Models::downloadVariant("zh", 1120, hub.hub.cache(), false), folder);
  EXPECT_EQ(log.sink().messages(), std::vector<std::string>{"Using cached multilingual variant at " + folder.string()});
  EXPECT_TRUE(hub.fetched().empty());
}

TEST(SharedNemotronMultilingualDownload, TheSecondGenerationEncoderOnAnEmptyCache) {
  MultilingualHub hub;
  quillory::ScopedLogCapture log;
  std::vector<DownloadProgress> events;
  const auto set = Models::downloadAndPreloadShared(
      "en-US", 1120, hub.hub.cache(), std::nullopt, [&](const DownloadProgress& p) { events.push_back(p); });
  const auto folder = hub.variant("latin/1120ms");
  EXPECT_EQ(set.modelDirectory, folder);
  EXPECT_TRUE(set.encoderIsStateful);
  EXPECT_TRUE(fs::exists(folder / "encoder_v2.mlmodelc" / "model.onnx"));
  EXPECT_FALSE(fs::exists(folder / "encoder.mlmodelc"));  // the older encoder is never fetched
  EXPECT_FALSE(fs::exists(folder / "encoder-v2"));
  EXPECT_TRUE(logged(log, "Downloading multilingual variant latin/1120ms (.mlmodelc only)..."));
  EXPECT_TRUE(logged(log, "Downloading encoder_v2.mlmodelc for 1120 ms..."));
  const auto paths = hub.fetched();
  EXPECT_FALSE(anyFetched(paths, "latin/1120ms/encoder.mlmodelc"));
  EXPECT_TRUE(anyFetched(paths, "encoder-v2/1120ms/encoder_v2.mlmodelc"));

  // The folder reports in [0, 0.5], the encoder in [0.5, 1]: one progress from 0 to 1.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().fractionCompleted, 0.0);
  EXPECT_EQ(events.back().fractionCompleted, 1.0);
  const auto half = std::find_if(events.begin(), events.end(), [](const DownloadProgress& p) {
    return p.phase.kind == DownloadPhase::Kind::listing && p.fractionCompleted == 0.5;
  });
  ASSERT_NE(half, events.end());
  for (auto it = events.begin(); it != events.end(); ++it) {
    EXPECT_LE(it->fractionCompleted, it < half ? 0.5 : 1.0);
    EXPECT_GE(it->fractionCompleted, it < half ? 0.0 : 0.5);
  }

  // Complete now: nothing is fetched again.
  Models::downloadVariant("en", 1120, hub.hub.cache(), true);
  EXPECT_TRUE(hub.fetched().empty());
}

TEST(SharedNemotronMultilingualDownload, ACachedVariantOnlyGetsTheUpgrade) {
  MultilingualHub hub;
  const auto folder = hub.cached("latin/560ms");
  std::vector<double> fractions;
  quillory::ScopedLogCapture log;
  Models::downloadVariant("de", 560, hub.hub.cache(), true,
                          [&](const DownloadProgress& p) { fractions.push_back(p.fractionCompleted); });
  const auto paths = hub.fetched();
  EXPECT_FALSE(paths.empty());
  for (const auto& path : paths) EXPECT_NE(path.find("encoder-v2/560ms/"), std::string::npos) << path;
  EXPECT_TRUE(logged(log, "Using cached multilingual variant at " + folder.string()));
  EXPECT_TRUE(fs::exists(folder / "encoder_v2.mlmodelc" / "model.onnx"));
  EXPECT_TRUE(fs::exists(folder / "encoder.mlmodelc" / "model.onnx"));  // kept as the fallback
  // The handler reaches the upgrade unchanged, from 0 to 1.
  ASSERT_FALSE(fractions.empty());
  EXPECT_EQ(fractions.front(), 0.0);
  EXPECT_EQ(fractions.back(), 1.0);
}

TEST(SharedNemotronMultilingualDownload, KeepsTheOlderEncoderWhenTheUpgradeFails) {
  MultilingualHub hub;
  const auto folder = hub.cached("latin/2240ms");
  hub.failRequestsFor("encoder-v2");
  quillory::ScopedLogCapture log;
  const auto set = Models::downloadAndPreloadShared("fr", 2240, hub.hub.cache());
  EXPECT_FALSE(set.encoderIsStateful);
  EXPECT_TRUE(logged(log, [](const std::string& m) {
    return m.starts_with("Could not download encoder_v2.mlmodelc (") &&
           m.ends_with("); keeping the cached encoder.mlmodelc");
  }));
  EXPECT_FALSE(fs::exists(folder / "encoder_v2.mlmodelc"));

  // A stop request is no failed download: it ends the call instead of falling back.
  std::stop_source stop;
  stop.request_stop();
  EXPECT_THROW(Models::downloadVariant("fr", 2240, hub.hub.cache(), true, {}, stop.get_token()), quillory::CancelledError);

  // Without an older encoder the failure is the caller's; on an empty cache there never is one.
  fs::remove_all(folder / "encoder.mlmodelc");
  EXPECT_THROW(Models::downloadVariant("fr", 2240, hub.hub.cache(), true), DownloadError);
  fs::remove_all(hub.hub.cache() / "nemotron-multilingual");
  EXPECT_THROW(Models::downloadVariant("fr", 2240, hub.hub.cache(), true), DownloadError);
  EXPECT_TRUE(fs::exists(folder / "metadata.json"));
  EXPECT_FALSE(fs::exists(folder / "encoder.mlmodelc"));
}

TEST(SharedNemotronMultilingualDownload, OtherChunkSizesFetchTheOlderEncoder) {
  MultilingualHub hub;
  // A variant of a chunk size without a second-generation encoder.
  for (const auto& entry : fs::recursive_directory_iterator(toneRepository / "latin" / "1120ms")) {
    if (!entry.is_regular_file()) continue;
    hub.hub.hub.addFile(hubRepository,
                        "latin/1680ms/" + entry.path().lexically_relative(toneRepository / "latin" / "1120ms").generic_string(),
                        readText(entry.path()));
  }
  quillory::ScopedLogCapture log;
  const auto folder = Models::downloadVariant("it", 1680, hub.hub.cache(), false);
  EXPECT_FALSE(fs::exists(folder / "encoder.mlmodelc"));
  hub.fetched();
  // Cached without the encoder it needs: the folder is fetched again, with it, and no upgrade runs.
  Models::downloadVariant("it", 1680, hub.hub.cache(), true);
  EXPECT_TRUE(fs::exists(folder / "encoder.mlmodelc" / "model.onnx"));
  const auto paths = hub.fetched();
  EXPECT_TRUE(anyFetched(paths, "latin/1680ms/encoder.mlmodelc"));
  EXPECT_FALSE(anyFetched(paths, "encoder-v2"));
  const auto messages = log.sink().messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Downloading multilingual variant latin/1680ms (.mlmodelc only)..."),
            1);
}

// A first download cut off early leaves metadata.json beside missing or unfinished files: the
// next call fetches what the folder lacks instead of taking it as cached.
TEST(SharedNemotronMultilingualDownload, MendsWhatACutOffDownloadLeft) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"only metadata.json",
       [](const fs::path& folder) {
         for (const auto& entry : fs::directory_iterator(folder)) {
           if (entry.path().filename() != "metadata.json") fs::remove_all(entry.path());
         }
       }},
      {"no tokenizer.json", [](const fs::path& folder) { fs::remove(folder / "tokenizer.json"); }},
      {"an unfinished step model",
       [](const fs::path& folder) {
         fs::rename(folder / "joint_noencproj_batched.mlmodelc" / "model.onnx",
                    folder / "joint_noencproj_batched.mlmodelc" / "model.onnx.partial");
       }},
      {"no decode path yet",
       [](const fs::path& folder) {
         for (const char* name : {"decoder_joint", "decoder_joint_argmax", "decoder_joint_noencproj", "joint"}) {
           fs::remove_all(folder / (std::string(name) + ".mlmodelc"));
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MultilingualHub hub;
    const auto folder = hub.cached("latin/1120ms");
    fs::remove_all(folder / "encoder.mlmodelc");
    c.damage(folder);
    quillory::ScopedLogCapture log;
    const auto set = Models::downloadAndPreloadShared("pt", 1120, hub.hub.cache());
    EXPECT_TRUE(logged(log, "Downloading multilingual variant latin/1120ms (.mlmodelc only)..."));
    EXPECT_TRUE(set.decoderJoint && set.joint && set.jointNoEncProjBatched);
    EXPECT_TRUE(fs::exists(folder / "tokenizer.json"));
  }
}

TEST(SharedNemotronMultilingualDownload, RepairsAVocabularyWithAStrayBlank) {
  MultilingualHub hub;
  const auto folder = hub.cached("latin/1120ms");
  fs::copy(toneRepository / "encoder-v2" / "1120ms" / "encoder_v2.mlmodelc", folder / "encoder_v2.mlmodelc",
           fs::copy_options::recursive);
  const auto corrupt = readText(toneRepository / "latin" / "1120ms" / "tokenizer.json");
  quillory::files::writeAtomically(folder / "tokenizer.json", corrupt);

  // The download fails: the cached copy comes back and the call goes on.
  hub.failRequestsFor("tokenizer.json");
  quillory::ScopedLogCapture log;
  EXPECT_EQ(Models::downloadVariant("en", 1120, hub.hub.cache(), true), folder);
  EXPECT_TRUE(logged(log, "Cached tokenizer.json at " + (folder / "tokenizer.json").string() +
                              " has a corrupt duplicate '<blank>' entry \xE2\x80\x94 re-downloading the fixed file"));
  EXPECT_TRUE(logged(log, [](const std::string& m) {
    return m.starts_with("Could not re-download tokenizer.json (") && m.ends_with("); keeping the cached copy");
  }));
  EXPECT_EQ(readText(folder / "tokenizer.json"), corrupt);
  EXPECT_FALSE(fs::exists(folder / "tokenizer.json.corrupt"));
  // Stopped: the cached copy comes back too, and the stop ends the call.
  std::stop_source stop;
  stop.request_stop();
  EXPECT_THROW(Models::downloadVariant("en", 1120, hub.hub.cache(), true, {}, stop.get_token()), quillory::CancelledError);
  EXPECT_EQ(readText(folder / "tokenizer.json"), corrupt);

  // A download that brings no vocabulary at all is no repair: the cached copy is kept.
  hub.hub.hub.control({{"rules", nlohmann::json::array()}});
  const auto served = hub.hub.hub.root() / hubRepository / "latin" / "1120ms" / "tokenizer.json";
  const auto fixed = readText(served);
  fs::remove(served);
  Models::downloadVariant("en", 1120, hub.hub.cache(), true);
  EXPECT_EQ(readText(folder / "tokenizer.json"), corrupt);

  // It succeeds: the fixed vocabulary replaces it, and the installed encoder stays.
  hub.hub.hub.addFile(hubRepository, "latin/1120ms/tokenizer.json", fixed);
  log.sink().clear();
  Models::downloadVariant("en", 1120, hub.hub.cache(), true);
  EXPECT_TRUE(logged(log, "Repaired tokenizer.json for latin/1120ms"));
  EXPECT_FALSE(Models::tokenizerHasCorruptBlank(folder / "tokenizer.json", folder / "metadata.json"));
  EXPECT_FALSE(fs::exists(folder / "tokenizer.json.corrupt"));
  EXPECT_TRUE(fs::exists(folder / "encoder_v2.mlmodelc" / "model.onnx"));
  EXPECT_TRUE(Models::preloadShared(folder).encoderIsStateful);
}

TEST(SharedNemotronMultilingualDownload, TheSplitEncoder) {
  MultilingualHub hub;
  const auto folder = Models::downloadSplitEncoder(hub.hub.cache());
  EXPECT_EQ(folder, hub.hub.cache() / "nemotron-multilingual" / "encoder-split" / "2240ms");
  for (const char* name : {"encoder_frontend.mlmodelc", "encoder_body_0_11.mlmodelc", "encoder_body_12_23.mlmodelc"}) {
    EXPECT_TRUE(fs::exists(folder / name / "model.onnx")) << name;
  }
  EXPECT_FALSE(hub.fetched().empty());
  EXPECT_EQ(Models::downloadSplitEncoder(hub.hub.cache()), folder);
  EXPECT_TRUE(hub.fetched().empty());

  const auto variant = Models::downloadVariant("es", Models::splitEncoderChunkMs, hub.hub.cache(), false);
  const auto set = Models::preloadShared(variant, std::nullopt, folder);
  EXPECT_NE(set.splitEncoder, nullptr);
  EXPECT_EQ(set.encoderModel, nullptr);
}

// Two recognisers' installs of one set share its models; each carries its own encoder state, and
// both run at once as each would alone.
TEST(SharedNemotronMultilingualDownload, OneSetSharedByTwoInstalls) {
  MultilingualHub hub;
  const auto set = Models::downloadAndPreloadShared("en", 1120, hub.hub.cache());
  const Models first = set, second = set;
  EXPECT_EQ(first.encoderModel, second.encoderModel);
  EXPECT_EQ(first.decoderJoint, second.decoderJoint);
  EXPECT_EQ(first.tokenizer, second.tokenizer);

  auto run = [](const Models& install, int chunks) {
    auto state = install.encoder().makeModelStateIfStateful();
    const std::int32_t frames = 121, one = 1, prompt = 0;
    const ml::DictionaryFeatureProvider inputs(
        {{"mel", ml::MultiArray({1, 128, 121}, ml::ElementType::float32)},
         {"mel_length", ml::MultiArray::fromInts({1}, {&frames, 1})},
         {"cache_len", ml::MultiArray::fromInts({1}, {&one, 1})},
         {"prompt_id", ml::MultiArray::fromInts({1}, {&prompt, 1})}});
    for (int i = 0; i < chunks; ++i) state->predict(inputs);
    return state->value("cache_channel").toFloats().front();
  };
  float a = 0, b = 0;
  std::thread other([&] { a = run(first, 3); });
  b = run(second, 5);
  other.join();
  EXPECT_EQ(a, 3.0f);
  EXPECT_EQ(b, 5.0f);
}

}  // namespace
}  // namespace sonwick
