#pragma once
// CAM++ speaker embeddings: a preprocessor turns 16 kHz mono audio into 80 feature channels
// per frame, the CAM++ network turns the time-centred features into one embedding, returned
// with unit length (192 values for the published model), so two utterances compare by a dot
// product. `CampPlusModels` downloads ("Tarnvale/campplus-coreml" into <models>/campplus) and
// loads the pair.
//
// One call at a time per embedder (it serialises its calls).
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/ProgressReporter.h"

namespace sonwick {

struct CampPlusModels {
  std::shared_ptr<quillory::ml::Model> preprocessor;
  std::shared_ptr<quillory::ml::Model> model;

  static std::filesystem::path modelsFolder();
  static bool modelsExist(const std::filesystem::path& folder);
  // The CAM++ folder, downloaded unless both compiled models are there (force: always, after
  // removing the folder). Download errors pass through.
  static std::filesystem::path download(bool force = false, const ProgressHandler& progressHandler = {});
  // The preprocessor on the CPU, the network on CPU and GPU; a ".mlpackage" is compiled first.
  // Throws ASRError::processingFailed "CAM++ model not found: <name>" for a missing model.
  static CampPlusModels load(const std::filesystem::path& folder,
                             const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  static CampPlusModels downloadAndLoad(const ProgressHandler& progressHandler = {});
};

class CampPlusEmbedder {
 public:
  static constexpr std::size_t embeddingDim = 192;

  explicit CampPlusEmbedder(CampPlusModels models) : models_(std::move(models)) {}
  static std::unique_ptr<CampPlusEmbedder> load(const ProgressHandler& progressHandler = {});

  // Samples in [-1, 1]. Throws ASRError::processingFailed for missing outputs or features that
  // are not float [1, T, 80]; the runtime's errors pass through.
  std::vector<float> embed(std::span<const float> audio);
  std::vector<float> embed(const std::filesystem::path& audioFile);

  // Dot product over the shorter length (0 when one is empty): the cosine of unit embeddings.
  static float cosine(std::span<const float> a, std::span<const float> b);

 private:
  std::mutex mutex_;
  CampPlusModels models_;
};

}  // namespace sonwick
