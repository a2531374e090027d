/*
 * Gives typed access to model features that are stored and looked up by string. The input classes
 * only bind names to arrays at construction and leave lookup to NamedInputs, while the output
 * classes derive from ModelOutput, which forwards lookups to the provider it holds. Accessors of
 * required features go through required(), so a gap shows when the feature is read, not when the
 * record is built. The alignment weights come back as an optional instead. The shaped accessors
 * fetch through the plain ones and then convert.
 */
#pragma once
// The inputs and outputs of the three models under the feature names the models declare. Input
// records hold their arrays (shared, not copied); output records wrap the provider a prediction
// returned and read its features by name. The "shaped" forms are 16-bit float copies.
#include <optional>

#include "platform/ml/FeatureProvider.h"
#include "whisper/pipeline/MLModels.h"

namespace murmel {

class MelSpectrogramInput : public NamedInputs {
 public:
  explicit MelSpectrogramInput(quillory::ml::MultiArray audio) : NamedInputs{{"audio", std::move(audio)}} {}
};

class AudioEncoderInput : public NamedInputs {
 public:
  explicit AudioEncoderInput(quillory::ml::MultiArray features)
      : NamedInputs{{"melspectrogram_features", std::move(features)}} {}
};

class TextDecoderInput : public NamedInputs {
 public:
  // All seven parameters have the same type, so swapped arguments still compile. Only their
  // position ties them to a feature name.
  TextDecoderInput(quillory::ml::MultiArray inputIds, quillory::ml::MultiArray cacheLength, quillory::ml::MultiArray keyCache,
                   quillory::ml::MultiArray valueCache, quillory::ml::MultiArray kvCacheUpdateMask,
                   quillory::ml::MultiArray encoderOutputEmbeds, quillory::ml::MultiArray decoderKeyPaddingMask)
      : NamedInputs{{"input_ids", std::move(inputIds)},
                    {"cache_length", std::move(cacheLength)},
                    {"key_cache", std::move(keyCache)},
                    {"value_cache", std::move(valueCache)},
                    {"kv_cache_update_mask", std::move(kvCacheUpdateMask)},
                    {"encoder_output_embeds", std::move(encoderOutputEmbeds)},
                    {"decoder_key_padding_mask", std::move(decoderKeyPaddingMask)}} {}
};

// An output record: the prediction's provider, read by name. A required feature the model did not
// give fails with quillory::ml::ModelError.
class ModelOutput : public quillory::ml::FeatureProvider {
 public:
  // Takes the provider without checking its features: a record over an incomplete prediction can
  // be built, and fails on the first read of what is missing.
  explicit ModelOutput(quillory::ml::DictionaryFeatureProvider provider) : provider_(std::move(provider)) {}
  std::set<std::string> featureNames() const override { return provider_.featureNames(); }
  std::optional<quillory::ml::MultiArray> featureValue(const std::string& name) const override {
    return provider_.featureValue(name);
  }

 protected:
  // For features that must be there. Accessors of features that may be absent call featureValue
  // instead.
  quillory::ml::MultiArray required(const std::string& name) const;
  // Half precision rounds wider values: 0.1 becomes about 0.09998.
  static quillory::ml::MultiArray shaped(const quillory::ml::MultiArray& array) {
    return array.converted(quillory::ml::ElementType::float16);
  }

 private:
  quillory::ml::DictionaryFeatureProvider provider_;
};

class MelSpectrogramOutput : public ModelOutput {
 public:
  using ModelOutput::ModelOutput;
  quillory::ml::MultiArray melspectrogramFeatures() const { return required("melspectrogram_features"); }
  // Converts anew on every call, so keep the result when reading many elements.
  quillory::ml::MultiArray melspectrogram_featuresShapedArray() const { return shaped(melspectrogramFeatures()); }
};

class AudioEncoderOutput : public ModelOutput {
 public:
  using ModelOutput::ModelOutput;
  quillory::ml::MultiArray encoder_output_embeds() const { return required("encoder_output_embeds"); }
  quillory::ml::MultiArray encoder_output_embedsShapedArray() const { return shaped(encoder_output_embeds()); }
};

class TextDecoderOutput : public ModelOutput {
 public:
  using ModelOutput::ModelOutput;
  // From the three required arrays.
  TextDecoderOutput(quillory::ml::MultiArray logits, quillory::ml::MultiArray keyCacheUpdates,
                    quillory::ml::MultiArray valueCacheUpdates);
  quillory::ml::MultiArray logits() const { return required("logits"); }
  quillory::ml::MultiArray logitsShapedArray() const { return shaped(logits()); }
  quillory::ml::MultiArray key_cache_updates() const { return required("key_cache_updates"); }
  quillory::ml::MultiArray key_cache_updatesShapedArray() const { return shaped(key_cache_updates()); }
  quillory::ml::MultiArray value_cache_updates() const { return required("value_cache_updates"); }
  quillory::ml::MultiArray value_cache_updatesShapedArray() const { return shaped(value_cache_updates()); }
  // The three-array constructor does not set this feature, so a record built that way gives
  // nullopt here.
  std::optional<quillory::ml::MultiArray> alignment_heads_weights() const { return featureValue("alignment_heads_weights"); }
  std::optional<quillory::ml::MultiArray> alignment_heads_weightsShapedArray() const;
};

}  // namespace murmel
