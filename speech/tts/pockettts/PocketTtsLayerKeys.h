#pragma once
// The output names of a PocketTTS transformer model's per-layer caches and position counters,
// and of flowlm_step's transformer output and end-of-speech logit. Split key/value caches follow
// a naming convention; a combined cache per layer is found by the outputs' shapes.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/Model.h"

namespace sonwick {

struct PocketTtsLayerKeys {
  std::vector<std::string> cacheKeys;  // layer order
  std::optional<std::vector<std::string>> vCacheKeys;  // present only in the split layout
  std::vector<std::string> positionKeys;
  std::optional<std::string> transformerOut;
  std::optional<std::string> eosLogit;

  class DiscoveryError : public std::runtime_error {
   public:
    enum class Kind { shapeMismatch, positionMismatch, missingFlowLMOutputs };
    static DiscoveryError shapeMismatch(const std::string& modelName, int expectedLayers, int actualCaches);
    static DiscoveryError positionMismatch(const std::string& modelName, int cacheCount, int positionCount);
    static DiscoveryError missingFlowLMOutputs(const std::string& modelName, bool hasTransformer, bool hasEos);
    Kind kind() const { return kind_; }

   private:
    DiscoveryError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Kind kind_;
  };

  // new_k_cache<i>, new_v_cache<i>, new_position<i>; with the flow outputs "transformer_out" and
  // "is_eos".
  static PocketTtsLayerKeys named(int layerCount, bool includeFlowOutputs);
  // Outputs [2, 1, 512, 16, 64] are the caches (ordered by the layer their "new_cache_<n>_" name
  // gives), [1] the counters (ordered by their trailing number), [1, 1, 1024] the transformer
  // output and [1, 1, 1] the end-of-speech logit. `modelName` only names the model in errors.
  static PocketTtsLayerKeys discover(const quillory::ml::Model& model, int layerCount, bool requireFlowOutputs,
                                     const std::string& modelName);
};

// Orders names by the number they end with ("new_position12": 12), names with equal numbers by
// their text, names without a number last.
void sortByTrailingNumber(std::vector<std::string>& names);

}  // namespace sonwick
