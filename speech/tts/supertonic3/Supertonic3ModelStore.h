#pragma once
// The four Supertonic-3 models and the configuration of "tts.json": fetched through the
// resource downloader on first use, loaded with the chosen compute units and kept until unload.
// The bucketed vector estimators load one bucket at a time, when a latent first needs it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/supertonic3/Supertonic3Config.h"

namespace sonwick {

class Supertonic3ModelStore {
 public:
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;
  struct VectorEstimatorChoice {
    ModelPtr model;
    std::int64_t paddedLength = 0;  // the latent length the model must be given
  };

  Supertonic3ModelStore(std::optional<std::filesystem::path> directory, quillory::ml::ComputeUnits computeUnits,
                        Supertonic3VectorEstimator vectorEstimator,
                        const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // Downloads what the cache lacks, reads "tts.json" (keeping the defaults when it does not
  // decode, refusing the folder with configLoadFailed when a value is out of range) and loads the text encoder, duration predictor, vocoder and, unless bucketed, the
  // vector estimator. Returns at once when already loaded.
  void loadIfNeeded();

  // notInitialized when the model is not loaded.
  ModelPtr textEncoder() const;
  ModelPtr durationPredictor() const;
  ModelPtr vocoder() const;
  // The model for a latent of `latentLength` frames; for the bucketed form the first bucket of
  // 128, 256, 512 that holds it (loaded on first need), inferenceFailed past 512.
  VectorEstimatorChoice vectorEstimator(std::int64_t latentLength);

  std::filesystem::path repoDir() const;  // notInitialized before loading
  std::filesystem::path unicodeIndexerURL() const;
  Supertonic3Config config() const;

  // Drops every model; the repository folder and configuration stay.
  void unload();

 private:
  ModelPtr loadModel(const std::string& name, const std::filesystem::path& folder,
                     quillory::ml::ComputeUnits units) const;
  ModelPtr required(const ModelPtr& model) const;

  AppLogger logger_{"Supertonic3ModelStore"};
  const std::optional<std::filesystem::path> directory_;
  const quillory::ml::ComputeUnits computeUnits_;
  const Supertonic3VectorEstimator veOption_;
  const quillory::ml::ModelLoader& loader_;

  mutable std::mutex mutex_;
  std::optional<std::filesystem::path> repoDirectory_;
  ModelPtr textEncoderModel_;
  ModelPtr durationPredictorModel_;
  ModelPtr vocoderModel_;
  ModelPtr vectorEstimatorModel_;
  std::map<std::int64_t, ModelPtr> bucketModels_;
  Supertonic3Config config_ = Supertonic3Config::defaults();
};

}  // namespace sonwick
