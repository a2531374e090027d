/*
 * Finds out which model output belongs to which layer, either by building the names of the split
 * layout or by sorting a model's outputs by shape and then ordering them by the number in their
 * name. Both ways give lists in which index i stands for layer i, which is what lets a state pair
 * its caches and counters with them. Discovery fails with a DiscoveryError when the counts do not
 * match the layer count, so a returned result has one cache and one counter per layer.
 */
#include "speech/tts/pockettts/PocketTtsLayerKeys.h"

#include <algorithm>

#include "speech/tts/pockettts/PocketTtsText.h"

namespace sonwick {
namespace {

using quillory::ml::Shape;

// The layer of a combined cache output "new_cache_<n>_...": keys and values were numbered in
// pairs from 1, so n = 1 and 2 are layer 0.
std::optional<std::int64_t> cacheLayer(const std::string& name) {
  constexpr std::string_view prefix = "new_cache_";
  if (!name.starts_with(prefix)) return std::nullopt;
  const std::string_view rest = std::string_view(name).substr(prefix.size());
  const auto underscore = rest.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  const auto n = signedDecimal(rest.substr(0, underscore));
  if (!n) return std::nullopt;
  // Integer division maps each pair to one layer: 3 and 4 give 1, 11 and 12 give 5.
  return (*n - 1) / 2;
}

// Keyed names first in key order, equal keys and unkeyed names by their text.
void sortByKey(std::vector<std::string>& names, std::optional<std::int64_t> (*key)(const std::string&)) {
  // Numbers are compared as numbers, so that "new_position2" comes before "new_position10"; plain
  // text order would swap them and assign the counters to the wrong layers. The final text
  // comparison makes the result independent of the order in which the model lists its outputs.
  std::stable_sort(names.begin(), names.end(), [key](const std::string& a, const std::string& b) {
    const auto ka = key(a), kb = key(b);
    if (ka.has_value() != kb.has_value()) return ka.has_value();
    if (ka && *ka != *kb) return *ka < *kb;
    return a < b;
  });
}

// Walks back over the digits at the end of the name. A minus sign is not a digit, so "p-3" gives
// 3; a name that does not end in a digit has no number.
std::optional<std::int64_t> trailingNumber(const std::string& name) {
  std::size_t start = name.size();
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  if (start == name.size()) return std::nullopt;
  return signedDecimal(std::string_view(name).substr(start));
}

std::string boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

void sortByTrailingNumber(std::vector<std::string>& names) { sortByKey(names, trailingNumber); }

PocketTtsLayerKeys::DiscoveryError PocketTtsLayerKeys::DiscoveryError::shapeMismatch(const std::string& modelName,
                                                                                     int expectedLayers,
                                                                                     int actualCaches) {
  return {Kind::shapeMismatch, "PocketTTS layer-key discovery on " + modelName + ": expected " +
                                   std::to_string(expectedLayers) + " cache outputs, found " +
                                   std::to_string(actualCaches)};
}

PocketTtsLayerKeys::DiscoveryError PocketTtsLayerKeys::DiscoveryError::positionMismatch(const std::string& modelName,
                                                                                        int cacheCount,
                                                                                        int positionCount) {
  return {Kind::positionMismatch, "PocketTTS layer-key discovery on " + modelName + ": " +
                                      std::to_string(cacheCount) + " cache outputs but " +
                                      std::to_string(positionCount) + " position outputs"};
}

PocketTtsLayerKeys::DiscoveryError PocketTtsLayerKeys::DiscoveryError::missingFlowLMOutputs(
    const std::string& modelName, bool hasTransformer, bool hasEos) {
  return {Kind::missingFlowLMOutputs, "PocketTTS " + modelName + " missing flowlm outputs (transformer=" +
                                          boolText(hasTransformer) + ", eos=" + boolText(hasEos) + ")"};
}

PocketTtsLayerKeys PocketTtsLayerKeys::named(int layerCount, bool includeFlowOutputs) {
  PocketTtsLayerKeys keys;
  // Present even with no layers, since its presence is what marks the split layout.
  keys.vCacheKeys.emplace();
  for (int i = 0; i < layerCount; ++i) {
    const std::string layer = std::to_string(i);
    keys.cacheKeys.push_back("new_k_cache" + layer);
    keys.vCacheKeys->push_back("new_v_cache" + layer);
    keys.positionKeys.push_back("new_position" + layer);
  }
  if (includeFlowOutputs) {
    keys.transformerOut = "transformer_out";
    keys.eosLogit = "is_eos";
  }
  return keys;
}

PocketTtsLayerKeys PocketTtsLayerKeys::discover(const quillory::ml::Model& model, int layerCount,
                                                bool requireFlowOutputs, const std::string& modelName) {
  static const Shape combinedCache{2, 1, 512, 16, 64}, counter{1}, transformer{1, 1, 1024}, eos{1, 1, 1};
  PocketTtsLayerKeys keys;
  std::optional<std::string> transformerOut, eosLogit;
  // Shape alone decides the role, and outputs of other shapes are skipped. If two outputs have the
  // transformer or the logit shape, the later one is kept.
  for (const auto& output : model.description().outputs) {
    if (output.shape == combinedCache) {
      keys.cacheKeys.push_back(output.name);
    } else if (output.shape == counter) {
      keys.positionKeys.push_back(output.name);
    } else if (output.shape == transformer) {
      transformerOut = output.name;
    } else if (output.shape == eos) {
      eosLogit = output.name;
    }
  }
  sortByKey(keys.cacheKeys, cacheLayer);
  sortByTrailingNumber(keys.positionKeys);
  const auto caches = static_cast<int>(keys.cacheKeys.size());
  if (caches != layerCount) throw DiscoveryError::shapeMismatch(modelName, layerCount, caches);
  const auto positions = static_cast<int>(keys.positionKeys.size());
  // The cache count equals layerCount by now, so passing layerCount as the cache count reports the
  // true number.
  if (positions != layerCount) throw DiscoveryError::positionMismatch(modelName, layerCount, positions);
  // Without this request both names stay empty, even if the model has outputs of those shapes.
  if (requireFlowOutputs) {
    if (!transformerOut || !eosLogit) {
      throw DiscoveryError::missingFlowLMOutputs(modelName, transformerOut.has_value(), eosLogit.has_value());
    }
    keys.transformerOut = transformerOut;
    keys.eosLogit = eosLogit;
  }
  // vCacheKeys was left unset, which marks the combined layout.
  return keys;
}

}  // namespace sonwick
