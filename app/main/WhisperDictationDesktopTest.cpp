// The program dictating through its on-device route with a Whisper model folder: the tone set of
// tools/make_whisper_tone_models.py sits in the program's model folder, tones are played into
// the sound server while a take runs, and the pasted text is the tones' words.
#include <gtest/gtest.h>

#include <fstream>

#include "app/main/ProgramDictation.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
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
  // The tone model's segments cover only the tones, and the engine counts a silent tail of 2 s or
  // more after the last segment as speech that came back blank (and then refuses the take). How
  // long the take goes on after the file has played depends on the load of the machine, so the
  // take is stopped while the last tone still sounds.
  const auto samples = murmel::testing::toneAudio(9, {{400, 0.5f, 1.5f}, {800, 2.0f, 9.0f}});
  const auto take = testing::dictateWithTheProgram(*this, samples, dir.path() / "tones.wav", 5.0);
  ASSERT_EQ(take.problem, "");
  EXPECT_EQ(take.text, "hello world");
}

}  // namespace
}  // namespace quillory
