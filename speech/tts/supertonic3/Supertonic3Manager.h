#pragma once
// The public entry of the Supertonic-3 engine: initialize (download and load), then speak texts
// of any length in one of the 32 languages with a voice style. Texts are cut into chunks the
// models can take, each synthesized in turn and joined with a pause of silence.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/supertonic3/Supertonic3Config.h"
#include "speech/tts/supertonic3/Supertonic3Constants.h"
#include "speech/tts/supertonic3/Supertonic3Latent.h"
#include "speech/tts/supertonic3/Supertonic3ModelStore.h"
#include "speech/tts/supertonic3/Supertonic3Synthesizer.h"
#include "speech/tts/supertonic3/Supertonic3VoiceStyle.h"

namespace sonwick {

class Supertonic3Manager {
 public:
  // `loader` loads the models (ONNX Runtime unless a test gives another) and must outlive the
  // manager's use; `random` gives the noise (the system's secure source unless a test fixes it),
  // drawn on a thread of the request's own while the chunk before renders.
  explicit Supertonic3Manager(std::optional<std::filesystem::path> directory = std::nullopt,
                              quillory::ml::ComputeUnits computeUnits = quillory::ml::ComputeUnits::all,
                              Supertonic3VectorEstimator vectorEstimator = Supertonic3VectorEstimator::defaultOption(),
                              const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader(),
                              Supertonic3RandomBits random = Supertonic3RandomBits::system());

  // A manager with these settings, initialized; initialize()'s error is passed on.
  static std::unique_ptr<Supertonic3Manager> downloadAndCreate(
      std::optional<std::filesystem::path> cacheDirectory,
      quillory::ml::ComputeUnits computeUnits = quillory::ml::ComputeUnits::all,
      Supertonic3VectorEstimator vectorEstimator = Supertonic3VectorEstimator::defaultOption());

  bool isAvailable() const;

  // Downloads what the cache lacks, loads the models and the unicode indexer. Returns at once
  // when ready; a failure leaves the manager as it was, so it can be called again.
  void initialize();

  struct Result {
    std::vector<float> samples;
    float duration = 0;  // predicted chunk durations plus one pause per seam
  };
  // In this order: notInitialized before initialize() or after cleanup(); invalidArgument for
  // steps or a speed the synthesizer refuses, or a silenceDuration outside 0 to
  // maxSilenceDuration seconds; emptyText when no chunk is left.
  Result synthesize(const std::string& text, const std::string& language, const Supertonic3VoiceStyle& style,
                    int totalSteps = Supertonic3Constants::defaultTotalSteps,
                    float speed = Supertonic3Constants::defaultSpeed,
                    float silenceDuration = Supertonic3Constants::defaultSilenceDuration);

  // Unloads the models and drops the synthesizer; initialize() makes the manager ready again.
  void cleanup();

 private:
  AppLogger logger_{"Supertonic3Manager"};
  const std::optional<std::filesystem::path> directory_;
  const quillory::ml::ComputeUnits computeUnits_;
  const Supertonic3VectorEstimator vectorEstimatorOption_;
  const quillory::ml::ModelLoader& loader_;
  const Supertonic3RandomBits random_;

  // Calls run one at a time, the chunks of a request one after another.
  mutable std::mutex mutex_;
  std::shared_ptr<Supertonic3ModelStore> store_;
  std::optional<Supertonic3Synthesizer> synthesizer_;
};

}  // namespace sonwick
