#pragma once
// Moving Supertonic-3 data between flat lists and model tensors, and running a model, with the
// engine's errors: a shape or model problem reaches the caller as one readable message.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/ml/Model.h"

namespace sonwick::Supertonic3MultiArray {

using quillory::ml::MultiArray;
using quillory::ml::Shape;

// invalidTensorShape named "makeFloat32" / "makeInt32" when the value count is not the shape's
// element count (the product of no dimensions is 1).
MultiArray makeFloat32(std::span<const float> values, const Shape& shape);
MultiArray makeInt32(std::span<const std::int32_t> values, const Shape& shape);
// Every element in row-major order as a float, whatever the element type.
std::vector<float> extractFloats(const MultiArray& array);

// One of the makers, wrapped: its failure becomes invalidTensorShape named "tensor" carrying the
// maker's description.
MultiArray makeTensor(std::span<const float> values, const Shape& shape);
MultiArray makeTensor(std::span<const std::int32_t> values, const Shape& shape);

// Runs the model; any failure becomes inferenceFailed for `stage`. A loop that runs a model many
// times over mostly the same inputs keeps one provider and replaces what changes.
quillory::ml::DictionaryFeatureProvider predict(const std::string& stage, quillory::ml::Model& model,
                                                const quillory::ml::FeatureProvider& inputs);
quillory::ml::DictionaryFeatureProvider predict(const std::string& stage, quillory::ml::Model& model,
                                                std::map<std::string, MultiArray> inputs);
// Reads output `name` or throws inferenceFailed for `stage` with "missing '<name>' output".
MultiArray requireOutput(const quillory::ml::DictionaryFeatureProvider& outputs, const std::string& stage,
                         const std::string& name);

// The vector estimator's output as a float32 array of exactly `shape`: the array itself when it
// already is one, else a converted copy; invalidTensorShape named "vector_estimator" when the
// element count differs.
MultiArray conformLatent(const MultiArray& output, const Shape& shape);

// "[1, 2, 3]".
std::string bracketed(const Shape& shape);

}  // namespace sonwick::Supertonic3MultiArray
