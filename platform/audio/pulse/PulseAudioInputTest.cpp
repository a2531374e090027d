#include "platform/audio/pulse/PulseAudioInput.h"

#include <gtest/gtest.h>

namespace quillory::audio {
namespace {

TEST(MicrophoneRate, AMonitorIsNoMicrophoneUnlessRealInputsExist) {
  const SourceSummary mic{"alsa_input.usb", 44100, false};
  const SourceSummary monitor{"auto_null.monitor", 48000, true};
  EXPECT_EQ(microphoneRate("alsa_input.usb", {monitor, mic}), 44100);
  // No input at all: the server's fallback default is the monitor of its null output.
  EXPECT_EQ(microphoneRate("auto_null.monitor", {monitor}), std::nullopt);
  // Chosen on purpose while a microphone exists.
  EXPECT_EQ(microphoneRate("auto_null.monitor", {monitor, mic}), 48000);
  EXPECT_EQ(microphoneRate("", {}), std::nullopt);
  EXPECT_EQ(microphoneRate("gone", {mic}), std::nullopt);
}

}  // namespace
}  // namespace quillory::audio
