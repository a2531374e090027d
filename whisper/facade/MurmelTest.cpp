/*
 * Runs the facade end to end, from finding and loading models to the finished text, on tone models
 * that turn a tone of 400 into "hello" and one of 800 into "world". Tests on the MurmelHubTest
 * fixture download from a mock hub into a temporary folder, while the plain tests point
 * modelFolder at the tone models and need no hub. The hub session, the sleeper and the log level
 * are set through calls that need no instance, so whatever changes them puts them back afterwards.
 */
#include "whisper/facade/Murmel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/Sleeper.h"
#include "speech/audio/TestAudio.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-hub/MockHub.h"
#include "whisper/core/Constants.h"
#include "whisper/core/Logging.h"
#include "whisper/core/WhisperError.h"
#include "whisper/pipeline/ToneModels.h"

namespace murmel {
namespace {

namespace fs = std::filesystem;
using quillory::testing::ScopedEnv;

// The expected download path and error message further down spell this name out again, so a change
// here has to be made there too.
constexpr const char* kRepo = "Halvane/murmel-coreml";

fs::path toneFolder() { return testing::toneFolder(); }

// Binary mode keeps model files byte for byte. A file that cannot be opened gives an empty string,
// not an error.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A 16 kHz mono 16-bit WAV file of the tones.
void writeToneWav(const fs::path& file, float seconds, const std::vector<testing::Tone>& tones) {
  std::vector<std::int16_t> pcm;
  // Scaling by 32767 maps 1.0 to 32767 and -1.0 to -32767, and the cast drops the fraction, so 0.5
  // becomes 16383. Samples must stay within -1 to 1, since a larger value would not fit 16 bits.
  for (float v : testing::toneAudio(seconds, tones)) pcm.push_back(static_cast<std::int16_t>(v * 32767));
  sonwick::testaudio::writeWav(file, 16000, 1, pcm);
}

// Each test gets its own hub and download folder. The hub starts without a tokenizer, so a test
// that expects a load to succeed calls addTokenizerRepository before Murmel::create.
class MurmelHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sonwick::ModelHub::setSleeper(&sleeper);
    sonwick::ModelHub::setSession(&session);
    for (const auto& entry : fs::recursive_directory_iterator(toneFolder())) {
      // Leaving tokenizer.json out of the model folder makes the load depend on the separate
      // tokenizer repository; AMissingTokenizerFailsTheLoad relies on this.
      if (!entry.is_regular_file() || entry.path().filename() == "tokenizer.json") continue;
      // The path relative to the tone folder is kept, so a nested file a/b is served as
      // openai_whisper-tiny/a/b.
      hub.addFile(kRepo, "openai_whisper-tiny/" + fs::relative(entry.path(), toneFolder()).string(), read(entry.path()));
    }
    // These folders hold only a README and exist to be matched or passed over by name: "tiny" must
    // not pick tiny.en, and "large-v3" fits both of the last two.
    hub.addFile(kRepo, "openai_whisper-tiny.en/README.md", "English only");
    hub.addFile(kRepo, "distil-whisper_distil-large-v3/README.md", "distilled");
    hub.addFile(kRepo, "openai_whisper-large-v3/README.md", "large");
  }
  // ModelHub holds plain pointers to fixture members. This runs before those members are
  // destroyed, so no pointer outlives its object.
  void TearDown() override {
    sonwick::ModelHub::setSession(nullptr);
    sonwick::ModelHub::setSleeper(nullptr);
  }
  void addTokenizerRepository() const {
    hub.addFile("openai/whisper-tiny", "tokenizer.json", read(toneFolder() / "tokenizer.json"));
  }
  MurmelConfig config() const {
    MurmelConfig c;
    c.model = "tiny";
    c.downloadBase = dir.path() / "base";
    c.modelEndpoint = hub.baseUrl();
    c.load = true;
    return c;
  }

  // Declaration order matters from here on: the proxy settings are cleared before the session
  // exists, and hub comes before registry and session, which are built from its address and
  // certificate. Destruction runs in reverse, so the hub goes after both.
  ScopedEnv https{"https_proxy", std::nullopt};
  ScopedEnv http{"http_proxy", std::nullopt};
  quillory::testing::MockHub hub;
  ScopedEnv registry{"REGISTRY_URL", hub.baseUrl()};
  sonwick::VirtualSleeper sleeper;
  sonwick::CurlSession session{std::nullopt, hub.certificateAuthority()};
  quillory::files::PrivateTempDir dir{"murmel-facade"};
};

TEST_F(MurmelHubTest, DownloadsLoadsAndTranscribesAFile) {
  addTokenizerRepository();
  // Declared ahead of murmel and so destroyed after it, which keeps the vector alive for as long
  // as the callback that writes to it.
  std::vector<std::pair<std::optional<ModelState>, ModelState>> states;
  auto murmel = Murmel::create(config());
  EXPECT_EQ(murmel->modelState(), ModelState::loaded);
  EXPECT_EQ(murmel->modelVariant(), ModelVariant::tiny);
  EXPECT_EQ(*murmel->modelFolder(), dir.path() / "base/models/Halvane/murmel-coreml/openai_whisper-tiny");
  // The tokenizer came from its hub repository into the hub layout under the download base.
  EXPECT_TRUE(fs::exists(dir.path() / "base/models/openai/whisper-tiny/tokenizer.json"));
  EXPECT_TRUE(murmel->textDecoder()->isModelMultilingual());

  std::vector<TranscriptionState> seen;
  murmel->transcriptionStateCallback = [&](TranscriptionState s) { seen.push_back(s); };
  // Five seconds with two separate tones, which give the two words in order.
  writeToneWav(dir.path() / "take.wav", 5, {{400, 1.0f, 2.0f}, {800, 3.0f, 4.5f}});
  const auto results = murmel->transcribe(dir.path() / "take.wav");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]->text(), "hello world");
  EXPECT_EQ(seen, (std::vector<TranscriptionState>{TranscriptionState::convertingAudio, TranscriptionState::transcribing,
                                                   TranscriptionState::finished}));
  EXPECT_GT(results[0]->timings().audioLoading, 0);

  // One second of silence at 16 kHz. The answer "de" is a property of the tone models.
  const auto [language, probabilities] = murmel->detectLangauge(std::vector<float>(16000, 0.0f));
  EXPECT_EQ(language, "de");
  EXPECT_TRUE(probabilities.count("de"));

  murmel->modelStateCallback = [&](std::optional<ModelState> a, ModelState b) { states.emplace_back(a, b); };
  murmel->unloadModels();
  // Each pair carries the state being left and the one entered, so the second pair starts where
  // the first ended.
  EXPECT_EQ(states, (std::vector<std::pair<std::optional<ModelState>, ModelState>>{
                        {ModelState::loaded, ModelState::unloading}, {ModelState::unloading, ModelState::unloaded}}));
  EXPECT_FALSE(murmel->textDecoder()->logitsSize());
}

TEST_F(MurmelHubTest, AMissingTokenizerFailsTheLoad) {
  // Same configuration as the successful test, but with no tokenizer repository added; the load's
  // error passes out through create.
  EXPECT_THROW(Murmel::create(config()), std::exception);
}

TEST_F(MurmelHubTest, DownloadPicksTheOneMatchingFolder) {
  // "large-v3" matches two folders; the second search, for openai's, finds one.
  const fs::path folder = Murmel::download("large-v3", dir.path(), false, kRepo, std::nullopt, hub.baseUrl());
  EXPECT_EQ(folder.filename(), "openai_whisper-large-v3");
  EXPECT_TRUE(fs::exists(folder / "README.md"));
  try {
    Murmel::download("medium", dir.path(), false, kRepo, std::nullopt, hub.baseUrl());
    // FAIL ends the test here, so a call that returns normally cannot slip past the checks in the
    // catch block.
    FAIL();
  } catch (const WhisperError& error) {
    EXPECT_EQ(error.kind(), WhisperError::Kind::modelsUnavailable);
    // The pattern quoted is that of the second search, the one narrowed to openai's folders.
    EXPECT_EQ(error.message(), "No models found matching \"*openai*medium/*\" in Halvane/murmel-coreml (model)");
  }
  // Set-up wraps the failure.
  auto c = config();
  c.model = "medium";
  try {
    Murmel::create(c);
    FAIL();
  } catch (const WhisperError& error) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the text after "Error: " is left unchecked.
    EXPECT_EQ(error.message().rfind("Model not found. Please check the model or repo name and try again.\nError: ", 0), 0u);
  }
}

TEST_F(MurmelHubTest, SupportConfigComesFromTheRepositoryOrFallsBack) {
  // The hub has no config.json yet, so the built-in table answers.
  EXPECT_EQ(Murmel::fetchModelSupportConfig(kRepo, dir.path(), std::nullopt, "config.json", hub.baseUrl()).repoName(),
            "murmel-coreml-fallback");
  hub.addFile(kRepo, "config.json",
              R"({"name": "other", "version": "1", "device_support": [{"identifiers": [""], "models": {"default": "openai_whisper-tiny", "supported": ["openai_whisper-tiny", "openai_whisper-tiny.en"]}}]})");
  const auto config = Murmel::fetchModelSupportConfig(kRepo, dir.path(), std::nullopt, "config.json", hub.baseUrl());
  EXPECT_EQ(config.repoName(), "other");
  EXPECT_EQ(Murmel::recommendedRemoteModels(kRepo, dir.path(), std::nullopt, "config.json", hub.baseUrl()).defaultModel,
            "openai_whisper-tiny");
  // openai_whisper-tiny.en fits both patterns yet is listed once.
  EXPECT_EQ(Murmel::fetchAvailableModels(kRepo, {"*tiny*", "*.en"}, dir.path(), std::nullopt, "config.json", hub.baseUrl()),
            (std::vector<std::string>{"openai_whisper-tiny", "openai_whisper-tiny.en"}));
  // The folder still holds the good file from the earlier calls, so the fallback also shows that
  // an old download does not stand in for a broken new one.
  hub.addFile(kRepo, "config.json", "not json");
  EXPECT_EQ(Murmel::fetchModelSupportConfig(kRepo, dir.path(), std::nullopt, "config.json", hub.baseUrl()).repoName(),
            "murmel-coreml-fallback");
}

// Audio of one window exactly is transcribed whole; one sample more is chunked at silences.
TEST(Murmel, OnlyAudioLongerThanAWindowIsChunked) {
  MurmelConfig c;
  c.modelFolder = toneFolder();
  auto murmel = Murmel::create(c);
  DecodingOptions chunked;
  chunked.chunkingStrategy = ChunkingStrategy::vad;
  // The boundary is taken from the loaded extractor, with the default used when it reports no
  // window size.
  const auto window = murmel->featureExtractor()->windowSamples().value_or(Constants::defaultWindowSamples);
  quillory::ScopedLogCapture capture;
  // Chunking is observed through its log message, which the test looks for with the level at
  // debug.
  Logging::setLevel(LogLevel::debug);
  for (const auto& [samples, chunks] : {std::pair{window, false}, {window + 1, true}}) {
    // Without this, messages from an earlier pass would count for the next.
    capture.sink().clear();
    murmel->transcribe(std::vector<float>(static_cast<std::size_t>(samples), 0.0f), chunked);
    bool found = false;
    for (const auto& m : capture.sink().messages()) found |= m.rfind("Found ", 0) == 0 && m.find("VAD chunks") != std::string::npos;
    EXPECT_EQ(found, chunks) << samples;
  }
  Logging::setLevel(LogLevel::info);
}

TEST(Murmel, LocalFolderSetUpAndItsFailures) {
  quillory::files::PrivateTempDir dir{"murmel-local"};
  MurmelConfig c;
  c.modelFolder = toneFolder();
  auto murmel = Murmel::create(c);  // load is unset: a model folder loads
  EXPECT_EQ(murmel->modelState(), ModelState::loaded);
  // 2.5 seconds of silence and an empty array: the empty one still takes its place in the result.
  const auto batch = murmel->transcribe(std::vector<std::vector<float>>{std::vector<float>(40000, 0.0f), {}});
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_TRUE(batch[0].has_value());
  // Two arrays but a single options entry give one result, so the shorter list sets the count
  // here.
  EXPECT_EQ(murmel->transcribeWithOptions({{}, {}}, {std::nullopt}, std::nullopt).size(), 1u);

  // Long audio with chunking at silences: the chunks' results come back on the whole timeline.
  DecodingOptions chunked;
  chunked.chunkingStrategy = ChunkingStrategy::vad;
  // Forty seconds exceed Whisper's 30-second window, and the long silence between the tones leaves
  // room to cut.
  const auto long40 = testing::toneAudio(40, {{400, 2.0f, 3.0f}, {800, 33.0f, 34.0f}});
  const auto results = murmel->transcribe(long40, chunked);
  ASSERT_GE(results.size(), 2u);
  EXPECT_EQ(results[0]->text(), "hello");
  ASSERT_TRUE(results[1]->seekTime());
  EXPECT_GT(*results[1]->seekTime(), 15.0f);
  // A window with one timestamped run is one segment from the window's start to its last timestamp.
  EXPECT_FLOAT_EQ(results[1]->segments().front().start, *results[1]->seekTime());
  // The end is on the whole timeline: were the chunk to start at 20 s, its own last timestamp
  // would be 14 s. The tolerance of 0.1 is five time tokens of 0.02 s.
  EXPECT_NEAR(results[1]->segments().front().end, 34.0, 0.1);
  EXPECT_EQ(results[1]->text(), "world");

  // Prewarming loads each model once and drops it; a later load keeps them.
  MurmelConfig later;
  later.modelFolder = toneFolder();
  // An explicit false overrides the loading that a model folder otherwise brings, leaving
  // prewarming as the first step.
  later.load = false;
  auto warm = Murmel::create(later);
  std::vector<ModelState> moves;
  warm->modelStateCallback = [&](std::optional<ModelState>, ModelState s) { moves.push_back(s); };
  warm->prewarmModels();
  EXPECT_FALSE(warm->textDecoder()->logitsSize());
  warm->loadModels();
  EXPECT_EQ(moves, (std::vector<ModelState>{ModelState::prewarming, ModelState::prewarmed, ModelState::loading, ModelState::loaded}));
  EXPECT_EQ(warm->textDecoder()->logitsSize(), 51865);
  EXPECT_GT(warm->currentTimings().decoderSpecializationTime, 0);
  EXPECT_GE(warm->currentTimings().modelLoading, warm->currentTimings().prewarmLoadTime);
  // Timings last through prewarming and loading until this call resets them, so the checks on them
  // come first.
  warm->clearState();
  EXPECT_EQ(warm->currentTimings(), TranscriptionTimings{});

  MurmelConfig none;
  none.download = false;
  none.load = false;
  auto empty = Murmel::create(none);
  try {
    empty->loadModels();
    FAIL();
  } catch (const WhisperError& error) {
    EXPECT_EQ(error.message(), "Model folder is not set.");
  }
  // The state moves to loading before the folder is checked, and the throw does not move it back.
  // Callers learn of the failure from the exception, not from the state.
  EXPECT_EQ(empty->modelState(), ModelState::loading);

  MurmelConfig missing;
  // The folder exists but is empty, so set-up accepts it and the load fails on the mel spectrogram
  // model.
  missing.modelFolder = dir.path();
  try {
    Murmel::create(missing);
    FAIL();
  } catch (const WhisperError& error) {
    EXPECT_EQ(error.message(), "Model file not found at " + (dir.path() / "MelSpectrogram.mlmodelc").string());
  }
}

}  // namespace
}  // namespace murmel
