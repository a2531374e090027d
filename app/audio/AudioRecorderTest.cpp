#include "app/audio/AudioRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "app/audio/AudioTestSupport.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/CompressedRecorder.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/FakeAudioInput.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/SmallFileSystem.h"

namespace quillory {
namespace {

using testing::PostedWork;
using testing::sine;

// A take recorder under the test's control: it reports its end only when told to.
struct ScriptedRecorder final : audio::TakeRecorder {
  struct Script {
    bool recordWorks = true;
    std::function<void(bool, const std::string&)> finish;
    int stops = 0;
    float power = -35;
  };
  ScriptedRecorder(std::filesystem::path file, std::shared_ptr<Script> script) : file_(std::move(file)), script_(std::move(script)) {
    std::ofstream(file_) << "partial";
  }
  bool record() override { return script_->recordWorks; }
  void pause() override {}
  void stop() override { ++script_->stops; }
  float averagePowerDb() override { return script_->power; }
  void deleteRecording() override { std::filesystem::remove(file_); }
  const std::filesystem::path& url() const override { return file_; }
  std::filesystem::path file_;
  std::shared_ptr<Script> script_;
};

class RecorderTest : public ::testing::Test {
 protected:
  AudioRecorder& real() {
    recorder = std::make_unique<AudioRecorder>(input, scheduler, work.poster(), dir.path());
    return *recorder;
  }
  AudioRecorder& scripted() {
    script = std::make_shared<ScriptedRecorder::Script>();
    recorder = std::make_unique<AudioRecorder>(
        input, scheduler, work.poster(), dir.path(),
        [this](const std::filesystem::path& url, std::function<void(bool, const std::string&)> finish) {
          script->finish = std::move(finish);
          return std::make_unique<ScriptedRecorder>(url, script);
        });
    return *recorder;
  }
  // Stops and waits for the outcome.
  AudioRecorder::StopResult stopAndWait() {
    std::optional<AudioRecorder::StopResult> result;
    recorder->stop([&](AudioRecorder::StopResult r) { result = std::move(r); });
    EXPECT_TRUE(work.runUntil([&] { return result.has_value(); }));
    return *result;
  }
  std::size_t filesLeft() const {
    return std::distance(std::filesystem::directory_iterator(dir.path()), {});
  }

  files::PrivateTempDir dir;
  audio::FakeAudioInput input;
  VirtualScheduler scheduler;
  PostedWork work;
  std::shared_ptr<ScriptedRecorder::Script> script;
  std::unique_ptr<AudioRecorder> recorder;
};

TEST_F(RecorderTest, CompressedTakeIsAnAacFileWithItsWallClockDuration) {
  AudioRecorder& r = real();
  ASSERT_FALSE(r.start());
  EXPECT_TRUE(r.isRecording());
  input.push(sine(48000, 1.2));
  scheduler.advance(Seconds(0.05));
  EXPECT_GT(r.level(), 0.3);  // a 0.3 sine is about -13 dB
  scheduler.advance(Seconds(1.15));
  EXPECT_NEAR(r.elapsed(), 1.2, 1e-9);

  // Until the stop, the take is two locked journals beside its file, readable as far as they were
  // written: what a killed program leaves for the next start. The samples as captured are
  // written at once; the encoded journal is made on the recorder's thread, behind the
  // microphone's start.
  std::filesystem::path journal, samples;
  for (int attempt = 0; attempt < 500 && !files::FileLock::isLocked(journal); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
      (entry.path().extension() == ".aac" ? journal : samples) = entry.path();
    }
  }
  EXPECT_EQ(journal.extension(), ".aac");
  EXPECT_TRUE(files::FileLock::isLocked(journal));
  EXPECT_EQ(samples.extension(), ".pcm");
  EXPECT_TRUE(files::FileLock::isLocked(samples));
  EXPECT_NEAR(audio::readAudioFile(samples).duration(), 1.2, 1e-3);
  files::PrivateTempDir elsewhere;
  double readable = 0;
  for (int attempt = 0; attempt < 100 && readable < 1.1; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::filesystem::copy_file(journal, elsewhere.path() / "left.aac", std::filesystem::copy_options::overwrite_existing);
    try {
      audio::remuxAudioFile(elsewhere.path() / "left.aac", elsewhere.path() / "left.m4a");
      readable = audio::readAudioFile(elsewhere.path() / "left.m4a").duration();
    } catch (const audio::AudioFileError&) {
    }
  }
  EXPECT_GT(readable, 1.1);

  auto result = stopAndWait();
  EXPECT_EQ(filesLeft(), 1u);  // the journals are gone
  ASSERT_TRUE(std::holds_alternative<AudioStore::Pending>(result));
  auto take = std::get<AudioStore::Pending>(result);
  EXPECT_NEAR(take.duration, 1.2, 1e-9);
  EXPECT_EQ(std::filesystem::path(take.file).parent_path(), dir.path());
  std::string name = std::filesystem::path(take.file).filename().string();
  EXPECT_EQ(name.rfind("brindle-", 0), 0u);
  EXPECT_EQ(name.size(), 8 + 36 + 4u);
  EXPECT_EQ(std::filesystem::path(take.file).extension(), ".m4a");
  auto info = audio::probeAudioFile(take.file);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->codec, "aac");
  EXPECT_EQ(info->sampleRate, 44100);
  EXPECT_EQ(info->channels, 1);
  EXPECT_NEAR(info->duration, 1.2, 0.1);
  EXPECT_FALSE(r.isRecording());
  EXPECT_EQ(r.level(), 0);
}

// With the takes folder on a full disk, from the start or two seconds in: with a folder in memory
// the take is handed over whole from there and the user is told why, naming the folder and the
// disk; the store keeps it under its name for the run. Without one, the take ends with the disk
// named, not the microphone.
TEST_F(RecorderTest, ATakeTheTakesFolderCannotHoldIsKeptInMemoryOrEndsNamingTheDisk) {
  struct Case {
    const char* name;
    bool inMemory;
    bool fillsAfterTwoSeconds;
  };
  for (const Case& c : {Case{"full from the start", true, false}, Case{"fills two seconds in", true, true},
                        Case{"no memory folder", false, false}}) {
    SCOPED_TRACE(c.name);
    testing::SmallFileSystem disk(testing::SmallFileSystem::Kind::tmpfs, 2 << 20);
    testing::SmallFileSystem memory(testing::SmallFileSystem::Kind::tmpfs, 8 << 20);
    if (!disk.mounted() || !memory.mounted()) GTEST_SKIP() << disk.skipReason() << memory.skipReason();
    const auto pending = disk.path() / "Pending";
    std::filesystem::create_directory(pending);
    if (!c.fillsAfterTwoSeconds) disk.leaveFree(0);
    recorder = std::make_unique<AudioRecorder>(input, scheduler, work.poster(), pending);
    if (c.inMemory) recorder->keepRefusedTakesIn(memory.path());
    QString told = "not told";
    recorder->onTakeKeptInMemory = [&told](const QString& text) { told = text; };
    std::optional<AudioError> failed;
    recorder->onRecordingFailure = [&failed](const AudioError& error) { failed = error; };
    ASSERT_FALSE(recorder->start());
    input.push(sine(48000, 2));
    if (c.fillsAfterTwoSeconds) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      disk.leaveFree(0);
    }
    input.push(sine(48000, 2));
    scheduler.advance(Seconds(4));
    if (!c.inMemory) {
      EXPECT_TRUE(work.runUntil([&] { return failed.has_value(); }));
      ASSERT_TRUE(failed);
      EXPECT_EQ(failed->description(), "Recording stopped because the take could not be written to " + pending.string() +
                                           ": No space left on device.");
      EXPECT_FALSE(recorder->isRecording());
      continue;
    }
    auto result = stopAndWait();
    ASSERT_TRUE(std::holds_alternative<AudioStore::Pending>(result));
    const auto take = std::get<AudioStore::Pending>(result);
    EXPECT_EQ(std::filesystem::path(take.file).parent_path().parent_path(), memory.path());
    // Within a few frames: the encoder that goes on in memory starts with its own priming frame.
    EXPECT_NEAR(audio::readAudioFile(take.file).duration(), 4.0, 0.08);
    EXPECT_TRUE(told.startsWith(QString::fromStdString("The take could not be written to " + pending.string() + " (")))
        << told.toStdString();
    EXPECT_TRUE(told.contains("No space left on device")) << told.toStdString();
    EXPECT_FALSE(failed);

    AudioStore store(disk.path());
    AudioStore::Pending kept;
    kept.file = store.adoptTake(take.file).value_or("");
    EXPECT_EQ(kept.file, std::filesystem::path(take.file).filename());
    // The room the take's journals gave back may take it: in Pending, else where it is.
    EXPECT_EQ(store.fileOf(kept), std::filesystem::exists(take.file) ? take.file : (store.pendingFolder() / kept.file).string());
    EXPECT_NEAR(audio::readAudioFile(store.fileOf(kept)).duration(), 4.0, 0.08);
    store.removePending(kept);
    EXPECT_FALSE(std::filesystem::exists(store.fileOf(kept)));
    recorder.reset();
  }
}

TEST_F(RecorderTest, TakesOfHalfASecondOrLessAreDiscarded) {
  for (double seconds : {0.5, 0.51}) {
    SCOPED_TRACE(seconds);
    AudioRecorder& r = scripted();
    ASSERT_FALSE(r.start());
    scheduler.advance(Seconds(seconds));
    std::optional<AudioRecorder::StopResult> result;
    r.stop([&](AudioRecorder::StopResult out) { result = out; });
    script->finish(true, "");
    work.drain();
    ASSERT_TRUE(result);
    if (seconds == 0.5) {
      EXPECT_EQ(std::get<AudioError>(*result), AudioError::emptyRecording());
      EXPECT_EQ(filesLeft(), 0u);
    } else {
      EXPECT_NEAR(std::get<AudioStore::Pending>(*result).duration, 0.51, 1e-9);
      std::filesystem::remove(std::get<AudioStore::Pending>(*result).file);
    }
  }
}

TEST_F(RecorderTest, PausesAreNotCountedAndMeterShowsAFloor) {
  AudioRecorder& r = scripted();
  int pauseCalls = 0;
  r.onPauseStateChanged = [&] { ++pauseCalls; };
  r.resume();  // not paused: nothing
  ASSERT_FALSE(r.start());
  script->power = -160;
  scheduler.advance(Seconds(1));
  EXPECT_FLOAT_EQ(r.level(), 0.03f);
  script->power = -35;
  scheduler.advance(Seconds(0.05));
  EXPECT_NEAR(r.level(), 0.1, 1e-6);

  r.pause(AudioRecorder::PauseReason::UserInitiated);
  r.pause(AudioRecorder::PauseReason::Interrupted);  // already paused: nothing
  EXPECT_EQ(r.pauseReason(), AudioRecorder::PauseReason::UserInitiated);
  EXPECT_EQ(r.level(), 0);
  double kept = r.elapsed();
  scheduler.advance(Seconds(1));
  EXPECT_EQ(r.elapsed(), kept);
  r.resume();
  EXPECT_FALSE(r.isPaused());
  scheduler.advance(Seconds(1));
  r.pause(AudioRecorder::PauseReason::UserInitiated);
  scheduler.advance(Seconds(0.5));  // a pause still running at stop is not counted either
  EXPECT_EQ(pauseCalls, 3);

  std::optional<AudioRecorder::StopResult> result;
  r.stop([&](AudioRecorder::StopResult out) { result = out; });
  script->finish(true, "");
  work.drain();
  EXPECT_NEAR(std::get<AudioStore::Pending>(*result).duration, 2.05, 1e-9);
}

TEST_F(RecorderTest, ResumeThatTheDeviceRefusesStaysPaused) {
  AudioRecorder& r = scripted();
  ASSERT_FALSE(r.start());
  r.pause(AudioRecorder::PauseReason::UserInitiated);
  script->recordWorks = false;
  r.resume();
  EXPECT_TRUE(r.isPaused());
}

TEST_F(RecorderTest, SilentRecorderEndsTheStopAfterTwoSecondsOnlyWithACompleteFile) {
  AudioRecorder& r = scripted();
  ASSERT_FALSE(r.start());
  scheduler.advance(Seconds(1));
  std::optional<AudioRecorder::StopResult> result;
  r.stop([&](AudioRecorder::StopResult out) { result = out; });
  scheduler.advance(Seconds(1.9));
  EXPECT_FALSE(result);
  EXPECT_TRUE(r.isRecording());

  // The scripted file holds "partial": not audio. The stop fails, says so, and keeps the file.
  scheduler.advance(Seconds(0.1));
  ASSERT_TRUE(result);
  auto error = std::get<AudioError>(*result);
  EXPECT_NE(error, AudioError::emptyRecording());
  EXPECT_NE(error.description().find("could not be finished"), std::string::npos);
  ASSERT_TRUE(r.unfinishedTake());
  EXPECT_TRUE(std::filesystem::exists(*r.unfinishedTake()));
  EXPECT_FALSE(r.isRecording());

  // A late report of the old recorder changes nothing.
  script->finish(true, "");
  work.drain();

  // With a complete file the silent recorder's take is handed over after the 2 s.
  ASSERT_FALSE(r.start());
  scheduler.advance(Seconds(1));
  result.reset();
  r.stop([&](AudioRecorder::StopResult out) { result = out; });
  audio::writeAudioFile(dir.path() / "complete.wav", audio::EncoderSettings::liveTake(),
                        {24000, 1, sine(24000, 1)});
  std::filesystem::path url;
  for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().extension() == ".m4a" && entry.path() != *r.unfinishedTake()) url = entry.path();
  }
  std::filesystem::rename(dir.path() / "complete.wav", url);
  scheduler.advance(Seconds(2));
  ASSERT_TRUE(result);
  EXPECT_EQ(std::get<AudioStore::Pending>(*result).file, url.string());
}

TEST_F(RecorderTest, DeviceFailuresHaveTheirOwnMessage) {
  input.openFailure = "cannot open the microphone: Access denied";
  AudioRecorder& r = real();
  EXPECT_EQ(r.start(), AudioError::microphoneDenied());
  input.openFailure = "Connection refused";
  auto error = r.start();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description(), "The microphone could not be started.");
  EXPECT_FALSE(r.isRecording());
  EXPECT_EQ(filesLeft(), 0u);
  // Only a monitor source: the reason is what the user reads.
  input.noMicrophone = true;
  EXPECT_EQ(r.start(), AudioError::noMicrophone());
  input.noMicrophone = false;

  input.openFailure.clear();
  ASSERT_FALSE(r.start());
  std::optional<AudioError> failure;
  r.onRecordingFailure = [&](const AudioError& e) { failure = e; };
  input.fail("device unplugged");
  ASSERT_TRUE(work.runUntil([&] { return failure.has_value(); }));
  EXPECT_NE(*failure, AudioError::emptyRecording());
  EXPECT_FALSE(r.isRecording());
  EXPECT_EQ(filesLeft(), 0u);
}

TEST_F(RecorderTest, StopWithoutATakeAndCancelLeaveNothing) {
  AudioRecorder& r = real();
  EXPECT_EQ(std::get<AudioError>(stopAndWait()), AudioError::emptyRecording());
  ASSERT_FALSE(r.start());
  input.push(sine(48000, 1));
  bool cancelled = false;
  r.cancel([&] { cancelled = true; });
  EXPECT_FALSE(r.isRecording());
  ASSERT_TRUE(work.runUntil([&] { return cancelled; }));
  EXPECT_EQ(filesLeft(), 0u);
}

// The program quits while it records: the take is completed and left where it was recorded, for
// the next start to offer (as after a kill), whether compressed or live.
// Both kinds of take, as the first-run window's practice: the name left behind says so.
TEST_F(RecorderTest, ATakeStillRecordingWhenTheRecorderEndsIsKept) {
  for (const bool live : {false, true}) {
    SCOPED_TRACE(live);
    AudioRecorder& r = real();
    ASSERT_FALSE(live ? r.start([](std::vector<std::uint8_t>) {}, true) : r.start(nullptr, true));
    input.push(sine(48000, 1.2));
    scheduler.advance(Seconds(1.2));
    recorder.reset();
    std::vector<std::filesystem::path> left;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].extension(), live ? ".wav" : ".m4a");
    EXPECT_EQ(left[0].filename().string().rfind("brindle-practice-", 0), 0u);
    EXPECT_NEAR(audio::readAudioFile(left[0]).duration(), 1.2, 0.1);
    std::filesystem::remove(left[0]);
  }
}

TEST_F(RecorderTest, LiveTakeHandsOn24kHzChunksAndCountsConvertedAudio) {
  for (int rate : {48000, 44100}) {
    SCOPED_TRACE(rate);
    input.format = {rate, 1};
    AudioRecorder& r = real();
    std::mutex mutex;
    std::size_t bytes = 0;
    ASSERT_FALSE(r.start([&](std::vector<std::uint8_t> chunk) {
      std::lock_guard lock(mutex);
      bytes += chunk.size();
    }));
    auto tone = sine(rate, 1.0);
    for (std::size_t at = 0; at < tone.size(); at += 4096) {
      input.push(std::vector<float>(tone.begin() + at, tone.begin() + std::min(tone.size(), at + 4096)));
    }
    r.pause(AudioRecorder::PauseReason::UserInitiated);
    input.push(sine(rate, 0.5));  // dropped while paused
    r.resume();
    input.push(tone);

    auto result = stopAndWait();
    auto take = std::get<AudioStore::Pending>(result);
    EXPECT_EQ(std::filesystem::path(take.file).extension(), ".wav");
    EXPECT_NEAR(take.duration, 2.0, 0.01);
    EXPECT_EQ(double(bytes) / 48000, take.duration);
    auto info = audio::probeAudioFile(take.file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->codec, "pcm_s16le");
    EXPECT_EQ(info->sampleRate, 24000);
    EXPECT_NEAR(info->duration, take.duration, 1e-3);
    std::filesystem::remove(take.file);
  }
}

TEST_F(RecorderTest, LiveTakeFailuresAndEmptyTakes) {
  AudioRecorder& r = real();
  // Stopped right after the start: nothing converted, discarded.
  ASSERT_FALSE(r.start([](std::vector<std::uint8_t>) {}));
  EXPECT_EQ(std::get<AudioError>(stopAndWait()), AudioError::emptyRecording());
  // Cancelled: no file.
  ASSERT_FALSE(r.start([](std::vector<std::uint8_t>) {}));
  input.push(sine(48000, 1));
  r.cancel();
  EXPECT_EQ(filesLeft(), 0u);
  // An input format the converter cannot take has its own message.
  input.format = {0, 1};
  auto error = r.start([](std::vector<std::uint8_t>) {});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description(), "The microphone's sound could not be converted.");
  EXPECT_EQ(filesLeft(), 0u);
}

}  // namespace
}  // namespace quillory
