#pragma once
// The CTC acoustic model that vocabulary boosting scores terms with: a log-mel front end
// ("MelSpectrogram.mlmodelc", run on the CPU), an audio encoder with a CTC output
// ("AudioEncoder.mlmodelc") and the token vocabulary ("vocab.json", id -> piece; the blank has
// no entry). Two checkpoints exist on the model hub; their files live in Sonwick's model cache.
//
// A loaded set is immutable and may be shared between threads; loading runs on the caller's
// thread and downloads whatever is missing.
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/models/Repo.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

enum class CtcModelVariant { ctc110m, ctc06b };

namespace ctcModelVariant {
std::string rawValue(CtcModelVariant variant);        // "ctc110m", "ctc06b"
std::optional<CtcModelVariant> fromRawValue(std::string_view raw);
std::string displayName(CtcModelVariant variant);     // "Parakeet CTC 110M (hybrid)", ...
Repo repo(CtcModelVariant variant);
const std::vector<CtcModelVariant>& allCases();
}  // namespace ctcModelVariant

struct CtcModels {
  std::shared_ptr<quillory::ml::Model> melSpectrogram;
  std::shared_ptr<quillory::ml::Model> encoder;
  quillory::ml::ModelConfiguration configuration;
  std::unordered_map<int, std::string> vocabulary;
  CtcModelVariant variant = CtcModelVariant::ctc110m;
  std::optional<std::filesystem::path> directory;

  using Loader = quillory::ml::ModelLoader;

  // Into the given folder, or the variant's default one.
  static CtcModels downloadAndLoad(const std::optional<std::filesystem::path>& folder, CtcModelVariant variant,
                                   const ProgressHandler& progress = {}, std::stop_token stop = {},
                                   const Loader& loader = quillory::ml::onnxLoader());
  // <data home>/Sonwick/Models/<the variant's repository folder>.
  static std::filesystem::path defaultCacheDirectory(CtcModelVariant variant);
  // Fetches what is missing into the repository folder beside `folder` and loads from there;
  // the vocabulary is read from `folder` itself.
  static CtcModels load(const std::filesystem::path& folder, CtcModelVariant variant,
                        const ProgressHandler& progress = {}, std::stop_token stop = {},
                        const Loader& loader = quillory::ml::onnxLoader());
  // Exactly from `folder`, without the network.
  static CtcModels loadDirect(const std::filesystem::path& folder, CtcModelVariant variant,
                              const Loader& loader = quillory::ml::onnxLoader());
  // Makes sure the files are present (all fetched again with `force`) and loadable.
  static std::filesystem::path download(const std::optional<std::filesystem::path>& folder, CtcModelVariant variant,
                                        bool force, const ProgressHandler& progress = {}, std::stop_token stop = {},
                                        const Loader& loader = quillory::ml::onnxLoader());
  static bool modelsExist(const std::filesystem::path& folder);

  static quillory::ml::ModelConfiguration defaultConfiguration();
  static quillory::ml::ModelConfiguration melSpectrogramConfiguration();

  // "vocab.json" of the folder. Throws AsrModelsError::modelNotFound when it is missing and
  // AsrModelsError::loadingFailed when it holds no usable entry (not an object of strings, or
  // no decimal id), since a set without a vocabulary would score every term on the wrong column.
  static std::unordered_map<int, std::string> loadVocabulary(const std::filesystem::path& folder);
};

}  // namespace sonwick
