// The program dictating through its on-device route with a Parakeet model set: the tone model set
// of tools/make_parakeet_tone_models.py sits in the program's model folder, tone "words" are
// played into the sound server while a take runs, and the pasted text is the tones' token text.
#include <gtest/gtest.h>

#include <fstream>

#include "app/main/ProgramDictation.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/TestEnvironment.h"
#include "speech/asr/parakeet/ToneModels.h"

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
  const auto samples = speak({{hello, 5, 8}, {wor, 20, 8}, {ld, 35, 8}, {period, 50, 6}}, 16000 * 5);
  const auto take = testing::dictateWithTheProgram(*this, samples, dir.path() / "tones.wav");
  ASSERT_EQ(take.problem, "");
  EXPECT_EQ(take.text, "hello world.");
}

}  // namespace
}  // namespace quillory
