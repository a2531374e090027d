/*
 * Checks the reader and converter end to end: each test opens a file, either a small WAV written
 * into a temporary folder or a FLAC fixture, and compares what comes out with values known in
 * advance. decodeAll is the shared path for the two conversion tests, pulling frames until nullptr
 * and then flushing the converter. The remaining tests cover inputs that must be refused and a
 * stream that breaks off partway.
 */
#include "platform/media/AudioReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/files/PrivateTempDir.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace quillory::media {
namespace {

// A 16-bit PCM WAV file with the given interleaved samples.
void writeWav(const std::filesystem::path& path, int rate, int channels, const std::vector<std::int16_t>& samples) {
  auto u32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream out(path, std::ios::binary);
  const auto bytes = std::uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
  // then the samples, hence 36 + bytes.
  u32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(out, 16);
  u16(out, 1);
  u16(out, std::uint16_t(channels));
  u32(out, std::uint32_t(rate));
  u32(out, std::uint32_t(rate * channels * 2));
  u16(out, std::uint16_t(channels * 2));
  u16(out, 16);
  out.write("data", 4);
  u32(out, bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(bytes));
}

std::vector<float> decodeAll(AudioReader& reader, SampleConverter& converter) {
  std::vector<float> out;
  while (const AVFrame* frame = reader.nextFrame()) converter.convert(frame, out);
  // A resampler holds back some samples, so without this flush the tail would be lost and the
  // exact length check below would fail.
  converter.convert(nullptr, out);
  return out;
}

TEST(AudioReader, DecodesAtTheStreamsOwnFormatAndConverts) {
  files::PrivateTempDir dir;
  const auto path = dir.path() / "stereo.wav";
  // Six interleaved values over two channels make the three frames that frameCount must report.
  writeWav(path, 8000, 2, {0, 16384, -32768, 8192, 32767, 0});

  const MediaInfo info = probeMedia(path);
  EXPECT_EQ(info.codec, "pcm_s16le");
  EXPECT_EQ(info.sampleRate, 8000);
  EXPECT_EQ(info.channels, 2);
  EXPECT_FALSE(info.hasVideo);

  AudioReader reader(path);
  EXPECT_EQ(reader.sampleRate(), 8000);
  EXPECT_EQ(reader.channels(), 2);
  EXPECT_EQ(reader.frameCount(), 3);
  SampleConverter same(reader, 8000, 2);
  // Samples are divided by 32768, so 16384 gives 0.5 and -32768 gives exactly -1, while 32767
  // stays just under 1.
  EXPECT_EQ(decodeAll(reader, same), (std::vector<float>{0.f, 0.5f, -1.f, 0.25f, 32767.f / 32768.f, 0.f}));
  EXPECT_EQ(reader.nextFrame(), nullptr);  // stays at the end

}

TEST(AudioReader, ConvertsToAnotherRateAndChannelCount) {
  files::PrivateTempDir dir;
  const auto path = dir.path() / "long.wav";
  writeWav(path, 8000, 2, std::vector<std::int16_t>(2 * 8000, 1000));
  AudioReader reader(path);
  SampleConverter converter(reader, 16000, 1);
  const auto out = decodeAll(reader, converter);
  // One second of input at 8000 Hz becomes 16000 mono samples. This must be an ASSERT because
  // out[8000] is read next; that sample lies mid-signal, away from the resampler's edges, and
  // should be about 1414.2 / 32768 = 0.0432.
  ASSERT_EQ(out.size(), 16000u);
  // Two channels mix down at equal power.
  EXPECT_NEAR(out[8000], std::sqrt(2.0) * 1000 / 32768, 1e-4);
}

TEST(AudioReader, RefusesWhatIsNoLocalSound) {
  files::PrivateTempDir dir;
  const auto text = dir.path() / "notes.wav";
  std::ofstream(text) << "not a recording";
  // A valid recording whose name contains a protocol-like prefix; it must still open as a plain
  // file, which the last check confirms.
  const auto colon = dir.path() / "http:x.wav";
  writeWav(colon, 8000, 1, {1, 2});
  const struct {
    std::filesystem::path path;
    MediaError::Kind kind;
  } cases[] = {
      {dir.path() / "missing.wav", MediaError::Kind::cannotOpen},
      {text, MediaError::Kind::cannotOpen},
      // An address is a file name here, never a network request.
      {"http://127.0.0.1:9/x.wav", MediaError::Kind::cannotOpen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      AudioReader reader(c.path);
      // Reached only when the constructor did not throw; the failure is non-fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "opened";
    } catch (const MediaError& error) {
      EXPECT_EQ(error.kind(), c.kind);
    }
  }
  EXPECT_EQ(AudioReader(colon).channels(), 1);
}

// A file cut inside its stream: strict reading reports the damage after the frames before it,
// lenient reading ends there.
TEST(AudioReader, DamagedInputFailsOrEnds) {
  const auto path = std::filesystem::path(QUILLORY_FIXTURES) / "audio" / "truncated-end.flac";
  AudioReader strict(path, DamagedInput::fail);
  int frames = 0;
  // Counts through a reference, so the number of frames read before the exception is still known
  // after it.
  auto readAll = [&] {
    while (strict.nextFrame()) ++frames;
  };
  EXPECT_THROW(readAll(), MediaError);
  EXPECT_GT(frames, 0);

  AudioReader lenient(path, DamagedInput::skip);
  int lenientFrames = 0;
  while (lenient.nextFrame()) ++lenientFrames;
  EXPECT_GE(lenientFrames, frames);
}

}  // namespace
}  // namespace quillory::media
