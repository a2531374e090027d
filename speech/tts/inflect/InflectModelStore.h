#pragma once
// The Inflect models of one variant: the variant folder made present in the model cache (the
// repository is downloaded when a file is missing), the encoder loaded at once and the
// synthesizer of each frame bucket on first need, all with the caller's compute units, kept until
// unload. Models whose inputs do not have the variant's latent width or their bucket's frame
// length fail to load. Thread-safe: calls run one at a time.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/inflect/InflectConstants.h"

namespace sonwick {

namespace InflectResourceDownloader {
// The variant's folder below the models root (`directory`, else "Models" of the synthesis cache
// folder) with every model present; downloadFailed when the repository download fails.
std::filesystem::path ensureModels(InflectVariant variant, const std::optional<std::filesystem::path>& directory,
                                   const ProgressHandler& progressHandler = {});
}  // namespace InflectResourceDownloader

class InflectModelStore {
 public:
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;
  struct Synthesizer {
    ModelPtr model;
    int bucket = 0;
  };

  InflectModelStore(InflectVariant variant, std::optional<std::filesystem::path> directory,
                    quillory::ml::ComputeUnits computeUnits,
                    const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  InflectVariant variant() const { return variant_; }
  // Returns at once while the encoder is loaded.
  void loadIfNeeded();
  ModelPtr encoder() const;  // notInitialized when not loaded
  // The model of the smallest bucket that holds `frames`; durationOverflow past 2048,
  // notInitialized before the variant folder is known.
  Synthesizer synthesizer(long long frames);
  // Drops every model; the variant folder stays known.
  void unload();

 private:
  ModelPtr loadModel(const std::filesystem::path& folder, const std::string& fileName, int frames) const;

  AppLogger logger_{"InflectModelStore"};
  const InflectVariant variant_;
  const std::optional<std::filesystem::path> directory_;
  const quillory::ml::ComputeUnits computeUnits_;
  const quillory::ml::ModelLoader& loader_;

  mutable std::mutex mutex_;
  ModelPtr encoderModel_;
  std::map<int, ModelPtr> bucketModels_;
  std::optional<std::filesystem::path> repoDirectory_;
};

}  // namespace sonwick
