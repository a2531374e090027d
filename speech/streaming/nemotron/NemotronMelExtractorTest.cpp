/*
 * Compares the extractor's tensor value by value with a default front end's frame-major output,
 * then checks storage addresses to pin when a buffer is reused. A shared helper builds each
 * extractor and varies only the frame padding.
 */
#include "speech/streaming/nemotron/NemotronMelExtractor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sonwick {
namespace {

NemotronMelExtractor extractor(int padTo) {
  AudioMelSpectrogram::Config config;
  config.padTo = padTo;
  return {std::make_shared<AudioMelSpectrogram>(config), 128, 160};
}

TEST(NemotronMelExtractor, BinsMajorFramesPaddedToTheFrontEnd) {
  std::vector<float> samples(3000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(0.3 * std::sin(0.2 * static_cast<double>(i)));
  AudioMelSpectrogram reference;
  // The default front end serves as the reference, so the padded tensor must agree with it on each
  // real frame and be zero after them.
  const auto flat = reference.computeFlatTransposed(samples);  // frame-major

  const auto padded = extractor(8).extract(samples);
  // 3000 samples at a hop of 160 hold 18 whole hops, plus one frame for the centred start: 19, and
  // the next multiple of 8 is 24.
  EXPECT_EQ(padded.shape(), (quillory::ml::Shape{1, 128, 24}));  // 19 frames raised to 24
  const auto values = padded.toFloats();
  for (std::int64_t m = 0; m < 128; ++m) {
    for (std::int64_t t = 0; t < 24; ++t) {
      const float expected = t < flat.melLength ? flat.mel[static_cast<std::size_t>(t * 128 + m)] : 0.0f;
      ASSERT_EQ(values[static_cast<std::size_t>(m * 24 + t)], expected) << m << " " << t;
    }
  }
  const auto empty = extractor(1).extract({});
  EXPECT_EQ(empty.shape(), (quillory::ml::Shape{1, 128, 1}));
  EXPECT_EQ(empty.toFloats(), std::vector<float>(128, 0.0f));
}

// A tensor still held keeps its values while the next chunk is extracted; once the caller lets go,
// its storage takes the next chunk (a shorter one into the longer one's buffer, exactly as fresh).
TEST(NemotronMelExtractor, WritesTheNextChunkIntoTheBufferOfADroppedTensor) {
  auto tone = [](std::size_t n, double step) {
    std::vector<float> samples(n);
    for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<float>(0.3 * std::sin(step * static_cast<double>(i)));
    return samples;
  };
  const auto shorter = tone(3000, 0.2), longer = tone(4800, 0.05);
  const auto e = extractor(1);
  std::vector<float> shorterValues;
  const void* kept = nullptr;
  {
    const auto first = e.extract(shorter);
    shorterValues = first.toFloats();
    // `first` still shares the extractor's buffer here, so this call must take a fresh one. When
    // the block ends, the extractor alone holds that second buffer, which is why `kept` records
    // its address.
    const auto second = e.extract(longer);
    EXPECT_NE(second.data(), first.data());
    EXPECT_EQ(first.toFloats(), shorterValues);
    EXPECT_EQ(second.shape(), (quillory::ml::Shape{1, 128, 31}));
    kept = second.data();
  }
  const auto third = e.extract(shorter);
  EXPECT_EQ(third.data(), kept);
  EXPECT_EQ(third.shape(), (quillory::ml::Shape{1, 128, 20}));
  EXPECT_EQ(third.toFloats(), shorterValues);
}

}  // namespace
}  // namespace sonwick
