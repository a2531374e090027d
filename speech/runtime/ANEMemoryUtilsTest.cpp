/*
 * Exercises the aligned buffers, the buffer pool, the feature providers, the array cache and the
 * MultiArray helpers through their public calls. Sharing is shown by comparing data pointers, or
 * by writing through one handle and reading through another. Layout is checked on raw memory with
 * dataAs, while toFloats reads in logical order and skips padding. Refusals go through failureOf,
 * which turns a thrown error into its kind.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/ml/FeatureProvider.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/MLArrayCache.h"

namespace sonwick {
namespace {

using Kind = ANEMemoryUtils::ANEMemoryError::Kind;

// When f returns normally the failure is recorded first, so the test fails even if the expected
// kind happens to be the allocationFailed returned as a filler. An exception of another type is
// not caught here.
template <typename F>
Kind failureOf(F f) {
  try {
    f();
  } catch (const ANEMemoryUtils::ANEMemoryError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no ANEMemoryError";
  return Kind::allocationFailed;
}

TEST(ANEMemoryUtils, PadsRowsAndAlignsStorage) {
  // 100 rounds up to 112, the next multiple of 16, and 80 rows of 112 give 8960; 640 is already 40
  // times 16 and stays.
  EXPECT_EQ(ANEMemoryUtils::calculateOptimalStrides({1, 80, 100}), (Shape{8960, 112, 1}));
  EXPECT_EQ(ANEMemoryUtils::calculateOptimalStrides({2, 640}), (Shape{640, 1}));
  EXPECT_TRUE(ANEMemoryUtils::calculateOptimalStrides({}).empty());

  // One padded row of 112 floats is 448 bytes, already 7 times 64. Three float16 values need 6
  // bytes and the empty shape holds a single 4-byte float, yet both take a full 64.
  struct Case {
    Shape shape;
    ElementType type;
    Shape strides;
    std::size_t bytes;
  } cases[] = {{{1, 100}, ElementType::float32, {112, 1}, 448},
               {{3}, ElementType::float16, {1}, 64},
               {{}, ElementType::float32, {}, 64}};
  for (const auto& c : cases) {
    auto array = ANEMemoryUtils::createAlignedArray(c.shape, c.type, true);
    EXPECT_EQ(array.strides(), c.strides);
    EXPECT_EQ(array.storageBytes(), c.bytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.data()) % 64, 0u);
    const auto* bytes = static_cast<const unsigned char*>(array.data());
    for (std::size_t i = 0; i < c.bytes; ++i) ASSERT_EQ(bytes[i], 0) << "padding is cleared too";
  }
}

// A shape from a model's description whose padded layout cannot be addressed is an invalid shape,
// before anything is sized by it: no element count (a zero beside dimensions whose product
// overflows, a negative one), a row that cannot be rounded up, or padding that takes the layout
// past 2^63 elements or bytes although the dense count fits.
TEST(ANEMemoryUtils, RefusesShapesWhosePaddedLayoutOverflows) {
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t big = std::int64_t{1} << 62;
  // {2^60, 1} holds 2^60 elements, but its rows of 1 pad to 16, which makes 2^64. {2^57, 2, 1}
  // pads to 2^62 elements, which still fits, but at 4 bytes each that is 2^64 bytes. max - 3 is
  // 2^63 - 4, so rounding it up to a multiple of 16 gives 2^63, one past the largest int64.
  for (const Shape& shape : {Shape{0, big, big}, Shape{big, big, 0}, Shape{-1, 2}, Shape{1, max}, Shape{3, big},
                             Shape{std::int64_t{1} << 60, 1}, Shape{std::int64_t{1} << 57, 2, 1}, Shape{max - 3}}) {
    SCOPED_TRACE(::testing::PrintToString(shape));
    EXPECT_EQ(failureOf([&] { ANEMemoryUtils::createAlignedArray(shape, ElementType::float32, false); }),
              Kind::invalidShape);
  }
  EXPECT_EQ(failureOf([&] { ANEMemoryUtils::calculateOptimalStrides({3, max - 2}); }), Kind::invalidShape);
}

TEST(ANEMemoryUtils, ViewsCopiesAndConversions) {
  auto source = ANEMemoryUtils::createAlignedArray({1, 100}, ElementType::float32, true);
  // Fills the 12 padding elements too, so that raw index and value agree throughout the buffer.
  for (int i = 0; i < 112; ++i) source.dataAs<float>()[i] = static_cast<float>(i);
  // The limit is the storage, not the shape: elements 95 to 104 run past the 100 logical ones but
  // end inside the 112, whereas ten elements from offset 103 would need 113.
  auto view = ANEMemoryUtils::createZeroCopyView(source, 95, {10});
  EXPECT_EQ(view.value(0), 95.0);
  view.setValue(1, -1.0);
  EXPECT_EQ(source.dataAs<float>()[96], -1.0f);  // shares the memory
  EXPECT_EQ(failureOf([&] { ANEMemoryUtils::createZeroCopyView(source, 103, {10}); }), Kind::invalidShape);
  ANEMemoryOptimizer optimizer;
  // The optimizer takes the shape before the offset, the reverse of the utility call, and reports
  // the same misfit under its own kind.
  EXPECT_EQ(failureOf([&] { optimizer.createZeroCopyView(source, {10}, 103); }), Kind::invalidArrayBounds);

  // Dense [2, 10] to padded [2, 10]: two rows to offsets 0 and 16.
  MultiArray dense({2, 10}, ElementType::float32);
  for (int i = 0; i < 20; ++i) dense.dataAs<float>()[i] = static_cast<float>(i + 1);
  auto padded = ANEMemoryUtils::createAlignedArray({2, 10}, ElementType::float32, true);
  ANEMemoryUtils::strideAwareCopy(dense, padded);
  EXPECT_EQ(padded.dataAs<float>()[0], 1.f);
  // Index 10 is the first padding element of row 0, so the copy must leave it at zero.
  EXPECT_EQ(padded.dataAs<float>()[10], 0.f);
  EXPECT_EQ(padded.dataAs<float>()[16], 11.f);
  EXPECT_EQ(padded.toFloats(), dense.toFloats());

  // 65504 is the largest finite float16 and all four values are exact in that type, so the result
  // can be compared for equality.
  auto half = ANEMemoryUtils::convertToFloat16(MultiArray::fromFloats({4}, std::vector<float>{1, -2, 0.5f, 65504}));
  EXPECT_EQ(half.elementType(), ElementType::float16);
  EXPECT_EQ(half.toFloats(), (std::vector<float>{1, -2, 0.5f, 65504}));
  EXPECT_EQ(failureOf([&] { ANEMemoryUtils::convertToFloat16(MultiArray({2}, ElementType::int32)); }),
            Kind::unsupportedDataType);
}

TEST(ANEMemoryOptimizer, CopiesWithPaddingAndPoolsBuffers) {
  ANEMemoryOptimizer optimizer;
  MultiArray destination({10}, ElementType::float32);
  const std::vector<float> five = {1, 2, 3, 4, 5};
  fill(destination, 9);
  // The values land on 3 to 7 and padding zeroes 8 and 9; elements before the offset keep their 9.
  optimizer.optimizedCopy(five, destination, 3, true);
  EXPECT_EQ(destination.toFloats(), (std::vector<float>{9, 9, 9, 1, 2, 3, 4, 5, 0, 0}));
  fill(destination, 9);
  optimizer.optimizedCopy(five, destination, 3, false);
  EXPECT_EQ(destination.toFloats(), (std::vector<float>{9, 9, 9, 1, 2, 3, 4, 5, 9, 9}));
  std::vector<float> twenty(20, 7);
  // Only 10 - 3 = 7 elements remain after the offset, so 13 of the twenty values are dropped.
  optimizer.optimizedCopy(twenty, destination, 3, true);
  EXPECT_EQ(destination.toFloats(), (std::vector<float>{9, 9, 9, 7, 7, 7, 7, 7, 7, 7}));
  MultiArray ints({3}, ElementType::int32);
  optimizer.optimizedCopy(five, ints, 0, true);
  EXPECT_EQ(ints.toFloats(), (std::vector<float>{0, 0, 0}));

  auto a = optimizer.getPooledBuffer("vad_hidden_state", {1, 128}, ElementType::float32);
  a.setValue(5, 3.0);
  // An equal key, shape and type gives back the same memory with its contents, so what was written
  // through a is read through b. The other shape below gets a zeroed array instead.
  auto b = optimizer.getPooledBuffer("vad_hidden_state", {1, 128}, ElementType::float32);
  EXPECT_EQ(a.data(), b.data());
  EXPECT_EQ(b.value(5), 3.0);
  auto c = optimizer.getPooledBuffer("vad_hidden_state", {1, 64}, ElementType::float32);
  EXPECT_NE(c.data(), a.data());
  EXPECT_EQ(c.value(5), 0.0);
  optimizer.clearBufferPool();
  EXPECT_NE(optimizer.getPooledBuffer("vad_hidden_state", {1, 64}, ElementType::float32).data(), c.data());
}

TEST(ZeroCopyFeatureProvider, ChainsAndBatches) {
  quillory::ml::DictionaryFeatureProvider outputs({{"enc", MultiArray({2}, ElementType::float32)}});
  auto chained = ZeroCopyFeatureProvider::chain(outputs, "enc", "encoder_output");
  ASSERT_TRUE(chained);
  EXPECT_EQ(chained->featureNames(), (std::set<std::string>{"encoder_output"}));
  EXPECT_EQ(chained->featureValue("encoder_output")->data(), outputs.featureValue("enc")->data());
  EXPECT_FALSE(ZeroCopyFeatureProvider::chain(outputs, "missing", "x"));

  // The extra x has shape {1} and the chained output {2}, so the shape tells which of the two won
  // the name.
  auto withExtra = ZeroCopyDiarizerFeatureProvider::chain(outputs, "enc", "x",
                                                          {{"x", MultiArray({1}, ElementType::float32)},
                                                           {"mask", MultiArray({1}, ElementType::float32)}});
  ASSERT_TRUE(withExtra);
  EXPECT_EQ(withExtra->featureValue("x")->shape(), (Shape{2}));
  EXPECT_EQ(withExtra->featureNames().size(), 2u);
  std::vector<MultiArray> waves(3, MultiArray({1}, ElementType::float32)), masks(2, MultiArray({1}, ElementType::float32));
  auto batch = ZeroCopyDiarizerFeatureProvider::batchProvider(waves, masks);
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[0].featureNames(), (std::set<std::string>{"mask", "waveform"}));
}

TEST(MLArrayCache, ReusesArraysWithinItsBudget) {
  MLArrayCache cache;
  auto first = cache.getArray({1, 640}, ElementType::float32);
  first.setValue(0, 4.0);
  cache.returnArray(first);
  auto again = cache.getArray({1, 640}, ElementType::float32);
  EXPECT_EQ(again.data(), first.data());
  EXPECT_EQ(again.value(0), 4.0);  // not cleared
  EXPECT_NE(cache.getArray({640}, ElementType::float32).data(), first.data());

  // Idle arrays come back last in, first out: y is returned after x and handed out before it.
  auto x = cache.getArray({2}, ElementType::float32), y = cache.getArray({2}, ElementType::float32);
  cache.returnArray(x);
  cache.returnArray(y);
  EXPECT_EQ(cache.getArray({2}, ElementType::float32).data(), y.data());
  EXPECT_EQ(cache.getArray({2}, ElementType::float32).data(), x.data());

  cache.clear();
  // With one shape and type in the cache 100 idle arrays are kept and the 101st is dropped; with
  // three, each may keep 100 / 3 = 33.
  for (int i = 0; i < 101; ++i) cache.returnArray(MultiArray({1}, ElementType::int32));
  EXPECT_EQ(cache.idleCount({1}, ElementType::int32), 100u);
  cache.clear();
  cache.returnArray(MultiArray({2}, ElementType::int32));
  cache.returnArray(MultiArray({3}, ElementType::int32));
  for (int i = 0; i < 50; ++i) cache.returnArray(MultiArray({1}, ElementType::int32));
  EXPECT_EQ(cache.idleCount({1}, ElementType::int32), 33u);

  // The expected counts are 100 split over the pairs, capped at 5: 100 / 1 gives 5, 100 / 30 gives
  // 3 and 100 / 150 gives 0.
  for (auto [pairs, expected] : {std::pair{1, 5}, {30, 3}, {150, 0}}) {
    cache.clear();
    std::vector<std::pair<Shape, ElementType>> list;
    for (int i = 0; i < pairs; ++i) list.emplace_back(Shape{i + 1}, ElementType::float16);
    cache.prewarm(list);
    EXPECT_EQ(cache.idleCount({1}, ElementType::float16), static_cast<std::size_t>(expected)) << pairs;
  }
}

TEST(MultiArrayHelpers, FillAndCopyAcrossTypes) {
  MultiArray half({4}, ElementType::float16);
  fill(half, 2.5);
  EXPECT_EQ(half.toFloats(), (std::vector<float>(4, 2.5f)));
  fill(half, 0);
  EXPECT_EQ(half.toFloats(), (std::vector<float>(4, 0.f)));
  auto padded = ANEMemoryUtils::createAlignedArray({2, 3}, ElementType::float32, false);
  fill(padded, 1);  // not dense: element by element, padding untouched
  EXPECT_EQ(padded.toFloats(), (std::vector<float>(6, 1.f)));

  MultiArray destination({4}, ElementType::float32);
  fill(half, 1.5);
  copyContents(destination, half);
  EXPECT_EQ(destination.toFloats(), (std::vector<float>(4, 1.5f)));
  EXPECT_EQ(MLModelConfigurationUtils::defaultConfiguration(ComputeUnits::cpuOnly).computeUnits,
            quillory::ml::ComputeUnits::cpuOnly);
}

}  // namespace
}  // namespace sonwick
