// The Whisper engine wrapper over the Murmel facade, with the tone model set.
#include <gtest/gtest.h>

#include "app/audio/OnDeviceEngines.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/audio/TestAudio.h"
#include "whisper/pipeline/ToneModels.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

// Writes the tones as a 16 kHz mono take of 16-bit samples and returns its path. The file name is
// fixed, so a second take needs another folder if the first is to be kept.
fs::path writeWhisperTake(const fs::path& folder, const std::vector<murmel::testing::Tone>& tones, float seconds = 5) {
  std::vector<std::int16_t> pcm;
  // Scaling by 32767 keeps a full-scale 1.0 within 16 bits; 0.5 becomes 16383, as the cast cuts
  // off the fraction.
  for (float s : murmel::testing::toneAudio(seconds, tones)) pcm.push_back(static_cast<std::int16_t>(s * 32767));
  const fs::path file = folder / "take.wav";
  sonwick::testaudio::writeWav(file, 16000, 1, pcm);
  return file;
}

// Follows one engine through a first take, a second with language detection and a failed load,
// checking that the same pipeline serves throughout.
TEST(MurmelWhisper, TheEngineTranscribesTakesWithOneLoadedPipeline) {
  files::PrivateTempDir dir("whisper-engine");
  const fs::path folder = dir.path() / "models" / "Halvane" / "murmel-coreml" / "openai_whisper-tiny";
  // The recursive copy creates the last folder but not its parents, so these must exist first.
  fs::create_directories(folder.parent_path());
  fs::copy(murmel::testing::toneFolder(), folder, fs::copy_options::recursive);

  WhisperEngine engine(murmelWhisperPackage());
  const fs::path take = writeWhisperTake(dir.path(), {{400, 1.0f, 2.0f}, {800, 3.0f, 4.5f}});
  auto first = engine.transcribe(take, folder, dir.path(), "en", std::nullopt, 5);
  ASSERT_TRUE(std::holds_alternative<WhisperEngine::Transcription>(first)) << std::get<AudioError>(first).description();
  EXPECT_EQ(std::get<WhisperEngine::Transcription>(first).text, "hello world");
  // Loading the same folder again hands out the pipeline that the first take used.
  const auto pipeline = std::get<std::shared_ptr<WhisperPipeline>>(engine.load(folder, dir.path()));
  EXPECT_TRUE(pipeline->hasTokenizer());
  EXPECT_EQ(pipeline->specialTokenBegin(), 50257);
  EXPECT_EQ(pipeline->encode(" hello world").size(), 2u);  // prompts are encoded with the model's tokenizer
  // "auto" detects the language the model favours and still reads the audio.
  auto detected = engine.transcribe(take, folder, dir.path(), "auto", std::nullopt, 5);
  EXPECT_EQ(std::get<WhisperEngine::Transcription>(detected).text, "hello world");
  // Comparing the pointers shows that the model was not loaded a second time.
  EXPECT_EQ(std::get<std::shared_ptr<WhisperPipeline>>(engine.load(folder, dir.path())), pipeline);  // kept between takes

  const auto missing = engine.transcribe(take, dir.path() / "empty", dir.path(), "en", std::nullopt, 5);
  // Finding the text at position 0 makes this a prefix check, as the rest of the message is a path
  // that changes between runs.
  EXPECT_EQ(std::get<AudioError>(missing).description().rfind("Could not load the downloaded model: Model file not found at ", 0),
            0u);
  // The failed load must leave the earlier model in place.
  EXPECT_EQ(engine.loadedFolder(), folder);
}

}  // namespace
}  // namespace quillory
