#include "platform/ml/ModelState.h"

#include <algorithm>

namespace quillory::ml {
namespace {

class OverlayProvider final : public FeatureProvider {
 public:
  OverlayProvider(const FeatureProvider& base, const std::map<std::string, MultiArray>& extra)
      : base_(base), extra_(extra) {}
  std::set<std::string> featureNames() const override {
    auto names = base_.featureNames();
    for (const auto& [name, value] : extra_) names.insert(name);
    return names;
  }
  std::optional<MultiArray> featureValue(const std::string& name) const override {
    auto it = extra_.find(name);
    if (it != extra_.end()) return it->second;
    return base_.featureValue(name);
  }

 private:
  const FeatureProvider& base_;
  const std::map<std::string, MultiArray>& extra_;
};

}  // namespace

std::vector<StateBinding> ModelState::bindingsByPrefix(const ModelDescription& description, const std::string& inPrefix,
                                                       const std::string& outPrefix) {
  std::vector<StateBinding> bindings;
  for (const auto& input : description.inputs) {
    if (input.name.rfind(inPrefix, 0) != 0) continue;
    std::string output = outPrefix + input.name.substr(inPrefix.size());
    if (description.output(output)) bindings.push_back({input.name, output});
  }
  std::sort(bindings.begin(), bindings.end(), [](const auto& a, const auto& b) { return a.input < b.input; });
  return bindings;
}

ModelState::ModelState(std::shared_ptr<Model> model, std::vector<StateBinding> bindings)
    : model_(std::move(model)), bindings_(std::move(bindings)) {
  const auto& description = model_->description();
  for (const auto& b : bindings_) {
    const auto* in = description.input(b.input);
    if (!in) throw ModelError("state input '" + b.input + "' is not an input of the model");
    if (!description.output(b.output)) throw ModelError("state output '" + b.output + "' is not an output of the model");
    for (auto d : in->shape) {
      if (d < 0) throw ModelError("state input '" + b.input + "' has no fixed shape");
    }
  }
  reset();
}

void ModelState::reset() {
  values_.clear();
  const auto& description = model_->description();
  for (const auto& b : bindings_) {
    const auto* in = description.input(b.input);
    values_[b.input] = MultiArray(in->shape, in->elementType);
  }
}

const MultiArray& ModelState::value(const std::string& input) const { return values_.at(input); }

void ModelState::setValue(const std::string& input, MultiArray value) { values_.at(input) = std::move(value); }

DictionaryFeatureProvider ModelState::predict(const FeatureProvider& inputs, const PredictionOptions& options) {
  DictionaryFeatureProvider result = model_->predict(OverlayProvider(inputs, values_), options);
  std::map<std::string, MultiArray> next;
  for (const auto& b : bindings_) {
    auto out = result.featureValue(b.output);
    if (!out) throw ModelError("model returned no state output '" + b.output + "'");
    next[b.input] = *out;
  }
  for (auto& [name, value] : next) values_[name] = std::move(value);
  return result;
}

}  // namespace quillory::ml
