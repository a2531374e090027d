// The program dictating through its on-device route with a Whisper model folder: the tone set of
// tools/make_whisper_tone_models.py sits in the program's model folder, tones are played into
// the sound server while a take runs, and the pasted text is the tones' words.
#include <gtest/gtest.h>

#include <fstream>

#include "app/main/ProgramDictation.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/text/Unicode.h"
#include "speech/audio/TestAudio.h"
#include "tests/support/TestEnvironment.h"
#include "whisper/pipeline/ToneModels.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

class WhisperDictationDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override {
    ASSERT_EQ(start(), "");
    editor.setText("");
    testing::pumpEvents(0.2);
  }
  files::PrivateTempDir dir{"quillory-whisper-desktop"};
};

TEST_F(WhisperDictationDesktopTest, TheProgramDictatesToneWordsWithWhisper) {
  testing::ScopedHome home;
  fs::create_directories(paths::appConfigDir());
  std::ofstream(paths::appConfigDir() / "settings.json")
      << R"({"transcriptionRoute": "local", "localModelID": "openai_whisper-tiny", "language": "en",)"
      << R"( "hasCompletedOnboarding": true})";
  const fs::path models = paths::appDataDir() / "Models" / "models" / "Halvane" / "murmel-coreml" / "openai_whisper-tiny";
  fs::create_directories(models.parent_path());
  fs::copy(murmel::testing::toneFolder(), models, fs::copy_options::recursive);
  std::vector<std::int16_t> pcm;
  // The tone model's segments cover only the tones, and the engine counts a silent tail of 2 s or
  // more after the last segment as speech that came back blank (and then refuses the take): the
  // last tone lasts until shortly before the file ends.
  for (float s : murmel::testing::toneAudio(4, {{400, 0.5f, 1.5f}, {800, 2.0f, 3.8f}})) {
    pcm.push_back(static_cast<std::int16_t>(s * 32767));
  }
  const fs::path take = dir.path() / "tones.wav";
  sonwick::testaudio::writeWav(take, 16000, 1, pcm);
  testing::ScopedEnv registry{"REGISTRY_URL", "http://127.0.0.1:9"};  // nothing to fetch: the folder is complete

  QProcess program;
  ASSERT_EQ(testing::startProgram(program), "");
  ASSERT_EQ(testing::dictateThroughTheSoundServer(*this, take), "");

  EXPECT_TRUE(testing::waitUntil([&] { return !text::trimmed(editor.text()).empty(); }, 40))
      << "nothing arrived in the editor";
  EXPECT_EQ(text::trimmed(editor.text()), "hello world");

  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

}  // namespace
}  // namespace quillory
