#pragma once
// The LuxTTS models of one variant and the phoneme vocabulary: the repository fetched through
// the resource downloader when a required file is missing, the text encoder, flow decoder and
// tokenizer loaded once, each vocoder bucket on first use, all dropped by unload. Thread-safe.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/luxtts/LuxTtsTokenizer.h"

namespace sonwick {

namespace LuxTtsResourceDownloader {
// The repository folder ("luxtts" in `directory`, else in "Models" of the synthesis cache
// folder), complete for the variant; downloadFailed when the download fails.
std::filesystem::path ensureModels(const std::optional<std::filesystem::path>& directory, const std::string& variant,
                                   const ProgressHandler& progressHandler = {});
}  // namespace LuxTtsResourceDownloader

class LuxTtsModelStore {
 public:
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;

  LuxTtsModelStore(std::optional<std::filesystem::path> directory, std::string variant,
                   std::optional<quillory::ml::ComputeUnits> computeUnitsOverride,
                   const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // Returns at once when the text encoder is loaded; each model is kept as soon as it loads.
  void loadIfNeeded(const ProgressHandler& progressHandler = {});
  // notInitialized when not loaded.
  ModelPtr textEncoder() const;
  ModelPtr fmDecoder() const;
  LuxTtsTokenizer tokenizer() const;
  // The vocoder of the bucket (282, else 555), loaded on first use; notInitialized before the
  // repository is known.
  ModelPtr vocoder(int bucket);
  // Drops the models and the tokenizer; the repository folder is remembered.
  void unload();

  const std::string& variant() const { return variant_; }

 private:
  ModelPtr loadModel(const std::string& path, const std::filesystem::path& folder,
                     quillory::ml::ComputeUnits units) const;

  AppLogger logger_{"LuxTtsModelStore"};
  const std::optional<std::filesystem::path> directory_;
  const std::optional<quillory::ml::ComputeUnits> computeUnitsOverride_;
  const std::string variant_;
  const quillory::ml::ModelLoader& loader_;

  mutable std::mutex mutex_;
  std::optional<std::filesystem::path> repoDirectory_;
  ModelPtr textEncoderModel_;
  ModelPtr fmDecoderModel_;
  std::map<int, ModelPtr> vocoderModels_;
  std::optional<LuxTtsTokenizer> loadedTokenizer_;
};

}  // namespace sonwick
