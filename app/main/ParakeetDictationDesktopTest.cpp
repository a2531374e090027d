// The program dictating through its on-device route with a Parakeet model set: the tone model set
// of tools/make_parakeet_tone_models.py sits in the program's model folder, tone "words" are
// played into the sound server while a take runs, and the pasted text is the tones' token text.
#include <gtest/gtest.h>

#include <fstream>

#include "app/main/ProgramDictation.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/audio/TestAudio.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;
using namespace sonwick::testing;

class ParakeetDictationDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override {
    ASSERT_EQ(start(), "");
    editor.setText("");
    testing::pumpEvents(0.2);
  }
  files::PrivateTempDir dir{"quillory-parakeet-desktop"};
};

TEST_F(ParakeetDictationDesktopTest, TheProgramDictatesToneWordsWithParakeet) {
  testing::ScopedHome home;
  fs::create_directories(paths::appConfigDir());
  std::ofstream(paths::appConfigDir() / "settings.json")
      << R"({"transcriptionRoute": "local", "localModelID": "parakeet-tdt-0.6b-v3", "language": "en",)"
      << R"( "hasCompletedOnboarding": true})";
  const fs::path models = paths::appDataDir() / "Models" / "parakeet" / "parakeet-tdt-0.6b-v3";
  fs::create_directories(models.parent_path());
  fs::copy(toneModelFolder(), models, fs::copy_options::recursive);
  std::vector<std::int16_t> pcm;
  for (float s : speak({{hello, 5, 8}, {wor, 20, 8}, {ld, 35, 8}, {period, 50, 6}}, 16000 * 5)) {
    pcm.push_back(static_cast<std::int16_t>(s * 32767));
  }
  const fs::path take = dir.path() / "tones.wav";
  sonwick::testaudio::writeWav(take, 16000, 1, pcm);
  testing::ScopedEnv registry{"REGISTRY_URL", "http://127.0.0.1:9"};  // nothing to fetch: the set is complete

  QProcess program;
  ASSERT_EQ(testing::startProgram(program), "");
  ASSERT_EQ(testing::dictateThroughTheSoundServer(*this, take), "");

  EXPECT_TRUE(testing::waitUntil([&] { return !text::trimmed(editor.text()).empty(); }, 40))
      << "nothing arrived in the editor";
  EXPECT_EQ(text::trimmed(editor.text()), "hello world.");

  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

}  // namespace
}  // namespace quillory
