#pragma once
// The loaded model set of the Chatterbox Nano engine for one output capacity: prefill, stateful
// decode, flow and vocoder models (the last two by capacity), the byte-level tokenizer, the two
// embedding tables and the default voice. Loaded, checked and repaired like the multilingual set;
// immutable once loaded, copies share everything.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ml/Model.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/chatterbox/ChatterboxNanoConstants.h"
#include "speech/tts/chatterbox/ChatterboxNanoTokenizer.h"
#include "speech/tts/chatterbox/ChatterboxTables.h"

namespace sonwick {

struct ChatterboxNanoTables {
  ChatterboxTables::Table textEmb;
  ChatterboxTables::Table speechEmb;
};

struct ChatterboxNanoModels {
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;

  struct AuxAssets {
    std::shared_ptr<const ChatterboxNanoTokenizer> tokenizer;
    std::shared_ptr<const ChatterboxNanoTables> tables;
    std::shared_ptr<const ChatterboxTables::Voice> voice;
  };

  ModelPtr prefill;
  ModelPtr decode;
  ModelPtr flow;
  ModelPtr vocoder;
  ChatterboxNanoOutputCapacity capacity = ChatterboxNanoOutputCapacity::standard;
  AuxAssets assets;
  std::filesystem::path repoDir;
  ChatterboxNanoGeometry geometry;

  static ChatterboxNanoModels downloadAndLoad(const std::optional<std::filesystem::path>& directory,
                                              ChatterboxNanoOutputCapacity capacity,
                                              const ProgressHandler& progressHandler = {},
                                              const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader(),
                                              const ChatterboxNanoGeometry& geometry = ChatterboxNanoGeometry::nano());
  static AuxAssets loadAuxAssets(const std::filesystem::path& repoDir, const ChatterboxNanoGeometry& geometry);
  static void fetchMissingAuxFiles(const std::filesystem::path& repoDir);
};

}  // namespace sonwick
