// Runs against the private PulseAudio server of scripts/services.d/pulseaudio.sh: a null sink
// whose monitor is the default source, and a headset-like input on the Bluetooth bus.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/pulse/PulseAudioInput.h"
#include "platform/audio/pulse/PulseAudioOutput.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory::audio {
namespace {

class PulseAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("PULSE_SERVER") == nullptr) {
      GTEST_FAIL() << "no sound server: run the tests through scripts/with-test-services";
    }
  }
};

TEST_F(PulseAudio, ListsInputsWithoutMonitorsAndTellsBluetooth) {
  PulseAudioInput input;
  auto devices = input.listInputDevices();
  ASSERT_FALSE(devices.empty());
  bool headset = false;
  for (const InputDevice& device : devices) {
    EXPECT_EQ(device.name.find("Monitor"), std::string::npos) << device.name;
    if (device.name == "Headset") {
      headset = true;
      EXPECT_EQ(device.transport, Transport::Bluetooth);
      EXPECT_EQ(input.device(device.id), device);
    }
  }
  EXPECT_TRUE(headset);
  EXPECT_FALSE(input.device(987654));
}

TEST_F(PulseAudio, RecordsWhatIsPlayed) {
  files::PrivateTempDir dir;
  auto tone = dir.path() / "tone.wav";
  DecodedAudio audio{48000, 1, {}};
  for (int i = 0; i < 48000; ++i) audio.samples.push_back(0.5f * float(std::sin(2 * M_PI * 440 * i / 48000.0)));
  writeAudioFile(tone, {AudioCodec::Pcm16, 48000, 1, 0}, audio);

  std::mutex mutex;
  std::condition_variable changed;
  double sumSquares = 0;
  std::size_t count = 0;
  bool finished = false;

  PulseAudioInput input;
  auto stream = input.openDefault(
      [&](const float* samples, std::size_t frames) {
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < frames; ++i) sumSquares += double(samples[i]) * samples[i];
        count += frames;
      },
      nullptr);
  EXPECT_GT(stream->format().sampleRate, 0);
  stream->start();

  PulseAudioOutput output;
  auto queue = output.play({tone}, [&] {
    std::lock_guard lock(mutex);
    finished = true;
    changed.notify_all();
  });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return finished; }))
        << "playback did not finish";
  }
  EXPECT_EQ(queue->position().remainingItems, 0u);
  stream->stop();
  std::lock_guard lock(mutex);
  ASSERT_GT(count, 0u);
  // The tone fills most of what was captured (RMS of the tone alone is 0.35).
  EXPECT_GT(std::sqrt(sumSquares / double(count)), 0.1);
}

}  // namespace
}  // namespace quillory::audio
