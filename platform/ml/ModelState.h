#pragma once
// Stateful models, emulated: each state tensor is a model input whose updated value the model
// returns as an output. A ModelState holds the current tensors, feeds them into every prediction
// and keeps the returned ones for the next (no copy: the output array becomes the next input).
#include <memory>
#include <string>
#include <vector>

#include "platform/ml/Model.h"

namespace quillory::ml {

struct StateBinding {
  std::string input;   // e.g. "in_h"
  std::string output;  // e.g. "out_h"
};

class ModelState {
 public:
  // Every input "<inPrefix>X" with an output "<outPrefix>X", in input name order.
  static std::vector<StateBinding> bindingsByPrefix(const ModelDescription& description,
                                                    const std::string& inPrefix = "in_",
                                                    const std::string& outPrefix = "out_");

  // Starts from zero-filled tensors of the inputs' declared shapes and element types (float16
  // states stay float16). Throws ModelError when a binding names a missing input or output, or
  // an input whose shape is not fixed.
  ModelState(std::shared_ptr<Model> model, std::vector<StateBinding> bindings);

  // Runs the model with `inputs` plus the current state; the state outputs become the state.
  // On failure the state is unchanged.
  DictionaryFeatureProvider predict(const FeatureProvider& inputs, const PredictionOptions& options = {});

  const std::vector<StateBinding>& bindings() const { return bindings_; }
  const MultiArray& value(const std::string& input) const;
  void setValue(const std::string& input, MultiArray value);
  // Back to zeros.
  void reset();

 private:
  std::shared_ptr<Model> model_;
  std::vector<StateBinding> bindings_;
  std::map<std::string, MultiArray> values_;
};

}  // namespace quillory::ml
