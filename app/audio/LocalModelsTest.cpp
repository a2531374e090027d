/*
 * Tests the model catalogue, the blank-second count, the two engines and the model store, using
 * package doubles in place of real speech models. The doubles write small files where real
 * downloads would go, count loads and can hold a download open. Store tests use real worker
 * threads and a private temporary folder; results reach the test only when it runs the posted
 * work, which is why states can be checked before and after. Progress by timer follows a virtual
 * scheduler.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <thread>

#include "app/audio/AudioTestSupport.h"
#include "app/audio/DecodedSpan.h"
#include "app/audio/LocalModelStore.h"
#include "app/audio/LocalSpeechModel.h"
#include "app/audio/OnDeviceEngines.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

// Whisper package double: a pipeline per folder, scripted results, counted loads.
struct FakeWhisper final : WhisperPackage {
  // Keeps no state of its own: calls are recorded in the owning package, so a test can inspect
  // them across several pipelines. The package has to outlive the pipelines it handed out.
  struct Pipeline final : WhisperPipeline {
    FakeWhisper& owner;
    explicit Pipeline(FakeWhisper& o) : owner(o) {}
    bool hasTokenizer() const override { return owner.tokenizer; }
    // Returns the same tokens for any text. The middle one equals specialTokenBegin(), so the
    // engine has to filter it out and pass on only 7 and 9.
    std::vector<int> encode(const std::string& text) const override {
      owner.encoded.push_back(text);
      return {7, 50257, 9};
    }
    int specialTokenBegin() const override { return 50257; }
    std::vector<WhisperResult> transcribe(const std::string&, const WhisperDecodingOptions& options) override {
      owner.options.push_back(options);
      std::lock_guard lock(owner.mutex);
      auto next = owner.results.front();
      // The last scripted result stays in the queue and repeats, so a single entry serves any
      // number of calls. The queue must never be set to empty, because front() is read
      // unconditionally.
      if (owner.results.size() > 1) owner.results.pop_front();
      return next;
    }
  };
  std::shared_ptr<WhisperPipeline> load(const fs::path& folder, const fs::path&) override {
    // Counts before the scripted failure, so failed attempts are included in loads.
    ++loads;
    if (!loadError.empty()) throw std::runtime_error(loadError);
    loadedFolders.push_back(folder);
    return std::make_shared<Pipeline>(*this);
  }
  void download(const std::string& variant, const fs::path& base, const std::string& repository,
                std::function<void(double)> progress, std::stop_token stop) override {
    // Builds the same path that LocalModelStore::modelFolder() expects, or the store would not
    // find the download.
    fs::path folder = base / "models" / repository / variant;
    fs::create_directories(folder / "AudioEncoder.mlmodelc");
    std::ofstream(folder / "AudioEncoder.mlmodelc" / "model.onnx") << std::string(5000, 'x');
    // Reported after the files are written, so a test that sees 0.5 knows there is something on
    // disk to clean up.
    progress(0.5);
    while (holdDownload && !stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (stop.stop_requested()) {
      // Counted before the throw, so a test can tell that the worker really noticed the stop and
      // did not just run to its end.
      stoppedDownloads++;
      throw std::runtime_error("cancelled");
    }
    progress(1.0);
  }
  std::mutex mutex;
  std::deque<std::vector<WhisperResult>> results{{WhisperResult{"hello", {}}}};
  std::string loadError;
  bool tokenizer = true;
  // Set by the test while a worker reads it, hence atomic; the counters below are shared in the
  // same way.
  std::atomic<bool> holdDownload{false};
  std::atomic<int> stoppedDownloads{0};
  std::atomic<int> loads{0};
  std::vector<fs::path> loadedFolders;
  std::vector<std::string> encoded;
  std::vector<WhisperDecodingOptions> options;
};

struct FakeParakeet final : ParakeetPackage {
  struct Recognizer final : ParakeetRecognizer {
    // The padding shows that the engine trims the text before it is handed out.
    std::string transcribe(const fs::path&) override { return "  parakeet text \n"; }
  };
  std::shared_ptr<ParakeetRecognizer> load(const fs::path&) override {
    ++loads;
    return std::make_shared<Recognizer>();
  }
  void download(const fs::path& folder, std::stop_token stop) override {
    fs::create_directories(folder / "Encoder.mlmodelc");
    std::ofstream(folder / "Encoder.mlmodelc" / "model.onnx") << std::string(5000, 'x');
    // Set only once the model file is complete, so a test that waits for it can measure a size. On
    // a stop this double returns normally instead of throwing.
    started = true;
    while (hold && !stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::atomic<int> loads{0};
  std::atomic<bool> hold{false};
  std::atomic<bool> started{false};
};

TEST(LocalSpeechModel, CatalogueRowsAndCaptions) {
  auto rows = LocalSpeechModel::catalog();
  ASSERT_EQ(rows.size(), 6u);
  std::vector<std::string> sizes;
  for (const auto& row : rows) sizes.push_back(LocalSpeechModel::sizeText(row));
  // Fixes the order of the catalogue as well as the size format; the checks below rely on row 3
  // being the English one.
  EXPECT_EQ(sizes, (std::vector<std::string>{"76.6 MB", "146.7 MB", "486.5 MB", "607.1 MB", "645.7 MB", "1.64 GB"}));
  EXPECT_EQ(rows[3].coverage, LocalSpeechModel::Coverage::English);
  EXPECT_EQ(LocalSpeechModel::coverageTitle(rows[3].coverage), "English only");
  EXPECT_EQ(LocalSpeechModel::find("openai_whisper-base")->title, "Base");
  // None of these has a row: the Parakeet model is handled outside the catalogue, and the last id
  // shows that upper and lower case matter.
  for (const char* id : {"apple", "parakeet-tdt-0.6b-v3", "OpenAI_whisper-base"}) EXPECT_FALSE(LocalSpeechModel::find(id)) << id;

  struct {
    std::int64_t bytes;
    const char* text;
  } totals[] = {{0, "0 KB"}, {1, "1 byte"}, {532, "532 bytes"}, {12'400, "12 KB"}, {3'450'000, "3.5 MB"},
                {2'500'000'000, "2.50 GB"}};
  // Units are steps of 1000, with no decimals for KB, one for MB and two for GB: 12,400 gives "12
  // KB" and 3,450,000 gives "3.5 MB".
  for (auto t : totals) EXPECT_EQ(byteCountText(t.bytes, false), t.text);
}

// A span without text counts when its fourth value is below 0.6 and it lasts at least 2 s, so 3 to
// 5 counts and 3 to 4.99 does not. Time after the last span follows the same minimum: 12.5 - 10
// gives 2.5, but 11.9 - 10 gives 0. With no spans the whole duration is judged, and without a
// duration there is no tail to add.
TEST(DecodedSpan, BlankSeconds) {
  auto span = [](double start, double end, std::string text, double p) { return DecodedSpan{start, end, text, p}; };
  struct {
    std::vector<DecodedSpan> spans;
    std::optional<double> duration;
    double blank;
  } cases[] = {
      {{span(3, 5, " ", 0.59)}, std::nullopt, 2.0},
      {{span(3, 5, " ", 0.6)}, std::nullopt, 0},
      {{span(3, 4.99, "", 0.1)}, std::nullopt, 0},
      {{span(5, 3, "", 0.1)}, std::nullopt, 0},
      {{span(0, 10, "words", 0.1)}, 12.5, 2.5},
      {{span(0, 10, "words", 0.1)}, 11.9, 0},
      {{}, 3.0, 3.0},
      {{}, 1.5, 0},
      {{}, std::nullopt, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(DecodedSpan::blankSeconds(c.spans, c.duration), c.blank);
}

TEST(OnDeviceEngines, WhisperReusesItsPipelineAndBuildsOptions) {
  auto package = std::make_shared<FakeWhisper>();
  WhisperEngine engine(package);
  package->results = {{WhisperResult{"one ", {{0, 3, "one", 0.1f}}}, WhisperResult{" two", {{3, 6, "", 0.1f}}}}};
  auto first = engine.transcribe("take.wav", "/m/a", "/m", "auto", std::nullopt, 6.0);
  auto& transcription = std::get<WhisperEngine::Transcription>(first);
  EXPECT_EQ(transcription.text, "one   two");  // joined with one space, only the ends trimmed
  // The second result has an empty span from 3 to 6. It reaches the end of the 6 s recording, so
  // no tail is added to its 3 s.
  EXPECT_DOUBLE_EQ(transcription.blankSeconds, 3.0);
  // Only "auto" in lower case asks for detection, and then no language is passed. "Auto" further
  // down is treated as the name of a language.
  EXPECT_TRUE(package->options[0].detectLanguage);
  EXPECT_FALSE(package->options[0].language);
  EXPECT_FALSE(package->options[0].promptTokens);

  engine.transcribe("take.wav", "/m/a", "/m", "Auto", std::string("   "), 6.0);
  EXPECT_EQ(package->options[1].language, "Auto");
  EXPECT_FALSE(package->options[1].detectLanguage);
  EXPECT_EQ(package->encoded.back(), " ");  // a prompt of spaces is not empty
  EXPECT_EQ(package->options[1].promptTokens, (std::vector<int>{7, 9}));
  // The second call used the same folder, so the pipeline was reused; another folder below causes
  // a second load.
  EXPECT_EQ(package->loads, 1);

  engine.transcribe("take.wav", "/m/b", "/m", "en", std::nullopt, 6.0);
  EXPECT_EQ(package->loads, 2);
  EXPECT_EQ(engine.loadedFolder(), fs::path("/m/b"));

  package->results = {{WhisperResult{"  \n", {}}}};
  // Text that is blank after trimming is an error, not an empty transcript.
  EXPECT_EQ(std::get<AudioError>(engine.transcribe("t", "/m/b", "/m", "en", std::nullopt, 1)), AudioError::emptyRecording());

  package->loadError = "missing AudioEncoder";
  // The folder differs from the loaded one, which forces a load that fails with the scripted
  // message.
  auto failed = engine.transcribe("t", "/m/c", "/m", "en", std::nullopt, 1);
  EXPECT_EQ(std::get<AudioError>(failed).description(), "Could not load the downloaded model: missing AudioEncoder");
  EXPECT_EQ(engine.loadedFolder(), fs::path("/m/b"));  // a failed load keeps the previous set
}

// The package for builds without an engine fails on loading, and the engine wraps its reason like
// any other load error.
TEST(OnDeviceEngines, UnavailablePackagesSaySo) {
  WhisperEngine whisper(unavailableWhisperPackage());
  EXPECT_EQ(std::get<AudioError>(whisper.makePipeline("/f", "/b")).description(),
            "Could not load the downloaded model: This build has no on-device Whisper engine.");
}

class ModelStoreTest : public ::testing::Test {
 protected:
  // Turns the asynchronous call into a direct one by running posted work until the result is
  // there. The file is never opened, because the doubles ignore its path.
  LocalModelStore::Transcribed transcribe(const std::string& id, double duration = 10) {
    std::optional<LocalModelStore::Transcribed> result;
    store.transcribe("take.wav", id, "en", std::nullopt, duration,
                     [&](LocalModelStore::Transcribed r) { result = std::move(r); });
    EXPECT_TRUE(work.runUntil([&] { return result.has_value(); }));
    return result.value_or(AudioError::cancelled());
  }
  // An empty folder with the right ending is enough, since the store goes by the name. The store
  // is not refreshed, so isInstalled() stays false, yet transcribe() finds the model.
  void install(const std::string& id) {
    fs::create_directories(*store.modelFolder(id) / "TextDecoder.mlmodelc");
  }

  files::PrivateTempDir dir;
  VirtualScheduler scheduler;
  testing::PostedWork work;
  std::shared_ptr<FakeWhisper> whisper = std::make_shared<FakeWhisper>();
  std::shared_ptr<FakeParakeet> parakeet = std::make_shared<FakeParakeet>();
  // Declared after the folder, the scheduler, the posted work and the packages, so it is destroyed
  // before them and its workers end while those still exist.
  LocalModelStore store{scheduler, work.poster(), whisper, parakeet, dir.path() / "Models"};
  LocalSpeechModel tiny = *LocalSpeechModel::find("openai_whisper-tiny");
};

TEST_F(ModelStoreTest, DownloadShowsProgressInstallsAndCounts) {
  EXPECT_EQ(store.totalSizeText(), "0 KB");
  store.download(tiny);
  // The entry exists as soon as download() returns, and it is still 0 because reports wait until
  // the test runs the posted work.
  EXPECT_EQ(store.downloading().at(tiny.id), 0);
  store.download(tiny);  // already running: nothing
  ASSERT_TRUE(work.runUntil([&] { return store.isInstalled(tiny.id); }));
  EXPECT_TRUE(store.downloading().empty());
  // More than the 5000 bytes written, because sizes are counted in allocated blocks and include
  // the folders.
  EXPECT_GT(store.installed().at(tiny.id), 5000);
  EXPECT_GE(store.totalBytes(), store.installed().at(tiny.id));
  EXPECT_EQ(*store.modelFolder(tiny.id), dir.path() / "Models/models/Halvane/murmel-coreml/openai_whisper-tiny");
  store.download(tiny);  // installed: nothing
  EXPECT_TRUE(store.downloading().empty());

  store.remove(tiny.id);
  EXPECT_FALSE(store.isInstalled(tiny.id));
  EXPECT_FALSE(fs::exists(*store.modelFolder(tiny.id)));
}

TEST_F(ModelStoreTest, ABrokenDownloadIsRemovedAndReported) {
  // The download itself succeeds; the failure comes from the trial load afterwards, and even then
  // the complete files must go.
  whisper->loadError = "no tokenizer.json";
  store.download(tiny);
  ASSERT_TRUE(work.runUntil([&] { return store.downloading().empty(); }));
  EXPECT_EQ(store.failures().at(tiny.id), "Could not load the downloaded model: no tokenizer.json");
  EXPECT_FALSE(fs::exists(*store.modelFolder(tiny.id)));
  whisper->loadError.clear();
  store.download(tiny);  // a new start clears the failure
  EXPECT_EQ(store.failures().count(tiny.id), 0u);
  ASSERT_TRUE(work.runUntil([&] { return store.isInstalled(tiny.id); }));
}

TEST_F(ModelStoreTest, CancellingLeavesNothing) {
  whisper->holdDownload = true;
  store.download(tiny);
  // Waits until the worker has written its files and is being held, so the cancel hits a download
  // that is really under way.
  ASSERT_TRUE(work.runUntil([&] { return store.downloading().count(tiny.id) && store.downloading().at(tiny.id) == 0.5; }));
  store.cancelDownload(tiny.id);
  EXPECT_TRUE(store.downloading().empty());
  // Leaves the stopped worker 100 ms to end and its late report time to run, since that report
  // might otherwise bring back files or a failure.
  work.runUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(*store.modelFolder(tiny.id)));
  EXPECT_TRUE(store.failures().empty());
}

TEST_F(ModelStoreTest, DestroyingTheStoreStopsAndAwaitsItsDownloads) {
  // The double would hold for good without a stop request, so the test finishes only if the
  // destructor sends one.
  whisper->holdDownload = true;
  auto other = std::make_unique<LocalModelStore>(scheduler, work.poster(), whisper, parakeet, dir.path() / "Other");
  other->download(tiny);
  ASSERT_TRUE(work.runUntil([&] { return other->downloading().at(tiny.id) == 0.5; }));
  other.reset();
  // Checked straight after the reset: the destructor must have waited for the worker, or the count
  // could still be 0.
  EXPECT_EQ(whisper->stoppedDownloads, 1);
  work.drain();  // the download's last report finds no store
}

TEST_F(ModelStoreTest, ParakeetDownloadEstimatesProgressFromTheDisk) {
  // Built by hand because the catalogue has no such row. Its size of 1,000,000 makes the 5000-byte
  // file a share just above 0.005.
  LocalSpeechModel row{LocalModelStore::kParakeetId, "Parakeet", "", 1'000'000, LocalSpeechModel::Coverage::European, "", LocalSpeechModel::Engine::Parakeet};
  parakeet->hold = true;
  store.download(row);
  ASSERT_TRUE(work.runUntil([&] { return parakeet->started.load(); }));
  EXPECT_EQ(store.downloading().at(row.id), 0);
  // Half a second is the interval of the progress timer, so this runs exactly the first
  // measurement.
  scheduler.advance(Seconds(0.5));
  double measured = store.downloading().at(row.id);
  EXPECT_GT(measured, 0.005);  // the bytes on disk against the catalogue size
  EXPECT_LT(measured, 0.99);
  parakeet->hold = false;
  ASSERT_TRUE(work.runUntil([&] { return store.downloading().empty(); }));
  EXPECT_TRUE(store.failures().empty());
  EXPECT_TRUE(LocalModelStore::hasCompiledModel(dir.path() / "Models/parakeet/parakeet-tdt-0.6b-v3"));
  EXPECT_TRUE(store.isInstalled(row.id));  // without a catalogue row
  const int verified = parakeet->loads;  // the download's check loaded one set, not kept
  store.prepare(row.id);
  // One load more than the check made, which shows that prepare() loads by itself.
  ASSERT_TRUE(work.runUntil([&] { return parakeet->loads == verified + 1; }));
  EXPECT_EQ(std::get<std::string>(transcribe(row.id)), "parakeet text");
  EXPECT_EQ(parakeet->loads, verified + 1);  // the take used the set loaded ahead
  store.prepare("openai_whisper-tiny");        // not installed: nothing
}

TEST_F(ModelStoreTest, TranscriptionNeedsTheModelOnDisk) {
  EXPECT_EQ(std::get<AudioError>(transcribe(tiny.id)).description(),
            "That model is not downloaded. Choose one in Settings › On-device models.");
  EXPECT_FALSE(store.modelFolder("../../etc"));
  // An id that gives no folder is answered with the same message as a model that is not there.
  EXPECT_EQ(std::get<AudioError>(transcribe("../x")).description(),
            "That model is not downloaded. Choose one in Settings › On-device models.");
}

TEST_F(ModelStoreTest, BlankSecondsAreTriedOnceMore) {
  // Once is enough for all cases, since transcribing does not change the folder.
  install(tiny.id);
  auto blank = [](double seconds, std::string text) {
    // One empty span of `seconds` at the start, then text up to the end of a 20 s recording.
    return std::vector<WhisperResult>{WhisperResult{text, {{0, float(seconds), "", 0.1f}, {float(seconds), 20, text, 0.1f}}}};
  };
  // With 4.0 and then 2.6 blank seconds the smaller value is reported, rounded to 3. Two attempts
  // of 2.5 also give 3, because halves round up. The spans reach the full 20 s, so no tail adds to
  // the count.
  struct Case {
    std::vector<std::vector<WhisperResult>> attempts;
    std::string expected;
  } cases[] = {
      {{blank(0, "first")}, "first"},
      {{blank(3.0, "first"), blank(0, "second")}, "second"},
      {{blank(4.0, "a"), blank(2.6, "b")}, "3 seconds of this recording came back blank"},
      {{blank(2.0, "a"), blank(2.0, "b")}, "2 seconds of this recording came back blank"},
      {{blank(2.5, "a"), blank(2.5, "b")}, "3 seconds of this recording came back blank"},
  };
  for (const Case& c : cases) {
    {
      std::lock_guard lock(whisper->mutex);
      // Also replaces the last result of the case before, which the double keeps for repeating.
      whisper->results.assign(c.attempts.begin(), c.attempts.end());
    }
    auto result = transcribe(tiny.id, 20);
    std::string text = std::holds_alternative<std::string>(result) ? std::get<std::string>(result)
                                                                   : std::get<AudioError>(result).description();
    // Only the beginning is compared, because the error message goes on with advice after the part
    // listed in the case.
    EXPECT_EQ(text.substr(0, c.expected.size()), c.expected);
  }
}

}  // namespace
}  // namespace quillory
