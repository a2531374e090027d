#pragma once
// The whole-file diarizer's model set from the speaker-diarization repository (variant
// "offline"): segmentation, FBANK (always on the CPU), embedding and PLDA projection models, and
// the PLDA variances `psi` read from "plda-parameters.json".
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/ProgressReporter.h"

namespace sonwick {

struct OfflineDiarizerModels {
  std::shared_ptr<quillory::ml::Model> segmentationModel;
  std::shared_ptr<quillory::ml::Model> fbankModel;
  std::shared_ptr<quillory::ml::Model> embeddingModel;
  std::shared_ptr<quillory::ml::Model> pldaRhoModel;
  std::vector<double> pldaPsi;
  double compilationDuration = 0;

  // The package's models folder (repository folders live directly under it).
  static std::filesystem::path defaultModelsDirectory();
  // Downloads what is missing into <base>/speaker-diarization and loads the set. Throws the
  // download layer's and runtime's errors, and OfflineDiarizationError (modelNotLoaded naming
  // the missing model, processingFailed for the PLDA parameters).
  static OfflineDiarizerModels load(std::optional<std::filesystem::path> base = std::nullopt,
                                    std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                                    const ProgressHandler& progressHandler = {},
                                    const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // The psi of the first "plda-parameters.json" found in base, base/speaker-diarization,
  // base/speaker-diarization-coreml or base/speaker-diarization-offline.
  static std::vector<double> loadPldaPsi(const std::filesystem::path& base);
};

}  // namespace sonwick
