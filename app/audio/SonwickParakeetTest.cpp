// The Parakeet engine wrapper over the speech package's recogniser, with the tone model set.
#include <gtest/gtest.h>

#include "app/audio/OnDeviceEngines.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/audio/TestAudio.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;
using namespace sonwick::testing;

fs::path writeTake(const fs::path& folder, const std::vector<SpokenTone>& words) {
  std::vector<std::int16_t> pcm;
  for (float s : speak(words, 48000)) pcm.push_back(static_cast<std::int16_t>(s * 32767));
  const fs::path file = folder / "take.wav";
  sonwick::testaudio::writeWav(file, 16000, 1, pcm);
  return file;
}

TEST(SonwickParakeet, TheEngineRecognisesTakesWithOneLoadedModelSet) {
  files::PrivateTempDir dir("parakeet-engine");
  const fs::path folder = dir.path() / "parakeet" / "parakeet-tdt-0.6b-v3";
  fs::create_directories(folder.parent_path());
  fs::copy(toneModelFolder(), folder, fs::copy_options::recursive);
  quillory::testing::ScopedEnv registry{"REGISTRY_URL", "http://127.0.0.1:9"};  // no hub: a complete folder loads as it is

  ParakeetEngine engine(sonwickParakeetPackage());
  const fs::path take = writeTake(dir.path(), {{hello, 5, 6}, {wor, 15, 5}, {ld, 20, 5}, {period, 27, 3}});
  EXPECT_EQ(std::get<std::string>(engine.transcribe(take, folder)), "hello world.");
  const auto first = std::get<std::shared_ptr<ParakeetRecognizer>>(engine.load(folder));
  EXPECT_EQ(std::get<std::string>(engine.transcribe(take, folder)), "hello world.");
  EXPECT_EQ(std::get<std::shared_ptr<ParakeetRecognizer>>(engine.load(folder)), first);  // kept between takes

  const fs::path silent = writeTake(dir.path(), {});
  EXPECT_EQ(std::get<AudioError>(engine.transcribe(silent, folder)), AudioError::emptyRecording());

  // A folder without the models fails with the load message and keeps the loaded set.
  const auto missing = engine.transcribe(take, dir.path() / "empty" / "parakeet-tdt-0.6b-v3");
  EXPECT_EQ(std::get<AudioError>(missing).description().rfind("Could not load the downloaded model: ", 0), 0u);
  EXPECT_EQ(engine.loadedFolder(), folder);
}

}  // namespace
}  // namespace quillory
