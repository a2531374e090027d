/*
 * Checks that flat lists survive the trip into a tensor and back, that counts not matching the
 * shape are refused, and that extraction agrees across element types and memory layouts.
 */
#include "speech/tts/styletts2/StyleTTS2MultiArray.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace tensors = StyleTTS2MultiArray;

TEST(StyleTTS2MultiArrayTest, BuildersLayTheValuesOutRowMajor) {
  const std::vector<float> six = {1, 2, 3, 4, 5, 6};
  const auto floats = tensors::makeFloat32(six, {1, 2, 3});
  EXPECT_EQ(floats.elementType(), ml::ElementType::float32);
  EXPECT_EQ(tensors::shape(floats), (ml::Shape{1, 2, 3}));
  // In shape {1, 2, 3} this index is offset 0 * 6 + 1 * 3 + 0 = 3, the fourth value, so 4.
  const std::int64_t second[] = {0, 1, 0};
  EXPECT_EQ(floats.at(second), 4.0);
  EXPECT_EQ(tensors::extractFloats(floats), six);

  const std::vector<std::int32_t> ids = {3, -1};
  const auto ints = tensors::makeInt32(ids, {2});
  EXPECT_EQ(ints.elementType(), ml::ElementType::int32);
  EXPECT_EQ(ints.dataAs<std::int32_t>()[1], -1);
  EXPECT_EQ(tensors::extractFloats(ints), (std::vector<float>{3.0F, -1.0F}));

  // A scalar's empty shape holds one value; a count that is not the shape's is the platform's refusal.
  const float one[] = {7};
  EXPECT_EQ(tensors::extractFloats(tensors::makeFloat32(one, {})), (std::vector<float>{7}));
  EXPECT_THROW(tensors::makeFloat32(six, {1, 5}), std::invalid_argument);
  EXPECT_THROW(tensors::makeInt32(ids, {3}), std::invalid_argument);
  EXPECT_THROW(tensors::makeFloat32(one, {-1}), std::invalid_argument);
}

TEST(StyleTTS2MultiArrayTest, ExtractsEveryElementTypeAsFloats) {
  ml::MultiArray doubles({2}, ml::ElementType::float64);
  doubles.setValue(0, 0.1);
  doubles.setValue(1, -3e40);  // beyond single precision
  const auto narrowed = tensors::extractFloats(doubles);
  ASSERT_EQ(narrowed.size(), 2U);
  EXPECT_EQ(narrowed[0], 0.1F);
  // A double past the float range, about 3.4e38, narrows to an infinity that keeps its sign.
  EXPECT_EQ(narrowed[1], -std::numeric_limits<float>::infinity());

  ml::MultiArray halves({1, 3}, ml::ElementType::float16);
  halves.setValue(0, 1.5);
  halves.setValue(1, -2);
  // 65504 is the largest finite float16, and all three values are exact in that format, so the
  // comparison needs no tolerance.
  halves.setValue(2, 65504);
  EXPECT_EQ(tensors::extractFloats(halves), (std::vector<float>{1.5F, -2.0F, 65504.0F}));

  // A transposed view over [1, 2, 3, 4] reads (0, 1) from the third value.
  for (const auto type : {ml::ElementType::float32, ml::ElementType::int32, ml::ElementType::float64}) {
    ml::MultiArray storage({4}, type);
    for (int i = 0; i < 4; ++i) storage.setValue(i, i + 1);
    // Element (r, c) lies at r * 1 + c * 2, so the rows read offsets 0, 2 and then 1, 3. Such
    // strides are not contiguous, which sends even float32 through the element-by-element route
    // instead of the block copy.
    const auto view = ml::MultiArray::wrap(storage.data(), storage.storageBytes(), {2, 2}, type, {1, 2}, nullptr);
    EXPECT_EQ(tensors::extractFloats(view), (std::vector<float>{1, 3, 2, 4})) << ml::elementTypeName(type);
  }
  // A default-constructed tensor has no elements to give and yields an empty list, not an error.
  EXPECT_TRUE(tensors::extractFloats(ml::MultiArray()).empty());
}

}  // namespace
}  // namespace sonwick
