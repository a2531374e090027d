#include "platform/ml/MultiArray.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/ml/PredictionSupport.h"

namespace quillory::ml {
namespace {

// An array over memory it does not own never addresses an element past that memory, whatever
// strides it is handed: every read and write through it trusts them.
TEST(MultiArray, AWrappedArrayStaysInsideItsStorage) {
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  float values[4] = {};
  struct Case {
    Shape shape;
    Shape strides;
    bool fits;
  } cases[] = {
      {{4}, {1}, true},       {{5}, {1}, false},          // one past the end
      {{2, 2}, {2, 1}, true}, {{2, 2}, {3, 1}, false},    // a padded row past the end
      {{4, 1}, {1, 0}, true}, {{2}, {-1}, false},         // a repeated element; a stride backwards
      {{2}, {max}, false},    {{2, 2}, {max, max}, false},  // the last offset overflows
      {{0, 9}, {9, 1}, true},                              // no elements address nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shapeText(c.shape) + " over " + shapeText(c.strides));
    if (c.fits) {
      EXPECT_NO_THROW(MultiArray::wrap(values, sizeof values, c.shape, ElementType::float32, c.strides, nullptr));
    } else {
      EXPECT_THROW(MultiArray::wrap(values, sizeof values, c.shape, ElementType::float32, c.strides, nullptr),
                   std::invalid_argument);
    }
  }
  // The byte size counts the element type: four halves fit in 8 bytes, four floats do not.
  EXPECT_NO_THROW(MultiArray::wrap(values, 8, {4}, ElementType::float16, {1}, nullptr));
  EXPECT_THROW(MultiArray::wrap(values, 8, {4}, ElementType::float32, {1}, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace quillory::ml
