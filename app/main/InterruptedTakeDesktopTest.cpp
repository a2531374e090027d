// The program killed while it records: the take is not lost, and the next start offers it as a
// pending take.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <fstream>

#include "app/audio/AudioStore.h"
#include "app/audio/SpeechFixtures.h"
#include "app/main/ProgramDictation.h"
#include "platform/audio/AudioFile.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() == extension) found.push_back(entry.path());
  }
  return found;
}

class InterruptedTakeDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::speak("this take must survive the crash", dir.path() / "speech.wav")) << "espeak-ng is needed";
    ASSERT_EQ(start(), "");
  }
  files::PrivateTempDir dir{"quillory-interrupted-take"};
};

TEST_F(InterruptedTakeDesktopTest, ATakeKilledMidRecordingIsPendingAtTheNextStart) {
  testing::ScopedHome home;
  fs::create_directories(paths::appConfigDir());
  std::ofstream(paths::appConfigDir() / "settings.json")
      << R"({"transcriptionRoute": "local", "language": "en", "hasCompletedOnboarding": true})";
  const fs::path pending = paths::appDataDir() / "Pending";

  QProcess program;
  ASSERT_EQ(testing::startProgram(program), "");
  editor.focus();
  testing::pumpEvents(0.5);
  ASSERT_TRUE(keys.postKey(keys::kSpace, keys::Control | keys::Option));
  testing::pumpEvents(1.5);  // the take starts
  QProcess play;
  play.start("paplay", {QString::fromStdString((dir.path() / "speech.wav").string())});
  ASSERT_TRUE(play.waitForFinished(20000));
  testing::pumpEvents(0.5);
  ASSERT_EQ(filesIn(pending, ".aac").size(), 1u) << "no take is being recorded";
  ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
  ASSERT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
  EXPECT_TRUE(filesIn(pending, ".json").empty());

  QProcess again;
  ASSERT_EQ(testing::startProgram(again), "");
  std::optional<AudioStore::Pending> record;
  ASSERT_TRUE(testing::waitUntil(
      [&] {
        for (const auto& file : filesIn(pending, ".json")) {
          std::error_code error;
          if (auto text = files::readFile(file, error)) record = AudioStore::Pending::decode(*text);
        }
        return record.has_value();
      },
      10))
      << "the interrupted take did not become a pending take";
  EXPECT_TRUE(filesIn(pending, ".aac").empty());
  // The capture journal holds every buffer recorded, so the take comes back from it as WAV.
  EXPECT_EQ(fs::path(record->file).extension(), ".wav");
  EXPECT_GT(record->duration, 1.5);
  EXPECT_NEAR(audio::readAudioFile(pending / record->file).duration(), record->duration, 0.1);

  again.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return again.state() == QProcess::NotRunning; }, 10));
}

}  // namespace
}  // namespace quillory
