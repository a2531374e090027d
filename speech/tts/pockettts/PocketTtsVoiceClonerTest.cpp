/*
 * Tests the voice cloner from both ends: bytes written to a temporary folder stand for voice files
 * and recordings, and fake encoders with computable answers stand for the model. Because value v
 * of frame f is known in advance, a test can tell which frames were kept and whether a projection
 * changed them. The fakes also record their input and count their runs, which shows the padding
 * and that a clip refused for its length never reaches the encoder. Several log lines and error
 * texts are compared word for word, so rewording them in the cloner breaks these tests.
 */
#include "speech/tts/pockettts/PocketTtsVoiceCloner.h"

#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/audio/AudioWAV.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsTestFiles.h"

namespace sonwick {
namespace {

using namespace pockettts_test;

class PocketTtsVoiceFile : public ::testing::Test {
 protected:
  quillory::files::PrivateTempDir dir_{"pockettts-voice"};
  // Declared after dir_, because members initialise in declaration order and the path is built
  // from dir_.
  std::filesystem::path file_ = dir_.path() / "voice.bin";
};

TEST_F(PocketTtsVoiceFile, FrameCountFollowsFromTheSize) {
  struct Case {
    std::size_t bytes;
    std::int64_t frames;  // -1: refused
    std::string message;
  };
  // The cases fit a size that is first cut down to whole floats: 4098 bytes give 1024 floats and 2
  // bytes are ignored, while 4100 give 1025, which is no multiple of 1024. 3 bytes hold no float
  // at all and are refused like an empty file. 516096 bytes are 126 whole frames, one over the
  // limit.
  const std::vector<Case> cases = {
      {4096, 1, ""},
      {4098, 1, ""},
      {512000, 125, ""},
      {0, -1, "Processing failed: Invalid voice file size: 0 bytes (not divisible by embedding dim 1024)"},
      {3, -1, "Processing failed: Invalid voice file size: 3 bytes (not divisible by embedding dim 1024)"},
      {4100, -1, "Processing failed: Invalid voice file size: 4100 bytes (not divisible by embedding dim 1024)"},
      {516096, -1, "Processing failed: Voice file too large: 126 frames (max 125)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    writeBytes(file_, std::string(c.bytes, '\0'));
    if (c.frames < 0) {
      try {
        PocketTtsVoiceCloner::loadVoice(file_);
        ADD_FAILURE() << "accepted";
      } catch (const PocketTTSError& error) {
        EXPECT_EQ(error.kind(), PocketTTSError::Kind::processingFailed);
        EXPECT_STREQ(error.what(), c.message.c_str());
      }
      continue;
    }
    const auto voice = PocketTtsVoiceCloner::loadVoice(file_);
    EXPECT_EQ(voice.promptLength, c.frames);
    EXPECT_EQ(voice.audioPrompt.size(), static_cast<std::size_t>(c.frames) * 1024);
    EXPECT_FALSE(voice.cacheSnapshot);
  }
}

TEST_F(PocketTtsVoiceFile, SavedPromptReadsBackWithItsFrameCount) {
  PocketTtsVoiceData voice;
  for (int i = 0; i < 3 * 1024; ++i) voice.audioPrompt.push_back(static_cast<float>(i) * -0.25f);
  voice.promptLength = 7;  // disagrees with the values: the file keeps only the values
  // A snapshot with one layer, there to prove that saving drops it: the voice read back must have
  // none.
  voice.cacheSnapshot = PocketTtsVoiceCacheSnapshot{{{{1.0f}, 4}}, 1};
  quillory::ScopedLogCapture capture;
  PocketTtsVoiceCloner::saveVoice(voice, file_);
  EXPECT_EQ(std::filesystem::file_size(file_), 3u * 4096);
  // 3 x 4096 = 12288 bytes are logged as 12 KB, and the file by its name without the folder.
  EXPECT_EQ(capture.sink().messages(), std::vector<std::string>{"Saved voice to voice.bin (12 KB)"});
  const auto back = PocketTtsVoiceCloner::loadVoice(file_);
  EXPECT_EQ(back.audioPrompt, voice.audioPrompt);
  EXPECT_EQ(back.promptLength, 3);
  EXPECT_FALSE(back.cacheSnapshot);

  PocketTtsVoiceCloner::saveVoice(PocketTtsVoiceData{}, file_);  // nothing to keep: unreadable
  EXPECT_EQ(std::filesystem::file_size(file_), 0u);
  EXPECT_THROW(PocketTtsVoiceCloner::loadVoice(file_), PocketTTSError);
  EXPECT_THROW(PocketTtsVoiceCloner::loadVoice(dir_.path() / "absent.bin"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace sonwick

namespace sonwick {
namespace {

namespace ml = quillory::ml;

// A Mimi encoder of `frames` conditioning frames whose frame f holds f + 1 (and the audio's first
// sample in its last value), answered in the given float type; it records the audio it read.
std::shared_ptr<ml::FakeModel> encoder(std::int64_t frames, ml::ElementType type = ml::ElementType::float32) {
  ml::ModelDescription d;
  d.inputs.push_back(ml::floatFeature("audio", {1, 1, 240000}));
  return std::make_shared<ml::FakeModel>(d, [frames, type](const ml::FakeModel::Features& in) {
    ml::MultiArray out({1, frames, 1024}, type);
    // Value v of frame f is f + 1 + v / 1024, so frame 12 runs from 13 to 13 + 1023 / 1024 and a
    // value shows both its frame and its column.
    for (std::int64_t f = 0; f < frames; ++f) {
      for (std::int64_t v = 0; v < 1024; ++v) out.setValue(f * 1024 + v, static_cast<double>(f + 1) + v / 1024.0);
    }
    return ml::FakeModel::Features{{"conditioning", out}};
  });
}

TEST(PocketTtsVoiceCloning, KeepsTheFramesThatCoverTheClip) {
  struct Case {
    std::size_t samples;
    std::int64_t encoderFrames;
    std::int64_t used;
    std::string logged;
  };
  // The frames kept are the samples over 1920, rounded up, but no more than the encoder gave:
  // 24000 / 1920 = 12.5 keeps 13, 100000 / 1920 = 52.08 keeps 53, and an encoder with 40 frames
  // limits 125 to 40. A clip of 300000 samples is cut to 240000, yet the logged seconds are those
  // of the whole clip, 300000 / 24000 = 12.5.
  const std::vector<Case> cases = {
      {24000, 125, 13, "Encoding 24000 samples (1.0s) padded/truncated to 240000"},
      {100000, 125, 53, "Encoding 100000 samples (4.2s) padded/truncated to 240000"},
      {240000, 125, 125, "Encoding 240000 samples (10.0s) padded/truncated to 240000"},
      {300000, 125, 125, "Encoding 240000 samples (12.5s) padded/truncated to 240000"},
      {240000, 40, 40, "Encoding 240000 samples (10.0s) padded/truncated to 240000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.samples);
    auto model = encoder(c.encoderFrames);
    quillory::ScopedLogCapture capture;
    const std::vector<float> clip(c.samples, 0.5f);
    const auto voice = PocketTtsVoiceCloner::cloneVoice(clip, *model, nullptr);
    EXPECT_EQ(voice.promptLength, c.used);
    ASSERT_EQ(voice.audioPrompt.size(), static_cast<std::size_t>(c.used) * 1024);
    // The last value must belong to frame used - 1, which shows that the frames were taken from
    // the front; for 13 frames it is 13 + 1023 / 1024.
    EXPECT_FLOAT_EQ(voice.audioPrompt.back(), static_cast<float>(c.used) + 1023.0f / 1024);
    EXPECT_FALSE(voice.cacheSnapshot);
    const auto messages = capture.sink().messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], c.logged);
    EXPECT_EQ(messages[1], "Encoded to " + std::to_string(c.encoderFrames) + " frames, using " + std::to_string(c.used));
    // The clip first, then silence.
    const auto audio = model->recordedInputs().front().at("audio").toFloats();
    const std::size_t kept = std::min<std::size_t>(c.samples, 240000);
    EXPECT_EQ(audio[kept - 1], 0.5f);
    // A clip of 10 s or more fills the input, and index kept would lie past its end.
    if (kept < audio.size()) {
      EXPECT_EQ(audio[kept], 0.0f);
    }
  }
}

TEST(PocketTtsVoiceCloning, RefusesShortClipsAndUnusableEncoderOutputs) {
  auto model = encoder(125);
  try {
    // One sample short of a second: 23999 / 24000 rounds to 1.0, so both figures in the message
    // read 1.0s.
    PocketTtsVoiceCloner::cloneVoice(std::vector<float>(23999), *model, nullptr);
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.message(), "Audio too short for voice cloning: 1.0s (minimum 1.0s required)");
  }
  // The length has to be checked before the encoder runs.
  EXPECT_EQ(model->predictionCount(), 0);

  ml::ModelDescription d;
  auto silent = std::make_shared<ml::FakeModel>(d, [](const ml::FakeModel::Features&) {
    return ml::FakeModel::Features{{"other", ml::MultiArray({1, 1, 1024}, ml::ElementType::float32)}};
  });
  try {
    PocketTtsVoiceCloner::cloneVoice(std::vector<float>(24000), *silent, nullptr);
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.message(), "Failed to get conditioning output from encoder");
  }
  // As many values as a good answer, but without the batch dimension: the shape counts, not the
  // size.
  auto flat = std::make_shared<ml::FakeModel>(d, [](const ml::FakeModel::Features&) {
    return ml::FakeModel::Features{{"conditioning", ml::MultiArray({125, 1024}, ml::ElementType::float32)}};
  });
  try {
    PocketTtsVoiceCloner::cloneVoice(std::vector<float>(24000), *flat, nullptr);
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.message(), "Failed to get conditioning output from encoder");
  }
  auto narrow = std::make_shared<ml::FakeModel>(d, [](const ml::FakeModel::Features&) {
    return ml::FakeModel::Features{{"conditioning", ml::MultiArray({1, 125, 512}, ml::ElementType::float32)}};
  });
  // Frames of another width cannot be re-projected.
  PocketTtsVoiceCloner::SpeakerProjection projection{std::vector<float>(32768), std::vector<float>(32768)};
  // One second keeps 13 frames, and 13 x 512 = 6656 values are six and a half frames of 1024. The
  // matrices have the right size, so they cannot be what is refused.
  EXPECT_THROW(PocketTtsVoiceCloner::cloneVoice(std::vector<float>(24000), *narrow, &projection), PocketTTSError);
}

TEST(PocketTtsVoiceCloning, HalfOutputsAndStridedOutputsReadAlike) {
  auto single = encoder(125);
  auto half = encoder(125, ml::ElementType::float16);
  const std::vector<float> clip(48000, 0.1f);
  const auto a = PocketTtsVoiceCloner::cloneVoice(clip, *single, nullptr);
  const auto b = PocketTtsVoiceCloner::cloneVoice(clip, *half, nullptr);
  ASSERT_EQ(a.audioPrompt.size(), b.audioPrompt.size());
  for (std::size_t i = 0; i < a.audioPrompt.size(); i += 97) {
    // Single precision keeps bits that half cannot: between 16 and 32, halves lie 1/64 apart. Both
    // sides are therefore rounded to half before comparing.
    EXPECT_EQ(ml::floatToHalf(a.audioPrompt[i]), ml::floatToHalf(b.audioPrompt[i])) << i;
  }
  // [1, K, D] views whose rows lie 2048 values apart; the stride of the batch of one says
  // nothing about the layout, even where it equals the row width.
  std::vector<float> storage(3 * 2048);
  for (std::size_t i = 0; i < storage.size(); ++i) storage[i] = static_cast<float>(i);
  // 6144 = 3 x 2048 is the natural batch stride; 1024 equals the row width and would mislead a
  // reader that judged the layout by it.
  for (const std::int64_t batchStride : {6144, 1024}) {
    const auto view = ml::MultiArray::wrap(storage.data(), storage.size() * 4, {1, 3, 1024}, ml::ElementType::float32,
                                           {batchStride, 2048, 1}, nullptr);
    const auto frames = PocketTtsVoiceCloner::extractFrames(view, 2, 1024);
    // The storage holds its own indexes, so row 1 must begin with 2048; a reader that took the
    // rows as adjacent would give 1024.
    EXPECT_EQ(frames[1024], 2048.0f) << batchStride;
    EXPECT_EQ(frames[2047], 3071.0f) << batchStride;
  }
}

TEST(PocketTtsVoiceCloning, ProjectionMapsThroughTheLatentSpace) {
  // Both matrices hold the first 32 unit columns: a frame keeps its first 32 values.
  std::vector<float> unit(32768, 0.0f);
  // Row k has its one at column k of 32, stored row-major. The first matrix thus copies values 0
  // to 31 into the latent, and the transpose of the second puts them back in place, with zeros
  // after them.
  for (int k = 0; k < 32; ++k) unit[static_cast<std::size_t>(k) * 32 + static_cast<std::size_t>(k)] = 1.0f;
  const PocketTtsVoiceCloner::SpeakerProjection projection{unit, unit};
  std::vector<float> frames(2 * 1024);
  for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<float>(i % 1024) + 1;
  const auto projected = projection.apply(frames);
  ASSERT_EQ(projected.size(), frames.size());
  EXPECT_EQ(projected[0], 1.0f);
  EXPECT_EQ(projected[31], 32.0f);
  EXPECT_EQ(projected[32], 0.0f);
  EXPECT_EQ(projected[1024 + 31], 32.0f);
  EXPECT_EQ(projected[2047], 0.0f);
  // One frame is projected as well; no frames give none.
  const auto one = projection.apply(std::span<const float>(frames).first(1024));
  ASSERT_EQ(one.size(), 1024u);
  EXPECT_EQ(one[31], 32.0f);
  EXPECT_EQ(one[32], 0.0f);
  EXPECT_TRUE(projection.apply({}).empty());

  auto model = encoder(125);
  const auto voice = PocketTtsVoiceCloner::cloneVoice(std::vector<float>(24000), *model, &projection);
  // Without the projection this value would be 1 + 40 / 1024; the zero shows that cloneVoice
  // applied it, while value 5 lies within the first 32 and survives.
  EXPECT_EQ(voice.audioPrompt[40], 0.0f);
  EXPECT_FLOAT_EQ(voice.audioPrompt[5], 1.0f + 5.0f / 1024);
}

TEST_F(PocketTtsVoiceFile, RecordingsLoadAt24kHzOrFailWithTheirReason) {
  const std::vector<float> tone(48000, 0.25f);
  const auto wav = AudioWAV::data(tone, 48000, false);
  writeBytes(file_, std::string(wav.begin(), wav.end()));
  const auto samples = PocketTtsVoiceCloner::loadAudio(file_);
  // One second at 48 kHz becomes about 24000 samples; the tolerance leaves room for a resampler
  // whose output length is not exact.
  EXPECT_NEAR(static_cast<double>(samples.size()), 24000, 50);

  const auto empty = AudioWAV::data({}, 24000, false);
  writeBytes(file_, std::string(empty.begin(), empty.end()));
  try {
    PocketTtsVoiceCloner::loadAudio(file_);
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_EQ(error.message(), "Failed to load audio file: Processing failed: Audio file contains no samples");
  }
  writeBytes(file_, "not audio");
  try {
    PocketTtsVoiceCloner::loadAudio(file_);
    ADD_FAILURE() << "accepted";
  } catch (const PocketTTSError& error) {
    EXPECT_TRUE(error.message().starts_with("Failed to load audio file: ")) << error.message();
  }
  auto model = encoder(125);
  // file_ still holds "not audio", so the overload taking a path has to fail while loading, with
  // the same error type.
  EXPECT_THROW(PocketTtsVoiceCloner::cloneVoice(file_, *model, nullptr), PocketTTSError);
}

}  // namespace
}  // namespace sonwick
