#pragma once
// The public entry of the multilingual Chatterbox engine: loads the model set once (on
// `initialize` or on the first synthesis) and keeps it; each synthesis runs a synthesizer over
// the shared, immutable set and returns 24 kHz mono samples.
//
// Threading: loads are serialised; syntheses may run from several threads at once, each with its
// own state. A failed load leaves the manager without models, so the next call loads again.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/chatterbox/ChatterboxConstants.h"
#include "speech/tts/chatterbox/ChatterboxModels.h"

namespace sonwick {

struct ChatterboxManagerConfig {
  // The models root; absent: "Models" in the synthesis cache folder.
  std::optional<std::filesystem::path> directory;
  // The models' widths and sizes; the loaded models must match them.
  ChatterboxGeometry geometry = ChatterboxGeometry::multilingual();
  // Loads the models; must outlive the manager.
  const quillory::ml::ModelLoader* loader = &quillory::ml::onnxLoader();

  // std::invalid_argument for a size below 1, a mel bucket other than twice the token bucket, a
  // vocabulary without room for the start and stop tokens, or no loader.
  void validate() const;
};

class ChatterboxManager {
 public:
  struct Audio {
    std::vector<float> samples;
    int sampleRate = ChatterboxConstants::sampleRate;
  };

  explicit ChatterboxManager(ChatterboxManagerConfig config = {});

  // Downloads what the cache lacks and loads the models; returns at once when loaded. The load's
  // error is passed on.
  void initialize(const ProgressHandler& progressHandler = {});

  // Checks the arguments (ChatterboxSynthesizer::checkArguments), then loads the models when
  // needed. The synthesizer's ChatterboxError and model errors pass through; the models stay
  // loaded.
  Audio synthesize(const std::string& text, const std::string& language = ChatterboxConstants::defaultLanguage,
                   float cfgWeight = ChatterboxConstants::cfgWeight,
                   float temperature = ChatterboxConstants::temperature,
                   float repetitionPenalty = ChatterboxConstants::repetitionPenalty,
                   float minP = ChatterboxConstants::minP, float topP = ChatterboxConstants::topP,
                   std::uint64_t seed = 0);

 private:
  ChatterboxModels loaded(const ProgressHandler& progressHandler);

  AppLogger logger_{"ChatterboxManager"};
  const ChatterboxManagerConfig config_;
  std::mutex mutex_;
  std::optional<ChatterboxModels> models_;
};

}  // namespace sonwick
