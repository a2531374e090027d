/*
 * Builds small WAV files byte by byte and checks how sample sources read them back. Chunk lists go
 * through writeRiff to disk; the factory then either maps the file in place as 16-bit samples or
 * converts it into a temporary file of floats, and the tests tell the two apart by the encoding
 * and the temporary path. The array source and the layout check are also tested directly, without
 * the factory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/audio/AudioSampleSource.h"
#include "speech/audio/TestAudio.h"

namespace sonwick {
namespace {
namespace fs = std::filesystem;

struct Chunk {
  std::string id;
  std::vector<std::uint8_t> body;
  // Replaces the size written in the chunk header, so that a chunk can claim more bytes than its
  // body holds.
  std::optional<std::uint32_t> declaredSize = std::nullopt;
};

// The 16-byte PCM format body, little-endian. Byte rate and frame size follow from the arguments:
// mono, 16000 Hz and 16 bits give 32000 bytes per second and 2 bytes per frame.
std::vector<std::uint8_t> fmtBody(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  std::vector<std::uint8_t> b;
  auto p16 = [&](std::uint16_t v) { b.push_back(v & 0xff), b.push_back(v >> 8); };
  auto p32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff); };
  p16(1), p16(channels), p32(rate), p32(rate * channels * bits / 8), p16(channels * bits / 8), p16(bits);
  return b;
}

std::vector<std::uint8_t> pcm(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> b;
  // Taken as unsigned, a negative sample splits into its two's-complement bytes: -32768 is 0x8000
  // and is stored as 00 80.
  for (auto s : samples) b.push_back(static_cast<std::uint16_t>(s) & 0xff), b.push_back(static_cast<std::uint16_t>(s) >> 8);
  return b;
}

void writeRiff(const fs::path& path, const std::vector<Chunk>& chunks) {
  // The RIFF size field stays 0, so the files expected to map also show that mapping does not
  // depend on it.
  std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const auto& c : chunks) {
    out.insert(out.end(), c.id.begin(), c.id.end());
    const std::uint32_t size = c.declaredSize.value_or(static_cast<std::uint32_t>(c.body.size()));
    for (int i = 0; i < 4; ++i) out.push_back((size >> (8 * i)) & 0xff);
    out.insert(out.end(), c.body.begin(), c.body.end());
    // Chunks start at even offsets. The pad byte is not counted in the size field: a body of 3
    // bytes declares 3 but takes up 4.
    if (c.body.size() % 2) out.push_back(0);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<long>(out.size()));
}

bool folderIsEmpty(const fs::path& folder) { return fs::is_empty(folder); }

TEST(AudioSampleSource, CopiesBoundedRanges) {
  std::vector<float> values(20);
  for (int i = 0; i < 20; ++i) values[i] = static_cast<float>(i);
  ArrayAudioSampleSource source(values);
  std::vector<float> dest(10, -1.f);
  // The negative offset does not shorten the count: -5 becomes 0 and ten samples, 0 to 9, are
  // still copied.
  source.copySamples(dest.data(), -5, 10);
  EXPECT_EQ(dest, std::vector<float>(values.begin(), values.begin() + 10));
  std::fill(dest.begin(), dest.end(), -1.f);
  // An offset equal to the sample count leaves nothing to copy, so the -1 filler must survive.
  source.copySamples(dest.data(), 20, 10);
  EXPECT_EQ(dest, std::vector<float>(10, -1.f));
  source.copySamples(dest.data(), 17, 10);
  EXPECT_EQ(dest, (std::vector<float>{17, 18, 19, -1, -1, -1, -1, -1, -1, -1}));
  source.copySamples(dest.data(), 0, 0);
  EXPECT_EQ(dest[0], 17.f);
}

TEST(AudioSourceFactory, MapsQualifyingWavFilesInPlace) {
  quillory::files::PrivateTempDir dir("source-test");
  AudioSourceFactory factory;
  const auto balanced = AudioConverter::ResamplerQuality::balanced;
  const std::vector<std::int16_t> samples = {0, 16384, -32768, 32767, 1, 2, 3, 4};

  // A LIST chunk before "fmt " and an odd-sized chunk before "data".
  const auto path = dir.path() / "speech.WAV";
  writeRiff(path, {{"LIST", {1, 2, 3, 4}}, {"fmt ", fmtBody(1, 16000, 16)}, {"odd ", {9, 9, 9}}, {"data", pcm(samples)}});
  auto made = factory.makeDiskBackedSource(path, 16000, balanced);
  EXPECT_EQ(made.source.encoding().kind, DiskBackedAudioSampleSource::Encoding::Kind::pcm16);
  EXPECT_FALSE(made.source.temporaryFileURL());
  ASSERT_EQ(made.source.sampleCount(), 8);
  std::vector<float> out(4);
  made.source.copySamples(out.data(), 0, 4);
  // Samples are scaled by 1/32768: 16384 gives 0.5 and -32768 gives exactly -1, while the largest
  // positive value stays just below 1.
  EXPECT_EQ(out, (std::vector<float>{0.f, 0.5f, -1.f, 32767.f / 32768.f}));
  made.source.cleanup();
  EXPECT_TRUE(fs::exists(path));

  // A data size beyond the bytes present counts what is there.
  const auto truncated = dir.path() / "truncated.wav";
  // The header claims 1000 bytes but only 16 follow, which makes 8 samples.
  writeRiff(truncated, {{"fmt ", fmtBody(1, 16000, 16)}, {"data", pcm(samples), 1000}});
  EXPECT_EQ(factory.makeDiskBackedSource(truncated, 16000, balanced).source.sampleCount(), 8);
}

TEST(AudioSourceFactory, ConvertsEverythingElseThroughAPrivateTemporaryFile) {
  quillory::files::PrivateTempDir dir("source-test");
  const fs::path temporaries = quillory::files::PrivateTempDir::shared().path();
  AudioSourceFactory factory;
  const auto balanced = AudioConverter::ResamplerQuality::balanced;
  std::vector<std::int16_t> tone(16000);
  for (int i = 0; i < 16000; ++i) tone[i] = static_cast<std::int16_t>(i % 100 * 100);

  struct Case {
    std::string name;
    std::vector<Chunk> chunks;
    int rate;
  };
  std::vector<std::int16_t> stereo;
  // Both channels carry the same tone, so averaging them or picking one gives the same mono
  // samples.
  for (auto s : tone) stereo.push_back(s), stereo.push_back(s);
  // Each case misses one condition for mapping: the wanted rate, a single channel, or the file
  // name extension.
  const std::vector<Case> cases = {
      {"other-rate.wav", {{"fmt ", fmtBody(1, 16000, 16)}, {"data", pcm(tone)}}, 8000},
      {"stereo.wav", {{"fmt ", fmtBody(2, 16000, 16)}, {"data", pcm(stereo)}}, 16000},
      {"wav-by-another-name.audio", {{"fmt ", fmtBody(1, 16000, 16)}, {"data", pcm(tone)}}, 16000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeRiff(dir.path() / c.name, c.chunks);
    auto made = factory.makeDiskBackedSource(dir.path() / c.name, c.rate, balanced);
    EXPECT_EQ(made.source.encoding().kind, DiskBackedAudioSampleSource::Encoding::Kind::float32);
    ASSERT_TRUE(made.source.temporaryFileURL());
    EXPECT_EQ(made.source.temporaryFileURL()->filename().string().rfind("sonwick-streaming-", 0), 0u);
    // Resampling may gain or lose a sample at the edges: 8000 Hz must give 8000 samples, within 2.
    EXPECT_NEAR(static_cast<double>(made.source.sampleCount()), 16000.0 * c.rate / 16000, 2.0);
    // Exact values are compared only where the rate is unchanged; resampling would alter them.
    if (c.rate == 16000) {
      std::vector<float> out(3);
      made.source.copySamples(out.data(), 1, 3);
      EXPECT_EQ(out, (std::vector<float>{100 / 32768.f, 200 / 32768.f, 300 / 32768.f}));
    }
    made.source.cleanup();
    EXPECT_TRUE(folderIsEmpty(temporaries));  // nothing left behind, even before cleanup
  }

  // A "data" chunk before "fmt " is not mapped; a broken file fails without leaving a file.
  const std::vector<std::uint8_t> bytes = pcm(tone);
  // These are bare sample bytes with no RIFF header, so no layout is found.
  EXPECT_FALSE(inPlaceWavLayout(bytes.data(), bytes.size(), 16000));
  const auto garbage = dir.path() / "garbage.wav";
  // The text has RIFF and WAVE where a real header has them, so it is the missing chunks that make
  // it unusable.
  std::ofstream(garbage) << "RIFF....WAVE but nothing else of use";
  try {
    factory.makeDiskBackedSource(garbage, 16000, balanced);
    FAIL();
  } catch (const AudioSourceError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Processing failed: Streaming audio source creation failed: ", 0), 0u);
  }
  EXPECT_TRUE(folderIsEmpty(temporaries));
}

TEST(AudioSourceFactory, ChecksWavLayoutsInPlace) {
  quillory::files::PrivateTempDir dir("source-test");
  struct Case {
    std::string name;
    std::vector<Chunk> chunks;
    bool mapped;
  } cases[] = {
      {"data first", {{"data", pcm({1, 2})}, {"fmt ", fmtBody(1, 16000, 16)}}, false},
      {"24-bit", {{"fmt ", fmtBody(1, 16000, 24)}, {"data", {1, 2, 3}}}, false},
      {"last fmt decides", {{"fmt ", fmtBody(2, 16000, 16)}, {"fmt ", fmtBody(1, 16000, 16)}, {"data", pcm({1})}}, true},
      {"chunk past the end", {{"fmt ", fmtBody(1, 16000, 16)}, {"junk", {}, 5000}}, false},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file; opening it for output discards the previous contents.
    writeRiff(dir.path() / "x.wav", c.chunks);
    std::ifstream in(dir.path() / "x.wav", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(inPlaceWavLayout(bytes.data(), bytes.size(), 16000).has_value(), c.mapped) << c.name;
  }
}

}  // namespace
}  // namespace sonwick
