// The whole on-device road against the private PulseAudio server of scripts/services.d: speech
// made with espeak-ng is played into the null sink, recorded from its monitor (the default
// source) through the real capture path, transcribed by PocketSphinx, and played back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>

#include "app/audio/AudioPlayback.h"
#include "app/audio/AudioRecorder.h"
#include "app/audio/AudioTestSupport.h"
#include "app/audio/LocalTranscriber.h"
#include "app/audio/SpeechFixtures.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/pulse/PulseAudioInput.h"
#include "platform/audio/pulse/PulseAudioOutput.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/recognizer/pocketsphinx/PocketSphinxRecognizer.h"

namespace quillory {
namespace {

// The members are built from top to bottom and destroyed in reverse, so the QCoreApplication
// exists before the scheduler and the PulseAudio objects and is destroyed after them.
class Dictation : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("PULSE_SERVER") == nullptr) {
      // A missing server is a failure, not a skip; after a fatal failure in SetUp, GoogleTest does
      // not run the test body.
      GTEST_FAIL() << "no sound server: run the tests through scripts/with-test-services";
    }
    ASSERT_TRUE(testing::speak("hello world this is a dictation test", dir.path() / "speech.wav"))
        << "espeak-ng is needed";
  }
  // Runs the Qt loop until `done()` holds or the limit passes.
  bool spin(const std::function<bool()>& done, int seconds = 20) {
    // done() is tested before the deadline, so a condition that already holds succeeds even when
    // the limit has passed. The steady clock keeps the limit unaffected by changes of the system
    // time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  // QCoreApplication keeps references to argc and argv, so these are members declared ahead of it
  // and outlive it.
  int argc = 1;
  char name[16] = "dictation-test";
  char* argv[1] = {name};
  QCoreApplication app{argc, argv};
  files::PrivateTempDir dir;
  QtScheduler scheduler;
  audio::PulseAudioInput input;
  audio::PulseAudioOutput output;
};

TEST_F(Dictation, SpokenTakeIsRecordedTranscribedAndPlayedBack) {
  AudioRecorder recorder(input, scheduler, qtMainThread(), dir.path());
  // Recording starts before the speech is played, so that its beginning is captured; a value
  // returned from start() counts as failure here.
  ASSERT_FALSE(recorder.start());

  bool played = false;
  auto speech = output.play({dir.path() / "speech.wav"}, [&] { played = true; });
  double peak = 0;
  ASSERT_TRUE(spin([&] {
    // The level is sampled at each poll and the highest one kept, since the check comes after the
    // speech has ended.
    peak = std::max<double>(peak, recorder.level());
    return played;
  })) << "the speech did not finish playing";
  EXPECT_GT(peak, 0.1) << "the recorder heard nothing";

  std::optional<AudioRecorder::StopResult> stopped;
  recorder.stop([&](AudioRecorder::StopResult r) { stopped = r; });
  ASSERT_TRUE(spin([&] { return stopped.has_value(); }));
  // The streamed message is evaluated only if the assertion fails, so the AudioError alternative
  // is not read from a successful result.
  ASSERT_TRUE(std::holds_alternative<AudioStore::Pending>(*stopped))
      << std::get<AudioError>(*stopped).description();
  auto take = std::get<AudioStore::Pending>(*stopped);
  EXPECT_TRUE(audio::isReadableAudioFile(take.file));
  EXPECT_GT(take.duration, 1.0);

  recognizer::PocketSphinxRecognizer recognizer;
  LocalTranscriber transcriber(recognizer, qtMainThread());
  std::optional<LocalTranscriber::Result> result;
  transcriber.transcribe(take.file, "en_US", [&](LocalTranscriber::Result r) { result = r; });
  ASSERT_TRUE(spin([&] { return result.has_value(); }, 120));
  ASSERT_TRUE(std::holds_alternative<std::string>(*result)) << std::get<AudioError>(*result).description();
  std::cout << "recognised from the sound server: " << std::get<std::string>(*result) << "\n";
  // Recognition of synthetic speech may vary, so the test asks for some text and not for the exact
  // words.
  EXPECT_FALSE(std::get<std::string>(*result).empty());

  // The recording plays back to its end through the same server.
  AudioPlayback playback(output, scheduler, qtMainThread());
  Uuid note = Uuid::random();
  playback.toggle({take.file}, note);
  // Waiting for the start comes first; otherwise the next wait, for isPlaying() to be false, could
  // succeed before playback had begun.
  ASSERT_TRUE(spin([&] { return playback.isPlaying(); }));
  double progressed = 0;
  ASSERT_TRUE(spin([&] {
    progressed = std::max(progressed, playback.progress());
    return !playback.isPlaying();
  })) << "playback did not end";
  EXPECT_GT(progressed, 0.3);
  EXPECT_FALSE(playback.noteId());
}

}  // namespace
}  // namespace quillory
