/*
 * Turns a missing required feature into a ModelError that names it, and packs three decoder arrays
 * into a provider so that they are read back by name like those of a prediction.
 */
#include "whisper/pipeline/ModelRecords.h"

namespace murmel {

namespace ml = quillory::ml;

ml::MultiArray ModelOutput::required(const std::string& name) const {
  auto value = featureValue(name);
  if (!value) throw ml::ModelError("The model gave no \"" + name + "\"");
  return *value;
}

TextDecoderOutput::TextDecoderOutput(ml::MultiArray logits, ml::MultiArray keyCacheUpdates, ml::MultiArray valueCacheUpdates)
    : ModelOutput(ml::DictionaryFeatureProvider({{"logits", std::move(logits)},
                                                 {"key_cache_updates", std::move(keyCacheUpdates)},
                                                 {"value_cache_updates", std::move(valueCacheUpdates)}})) {}

// An absent feature stays nullopt instead of throwing, so the test must come before the
// conversion.
std::optional<ml::MultiArray> TextDecoderOutput::alignment_heads_weightsShapedArray() const {
  auto weights = alignment_heads_weights();
  if (!weights) return std::nullopt;
  return shaped(*weights);
}

}  // namespace murmel
