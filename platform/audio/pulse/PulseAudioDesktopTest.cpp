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
#include "platform/audio/pulse/PulseConnection.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory::audio {
namespace {

// Fails rather than skips when PULSE_SERVER is unset, so a run without the server cannot pass
// unnoticed. A fatal failure in SetUp() also keeps the test body from running.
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
      // Looking a device up by its id must give the same record as the list.
      EXPECT_EQ(input.device(device.id), device);
    }
  }
  EXPECT_TRUE(headset);
  EXPECT_FALSE(input.device(987654));
}

// Counts the watch's calls and waits for the next one.
struct WatchCalls {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  // Counts under the mutex, since the watch may call from a thread other than the test's.
  void note() {
    std::lock_guard lock(mutex);
    ++count;
    changed.notify_all();
  }
  // Waits for a call after the `seen`th; the time limit only ends a failing test.
  bool after(int seen) {
    std::unique_lock lock(mutex);
    // Compares the count instead of waiting for a bare signal, so a call that came before the wait
    // began is not missed.
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return count > seen; });
  }
  int seen() {
    std::lock_guard lock(mutex);
    return count;
  }
};

// Loads a server module over a connection of its own and returns its index. The callback writes
// into the local `index`, so the wait has to finish before the function returns; the index stays
// PA_INVALID_INDEX if no answer sets it.
std::uint32_t loadModule(const std::string& name, const std::string& arguments) {
  PulseConnection connection("quillory-test");
  std::uint32_t index = PA_INVALID_INDEX;
  connection.wait(pa_context_load_module(
      connection.context(), name.c_str(), arguments.c_str(),
      [](pa_context*, std::uint32_t loaded, void* user) { *static_cast<std::uint32_t*>(user) = loaded; }, &index));
  return index;
}

void unloadModule(std::uint32_t index) {
  PulseConnection connection("quillory-test");
  connection.wait(pa_context_unload_module(connection.context(), index, nullptr, nullptr));
}

// Takes one source through its whole life: loaded, made the default, unloaded, with a notice
// expected at each step. The count is read before each action, so the wait accepts just calls that
// came after that reading. The steps build on each other, hence the ASSERTs.
TEST_F(PulseAudio, WatchSeesAMicrophoneComeBecomeTheDefaultAndGo) {
  PulseAudioInput input;
  const auto before = input.defaultInputDevice();
  WatchCalls calls;
  auto watch = input.watchDevices([&] { calls.note(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // lets the watch subscribe

  int seen = calls.seen();
  // Holds the pipe of the new source, and outlives the module, which is unloaded further down.
  files::PrivateTempDir dir;
  const std::uint32_t module =
      loadModule("module-pipe-source", "source_name=quillory_test_mic file=" + (dir.path() / "mic.fifo").string() +
                                           " source_properties=device.description=Desk");
  ASSERT_NE(module, PA_INVALID_INDEX);
  ASSERT_TRUE(calls.after(seen)) << "no notice of the new source";
  std::optional<InputDevice> desk;
  for (const InputDevice& device : input.listInputDevices()) {
    if (device.name == "Desk") desk = device;
  }
  ASSERT_TRUE(desk);

  seen = calls.seen();
  input.setDefaultInputDevice(desk->id);
  ASSERT_TRUE(calls.after(seen)) << "no notice of the new default";
  EXPECT_EQ(input.defaultInputDevice(), desk->id);

  seen = calls.seen();
  unloadModule(module);
  ASSERT_TRUE(calls.after(seen)) << "no notice of the source leaving";
  for (const InputDevice& device : input.listInputDevices()) EXPECT_NE(device.name, "Desk");
  // Put the server back as the other tests expect it: the null sink's monitor records.
  PulseConnection connection("quillory-test");
  connection.wait(pa_context_set_default_source(connection.context(), "quillory_null.monitor", nullptr, nullptr));
  EXPECT_EQ(input.defaultInputDevice(), before);

  // A monitor is no microphone: it cannot be chosen.
  ASSERT_TRUE(before);
  // `before` is the null sink's monitor, which setDefaultInputDevice() passes over in its search,
  // so it ends in the throw.
  EXPECT_THROW(input.setDefaultInputDevice(*before), AudioDeviceError);

  watch.reset();
  // Read after the watch is gone; the change of default below would have raised a call had the
  // watch still been there, and the sleep gives a late one time to show.
  const int last = calls.seen();
  input.setDefaultInputDevice(input.listInputDevices().front().id);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(calls.seen(), last) << "a call after the watch ended";
  // The default was changed once more above, so the monitor is put back a second time for the
  // tests that follow.
  connection.wait(pa_context_set_default_source(connection.context(), "quillory_null.monitor", nullptr, nullptr));
}

// Plays a tone into the null sink while recording its monitor, then checks that the recording is
// loud enough to contain the tone.
TEST_F(PulseAudio, RecordsWhatIsPlayed) {
  files::PrivateTempDir dir;
  auto tone = dir.path() / "tone.wav";
  DecodedAudio audio{48000, 1, {}};
  // One second of 440 Hz at amplitude 0.5, whose RMS is 0.5 / sqrt(2), about 0.354.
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
        // The samples arrive on the stream's reader thread, while the test reads the sums on its
        // own.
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
    // This scope gives the mutex back before stop() below. stop() joins the reader, which may be
    // waiting for the same mutex in the sample handler, so holding it there would deadlock.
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

// A stream stopped and started again opens anew at the rate it first had, and delivers; one that is
// opened and never started delivers nothing.
TEST_F(PulseAudio, AStoppedStreamStartsAgainAtItsRate) {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t count = 0;
  PulseAudioInput input;
  auto stream = input.openDefault(
      [&](const float*, std::size_t frames) {
        std::lock_guard lock(mutex);
        count += frames;
        changed.notify_all();
      },
      nullptr);
  const CaptureFormat first = stream->format();
  auto delivered = [&] {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(5), [&] { return count > 0; });
  };
  // Longer than the 85 ms a block takes at 48 kHz, so a stream that was running by mistake would
  // have delivered by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(count, 0u) << "delivered before start()";
  // Round 0 uncorks the stream the constructor opened; round 1 finds it released by stop() and
  // opens a new one.
  for (int round = 0; round < 2; ++round) {
    stream->start();
    EXPECT_TRUE(stream->isRunning());
    EXPECT_TRUE(delivered()) << "round " << round;
    stream->stop();
    EXPECT_FALSE(stream->isRunning());
    EXPECT_EQ(stream->format().sampleRate, first.sampleRate);
    EXPECT_EQ(stream->format().channels, 1);
    std::lock_guard lock(mutex);
    // stop() has joined the reader, so no late block can add to the count, and the next round has
    // to deliver samples of its own.
    count = 0;
  }
}

}  // namespace
}  // namespace quillory::audio
