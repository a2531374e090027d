/*
 * Tests the tensor helpers by value and by exact error text: element counts, the conversion to
 * float, when a latent is passed through or rebuilt, and outputs that are missing. Expected shape
 * errors go through failure(), which turns a throw into its message; the missing-output test
 * catches by itself because it expects another error kind.
 */
#include "speech/tts/supertonic3/Supertonic3MultiArray.h"

#include <gtest/gtest.h>

#include "speech/tts/supertonic3/Supertonic3Error.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using namespace Supertonic3MultiArray;

// Returns the message so that a test can compare all of it. An action that does not throw yields
// "no error", which matches no expected text, and another exception type passes through and fails
// the test.
template <typename Action>
std::string failure(Action action) {
  try {
    action();
  } catch (const Supertonic3Error& error) {
    EXPECT_EQ(error.kind(), Supertonic3Error::Kind::invalidTensorShape);
    return error.what();
  }
  return "no error";
}

TEST(Supertonic3MultiArrayTest, MakersCheckTheCount) {
  const std::vector<float> six{1, 2, 3, 4, 5, 6};
  const auto array = makeFloat32(six, {2, 3});
  EXPECT_EQ(array.shape(), (ml::Shape{2, 3}));
  // Row-major order: row 1, column 0 is element 1 * 3 + 0 = 3, which holds 4.
  EXPECT_EQ(array.at(std::vector<std::int64_t>{1, 0}), 4.0);
  EXPECT_EQ(failure([&] { makeFloat32(std::span(six).first(5), {2, 3}); }),
            "Supertonic3 makeFloat32 tensor shape mismatch: expected 6 (shape [2, 3]), got 5");
  const std::vector<std::int32_t> one{9};
  EXPECT_EQ(makeInt32(one, {}).count(), 1);
  EXPECT_EQ(failure([&] { makeInt32(one, {1, 2}); }),
            "Supertonic3 makeInt32 tensor shape mismatch: expected 2 (shape [1, 2]), got 1");
  // The shape multiplies to 6 but five values come in, so makeFloat32's complete message ends up
  // inside the parentheses of the outer one.
  EXPECT_EQ(failure([&] { makeTensor(std::span(six).first(5), {1, 1, 6}); }),
            "Supertonic3 tensor tensor shape mismatch: expected [1, 1, 6], got len=5 (Supertonic3 makeFloat32 tensor "
            "shape mismatch: expected 6 (shape [1, 1, 6]), got 5)");
}

TEST(Supertonic3MultiArrayTest, ExtractAndConform) {
  ml::MultiArray doubles({2}, ml::ElementType::float64);
  doubles.setValue(0, 1.5);
  doubles.setValue(1, -2.0);
  EXPECT_EQ(extractFloats(doubles), (std::vector<float>{1.5F, -2.0F}));
  EXPECT_TRUE(extractFloats(ml::MultiArray({0}, ml::ElementType::float32)).empty());

  const std::vector<float> values(1440, 0.25F);
  const auto output = makeFloat32(values, {1, 144, 10});
  EXPECT_EQ(conformLatent(output, {1, 144, 10}).data(), output.data());  // no copy
  // 0.25 has an exact float16 form, so the way there and back must return equal values.
  const auto half = output.converted(ml::ElementType::float16);
  const auto conformed = conformLatent(half, {1, 144, 10});
  EXPECT_EQ(conformed.elementType(), ml::ElementType::float32);
  EXPECT_EQ(conformed.toFloats(), values);
  const auto dropped = makeFloat32(values, {144, 10});
  EXPECT_EQ(conformLatent(dropped, {1, 144, 10}).shape(), (ml::Shape{1, 144, 10}));
  // One value short of 1 * 144 * 10 = 1440.
  EXPECT_EQ(failure([&] { conformLatent(makeFloat32(std::span(values).first(1439), {1439}), {1, 144, 10}); }),
            "Supertonic3 vector_estimator tensor shape mismatch: expected [1, 144, 10], got count=1439");
}

// An output that is absent or holds no array is missing, named with its stage.
TEST(Supertonic3MultiArrayTest, RequiredOutputsMustHoldAnArray) {
  const ml::DictionaryFeatureProvider outputs({{"empty", ml::MultiArray()},
                                               {"duration", makeFloat32(std::vector<float>{0.5F}, {1})}});
  EXPECT_EQ(extractFloats(requireOutput(outputs, "duration_predictor", "duration")), (std::vector<float>{0.5F}));
  for (const std::string name : {"empty", "absent"}) {
    try {
      requireOutput(outputs, "vocoder", name);
      // Reached only if nothing was thrown.
      ADD_FAILURE() << name;
    } catch (const Supertonic3Error& error) {
      EXPECT_EQ(error.kind(), Supertonic3Error::Kind::inferenceFailed);
      EXPECT_EQ(std::string(error.what()), "Supertonic3 vocoder inference failed: missing '" + name + "' output");
    }
  }
}

}  // namespace
}  // namespace sonwick
