// Loading through the model hub: the repository folder, the second-generation encoder and the
// cached older encoder when that download fails, against the mock hub serving the tone models.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/files/AtomicFile.h"
#include "platform/log/Logger.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/runtime/DownloadError.h"
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;

// Published whole as the hub's repository; its subfolders are also copied straight into the cache
// to stand for earlier downloads.
const fs::path englishToneRoot = fs::path(QUILLORY_FIXTURES) / "onnx" / "nemotron-tone";
constexpr std::string_view englishToneRepo = "Tarnvale/nemotron-speech-streaming-en-0.6b-coreml";

// Feeds all the audio at once and lets finish run the whole chunks and the padded rest. The text
// it returns shows that the loaded models work together, which the file checks alone cannot.
std::string transcribe(StreamingNemotronAsrManager& manager) {
  const auto samples = testing::speak({{testing::hello, 2, 4}, {testing::wor, 6, 4}, {testing::ld, 10, 3}}, 32000);
  AudioPcmBuffer buffer(AudioFormat::monoFloat(16000), static_cast<std::int64_t>(samples.size()));
  buffer.setFrameLength(static_cast<std::int64_t>(samples.size()));
  std::memcpy(buffer.floatChannel(0), samples.data(), samples.size() * sizeof(float));
  manager.appendAudio(buffer);
  return manager.finish();
}

// Compares whole messages, so any change to the wording of a log line has to be made in these
// tests as well.
bool wasLogged(quillory::ScopedLogCapture& log, const std::string& message) {
  const auto messages = log.sink().messages();
  return std::find(messages.begin(), messages.end(), message) != messages.end();
}

TEST(StreamingNemotronModelDownload, FetchesTheFolderAndTheSecondGenerationEncoder) {
  tonetest::ToneModelHub hub;
  hub.publish(englishToneRepo, englishToneRoot);
  // Must exist before the load, whose messages the checks below look for.
  quillory::ScopedLogCapture log;
  std::vector<double> fractions;
  StreamingNemotronAsrManager manager(std::nullopt, NemotronChunkSize::ms560);
  manager.loadModels(hub.cache(), std::nullopt, [&](const DownloadProgress& p) { fractions.push_back(p.fractionCompleted); });

  const auto folder = hub.cache() / "nemotron-streaming" / "560ms";
  // The hub offers the newer encoder in a folder of its own, encoder-v2, but in the cache it
  // belongs under encoder. The next check makes sure that the hub's folder name does not appear
  // there.
  EXPECT_TRUE(fs::exists(folder / "encoder" / "encoder_int8_v2.mlmodelc" / "model.onnx"));
  EXPECT_FALSE(fs::exists(folder / "encoder-v2"));
  EXPECT_TRUE(wasLogged(log, "Downloading encoder/encoder_int8_v2.mlmodelc for 560 ms..."));
  EXPECT_TRUE(wasLogged(log, "Loaded Nemotron streaming models (encoder v2, fused decoder_joint, 560 ms chunks)"));
  // The folder reports in the first half, the encoder in the second.
  ASSERT_FALSE(fractions.empty());
  for (double f : fractions) EXPECT_TRUE(f >= 0 && f <= 1) << f;
  // Exact comparison works here because 0.5 and 1.0 have exact binary values. The 0.5 marks the
  // point where the folder is done and the encoder begins.
  EXPECT_NE(std::find(fractions.begin(), fractions.end(), 0.5), fractions.end());
  EXPECT_EQ(fractions.back(), 1.0);
  EXPECT_EQ(transcribe(manager), "hello world");

  // Present now: a second load downloads nothing more and reports nothing of an encoder.
  fractions.clear();
  // A new manager on the same cache, so that the silence below comes from the files on disk and
  // not from models still held in memory.
  StreamingNemotronAsrManager again(std::nullopt, NemotronChunkSize::ms560);
  again.loadModels(hub.cache(), std::nullopt, [&](const DownloadProgress& p) { fractions.push_back(p.fractionCompleted); });
  EXPECT_TRUE(fractions.empty());
  EXPECT_EQ(transcribe(again), "hello world");
}

TEST(StreamingNemotronModelDownload, KeepsTheCachedOlderEncoderWhenTheNewOneCannotBeFetched) {
  tonetest::ToneModelHub hub;
  hub.publish(englishToneRepo, englishToneRoot);
  // Requests that match encoder-v2 get a 404, while the rest of the repository is still served.
  // The rule also applies to the second load at the end.
  hub.hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", "encoder-v2"}, {"status", 404}}})}});
  const auto folder = hub.cache() / "nemotron-streaming" / "1120ms";
  // A recursive copy creates the target folder itself but not its parents.
  fs::create_directories(folder.parent_path());
  fs::copy(englishToneRoot / "nemotron_coreml_1120ms", folder, fs::copy_options::recursive);

  quillory::ScopedLogCapture log;
  StreamingNemotronAsrManager manager(std::nullopt, NemotronChunkSize::ms1120);
  manager.loadModels(hub.cache(), std::nullopt, {});
  const auto messages = log.sink().messages();
  // The text in the brackets is the reason for the failure, so only the parts around it are
  // compared.
  EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                         [](const std::string& m) {
                           return m.starts_with("Could not download encoder/encoder_int8_v2.mlmodelc (") &&
                                  m.ends_with("); keeping the cached encoder/encoder_int8.mlmodelc");
                         }),
            messages.end());
  // The version in this line tells which encoder was loaded: v1 is the cached one.
  EXPECT_TRUE(wasLogged(log, "Loaded Nemotron streaming models (encoder v1, fused decoder_joint, 1120 ms chunks)"));
  EXPECT_EQ(transcribe(manager), "hello world");

  // Without an older encoder to fall back on, the failure is the caller's.
  fs::remove_all(folder / "encoder");
  StreamingNemotronAsrManager without(std::nullopt, NemotronChunkSize::ms1120);
  // The kind and the full message are both checked; the message has to name the repository and the
  // folder that was refused.
  EXPECT_THAT([&] { without.loadModels(hub.cache(), std::nullopt, {}); },
              quillory::testing::throwsError<DownloadError>(
                  DownloadError::Kind::hubRefused,
                  std::string(englishToneRepo) + " or its folder encoder-v2/1120ms was not found on the hub."));
}

// A first download cut off early leaves metadata.json beside missing or partial models: the next
// load fetches what the folder lacks instead of taking the folder as cached.
TEST(StreamingNemotronModelDownload, MendsAFolderACutOffDownloadLeft) {
  // Each damage function gets the path of a model folder that does not exist yet, though its
  // parent does, and leaves it in one broken state.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"only metadata.json",
       [](const fs::path& folder) {
         // Copying a single file does not create its folder, unlike the recursive copies in the
         // other cases.
         fs::create_directories(folder);
         fs::copy(englishToneRoot / "nemotron_coreml_560ms" / "metadata.json", folder / "metadata.json");
       }},
      {"no metadata.json",
       [](const fs::path& folder) {
         fs::copy(englishToneRoot / "nemotron_coreml_560ms", folder, fs::copy_options::recursive);
         // All the models are there, so this case covers a folder that lacks nothing but its
         // description.
         fs::remove(folder / "metadata.json");
       }},
      {"a partial decoder",
       [](const fs::path& folder) {
         fs::copy(englishToneRoot / "nemotron_coreml_560ms", folder, fs::copy_options::recursive);
         // The decoder folder still exists but has no model.onnx, so a check for the folder alone
         // would take it as complete.
         fs::rename(folder / "decoder.mlmodelc" / "model.onnx", folder / "decoder.mlmodelc" / "model.onnx.partial");
       }},
  };
  for (const auto& c : cases) {
    // Adds the name of the case to any failure inside the loop.
    SCOPED_TRACE(c.name);
    tonetest::ToneModelHub hub;
    hub.publish(englishToneRepo, englishToneRoot);
    const auto folder = hub.cache() / "nemotron-streaming" / "560ms";
    fs::create_directories(folder.parent_path());
    // Runs before the manager loads, so the load finds the broken folder already in the cache.
    c.damage(folder);
    quillory::ScopedLogCapture log;
    StreamingNemotronAsrManager manager(std::nullopt, NemotronChunkSize::ms560);
    manager.loadModels(hub.cache(), std::nullopt, {});
    EXPECT_TRUE(fs::exists(folder / "decoder.mlmodelc" / "model.onnx"));
    EXPECT_TRUE(fs::exists(folder / "metadata.json"));
    // Fetched before the first load, not repaired after a failed one.
    for (const auto& message : log.sink().messages()) EXPECT_FALSE(message.starts_with("First load failed")) << message;
    // Shows that the fetched files work with those that were already there.
    EXPECT_EQ(transcribe(manager), "hello world");
  }
}

}  // namespace
}  // namespace sonwick
