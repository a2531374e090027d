#pragma once
// A fixture that builds the controller on its doubles, in virtual time.
#include <gtest/gtest.h>

#include "app/dictation/ControllerRig.h"
#include "platform/sync/MemorySyncStore.h"

namespace quillory::testing {

class ControllerTest : public ::testing::Test, public ControllerRig {
 protected:
  ControllerTest() : ControllerRig("quillory-controller-test") {}
};

inline constexpr const char* kLiveGroup = "OpenAI · gpt-live-transcribe · transcription";

// Takes with live text, against OpenAI's own API with the key "sk-live", in German.
class LiveTakeTest : public ControllerTest {
 protected:
  void SetUp() override {
    TranscriptionSettings options;
    options.delivery = TranscriptDelivery::live;
    model().setTranscriptionSettings(options);
    model().setApiKey("sk-live");
    model().setLanguage("de");
  }
  void start() {
    model().toggleDictation();
    scheduler.runDue();
  }
  void stop() {
    model().toggleDictation();
    scheduler.advance(Seconds(0.2));  // the recorder has stopped; the final wait runs
  }
  // Seconds of 24 kHz 16-bit audio from the capture.
  void speak(double seconds) {
    ASSERT_TRUE(recorder.chunks);
    recorder.chunks(std::vector<std::uint8_t>(static_cast<std::size_t>(seconds * 48000), 0));
  }
  UsageTotals liveUsage() {
    const auto& groups = usage->snapshot().byModel;
    const auto found = groups.find(kLiveGroup);
    return found == groups.end() ? UsageTotals{} : found->second;
  }
};

}  // namespace quillory::testing
