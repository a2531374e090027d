/*
 * Exercises the audio file functions and the resampler on generated sine tones. The file tests
 * write real files, each in its own PrivateTempDir, and read them back through the same functions
 * the program uses. Lossy codecs change the samples and may pad the ends, so durations and levels
 * are compared within tolerances, whereas the resampler tests compare sample by sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/Resampler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory::audio {
namespace {

// One channel, so samples and frames are the same count: 1.5 seconds at 44100 give 66150. A
// fractional count is cut down.
DecodedAudio tone(int rate, double seconds, double frequency = 440, float amplitude = 0.5f) {
  DecodedAudio audio{rate, 1, {}};
  audio.samples.resize(std::size_t(rate * seconds));
  for (std::size_t i = 0; i < audio.samples.size(); ++i) {
    audio.samples[i] = amplitude * float(std::sin(2 * M_PI * frequency * double(i) / rate));
  }
  return audio;
}

TEST(AudioFile, TakesKeepTheirFormatThroughWriteAndRead) {
  files::PrivateTempDir dir;
  struct Case {
    const char* name;
    EncoderSettings settings;
    const char* codec;
  } cases[] = {{"take.m4a", EncoderSettings::compressedTake(), "aac"},
               {"take.wav", EncoderSettings::liveTake(), "pcm_s16le"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = dir.path() / c.name;
    writeAudioFile(path, c.settings, tone(c.settings.sampleRate, 1.5));
    auto info = probeAudioFile(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->codec, c.codec);
    EXPECT_EQ(info->sampleRate, c.settings.sampleRate);
    EXPECT_EQ(info->channels, 1);
    EXPECT_NEAR(info->duration, 1.5, 0.05);
    EXPECT_TRUE(isReadableAudioFile(path));

    // The target rate is fixed at 16000 for both cases, so this read goes through the sample
    // converter as well.
    DecodedAudio back = readAudioFile(path, 16000, 1);
    EXPECT_EQ(back.sampleRate, 16000);
    EXPECT_NEAR(back.duration(), 1.5, 0.05);
    double sum = 0;
    for (float s : back.samples) sum += double(s) * s;
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. Comparing levels rather
    // than samples holds for AAC too, which does not return the exact waveform.
    EXPECT_NEAR(std::sqrt(sum / double(back.samples.size())), 0.5 / std::sqrt(2.0), 0.03);
  }
}

TEST(AudioFile, ConversionRewritesATakeInTheTargetFormat) {
  files::PrivateTempDir dir;
  // Made at 44100 while the MP3 is expected at 24000, so the conversion has to resample.
  writeAudioFile(dir.path() / "take.m4a", EncoderSettings::compressedTake(), tone(44100, 1.0));
  convertAudioFile(dir.path() / "take.m4a", dir.path() / "take.mp3", EncoderSettings::speechMp3());
  auto info = probeAudioFile(dir.path() / "take.mp3");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->codec, "mp3");
  EXPECT_EQ(info->sampleRate, 24000);
  EXPECT_NEAR(info->duration, 1.0, 0.1);
  EXPECT_THROW(convertAudioFile(dir.path() / "missing.m4a", dir.path() / "x.mp3", EncoderSettings::speechMp3()),
               AudioFileError);
}

TEST(AudioFile, AnUnfinishedOrForeignFileIsNotReadableAudio) {
  files::PrivateTempDir dir;
  auto path = dir.path() / "cut.m4a";
  writeAudioFile(path, EncoderSettings::compressedTake(), tone(44100, 2));
  // A take whose recorder never completed it: the container's index is missing.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  EXPECT_FALSE(isReadableAudioFile(path));
  EXPECT_THROW(readAudioFile(path), AudioFileError);

  auto text = dir.path() / "notes.m4a";
  std::ofstream(text) << "not a recording";
  EXPECT_FALSE(isReadableAudioFile(text));
  EXPECT_FALSE(probeAudioFile(text));
  EXPECT_FALSE(isReadableAudioFile(dir.path() / "missing.wav"));
}

// What a killed recorder leaves: the file as it stands after the last flush, the last ADTS frame
// cut short. It reads up to there and is completed without re-encoding (an ADTS stream as ".m4a").
TEST(AudioFile, AStreamLeftByAKilledWriterReadsUpToItsLastFlush) {
  files::PrivateTempDir dir;
  struct Case {
    const char* name;
    EncoderSettings settings;
    const char* complete;  // the form it is completed in
  } cases[] = {{"take.aac", EncoderSettings::compressedTake(), ".m4a"},
               {"take.wav", EncoderSettings::liveTake(), ".wav"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.path() / c.name;
    const auto left = dir.path() / (std::string("left-") + c.name);
    // One second of sound, written three times in all: twice before the flush and once after the
    // copy is taken.
    const DecodedAudio second = tone(c.settings.sampleRate, 1.0);
    {
      AudioFileWriter writer(path, c.settings);
      for (int n = 0; n < 2; ++n) writer.write(second.samples.data(), second.frames());
      writer.flush();
      std::filesystem::copy_file(path, left);
      // Five bytes cut into the last ADTS frame of the AAC stream, and take two and a half 16-bit
      // samples off the WAV, so both end in the middle of a unit.
      std::filesystem::resize_file(left, std::filesystem::file_size(left) - 5);
      // This third second reaches only the original. The writer's destructor then completes that
      // file at the end of the block.
      writer.write(second.samples.data(), second.frames());
    }
    const auto done = dir.path() / (std::string("done-") + c.name + c.complete);
    const auto recovered = dir.path() / (std::string("recovered-") + c.name + c.complete);
    EXPECT_GT(remuxAudioFile(path, done), 0);
    EXPECT_GT(remuxAudioFile(left, recovered), 0);
    EXPECT_NEAR(readAudioFile(done, 16000, 1).duration(), 3.0, 0.06);
    const DecodedAudio back = readAudioFile(recovered, 16000, 1);
    // Flushing does not push out samples still queued or held by the encoder, so the copy may fall
    // a little short of two seconds; hence the wider tolerance.
    EXPECT_NEAR(back.duration(), 2.0, 0.12);
    // The duration the new container states has to agree with the sound it really holds.
    EXPECT_NEAR(probeAudioFile(recovered)->duration, back.duration(), 0.05);
  }
  EXPECT_THROW(remuxAudioFile(dir.path() / "missing.aac", dir.path() / "x.m4a"), AudioFileError);
}

TEST(Resampler, ChunkedConversionMatchesTheWholeSignal) {
  DecodedAudio source = tone(44100, 1.0, 1000);
  Resampler whole(44100, 1, 24000, 1);
  std::vector<float> expected = whole.process(source.samples.data(), source.frames());
  for (float s : whole.flush()) expected.push_back(s);

  Resampler chunked(44100, 1, 24000, 1);
  std::vector<float> actual;
  // Ten blocks of 4096 and a last one of 3140 make up the 44100 frames. The results match only if
  // the resampler carries its state from one block to the next.
  for (std::size_t at = 0; at < source.frames(); at += 4096) {
    auto part = chunked.process(source.samples.data() + at, std::min<std::size_t>(4096, source.frames() - at));
    actual.insert(actual.end(), part.begin(), part.end());
  }
  for (float s : chunked.flush()) actual.push_back(s);
  // Equal lengths are required first, since the loop below indexes both vectors.
  ASSERT_EQ(actual.size(), expected.size());
  EXPECT_NEAR(double(actual.size()), 24000, 2);
  for (std::size_t i = 0; i < actual.size(); ++i) ASSERT_FLOAT_EQ(actual[i], expected[i]) << i;
}

TEST(Resampler, Int16ConversionClipsAndRounds) {
  // The scale is 32767 on both sides, so -1 gives -32767 and not -32768. Values beyond full scale
  // clip, and 0.5 becomes 16383.5, which rounds to 16384.
  EXPECT_EQ(toInt16({0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f}),
            (std::vector<std::int16_t>{0, 32767, -32767, 32767, -32767, 16384}));
}

}  // namespace
}  // namespace quillory::audio
