#pragma once
// The public entry of the NeuTTS engine: one of four built-in speakers reads a text in one of
// seven emotions, as 24 kHz mono samples. Loads the model set once (on `initialize` or the first
// synthesis) and keeps it for its own lifetime; each synthesis runs a synthesizer over the shared,
// immutable set and logs one timing line.
//
// Threading: loads are serialised; syntheses may run from several threads at once, each with its
// own prompt, decode state and random stream. A failed load leaves the manager without models,
// so the next call loads again.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/neutts/NeuTtsModels.h"

namespace sonwick {

struct NeuTtsManagerConfig {
  // The base folder of the repository folder; absent: "Models" in the synthesis cache folder.
  std::optional<std::filesystem::path> directory;
  NeuTtsGeometry geometry = NeuTtsGeometry::neuTts2e();
  const quillory::ml::ModelLoader* loader = &quillory::ml::onnxLoader();
  // Times each request's stages for its log line.
  const quillory::Clock* clock = &quillory::SystemClock::instance();

  // std::invalid_argument for a geometry size below 1, a prefill window that leaves no room in
  // the context, no loader or no clock.
  void validate() const;
};

class NeuTtsManager {
 public:
  struct Audio {
    std::vector<float> samples;
    int sampleRate = NeuTtsConstants::sampleRate;
  };

  explicit NeuTtsManager(NeuTtsManagerConfig config = {});

  // Returns at once when the model set is loaded; otherwise loads it, reporting to the handler.
  void initialize(const ProgressHandler& progressHandler = {});

  // The recommended values are NeuTtsConstants' defaultSpeaker, defaultEmotion, temperature and
  // topK. The arguments are checked first, before anything loads
  // (NeuTtsSynthesizer::checkArguments). Throws the load's errors, the prompt errors and the
  // synthesizer's errors.
  Audio synthesize(const std::string& text, const std::string& speaker, const std::string& emotion, float temperature,
                   int topK, std::uint64_t seed);

 private:
  NeuTtsModels loaded(const ProgressHandler& progressHandler);

  AppLogger logger_{"NeuTtsManager"};
  const NeuTtsManagerConfig config_;
  std::mutex mutex_;
  std::optional<NeuTtsModels> models_;
};

}  // namespace sonwick
