/*
 * Checks the converter against answers that can be worked out beforehand. Sine tones go in as
 * arrays, PCM buffers or WAV files and are compared with the same tone generated directly at 16
 * kHz, within a tolerance, while small hand-filled inputs are compared value by value. Tests that
 * look at log output install a capture before converting and read its messages afterwards. The
 * file tests write their inputs into a temporary directory or read prepared fixtures, and also
 * cover inputs that must fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/audio/AudioConverter.h"
#include "speech/runtime/StringUtils.h"
#include "speech/audio/TestAudio.h"

namespace sonwick {
namespace {

std::vector<float> sine(double frequency, double rate, std::size_t count, float amplitude = 0.5f) {
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
  }
  return out;
}

// Largest difference from a sine of the given frequency at 16 kHz, away from the edges.
float deviationFromSine(const std::vector<float>& samples, double frequency) {
  // The reference starts at phase zero, so a delay or a lost sample shows as a deviation too: one
  // sample's shift of a 440 Hz tone of amplitude 0.5 gives about 0.086. The first and last 200
  // samples are skipped, since a band-limited filter has no full surroundings there. With 400
  // samples or fewer nothing is compared and the result is 0, so callers check the length as well.
  const auto expected = sine(frequency, 16000, samples.size());
  float worst = 0;
  for (std::size_t i = 200; i + 200 < samples.size(); ++i) worst = std::max(worst, std::fabs(samples[i] - expected[i]));
  return worst;
}

TEST(AudioConverter, ResamplesArraysWithEveryQuality) {
  for (auto quality : {AudioConverter::ResamplerQuality::fast, AudioConverter::ResamplerQuality::balanced,
                       AudioConverter::ResamplerQuality::best}) {
    AudioConverter converter(std::nullopt, quality);
    const auto out = converter.resample(sine(440, 48000, 48000), 48000);
    // One second in must give one second out, 48000 / 3 = 16000; the tolerance leaves room for
    // rounding at the ends of the filter.
    EXPECT_NEAR(static_cast<double>(out.size()), 16000.0, 2.0);
    EXPECT_LT(deviationFromSine(out, 440), 0.01f);
  }
  AudioConverter converter;
  EXPECT_TRUE(converter.resample({}, 44100).empty());
  const auto same = sine(100, 16000, 1000);
  EXPECT_EQ(converter.resample(same, 16000), same);
  // Longer than one slice: the slices join without a seam.
  const auto longOut = converter.resample(sine(300, 8000, 1500000), 8000);
  // The rate doubles, so 1500000 samples become 3000000. A single sample dropped or repeated at a
  // join would shift the rest of the 300 Hz tone by up to about 0.059, well over the 0.01 allowed
  // below.
  EXPECT_NEAR(static_cast<double>(longOut.size()), 3000000.0, 2.0);
  EXPECT_LT(deviationFromSine(longOut, 300), 0.01f);
}

TEST(AudioConverter, CopiesMatchingBuffersAndConvertsOthers) {
  AudioConverter converter;
  // Capacity is four frames but only three are in use, so a copy that went by capacity would
  // return one value too many.
  AudioPcmBuffer matching(AudioFormat::monoFloat(16000), 4);
  matching.setFrameLength(3);
  for (int i = 0; i < 3; ++i) matching.floatChannel(0)[i] = 0.25f * static_cast<float>(i);
  EXPECT_EQ(converter.resampleBuffer(matching), (std::vector<float>{0.f, 0.25f, 0.5f}));

  // With one channel the samples lie the same way either way, yet the flag alone must make the
  // formats differ.
  AudioFormat interleaved = AudioFormat::monoFloat(16000);
  interleaved.interleaved = true;
  EXPECT_FALSE(converter.matchesTargetFormat(interleaved));
  AudioFormat nan = AudioFormat::monoFloat(NAN);
  EXPECT_FALSE(converter.matchesTargetFormat(nan));

  // Stereo 16-bit at 44.1 kHz: the first channel, resampled.
  AudioPcmBuffer stereo(AudioFormat{44100, 2, SampleFormat::int16, true}, 44100);
  stereo.setFrameLength(44100);
  const auto left = sine(500, 44100, 44100);
  for (int i = 0; i < 44100; ++i) {
    // The second channel is silent to tell picking the first from averaging both: an average would
    // halve the tone to 0.25 and miss the reference by about as much.
    stereo.setSample(i, 0, left[i]);
    stereo.setSample(i, 1, 0.0f);
  }
  const auto out = converter.resampleBuffer(stereo);
  EXPECT_NEAR(static_cast<double>(out.size()), 16000.0, 2.0);
  EXPECT_LT(deviationFromSine(out, 500), 0.01f);
}

TEST(AudioConverter, AveragesThreeOrMoreChannelsAndInterpolates) {
  quillory::ScopedLogCapture capture;
  AudioConverter converter(std::nullopt, AudioConverter::ResamplerQuality::balanced, true);
  AudioPcmBuffer three(AudioFormat{32000, 3, SampleFormat::float32, false}, 10);
  three.setFrameLength(10);
  // Frame i holds 3i, 3i + 1 and 3i + 2, whose mean is 3i + 1. Going from 32 kHz to 16 kHz steps
  // two frames at a time, so frames 0, 2, 4, 6 and 8 give 1, 7, 13, 19 and 25.
  for (int i = 0; i < 10; ++i) {
    for (int c = 0; c < 3; ++c) three.floatChannel(c)[i] = static_cast<float>(i * 3 + c);
  }
  EXPECT_EQ(converter.resampleBuffer(three), (std::vector<float>{1, 7, 13, 19, 25}));
  EXPECT_EQ(capture.sink().messages(),
            (std::vector<std::string>{"Manual resampling: 3 channels → mono, 32000.0Hz → 16000.0Hz"}));

  capture.sink().clear();
  // At the target rate the channels are still averaged, but no resampling message may appear
  // although debugging is on. Frame 0 is not written here, so the expected 0 relies on a new
  // buffer starting out zeroed.
  AudioPcmBuffer atRate(AudioFormat{16000, 3, SampleFormat::float32, false}, 2);
  atRate.setFrameLength(2);
  for (int c = 0; c < 3; ++c) atRate.floatChannel(c)[1] = 3.0f;
  EXPECT_EQ(converter.resampleBuffer(atRate), (std::vector<float>{0.f, 3.f}));
  EXPECT_TRUE(capture.sink().messages().empty());

  // Linear interpolation with fractions: 3 -> 2 frames per step of 1.5.
  AudioPcmBuffer frac(AudioFormat{24000, 3, SampleFormat::float32, false}, 4);
  frac.setFrameLength(4);
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 3; ++c) frac.floatChannel(c)[i] = static_cast<float>(i);
  }
  // Four frames at a step of 1.5 make 2.67 outputs, cut to two, read at positions 0 and 1.5; the
  // second lies halfway between the values 1 and 2.
  EXPECT_EQ(converter.resampleBuffer(frac), (std::vector<float>{0.f, 1.5f}));
}

TEST(AudioConverter, LogsOnlyWhenDebugging) {
  quillory::ScopedLogCapture capture;
  AudioConverter quiet;
  quiet.resample(sine(100, 8000, 800), 8000);
  EXPECT_TRUE(capture.sink().messages().empty());
  AudioConverter loud(std::nullopt, AudioConverter::ResamplerQuality::balanced, true);
  const auto out = loud.resample(std::vector<float>(800, 0.f), 8000);
  ASSERT_EQ(capture.sink().messages().size(), 1u);
  // The expected text is built from the actual output size, because the resampler may end a sample
  // or so away from exactly 1600.
  EXPECT_EQ(capture.sink().messages()[0], "Audio resample: 800 samples → " + std::to_string(out.size()) +
                                              " samples, ratio: " + StringUtils::shortestDecimal(out.size() / 800.0));
  EXPECT_EQ(StringUtils::shortestDecimal(16000.0), "16000.0");
  EXPECT_EQ(StringUtils::shortestDecimal(0.1), "0.1");
}

TEST(AudioConverter, ConvertsFilesBlockByBlock) {
  quillory::files::PrivateTempDir dir("converter-test");
  AudioConverter converter;

  const auto tone = sine(440, 44100, 44100 * 3);
  std::vector<std::int16_t> stereo;
  for (float v : tone) {
    // The tone peaks at 0.5, so the product stays near 16383 and fits 16 bits; the truncation
    // error is far below the tolerance used later.
    stereo.push_back(static_cast<std::int16_t>(v * 32767));
    stereo.push_back(0);
  }
  const auto stereoPath = dir.path() / "stereo.wav";
  testaudio::writeWav(stereoPath, 44100, 2, stereo);
  const auto out = converter.resampleAudioFile(stereoPath);
  EXPECT_NEAR(static_cast<double>(out.size()), 48000.0, 2.0);
  EXPECT_LT(deviationFromSine(out, 440), 0.01f);

  // A 16 kHz mono file takes the direct path: exact values.
  const std::vector<std::int16_t> mono = {0, 16384, -32768, 32767};
  const auto monoPath = dir.path() / "mono.wav";
  testaudio::writeWav(monoPath, 16000, 1, mono);
  // Sixteen-bit values are divided by 32768, so the lowest becomes exactly -1 while the highest
  // stays just under 1.
  EXPECT_EQ(converter.resampleAudioFile(monoPath), (std::vector<float>{0.f, 0.5f, -1.f, 32767.f / 32768.f}));

  const auto emptyPath = dir.path() / "empty.wav";
  testaudio::writeWav(emptyPath, 16000, 1, {});
  EXPECT_TRUE(converter.resampleAudioFile(emptyPath).empty());

  EXPECT_THROW(converter.resampleAudioFile(dir.path() / "missing.wav"), AudioFileError);
  // A path is a path: never a protocol address.
  EXPECT_THROW(converter.resampleAudioFile("http://127.0.0.1:9/x.wav"), AudioFileError);
  // A colon inside a file name must not make the part before it count as a protocol.
  const auto colon = dir.path() / "a:b.wav";
  std::filesystem::copy_file(monoPath, colon);
  EXPECT_EQ(converter.resampleAudioFile(colon).size(), 4u);
  const auto garbage = dir.path() / "garbage.wav";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // converter opens the file.
  std::ofstream(garbage) << "not audio at all";
  EXPECT_THROW(converter.resampleAudioFile(garbage), AudioFileError);
}

TEST(AudioConverter, TakesAReadFailureInTheLastBlockAsTheEnd) {
  const std::filesystem::path audio = std::filesystem::path(QUILLORY_FIXTURES) / "audio";
  quillory::ScopedLogCapture capture;
  AudioConverter converter;
  // A file cut short: what was decoded comes back, with a warning.
  const auto samples = converter.resampleAudioFile(audio / "truncated-end.flac");
  // The bounds show that a good part of the 16000 frames was decoded but not all. The message
  // below subtracts output samples from file frames, which works because the two correspond one to
  // one here.
  EXPECT_GT(samples.size(), 8000u);
  EXPECT_LT(samples.size(), 16000u);
  ASSERT_EQ(capture.sink().messages().size(), 1u);
  EXPECT_EQ(capture.sink().messages()[0],
            "Read failed " + std::to_string(16000 - samples.size()) + " frames before the estimated end; treating it as end of file");
  // The same failure on the first read is an error.
  EXPECT_THROW(converter.resampleAudioFile(audio / "truncated-start.flac"), AudioFileError);
}

}  // namespace
}  // namespace sonwick
