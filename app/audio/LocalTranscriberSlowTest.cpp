// The system recogniser for real: PocketSphinx with Debian's English model on spoken audio.
#include <gtest/gtest.h>

#include "app/audio/AudioTestSupport.h"
#include "app/audio/LocalTranscriber.h"
#include "app/audio/SpeechFixtures.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/recognizer/pocketsphinx/PocketSphinxRecognizer.h"

namespace quillory {
namespace {

// Takes synthesised speech through the compressed format and the real recogniser, then checks the
// refusal of a language that has no model.
TEST(PocketSphinxRoute, TranscribesSpokenEnglishFromACompressedTake) {
  files::PrivateTempDir dir;
  auto wav = dir.path() / "speech.wav";
  ASSERT_TRUE(testing::speak("hello world this is a dictation test", wav)) << "espeak-ng is needed";
  // The route reads takes as the recorder writes them.
  auto take = dir.path() / "take.m4a";
  // The speech is read back as mono at 44100 Hz before it is encoded.
  audio::writeAudioFile(take, audio::EncoderSettings::compressedTake(), audio::readAudioFile(wav, 44100, 1));

  recognizer::PocketSphinxRecognizer recognizer;
  testing::PostedWork work;
  LocalTranscriber transcriber(recognizer, work.poster());
  std::optional<LocalTranscriber::Result> result;
  transcriber.transcribe(take, "en_US", [&](LocalTranscriber::Result r) { result = r; });
  // The answer arrives as posted work, so the test keeps running that work until the result is set
  // or 120 seconds have passed.
  ASSERT_TRUE(work.runUntil([&] { return result.has_value(); }, std::chrono::seconds(120)));
  // The message after << is evaluated only on failure, when the variant does hold an error;
  // std::get would throw otherwise.
  ASSERT_TRUE(std::holds_alternative<std::string>(*result)) << std::get<AudioError>(*result).description();
  std::string text = std::get<std::string>(*result);
  // Only an empty text fails. The words are printed and not compared, so a misheard word does not
  // break the test.
  EXPECT_FALSE(text.empty());
  std::cout << "recognised: " << text << "\n";

  // Another language has no recogniser here.
  result.reset();
  // The refusal comes before any recognition starts, so draining the queue is enough and no timed
  // wait is needed.
  transcriber.transcribe(take, "fr_FR", [&](LocalTranscriber::Result r) { result = r; });
  work.drain();
  ASSERT_TRUE(result);
  EXPECT_EQ(std::get<AudioError>(*result).description(), "On-device transcription is unavailable for this language.");
}

}  // namespace
}  // namespace quillory
