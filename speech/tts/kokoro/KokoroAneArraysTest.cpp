/*
 * Checks the stage names and timings, the joining of partial synthesis results, and the array
 * helpers. The array tests compare buffers made by the helpers with arrays wrapped by hand around
 * local vectors, which allows strides the helpers never produce. Small whole numbers are used as
 * values because half precision holds them exactly, so results can be compared for equality after
 * a round trip.
 */
#include "speech/tts/kokoro/KokoroAneArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "speech/tts/kokoro/KokoroAneStage.h"
#include "speech/tts/kokoro/KokoroAneSynthesisResult.h"

namespace sonwick {
namespace {

namespace A = KokoroAneArrays;
namespace ml = quillory::ml;

TEST(KokoroAneStageTest, NamesAndTimings) {
  EXPECT_EQ(kokoroAneStage::fromRawValue("alignment"), KokoroAneStage::alignment);
  // Lookup is case-sensitive: a capitalised name finds no stage.
  EXPECT_EQ(kokoroAneStage::fromRawValue("Albert"), std::nullopt);
  EXPECT_EQ(kokoroAneStage::bundleName(KokoroAneStage::prosody), "KokoroProsody_v2.mlmodelc");
  KokoroAneStageTimings timings;
  EXPECT_EQ(timings.totalMs(), 0);
  timings.albert = 1.5;
  timings.tail = 2.25;
  EXPECT_EQ(timings.totalMs(), 3.75);
  // Equality of timings follows floating-point rules, so a NaN in one stage makes a value unequal
  // even to itself.
  KokoroAneStageTimings nan;
  nan.noise = std::nan("");
  EXPECT_FALSE(nan == nan);
}

// Joining nothing must still give a usable result: no samples, the 24000 Hz default rate and a
// duration of zero.
TEST(KokoroAneResultTest, JoinedAsEachPartArrives) {
  const auto empty = KokoroAneResultJoin().take();
  EXPECT_TRUE(empty.samples.empty());
  EXPECT_EQ(empty.sampleRate, 24000);
  EXPECT_FALSE(empty.usedFastVocoder);
  EXPECT_FALSE(empty.normalizedText);
  EXPECT_EQ(empty.durationSeconds(), 0);

  // take() is called on an rvalue, so the join is used up by it; each case therefore builds a new
  // one.
  const auto joinedOf = [](std::size_t capacity, std::initializer_list<const KokoroAneSynthesisResult*> parts) {
    KokoroAneResultJoin join(capacity);
    for (const auto* part : parts) join.append(*part);
    return std::move(join).take();
  };
  KokoroAneSynthesisResult a{{1, 2}, 22050, 3, 4, {}, {0, 5, 0}, {1, 2, 1}, "a", "ab", true};
  a.timings.vocoder = 1;
  KokoroAneSynthesisResult b{{3}, 24000, 2, 1, {}, {0, 0}, {1, 1}, std::nullopt, "c", false};
  b.timings.vocoder = 2;
  const auto joined = joinedOf(0, {&a, &b});
  EXPECT_EQ(joined.samples, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(joined.inputIds, (std::vector<std::int32_t>{0, 5, 0, 0, 0}));
  EXPECT_EQ(joined.predictedDurations, (std::vector<std::int32_t>{1, 2, 1, 1, 1}));
  // The rate comes from the first part, 22050 and not 24000, while token counts (3 + 2), frames (4
  // + 1) and stage timings (1 + 2) add up.
  EXPECT_EQ(joined.sampleRate, 22050);
  EXPECT_EQ(joined.encoderTokens, 5);
  EXPECT_EQ(joined.acousticFrames, 5);
  EXPECT_EQ(joined.timings.vocoder, 3);
  // The fast vocoder flag holds only if each part used it: part b clears it, and a later part that
  // has it set does not bring it back.
  EXPECT_FALSE(joined.usedFastVocoder);
  EXPECT_FALSE(joined.normalizedText);
  // Neither the normalized text nor the phonemes of the parts are carried into a result joined
  // from several.
  EXPECT_EQ(joined.phonemes, "");
  EXPECT_TRUE(joinedOf(0, {&a, &a}).usedFastVocoder);
  EXPECT_FALSE(joinedOf(0, {&a, &b, &a}).usedFastVocoder);

  // The whole is reserved up front; a bound no allocator can give is not an error, the samples
  // then grow as they come. AddressSanitizer ends the process at such a `new` instead of
  // throwing, so its build tries only the bound that fits.
#if defined(__SANITIZE_ADDRESS__)
  const std::size_t capacities[] = {8};
#else
  const std::size_t capacities[] = {8, std::vector<float>().max_size()};
#endif
  for (const std::size_t capacity : capacities) {
    const auto whole = joinedOf(capacity, {&a, &b, &a});
    EXPECT_EQ(whole.samples, (std::vector<float>{1, 2, 3, 1, 2}));
    // Five samples fit in the eight reserved, so a capacity of exactly 8 shows that the vector
    // never grew.
    if (capacity == 8) EXPECT_EQ(whole.samples.capacity(), 8u);
  }

  KokoroAneSynthesisResult twoSeconds;
  // 48000 samples at the default 24000 Hz last two seconds.
  twoSeconds.samples.resize(48000);
  EXPECT_EQ(twoSeconds.durationSeconds(), 2.0);
}

// Three floats are 12 bytes, so the storage must be 12 + 16384 and everything from byte 12 on must
// be zero. A shape with a zero dimension still gets its slack, though it has no elements.
TEST(KokoroAneArraysTest, AlignedBuffersAndStrides) {
  const float values[] = {1, 2, 3};
  const auto array = A::makeFloat32Array({1, 3}, values);
  EXPECT_EQ(array.strides(), (ml::Shape{3, 1}));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.data()) % 64, 0U);
  ASSERT_EQ(array.storageBytes(), 12U + 16384U);
  EXPECT_EQ(A::floatValues(array), (std::vector<float>{1, 2, 3}));
  const auto* bytes = static_cast<const unsigned char*>(array.data());
  bool slackZero = true;
  for (std::size_t i = 12; i < array.storageBytes(); ++i) slackZero &= bytes[i] == 0;
  EXPECT_TRUE(slackZero);
  const auto empty = A::makeAlignedArray({2, 0}, ml::ElementType::float16);
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(empty.storageBytes(), 16384U);
  EXPECT_TRUE(A::floatValues(empty).empty());
}

TEST(KokoroAneArraysTest, ContiguityAndConversions) {
  // Two rows of three values, each followed by a -1 as padding. A row stride of 4 steps over it,
  // so a -1 in any result means the strides were ignored.
  std::vector<float> padded = {1, 2, 3, -1, 4, 5, 6, -1};
  const auto strided = ml::MultiArray::wrap(padded.data(), padded.size() * 4, {2, 3}, ml::ElementType::float32,
                                            {4, 1}, nullptr);
  EXPECT_FALSE(A::isContiguous(strided));
  EXPECT_EQ(A::floatValues(strided), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  std::vector<float> one(5);
  EXPECT_TRUE(A::isContiguous(ml::MultiArray::wrap(one.data(), 20, {1, 5, 1}, ml::ElementType::float32, {5, 1, 1}, nullptr)));
  // Strides of 99 and 7 belong to dimensions of size 1, which are never stepped along, so the
  // array still counts as contiguous.
  EXPECT_TRUE(A::isContiguous(ml::MultiArray::wrap(one.data(), 20, {1, 5, 1}, ml::ElementType::float32, {99, 1, 7}, nullptr)));

  const auto half = A::convertToFloat16({2, 3}, strided);
  EXPECT_EQ(half.elementType(), ml::ElementType::float16);
  EXPECT_EQ(A::floatValues(half), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  const auto copy = A::convertToFloat16({2, 3}, half);
  // Converting to the type the source already has must give a separate buffer, here with the same
  // 12 bytes for six halves.
  EXPECT_NE(copy.data(), half.data());
  EXPECT_EQ(std::memcmp(copy.data(), half.data(), 12), 0);
  EXPECT_EQ(A::floatValues(A::convertToFloat32({6}, half)), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // Appended after what the vector holds, whatever the source's layout and type.
  for (const auto* source : {&strided, &half}) {
    std::vector<float> joined{9};
    A::appendFloatValues(*source, joined);
    A::appendFloatValues(A::convertToFloat32({6}, half), joined);
    EXPECT_EQ(joined, (std::vector<float>{9, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
  }
  const std::int32_t ids[] = {7, 8};
  // An integer source has no block path and goes element by element.
  EXPECT_EQ(A::floatValues(A::convertToFloat32({2}, A::makeInt32Array({2}, ids))), (std::vector<float>{7, 8}));
  // One element is appended like more, by each way of reading: single and half floats, and any other type.
  const float four[] = {4};
  std::vector<float> ones{9};
  A::appendFloatValues(A::makeFloat32Array({1}, four), ones);
  A::appendFloatValues(A::makeFloat16Array({1}, four), ones);
  A::appendFloatValues(A::makeInt32Array({1}, ids), ones);
  EXPECT_EQ(ones, (std::vector<float>{9, 4, 4, 7}));
  const float speed[] = {1.0F};
  // 1.0 in half precision has a biased exponent of 15 and a zero fraction: 15 << 10 is 0x3C00.
  EXPECT_EQ(A::makeFloat16Array({1}, speed).dataAs<std::uint16_t>()[0], 0x3C00);
}

}  // namespace
}  // namespace sonwick
