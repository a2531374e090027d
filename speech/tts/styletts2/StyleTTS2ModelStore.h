#pragma once
// The StyleTTS2 models: the eight default models, loaded together with compute units of their
// own, and the bucketed BERT and sampler variants for longer inputs, fetched and loaded on first
// need and kept until unload. A padded model (BERT, sampler) whose token axis is not its bucket's
// fails to load.
// Thread-safe: calls run one at a time, models are handed out as shared references.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

class StyleTTS2ModelStore {
 public:
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;

  StyleTTS2ModelStore(std::optional<std::filesystem::path> directory, quillory::ml::ComputeUnits computeUnits,
                      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // Makes the default set present and loaded; returns at once once the text encoder is loaded.
  void loadIfNeeded();

  // Each returns its loaded model or throws notInitialized.
  ModelPtr textEncoder() const;
  ModelPtr bert() const;
  ModelPtr refEncoder() const;
  ModelPtr fusedDiffusionSampler() const;
  ModelPtr durationPredictor() const;
  ModelPtr fusedF0nHarSource() const;
  ModelPtr decoderPre() const;
  ModelPtr decoderUpsample() const;

  // The model for `tokens` tokens: the default one up to 57, else the first bucket that holds
  // them (noBucketAvailable past 256).
  ModelPtr bert(int tokens);
  ModelPtr sampler(int tokens);
  // The first bucket size of 64, 128, 256 that holds `tokens`.
  static int resolveBucket(int tokens);

  std::filesystem::path repoDir() const;  // notInitialized before the first load
  // Forgets every model; the repository folder is kept.
  void unload();

 private:
  enum Slot { textEncoderSlot, bertSlot, refEncoderSlot, samplerSlot, durationSlot, f0nSlot, preSlot, upsampleSlot, slotCount };
  ModelPtr loadModel(const std::string& name, quillory::ml::ComputeUnits units, int tokenAxis) const;
  ModelPtr loaded(Slot slot) const;
  ModelPtr bucketed(int tokens, bool isBert);

  AppLogger logger_{"StyleTTS2ModelStore"};
  const std::optional<std::filesystem::path> directory_;
  const quillory::ml::ComputeUnits computeUnits_;
  const quillory::ml::ModelLoader& loader_;

  mutable std::mutex mutex_;
  ModelPtr models_[slotCount];
  std::map<int, ModelPtr> bucketBertModels_;
  std::map<int, ModelPtr> bucketSamplerModels_;
  std::optional<std::filesystem::path> repoDirectory_;
};

}  // namespace sonwick
