// PocketSphinx with Debian's English model on speech made with espeak-ng: one decoder serves
// take after take, and a stopped recognition leaves nothing behind in it. (The text of later
// takes may differ from the first: the decoder's running cepstral mean adapts from take to take.)
#include "platform/recognizer/pocketsphinx/PocketSphinxRecognizer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioFile.h"
#include "platform/audio/Resampler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory::recognizer {
namespace {

std::vector<short> spoken(const files::PrivateTempDir& dir, const std::string& text) {
  const auto wav = dir.path() / "speech.wav";
  const std::string command = "espeak-ng -v en-us -s 140 -w '" + wav.string() + "' '" + text + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  const std::vector<std::int16_t> pcm = audio::toInt16(audio::readAudioFile(wav, 16000, 1).samples);
  return {pcm.begin(), pcm.end()};
}

TEST(PocketSphinxRecognizer, AStoppedRecognitionLeavesTheNextOnesWorking) {
  files::PrivateTempDir dir;
  const auto samples = spoken(dir, "please send the quarterly report to the team before friday afternoon");
  ASSERT_FALSE(samples.empty()) << "espeak-ng is needed";
  PocketSphinxRecognizer recognizer;
  const std::string first = recognizer.recognizeSamples(samples);
  ASSERT_FALSE(first.empty());

  std::stop_source before;
  before.request_stop();
  EXPECT_EQ(recognizer.recognizeSamples(samples, before.get_token()), "");
  // Stopped while it decodes: the decoder it used is not taken again mid-utterance.
  std::stop_source during;
  std::jthread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    during.request_stop();
  });
  EXPECT_EQ(recognizer.recognizeSamples(samples, during.get_token()), "");
  stopper.join();
  for (int take = 0; take < 2; ++take) {
    EXPECT_FALSE(recognizer.recognizeSamples(samples).empty());
  }
}

}  // namespace
}  // namespace quillory::recognizer
