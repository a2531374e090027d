/*
 * Copies flat float and int32 lists into shaped model tensors and back, runs models, and reports
 * count mismatches and failed runs as Supertonic3Error. Both typed makers go through one template
 * that compares the value count with the shape's product before copying; makeTensor calls a maker
 * and rewraps its failure. Around a model run, predict labels errors with the stage, requireOutput
 * picks a usable result, and conformLatent brings it to the shape the caller needs. The functions
 * keep no state between calls.
 */
#include "speech/tts/supertonic3/Supertonic3MultiArray.h"

#include <cstring>

#include "speech/tts/supertonic3/Supertonic3Error.h"

namespace sonwick::Supertonic3MultiArray {
namespace {

// The element count of a shape; invalidTensorShape for negative or overflowing dimensions.
std::int64_t elementCount(const Shape& shape, const std::string& name) {
  const auto count = MultiArray::elementCount(shape);
  if (!count) throw Supertonic3Error::invalidTensorShape(name, "a shape that can be allocated", bracketed(shape));
  return *count;
}

template <typename T>
MultiArray make(std::span<const T> values, const Shape& shape, quillory::ml::ElementType type, const char* name) {
  const std::int64_t product = elementCount(shape, name);
  // A shape of {2, 3} gives 6, so five values are refused here, before the array is made. The
  // check also keeps the copy below within the new array.
  if (product != static_cast<std::int64_t>(values.size())) {
    throw Supertonic3Error::invalidTensorShape(name, std::to_string(product) + " (shape " + bracketed(shape) + ")",
                                               std::to_string(values.size()));
  }
  MultiArray array(shape, type);
  // The bytes are copied unconverted, so `type` must describe T. An empty span may hold a null
  // pointer, which memcpy must not get even for zero bytes.
  if (!values.empty()) std::memcpy(array.data(), values.data(), values.size_bytes());
  return array;
}

template <typename T, typename Maker>
MultiArray wrapped(std::span<const T> values, const Shape& shape, Maker maker) {
  try {
    return maker(values, shape);
  } catch (const std::exception& error) {
    throw Supertonic3Error::invalidTensorShape("tensor", bracketed(shape),
                                               "len=" + std::to_string(values.size()) + " (" + error.what() + ")");
  }
}

}  // namespace

std::string bracketed(const Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
  return text + "]";
}

MultiArray makeFloat32(std::span<const float> values, const Shape& shape) {
  return make(values, shape, quillory::ml::ElementType::float32, "makeFloat32");
}

MultiArray makeInt32(std::span<const std::int32_t> values, const Shape& shape) {
  return make(values, shape, quillory::ml::ElementType::int32, "makeInt32");
}

std::vector<float> extractFloats(const MultiArray& array) {
  if (!array.valid()) return {};
  return array.toFloats();
}

MultiArray makeTensor(std::span<const float> values, const Shape& shape) {
  return wrapped(values, shape, makeFloat32);
}

MultiArray makeTensor(std::span<const std::int32_t> values, const Shape& shape) {
  return wrapped(values, shape, makeInt32);
}

quillory::ml::DictionaryFeatureProvider predict(const std::string& stage, quillory::ml::Model& model,
                                                const quillory::ml::FeatureProvider& inputs) {
  try {
    return model.predict(inputs);
  } catch (const std::exception& error) {
    throw Supertonic3Error::inferenceFailed(stage, error.what());
  }
}

quillory::ml::DictionaryFeatureProvider predict(const std::string& stage, quillory::ml::Model& model,
                                                std::map<std::string, MultiArray> inputs) {
  // The map becomes a provider that lives until the call returns; delegating keeps the error
  // conversion in one place.
  return predict(stage, model, quillory::ml::DictionaryFeatureProvider(std::move(inputs)));
}

MultiArray requireOutput(const quillory::ml::DictionaryFeatureProvider& outputs, const std::string& stage,
                         const std::string& name) {
  auto value = outputs.featureValue(name);
  if (!value || !value->valid()) throw Supertonic3Error::inferenceFailed(stage, "missing '" + name + "' output");
  return *value;
}

MultiArray conformLatent(const MultiArray& output, const Shape& shape) {
  const std::int64_t product = elementCount(shape, "vector_estimator");
  // Only the counts must agree: {144, 10} and {1, 144, 10} both hold 1440 values, so a dropped
  // leading dimension passes and is restored by the copy below.
  if (product != output.count()) {
    throw Supertonic3Error::invalidTensorShape("vector_estimator", bracketed(shape),
                                               "count=" + std::to_string(output.count()));
  }
  if (output.shape() == shape && output.elementType() == quillory::ml::ElementType::float32 && output.isContiguous()) {
    return output;
  }
  const std::vector<float> values = extractFloats(output);
  return makeFloat32(values, shape);
}

}  // namespace sonwick::Supertonic3MultiArray
