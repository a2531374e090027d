// The settings file edited by another program while Quillory runs: the change takes effect at
// once (here a new record shortcut), and the program's own later writes keep it.
#include <gtest/gtest.h>

#include <QProcess>
#include <fstream>

#include "app/audio/SpeechFixtures.h"
#include "app/main/ProgramDictation.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

class SettingsFileDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::speak("hello world this is a dictation test", dir.path() / "speech.wav")) << "espeak-ng is needed";
    ASSERT_EQ(start(), "");
    editor.setText("");
  }
  files::PrivateTempDir dir{"quillory-settings-file"};
};

TEST_F(SettingsFileDesktopTest, AnEditWhileRunningTakesEffectAndIsNotWrittenOver) {
  testing::ScopedHome home;
  const auto file = paths::appConfigDir() / "settings.json";
  files::writeAtomically(file, R"({"transcriptionRoute": "local", "language": "en", "hasCompletedOnboarding": true})");
  QProcess program;
  ASSERT_EQ(testing::startProgram(program), "");
  testing::pumpEvents(1.0);

  // As an editor saves it: the record shortcut becomes Ctrl+Alt+Return (modifiers control and
  // option, key code 36), and a setting the program does not touch is added.
  files::writeAtomically(file, R"({"transcriptionRoute": "local", "language": "en", "hasCompletedOnboarding": true,
                                   "shortcutModifiers": 6, "shortcutKeyCode": 36, "vocabulary": "Brindle"})");
  testing::pumpEvents(1.0);
  editor.focus();
  testing::pumpEvents(0.5);
  ASSERT_TRUE(keys.postKey(keys::kReturn, keys::Control | keys::Option));
  testing::pumpEvents(1.5);
  QProcess play;
  play.start("paplay", {QString::fromStdString((dir.path() / "speech.wav").string())});
  ASSERT_TRUE(play.waitForFinished(20000));
  testing::pumpEvents(0.5);
  ASSERT_TRUE(keys.postKey(keys::kReturn, keys::Control | keys::Option));
  EXPECT_TRUE(testing::waitUntil([&] { return !text::trimmed(editor.text()).empty(); }, 40))
      << "the edited shortcut did not dictate";

  // The take was counted in the same file after the edit, which is still there.
  std::error_code error;
  const auto settings = json::parse(files::readFile(file, error).value_or(""));
  ASSERT_TRUE(settings && settings->is_object());
  EXPECT_TRUE(settings->contains("usageStatistics"));
  EXPECT_EQ((*settings)["shortcutKeyCode"], 36);
  EXPECT_EQ((*settings)["vocabulary"], "Brindle");

  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

}  // namespace
}  // namespace quillory
