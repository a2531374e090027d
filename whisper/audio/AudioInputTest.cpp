// Audio input: files to 16 kHz mono, window padding, energy measures, voice activity by energy,
// chunking at silences, and the microphone through the capture double.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/FakeAudioInput.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/audio/TestAudio.h"
#include "tests/support/ErrorMatchers.h"
#include "whisper/audio/AudioChunker.h"
#include "whisper/audio/AudioProcessor.h"
#include "whisper/audio/VoiceActivityDetector.h"
#include "whisper/core/WhisperError.h"

namespace murmel {
namespace {

namespace fs = std::filesystem;

void writeWav(const fs::path& file, int rate, int channels, const std::vector<float>& interleaved) {
  std::vector<std::int16_t> pcm;
  for (float v : interleaved) pcm.push_back(static_cast<std::int16_t>(std::lround(v * 32767)));
  sonwick::testaudio::writeWav(file, static_cast<std::uint32_t>(rate), static_cast<std::uint16_t>(channels), pcm);
}

TEST(AudioProcessor, LoadsFilesAsSixteenKilohertzMono) {
  quillory::files::PrivateTempDir dir("murmel-audio");
  std::vector<float> mono(16000);
  // The samples are rounded to whole sixteen-bit steps beforehand, so writing them loses nothing
  // more. The tolerance of 1e-4 below is about three such steps.
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = std::round(0.5f * std::sin(float(i) * 0.05f) * 32767) / 32767;
  writeWav(dir.path() / "mono.wav", 16000, 1, mono);
  const auto direct = AudioProcessor::loadAudioAsFloatArray(dir.path() / "mono.wav");
  ASSERT_EQ(direct.size(), mono.size());
  EXPECT_NEAR(direct[100], mono[100], 1e-4);
  // At 16 kHz, 0.25 s to 0.5 s is frame 4000 up to but not including frame 8000, hence 4000
  // samples.
  EXPECT_EQ(AudioProcessor::loadAudio(dir.path() / "mono.wav", SumChannels{}, 0.25, 0.5).size(), 4000u);

  std::vector<float> stereo;  // left loud, right silent, 48 kHz, 2 s
  for (int i = 0; i < 96000; ++i) {
    stereo.push_back(0.5f * std::sin(float(i) * 0.02f));
    stereo.push_back(0.0f);
  }
  writeWav(dir.path() / "stereo.wav", 48000, 2, stereo);
  const auto right = AudioProcessor::loadAudioAsFloatArray(dir.path() / "stereo.wav", SpecificChannel{1});
  // Index 5 does not exist in a stereo file, so the loud left channel is taken. A sine with peak
  // 0.5 has a root mean square near 0.354, which is why the limit of 0.3 tells it from the silent
  // right channel.
  const auto fallback = AudioProcessor::loadAudioAsFloatArray(dir.path() / "stereo.wav", SpecificChannel{5});
  // Two seconds at 48 kHz become about 32,000 samples at 16 kHz; the margin of 64 leaves room for
  // the resampler's edges.
  EXPECT_NEAR(static_cast<double>(right.size()), 32000, 64);
  EXPECT_LT(AudioProcessor::calculateAverageEnergy(right), 1e-3);
  EXPECT_GT(AudioProcessor::calculateAverageEnergy(fallback), 0.3);

  try {
    AudioProcessor::loadAudioAsFloatArray(dir.path() / "missing.wav");
    FAIL();
  } catch (const WhisperError& error) {
    EXPECT_EQ(error.message(), "Resource path does not exist " + (dir.path() / "missing.wav").string());
  }
  // The batch call does not throw for the missing file. Its error lands in the slot with the same
  // index as its path, and the good file still loads.
  const auto batch = AudioProcessor::loadAudio({dir.path() / "mono.wav", dir.path() / "missing.wav"});
  EXPECT_TRUE(std::holds_alternative<std::vector<float>>(batch[0]));
  EXPECT_TRUE(std::holds_alternative<std::exception_ptr>(batch[1]));
}

TEST(AudioProcessor, MixesChannelsToTheLouderPeak) {
  // The two frames sum to 1.0 and -0.5. The loudest input is 0.5 and the loudest sum 1.0, so the
  // scale is 0.5 and the result is 0.5 and -0.25.
  const std::vector<float> twins = {0.5f, 0.5f, -0.25f, -0.25f};
  EXPECT_EQ(AudioProcessor::convertToMono(twins, 2, SumChannels{}), (std::vector<float>{0.5f, -0.25f}));
  // Neither 7 nor 9 is a channel of a stereo signal, so the list ends up empty and the first
  // channel is used instead of silence.
  EXPECT_EQ(AudioProcessor::convertToMono(std::vector<float>{0.1f, 0.9f}, 2, SumChannels{std::vector<int>{7, 9}}), (std::vector<float>{0.1f}));
  EXPECT_EQ(AudioProcessor::convertToMono(std::vector<float>{0.1f, 0.9f}, 2, SpecificChannel{1}), (std::vector<float>{0.9f}));
  // A channel index equal to the channel count is out of range: the first channel is taken.
  EXPECT_EQ(AudioProcessor::convertToMono(std::vector<float>{0.1f, 0.9f, 0.3f, 0.7f}, 2, SpecificChannel{2}),
            (std::vector<float>{0.1f, 0.3f}));
  EXPECT_EQ(AudioProcessor::convertToMono(std::vector<float>{0.1f, 0.9f, 0.3f, 0.7f}, 2, SumChannels{std::vector<int>{2}}),
            (std::vector<float>{0.1f, 0.3f}));
}

TEST(AudioProcessor, PadsWindowsAndMeasuresEnergy) {
  const std::vector<float> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Starting at index 4 leaves six samples for a window of eight, so the last two places are
  // zeros.
  const auto padded = AudioProcessor::padOrTrimAudio(ten, 4, 8);
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->toFloats(), (std::vector<float>{5, 6, 7, 8, 9, 10, 0, 0}));
  EXPECT_FALSE(AudioProcessor::padOrTrimAudio(ten, 10, 8));  // at the end: outside the buffer
  ASSERT_TRUE(AudioProcessor::padOrTrimAudio(ten, 0, 4));
  EXPECT_EQ(AudioProcessor::padOrTrimAudio(ten, 0, 4)->toFloats(), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(AudioProcessor::padOrTrimAudio(ten, 9, 2)->toFloats(), (std::vector<float>{10, 0}));
  // An array reused for a shorter window keeps none of the longer one's samples.
  ASSERT_TRUE(AudioProcessor::padOrTrimAudio(ten, 8, *padded));
  EXPECT_EQ(padded->toFloats(), (std::vector<float>{9, 10, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(AudioProcessor::padOrTrimAudio(ten, -1, *padded));

  EXPECT_FLOAT_EQ(AudioProcessor::calculateRelativeEnergy(std::vector<float>(100, 1.0f)), 1.0f);
  // Without a reference the scale runs from -60 dB to 0 dB. A level of 0.01 is -40 dB, and (-40 +
  // 60) / 60 is one third; 0.001 sits on the floor and gives 0.
  EXPECT_NEAR(AudioProcessor::calculateRelativeEnergy(std::vector<float>(100, 0.01f)), 1.0f / 3, 1e-5);
  EXPECT_NEAR(AudioProcessor::calculateRelativeEnergy(std::vector<float>(100, 0.001f)), 0.0f, 1e-6);
  // Silence has a level of minus infinity, which must come out as 0 and not as a negative number.
  EXPECT_FLOAT_EQ(AudioProcessor::calculateRelativeEnergy(std::vector<float>(100, 0.0f)), 0.0f);

  std::vector<float> energies(30, 0.0f);
  // Three seconds cover all 30 entries, of which the first 20 are examined, so index 19 is the
  // last one that can count.
  energies[19] = 0.5f;  // examined with 30 entries and 3 s
  EXPECT_TRUE(AudioProcessor::isVoiceDetected(energies, 3.0f, 0.3f));
  energies[19] = 0;
  energies[25] = 0.5f;  // among the newest ten, which are held back
  EXPECT_FALSE(AudioProcessor::isVoiceDetected(energies, 3.0f, 0.3f));
}

TEST(VoiceActivityDetector, FramesRangesAndSilences) {
  const EnergyVAD vad;
  EXPECT_TRUE(vad.voiceActivity(std::vector<float>{}).empty());
  // One sample beyond a full frame of 1600 is enough to make a second frame.
  EXPECT_EQ(vad.voiceActivity(std::vector<float>(1601, 0.5f)).size(), 2u);
  EXPECT_FALSE(vad.voiceActivity(std::vector<float>(1600, 0.02f))[0]);  // a level equal to the threshold is silence

  const EnergyVAD overlapping(16000, 1600, 400, 0.02f);
  std::vector<float> samples(3600, 0.0f);
  std::fill(samples.begin() + 2000, samples.end(), 0.5f);  // frame 0 is judged on samples 0 ..< 2000
  // Frame 1 covers 1600 up to 3600 including its overlap and so reaches the sound; frame 2 has
  // just the 400 samples from 3200 on.
  EXPECT_EQ(overlapping.voiceActivity(samples), (std::vector<bool>{false, true, true}));

  std::vector<float> speech(6000, 0.0f);
  std::fill(speech.begin(), speech.begin() + 3200, 0.5f);
  std::fill(speech.begin() + 4800, speech.end(), 0.5f);
  // The last active frame is incomplete, so its range ends at the audio's length, 6000, and not at
  // the frame boundary 6400.
  EXPECT_EQ(vad.calculateActiveChunks(speech),
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 3200}, {4800, 6000}}));
  using Run = std::optional<std::pair<std::int64_t, std::int64_t>>;
  // Both silent runs are two frames long; the earlier one wins the tie. The end index is
  // exclusive.
  EXPECT_EQ(vad.findLongestSilence({true, false, false, true, false, false}), (Run{{1, 3}}));
  EXPECT_EQ(vad.findLongestSilence({true, true}), Run{});
  EXPECT_EQ(vad.findLongestSilence({false, false, false, false, false}), (Run{{0, 5}}));
  EXPECT_EQ(vad.findLongestSilence({}), Run{});
  EXPECT_FLOAT_EQ(vad.voiceActivityIndexToSeconds(25), 2.5f);
  EXPECT_EQ(vad.voiceActivityIndexToAudioSampleIndex(25), 40000);
  EXPECT_EQ(EnergyVAD::fromSeconds(16000, 0.1f, 0, 0.02f).frameLengthSamples(), 1600);
}

TEST(VADAudioChunker, CutsAtPausesAndMovesResultsBack) {
  const VADAudioChunker chunker;
  std::vector<float> audio(640000, 0.5f);
  // The 40 s of audio exceed the 30 s limit. The cut falls in the middle of the pause, at 400,000,
  // and not at the hard limit of 480,000.
  std::fill(audio.begin() + 392000, audio.begin() + 408000, 0.0f);  // a pause centred near 400,000
  auto chunks = chunker.chunkAll(audio, 480000, std::nullopt);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[1].seekOffsetIndex, 400000);
  EXPECT_EQ(chunks[0].audioSamples.size(), 400000u);

  std::vector<float> noPause(490000, 0.5f);
  chunks = chunker.chunkAll(noPause, 480000, std::nullopt);
  ASSERT_EQ(chunks.size(), 1u);  // the last 10,000 samples are shorter than the padding
  EXPECT_EQ(chunks[0].audioSamples.size(), 480000u);
  // Audio that is shorter than the padding from the start still yields one chunk.
  EXPECT_EQ(chunker.chunkAll(std::vector<float>(1000), 480000, std::nullopt).size(), 1u);

  DecodingOptions clipped;
  // The range starts at 35 s, which is sample 560,000, beyond the 490,000 available.
  clipped.clipTimestamps = {35.0f, 50.0f};  // a range that starts after the audio
  EXPECT_THROW(chunker.chunkAll(noPause, 480000, clipped), WhisperError);
}

// The range limits at equality, over speech without pauses (hard cuts) unless a pause is placed.
TEST(VADAudioChunker, RangeLimitsAtEquality) {
  const VADAudioChunker chunker;  // 16,000 samples of padding
  // Reduces each chunk to its offset and length in samples, so a whole division can be compared at
  // once. Clip times are in seconds, the longest chunk in samples.
  auto sizes = [&](const std::vector<float>& audio, std::int64_t longest, std::vector<float> clip) {
    DecodingOptions options;
    options.clipTimestamps = std::move(clip);
    std::vector<std::pair<std::int64_t, std::size_t>> out;
    for (const auto& chunk : chunker.chunkAll(audio, longest, options)) out.emplace_back(chunk.seekOffsetIndex, chunk.audioSamples.size());
    return out;
  };
  using Chunks = std::vector<std::pair<std::int64_t, std::size_t>>;
  // Two hard cuts end exactly where the padding starts: the padding alone makes no chunk.
  EXPECT_EQ(sizes(std::vector<float>(112000, 0.5f), 48000, {}), (Chunks{{0, 48000}, {48000, 48000}}));
  // A range exactly one chunk long is taken whole, even with a pause in its second half.
  std::vector<float> paused(160000, 0.5f);
  std::fill(paused.begin() + 100000, paused.begin() + 110000, 0.0f);
  EXPECT_EQ(sizes(paused, 128000, {0.0f, 8.0f}), (Chunks{{0, 128000}}));
  // A range reaching past the audio ends with it.
  EXPECT_EQ(sizes(std::vector<float>(490000, 0.5f), 480000, {0.0f, 50.0f}), (Chunks{{0, 480000}, {480000, 10000}}));
  // A range starting exactly at the end of the audio is refused.
  EXPECT_THAT([&] { sizes(std::vector<float>(48000, 0.5f), 16000, {3.0f, 10.0f}); },
              quillory::testing::throwsError<WhisperError>(WhisperError::Kind::audioProcessingFailed,
                                                           "startIndex is outside the buffer size"));
}

TEST(VADAudioChunker, MovesResultsBack) {
  const VADAudioChunker chunker;

  TranscriptionSegment segment;
  segment.start = 1.5f;
  segment.end = 3.0f;
  segment.words = std::vector<WordTiming>{{"w", {}, 1.5f, 3.0f, 1}};
  auto ok = std::make_shared<TranscriptionResult>("a", std::vector{segment}, "en", TranscriptionTimings{});
  const std::vector<AudioChunk> pieces = {{0, {}}, {400000, {}}, {480000, {}}};
  // Results are matched to chunks by position, so the failed second entry is dropped without
  // shifting the third. That one starts at 480,000 samples, or 30 s, which moves the word's end
  // from 3 s to 33 s.
  const auto moved = chunker.updateSeekOffsetsForResults(
      {ResultList{}, std::make_exception_ptr(std::runtime_error("bad")), ResultList{ok}}, pieces);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0]->seekTime(), 30.0f);
  EXPECT_EQ(moved[0]->segments()[0].seek, 480000);
  EXPECT_FLOAT_EQ(moved[0]->segments()[0].words->front().end, 33.0f);
}

TEST(AudioProcessor, RecordsTheMicrophoneWithEnergyRecords) {
  auto input = std::make_shared<quillory::audio::FakeAudioInput>();
  // With 16 kHz mono input no resampler is created, so each pushed buffer arrives with its length
  // unchanged and the exact sizes below hold.
  input->format = {16000, 1};
  AudioProcessor processor(input);
  std::vector<std::size_t> buffers;
  processor.startRecordingLive(std::nullopt, [&](const std::vector<float>& b) { buffers.push_back(b.size()); });
  ASSERT_TRUE(input->push(std::vector<float>(1600, 0.001f)));
  ASSERT_TRUE(input->push(std::vector<float>(1600, 0.5f)));
  ASSERT_EQ(processor.audioSamples().size(), 3200u);
  ASSERT_EQ(processor.relativeEnergy().size(), 2u);
  EXPECT_EQ(processor.relativeEnergy()[0], 0.0f);  // the first buffer has no reference
  // The quiet first buffer is now the reference at -60 dB. A level of 0.5 is about -6 dB, which
  // gives roughly 0.9.
  EXPECT_GT(processor.relativeEnergy()[1], 0.5f);
  processor.setInputSuppressed(true);
  input->push(std::vector<float>(1600, 0.5f));
  // Suppressed input is still recorded, as zeros, and still reaches the callback; that is why
  // three buffer sizes are expected at the end.
  EXPECT_EQ(processor.audioSamples().back(), 0.0f);
  processor.purgeAudioSamples(100);
  EXPECT_EQ(processor.audioSamples().size(), 100u);
  processor.stopRecording();
  // Stopping a second time must do nothing.
  processor.stopRecording();
  EXPECT_FALSE(input->push(std::vector<float>(10, 0.1f)));
  EXPECT_EQ(buffers, (std::vector<std::size_t>{1600, 1600, 1600}));

  input->format = {48000, 2};
  auto stream = processor.startStreamingRecordingLive();
  // These are 4800 stereo frames, or 0.1 s, which become about 1600 samples. The wide margin
  // allows for samples the resampler has not released yet.
  input->push(std::vector<float>(9600, 0.25f));
  auto buffer = stream->next();
  ASSERT_TRUE(buffer);
  EXPECT_NEAR(static_cast<double>(buffer->size()), 1600, 200);
  // Closing from the consumer's side runs the termination handler, which stops the capture device.
  stream->close();
  EXPECT_FALSE(input->streamRunning());

  input->openFailure = "no device";
  // A failed start does not throw here; the stream is returned already finished and next() raises
  // the error. Starting without a stream, as checked last, throws directly.
  auto failed = processor.startStreamingRecordingLive();
  using quillory::testing::throwsError;
  EXPECT_THAT([&] { failed->next(); }, throwsError<WhisperError>(WhisperError::Kind::microphoneUnavailable, "no device"));
  EXPECT_THAT([] { AudioProcessor().startRecordingLive(); },
              throwsError<WhisperError>(WhisperError::Kind::microphoneUnavailable, "No audio input is available"));
}

}  // namespace
}  // namespace murmel
