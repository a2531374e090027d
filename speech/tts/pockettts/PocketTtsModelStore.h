#pragma once
// One PocketTTS language pack for the life of an engine: on first use it brings the pack on
// disk, loads its models with the compute units chosen per model, discovers their cache names
// and reads the pack constants; then it hands them out, serves shipped voices by name (read once)
// and runs live voice cloning with the Mimi encoder it loads on request.
//
// A load assigns its results only once every step (download, models, keys, constants) has
// succeeded: a load that fails leaves the store as it was, and the next call starts over.
//
// Thread-safe: one lock serialises every operation, so overlapping first loads are done once.
// Models and values handed out are used outside the store.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/models/ModelFamilyOptions.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/pockettts/PocketTtsComputeUnits.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsConstantsLoader.h"
#include "speech/tts/pockettts/PocketTtsLayerKeys.h"
#include "speech/tts/pockettts/PocketTtsLoadedVoice.h"
#include "speech/tts/pockettts/PocketTtsMimiKeys.h"
#include "speech/tts/pockettts/PocketTtsStateModels.h"
#include "speech/tts/pockettts/PocketTtsVoiceCloner.h"

namespace sonwick {

class PocketTtsModelStore {
 public:
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;

  PocketTtsModelStore(PocketTtsLanguage language, std::optional<std::filesystem::path> directory,
                      PocketTtsPrecision precision, PocketTtsModelPlacement placement,
                      PocketTtsComputeUnits computeUnits = PocketTtsComputeUnits::defaults(),
                      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // Loads the pack once; returns at once when loaded. Errors of the download, the model loads,
  // the key discovery and the constants are thrown as they come.
  void loadIfNeeded(std::stop_token stop = {});

  // The models; modelNotFound ("PocketTTS <model> model not loaded") when absent.
  ModelPtr condStep() const;
  ModelPtr condPrefill() const;
  bool hasCondPrefill() const;
  ModelPtr flowlmStep() const;
  ModelPtr flowDecoder() const;
  ModelPtr mimiDecoder() const;
  PocketTtsStateModels stateModels() const;  // "PocketTTS state models not loaded"

  // The cache names; modelNotFound ("... keys not discovered") when absent.
  PocketTtsLayerKeys condLayerKeys() const;
  PocketTtsLayerKeys condPrefillLayerKeys() const;
  PocketTtsLayerKeys flowlmLayerKeys() const;
  PocketTtsMimiKeys mimiDecoderKeys() const;

  std::shared_ptr<const PocketTtsConstantsBundle> constants() const;  // "PocketTTS constants not loaded"
  std::filesystem::path repoDir() const;                              // "PocketTTS repository not loaded"

  PocketTtsLanguage language() const { return language_; }
  PocketTtsModelPlacement placement() const { return placement_; }

  // A shipped voice, fetched when its file is missing and read once per name; the loaded voice
  // also keeps its conditioned key/value cache for every request after the first.
  std::shared_ptr<const PocketTtsLoadedVoice> loadedVoice(const std::string& voice, std::stop_token stop = {});
  PocketTtsVoiceData voiceData(const std::string& voice, std::stop_token stop = {});

  // The pack's own encoder for non-English packs when it can be had, else the shared one.
  void loadMimiEncoderIfNeeded(std::stop_token stop = {});
  ModelPtr mimiEncoder() const;
  // Whether an encoder lies on disk (nothing is fetched).
  bool isMimiEncoderAvailable() const;
  PocketTtsVoiceData cloneVoice(const std::filesystem::path& recording);
  PocketTtsVoiceData cloneVoice(std::span<const float> samples);

  // The projection for cloning with the shared encoder, kept once both files were read.
  std::optional<PocketTtsVoiceCloner::SpeakerProjection> loadSpeakerProjection();
  // Exactly `count` little-endian float32 values, else nothing (a warning when the size differs).
  static std::optional<std::vector<float>> readProjectionFile(const std::filesystem::path& file, std::size_t count,
                                                              const AppLogger& logger);

 private:
  struct Loaded;
  Loaded loadStandard(const std::filesystem::path& pack) const;
  Loaded loadStatePipeline(const std::filesystem::path& pack) const;
  ModelPtr loadModel(const std::filesystem::path& location, ComputeUnits units,
                     std::optional<std::string> function = std::nullopt) const;
  std::optional<PocketTtsVoiceCloner::SpeakerProjection> speakerProjectionLocked();
  PocketTtsVoiceData cloneLocked(std::span<const float> samples);

  AppLogger logger_{"com.sonwick.tts", "PocketTtsModelStore"};
  const std::optional<std::filesystem::path> directory_;
  const PocketTtsLanguage language_;
  const PocketTtsPrecision precision_;
  const PocketTtsModelPlacement placement_;
  const PocketTtsComputeUnits computeUnits_;
  const quillory::ml::ModelLoader& loader_;

  mutable std::mutex mutex_;
  ModelPtr condStepModel_;
  ModelPtr condPrefillModel_;
  ModelPtr flowlmStepModel_;
  ModelPtr flowDecoderModel_;
  ModelPtr mimiDecoderModel_;
  ModelPtr mimiEncoderModel_;
  bool mimiEncoderIsPackLocal_ = false;
  std::optional<PocketTtsVoiceCloner::SpeakerProjection> speakerProjectionCache_;
  std::optional<PocketTtsStateModels> stateModelsStore_;
  std::shared_ptr<const PocketTtsConstantsBundle> constantsBundle_;
  std::map<std::string, std::shared_ptr<const PocketTtsLoadedVoice>> voiceCache_;
  std::optional<std::filesystem::path> languageRootDirectory_;
  std::optional<PocketTtsLayerKeys> condLayerKeys_;
  std::optional<PocketTtsLayerKeys> condPrefillLayerKeys_;
  std::optional<PocketTtsLayerKeys> flowlmLayerKeys_;
  std::optional<PocketTtsMimiKeys> mimiDecoderKeysCache_;
};

}  // namespace sonwick
