#pragma once
// Fake polyphone models for the tests: the real input and output names and shapes, with scores a
// test chooses.
#include <functional>
#include <memory>

#include "platform/ml/FakeModel.h"

namespace sonwick::testing {

using quillory::ml::ElementType;
using quillory::ml::FakeModel;
using quillory::ml::FeatureDescription;
using quillory::ml::ModelDescription;
using quillory::ml::MultiArray;

// The signature of a g2pW model of `labels` labels; "input_ids" declares `length` (-1: none).
inline ModelDescription g2pwDescription(int labels, std::int64_t length = -1) {
  ModelDescription description;
  for (const char* name : {"input_ids", "attention_mask", "token_type_ids"}) {
    description.inputs.push_back({name, ElementType::int32, {1, length}, {}, {}});
  }
  description.inputs.push_back({"phoneme_mask", ElementType::float32, {1, labels}, {}, {}});
  description.inputs.push_back({"char_ids", ElementType::int32, {1}, {}, {}});
  description.inputs.push_back({"position_ids", ElementType::int32, {1}, {}, {}});
  description.outputs.push_back({"probs", ElementType::float32, {1, labels}, {}, {}});
  return description;
}

// A model answering `scores` (one per label) for every target.
inline std::shared_ptr<FakeModel> g2pwModel(std::vector<float> scores, std::int64_t length = -1) {
  const int labels = static_cast<int>(scores.size());
  return std::make_shared<FakeModel>(g2pwDescription(labels, length), [scores](const FakeModel::Features&) {
    return FakeModel::Features{{"probs", MultiArray::fromFloats({1, static_cast<std::int64_t>(scores.size())}, scores)}};
  });
}

}  // namespace sonwick::testing
