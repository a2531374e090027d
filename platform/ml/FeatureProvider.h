/*
 * Lets a model read its inputs by name without knowing where they are kept: it asks a provider for
 * the names or for one array, and an absent name gives an empty optional. The map-backed provider
 * also carries prediction results back.
 */
#pragma once
// Named inputs and outputs of a model.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/ml/MultiArray.h"

namespace quillory::ml {

class FeatureProvider {
 public:
  virtual ~FeatureProvider() = default;
  virtual std::set<std::string> featureNames() const = 0;
  virtual std::optional<MultiArray> featureValue(const std::string& name) const = 0;
};

// A provider over a name-to-array map.
class DictionaryFeatureProvider : public FeatureProvider {
 public:
  DictionaryFeatureProvider() = default;
  explicit DictionaryFeatureProvider(std::map<std::string, MultiArray> features) : features_(std::move(features)) {}

  std::set<std::string> featureNames() const override;
  std::optional<MultiArray> featureValue(const std::string& name) const override;

  const std::map<std::string, MultiArray>& features() const { return features_; }
  // Adds the name or replaces the array it already had.
  void set(const std::string& name, MultiArray value) { features_[name] = std::move(value); }

 private:
  std::map<std::string, MultiArray> features_;
};

}  // namespace quillory::ml
