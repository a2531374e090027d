#pragma once
// What every backend does around a prediction: check and prepare the inputs, and write outputs
// into the caller's pre-bound arrays.
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/ml/Model.h"

namespace quillory::ml {

// "[1, 4, 8]"
std::string shapeText(const Shape& shape);
// `given` has the rank of `declared` and its size wherever `declared` fixes one (-1 fixes none).
bool fits(const Shape& declared, const Shape& given);

// For each input the model declares, in its order: the caller's array, as a dense row-major array
// of the declared element type (converted only when needed). Throws ModelError for a missing
// input or a shape the model does not accept. Inputs whose entry in `stateInputs` (one per input,
// when given) is not negative are a state's and left empty (not valid).
std::vector<MultiArray> prepareInputs(const ModelDescription& description, const FeatureProvider& inputs,
                                      std::span<const int> stateInputs = {});

// Replaces each output that has a pre-bound array by that array, after copying the values into
// it. Throws ModelError when the shapes differ.
void applyOutputBackings(std::map<std::string, MultiArray>& outputs, const PredictionOptions& options);

// The caller's inputs with the states' values added ("in_S" -> value); the states win.
class StateInputsProvider final : public FeatureProvider {
 public:
  StateInputsProvider(const FeatureProvider& base, const std::map<std::string, MultiArray>& states)
      : base_(base), states_(states) {}
  std::set<std::string> featureNames() const override;
  std::optional<MultiArray> featureValue(const std::string& name) const override;

 private:
  const FeatureProvider& base_;
  const std::map<std::string, MultiArray>& states_;
};

// Copies all elements of `source` into `destination` (same shape), converting element types and
// honouring both arrays' strides.
void copyElements(const MultiArray& source, const MultiArray& destination);

}  // namespace quillory::ml
