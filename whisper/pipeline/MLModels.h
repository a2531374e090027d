#pragma once
// The wrappers of the log-mel feature extractor ("MelSpectrogram") and the audio encoder
// ("AudioEncoder"), the interface every model wrapper shares (`WhisperMLModel`), and the
// feature providers of the three models' inputs. The sizes a wrapper reports are read from the
// loaded model's description on every access. Wrappers keep no state between calls: several
// transcriptions may use one at the same time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/ml/Model.h"

namespace murmel {

enum class ModelState { unloading, unloaded, loading, loaded, prewarming, prewarmed, downloading, downloaded };
std::string description(ModelState state);

class WhisperMLModel {
 public:
  virtual ~WhisperMLModel() = default;
  std::shared_ptr<quillory::ml::Model> model() const;
  void setModel(std::shared_ptr<quillory::ml::Model> model);
  // Loads the compiled model; in prewarm mode drops it again at once. A loading error passes
  // through and leaves `model` as it was.
  virtual void loadModel(const std::filesystem::path& at, quillory::ml::ComputeUnits computeUnits, bool prewarmMode = false,
                         const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  virtual void unloadModel();
  ModelState modelState() const { return model() ? ModelState::loaded : ModelState::unloaded; }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<quillory::ml::Model> model_;
};

// Dimension `dimension` of a named input or output of the model; none without a model, a
// feature of that name, or such a dimension.
std::optional<std::int64_t> featureDimension(const quillory::ml::Model* model, const std::string& name, bool input,
                                             std::size_t dimension);

class FeatureExtracting {
 public:
  virtual ~FeatureExtracting() = default;
  virtual std::optional<std::int64_t> melCount() const = 0;
  virtual std::optional<std::int64_t> windowSamples() const = 0;
  virtual std::optional<quillory::ml::MultiArray> logMelSpectrogram(const quillory::ml::MultiArray& audio,
                                                                    std::stop_token stop = {}) = 0;
};

class AudioEncoding {
 public:
  virtual ~AudioEncoding() = default;
  virtual std::optional<std::int64_t> embedSize() const = 0;
  virtual std::optional<quillory::ml::MultiArray> encodeFeatures(const quillory::ml::MultiArray& features,
                                                                 std::stop_token stop = {}) = 0;
};

class FeatureExtractor : public FeatureExtracting, public WhisperMLModel {
 public:
  std::optional<std::int64_t> melCount() const override;
  std::optional<std::int64_t> windowSamples() const override;
  // Throws WhisperError.modelsUnavailable without a model, CancelledError when stopped.
  std::optional<quillory::ml::MultiArray> logMelSpectrogram(const quillory::ml::MultiArray& audio,
                                                            std::stop_token stop = {}) override;
};

class AudioEncoder : public AudioEncoding, public WhisperMLModel {
 public:
  std::optional<std::int64_t> embedSize() const override;
  std::optional<std::int64_t> sequenceLength() const;
  std::optional<quillory::ml::MultiArray> encodeFeatures(const quillory::ml::MultiArray& features,
                                                         std::stop_token stop = {}) override;
};

// A model's inputs under their feature names; any other name gives no value.
class NamedInputs : public quillory::ml::FeatureProvider {
 public:
  NamedInputs(std::initializer_list<std::pair<const char*, quillory::ml::MultiArray>> features);
  std::set<std::string> featureNames() const override;
  std::optional<quillory::ml::MultiArray> featureValue(const std::string& name) const override;

 private:
  std::vector<std::pair<std::string, quillory::ml::MultiArray>> features_;
};

}  // namespace murmel
