#pragma once
// Where the Paradee models live and how they load: the voice-model repository of the version and
// variant ("paradee-8m-coreml/<version>/<variant>": text model, acoustic model, "vocab.json") and,
// for version 1.3, the grapheme-to-phoneme repository ("paradee-8m-coreml/v1.3/g2p": the converter
// model, loaded for the CPU only, and "paradee_g2p.json"). A repository is downloaded when one of
// its required files is missing; existence is the only cache check. Only the CPU and the Neural
// Engine are accepted for the two voice models (their LSTMs abort on the GPU).
//
// Threading: all operations are serialised on the store's lock; the loaded values are shared
// pointers, so a caller keeps using what it read while a clean-up drops them.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/kokoro/KokoroAneVocab.h"
#include "speech/tts/paradee/ParadeeConstants.h"
#include "speech/tts/paradee/ParadeeG2P.h"

namespace sonwick {

class ParadeeModelStore {
 public:
  struct Models {
    std::shared_ptr<quillory::ml::Model> text;
    std::shared_ptr<quillory::ml::Model> acoustic;
  };

  ParadeeModelStore(ParadeeVersion version, ParadeeVariant variant, std::optional<std::filesystem::path> directory,
                    quillory::ml::ComputeUnits computeUnits,
                    const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // The text model, the acoustic model and the vocabulary; returns at once when all three are
  // loaded. ParadeeError: unsupportedComputeUnits (before anything else), downloadFailed,
  // modelFileNotFound, corruptedModel.
  void loadIfNeeded();
  // The version-1.3 converter; returns at once when loaded.
  void loadG2PIfNeeded();
  void unload();

  // notInitialized when absent.
  Models models() const;
  std::shared_ptr<const KokoroAneVocab> vocabulary() const;
  // Absent until loadG2PIfNeeded.
  std::shared_ptr<const ParadeeG2P> g2p() const;

  const std::optional<std::filesystem::path>& directory() const { return directory_; }
  ParadeeVersion version() const { return version_; }

  // "Models" in the synthesis cache folder, created when missing.
  static std::filesystem::path defaultModelsRoot();

 private:
  std::filesystem::path ensureRepository(Repo repo, const std::set<std::string>& requiredFiles) const;
  std::shared_ptr<quillory::ml::Model> loadModel(const std::filesystem::path& folder, std::string_view name,
                                                 quillory::ml::ComputeUnits units) const;

  AppLogger logger_{"ParadeeModelStore"};
  const ParadeeVersion version_;
  const ParadeeVariant variant_;
  const std::optional<std::filesystem::path> directory_;
  const quillory::ml::ComputeUnits computeUnits_;
  const quillory::ml::ModelLoader& loader_;
  mutable std::mutex mutex_;
  std::shared_ptr<quillory::ml::Model> textModel_;
  std::shared_ptr<quillory::ml::Model> acousticModel_;
  std::shared_ptr<const KokoroAneVocab> vocab_;
  std::shared_ptr<const ParadeeG2P> g2p_;
};

}  // namespace sonwick
