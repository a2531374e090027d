/*
 * Answers both queries from the stored map; asking for a name it lacks gives nullopt and adds no
 * entry.
 */
#include "platform/ml/FeatureProvider.h"

namespace quillory::ml {

std::set<std::string> DictionaryFeatureProvider::featureNames() const {
  std::set<std::string> names;
  for (const auto& [name, value] : features_) names.insert(name);
  return names;
}

std::optional<MultiArray> DictionaryFeatureProvider::featureValue(const std::string& name) const {
  auto it = features_.find(name);
  if (it == features_.end()) return std::nullopt;
  return it->second;
}

}  // namespace quillory::ml
