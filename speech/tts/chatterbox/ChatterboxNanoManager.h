#pragma once
// The public entry of the Chatterbox Nano engine, for one output capacity: loads the model set
// once (on `initialize` or on the first synthesis) and keeps it; each synthesis runs a
// synthesizer over the shared, immutable set and returns 24 kHz mono samples.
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
#include "speech/tts/chatterbox/ChatterboxNanoModels.h"

namespace sonwick {

struct ChatterboxNanoManagerConfig {
  ChatterboxNanoOutputCapacity outputCapacity = ChatterboxNanoOutputCapacity::standard;
  // The models root; absent: "Models" in the synthesis cache folder.
  std::optional<std::filesystem::path> directory;
  ChatterboxNanoGeometry geometry = ChatterboxNanoGeometry::nano();
  const quillory::ml::ModelLoader* loader = &quillory::ml::onnxLoader();

  // std::invalid_argument for a size below 1, a vocabulary without room for the start and stop
  // tokens, a silence token outside the speech tokens, or no loader.
  void validate() const;
};

class ChatterboxNanoManager {
 public:
  struct Audio {
    std::vector<float> samples;
    int sampleRate = ChatterboxConstants::sampleRate;
  };

  explicit ChatterboxNanoManager(ChatterboxNanoManagerConfig config = {});

  void initialize(const ProgressHandler& progressHandler = {});

  // Checks the arguments (ChatterboxNanoSynthesizer::checkArguments), then loads the models when
  // needed; the synthesizer's errors pass through.
  Audio synthesize(const std::string& text, float temperature = ChatterboxNanoConstants::temperature,
                   int topK = ChatterboxNanoConstants::topK, float topP = ChatterboxNanoConstants::topP,
                   float repetitionPenalty = ChatterboxNanoConstants::repetitionPenalty, std::uint64_t seed = 0);

 private:
  ChatterboxNanoModels loaded(const ProgressHandler& progressHandler);

  AppLogger logger_{"ChatterboxNanoManager"};
  const ChatterboxNanoManagerConfig config_;
  std::mutex mutex_;
  std::optional<ChatterboxNanoModels> models_;
};

}  // namespace sonwick
