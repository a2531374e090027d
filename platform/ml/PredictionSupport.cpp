/*
 * Vets a prediction's inputs before the model runs and puts its results into the caller's arrays
 * afterwards. prepareInputs checks each shape against the first kind of rule its description fills
 * in, then hands on arrays in the declared type and layout; applyOutputBackings works on the
 * finished outputs through copyElements. StateInputsProvider lays state values over the caller's
 * inputs and holds both by reference, so they must outlive it.
 */
#include "platform/ml/PredictionSupport.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace quillory::ml {

std::string shapeText(const Shape& shape) {
  std::ostringstream out;
  out << '[';
  for (std::size_t i = 0; i < shape.size(); ++i) out << (i ? ", " : "") << shape[i];
  out << ']';
  return out.str();
}

bool fits(const Shape& declared, const Shape& given) {
  if (declared.size() != given.size()) return false;
  for (std::size_t i = 0; i < declared.size(); ++i) {
    // Declared [-1, 4] takes [7, 4] but not [7, 5]. The rank check above keeps given[i] in bounds.
    if (declared[i] >= 0 && declared[i] != given[i]) return false;
  }
  return true;
}

namespace {

bool withinRange(const std::vector<DimensionRange>& ranges, const Shape& given) {
  if (ranges.size() != given.size()) return false;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (given[i] < ranges[i].lower || given[i] > ranges[i].upper) return false;
  }
  return true;
}

}  // namespace

std::vector<MultiArray> prepareInputs(const ModelDescription& description, const FeatureProvider& inputs,
                                      std::span<const int> stateInputs) {
  std::vector<MultiArray> prepared(description.inputs.size());
  for (std::size_t i = 0; i < description.inputs.size(); ++i) {
    // With an empty stateInputs the first test fails for each input, so all come from the caller.
    // A skipped slot still holds its place, which keeps the result aligned with
    // description.inputs.
    if (i < stateInputs.size() && stateInputs[i] >= 0) continue;
    const auto& d = description.inputs[i];
    auto value = inputs.featureValue(d.name);
    if (!value || !value->valid()) throw ModelError("missing input '" + d.name + "'");
    const Shape& given = value->shape();
    // One rule applies per input: listed shapes win over ranges, ranges over the fixed shape. With
    // none of the three, any shape passes.
    if (!d.enumeratedShapes.empty()) {
      if (std::find(d.enumeratedShapes.begin(), d.enumeratedShapes.end(), given) == d.enumeratedShapes.end()) {
        throw ModelError("input '" + d.name + "' has shape " + shapeText(given) + ", which is not one of the model's shapes");
      }
    } else if (!d.shapeRange.empty()) {
      if (!withinRange(d.shapeRange, given)) {
        throw ModelError("input '" + d.name + "' has shape " + shapeText(given) + ", which is outside the model's range");
      }
    } else if (!d.shape.empty() && !fits(d.shape, given)) {
      throw ModelError("input '" + d.name + "' has shape " + shapeText(given) + ", the model expects " + shapeText(d.shape));
    }
    // Moving spares a copy when type and layout already match. A strided array goes through
    // converted() even if its type is right.
    prepared[i] = value->elementType() == d.elementType && value->isContiguous() ? std::move(*value)
                                                                                 : value->converted(d.elementType);
  }
  return prepared;
}

std::set<std::string> StateInputsProvider::featureNames() const {
  auto names = base_.featureNames();
  for (const auto& [name, value] : states_) names.insert(name);
  return names;
}

std::optional<MultiArray> StateInputsProvider::featureValue(const std::string& name) const {
  auto it = states_.find(name);
  if (it != states_.end()) return it->second;
  return base_.featureValue(name);
}

void copyElements(const MultiArray& source, const MultiArray& destination) {
  const std::int64_t n = source.count();
  // A raw copy is valid only when both arrays share a type and have no gaps. The n > 0 test keeps
  // the possibly null pointers of empty arrays away from memcpy.
  if (source.elementType() == destination.elementType() && source.isContiguous() && destination.isContiguous()) {
    if (n > 0) std::memcpy(destination.data(), source.data(), static_cast<std::size_t>(n) * elementSize(source.elementType()));
    return;
  }
  for (std::int64_t i = 0; i < n; ++i) destination.setValue(i, source.value(i));
}

void applyOutputBackings(std::map<std::string, MultiArray>& outputs, const PredictionOptions& options) {
  for (const auto& [name, backing] : options.outputBackings) {
    auto it = outputs.find(name);
    if (it == outputs.end()) continue;
    if (it->second.shape() != backing.shape()) {
      throw ModelError("output '" + name + "' has shape " + shapeText(it->second.shape()) +
                       ", its pre-bound array has " + shapeText(backing.shape()));
    }
    // Copy first, then swap the entry: the other way round the computed values would be lost. A
    // shape mismatch can throw after earlier outputs were already replaced.
    copyElements(it->second, backing);
    it->second = backing;
  }
}

}  // namespace quillory::ml
