// The program killed, or asked to end, while it records: the take is not lost, and the next start
// offers it as a pending take.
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
    fs::create_directories(paths::appConfigDir());
    std::ofstream(paths::appConfigDir() / "settings.json")
        << R"({"transcriptionRoute": "local", "language": "en", "hasCompletedOnboarding": true})";
  }
  // Starts the program and records the speech into a take that is still going on.
  void recordInto(QProcess& program) {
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
  }
  // The take the next start offers, as its side record says.
  std::optional<AudioStore::Pending> pendingAtTheNextStart() {
    QProcess again;
    if (!testing::startProgram(again).empty()) return std::nullopt;
    std::optional<AudioStore::Pending> record;
    testing::waitUntil(
        [&] {
          for (const auto& file : filesIn(pending, ".json")) {
            std::error_code error;
            if (auto text = files::readFile(file, error)) record = AudioStore::Pending::decode(*text);
          }
          return record.has_value();
        },
        10);
    again.terminate();
    EXPECT_TRUE(testing::waitUntil([&] { return again.state() == QProcess::NotRunning; }, 10));
    return record;
  }
  files::PrivateTempDir dir{"quillory-interrupted-take"};
  testing::ScopedHome home;
  fs::path pending = paths::appDataDir() / "Pending";
};

TEST_F(InterruptedTakeDesktopTest, ATakeKilledMidRecordingIsPendingAtTheNextStart) {
  QProcess program;
  ASSERT_NO_FATAL_FAILURE(recordInto(program));
  ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
  ASSERT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
  EXPECT_TRUE(filesIn(pending, ".json").empty());

  const auto record = pendingAtTheNextStart();
  ASSERT_TRUE(record) << "the interrupted take did not become a pending take";
  EXPECT_TRUE(filesIn(pending, ".aac").empty());
  // The capture journal holds every buffer recorded, so the take comes back from it as WAV.
  EXPECT_EQ(fs::path(record->file).extension(), ".wav");
  EXPECT_GT(record->duration, 1.5);
  EXPECT_NEAR(audio::readAudioFile(pending / record->file).duration(), record->duration, 0.1);
}

// A quit while a take records (the session ends, the user quits): the take is completed before
// the program ends, and offered at the next start.
TEST_F(InterruptedTakeDesktopTest, ATakeRecordingAtTheQuitIsPendingAtTheNextStart) {
  QProcess program;
  ASSERT_NO_FATAL_FAILURE(recordInto(program));
  program.terminate();
  ASSERT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  // On disk as the quit left it: the completed take, its journals gone.
  EXPECT_TRUE(filesIn(pending, ".aac").empty());
  EXPECT_TRUE(filesIn(pending, ".pcm").empty());
  ASSERT_EQ(filesIn(pending, ".m4a").size(), 1u);
  EXPECT_GT(audio::readAudioFile(filesIn(pending, ".m4a")[0]).duration(), 1.5);

  const auto record = pendingAtTheNextStart();
  ASSERT_TRUE(record) << "the take recording at the quit did not become a pending take";
  EXPECT_EQ(fs::path(record->file).extension(), ".m4a");
  EXPECT_GT(record->duration, 1.5);
}

}  // namespace
}  // namespace quillory
