#pragma once
// Voice-quality enhancement with a LocalVQE model: a microphone signal and, optionally, the
// loudspeaker reference of the same moment in; the enhanced microphone signal out, all 16 kHz
// mono float, exactly as long as the input. Whole signals, files, or streams for live audio.
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/audio/AudioConverter.h"
#include "speech/audio/enhancement/LocalVqeStream.h"
#include "speech/models/ModelFamilyOptions.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/ComputeUnits.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

std::string_view rawValue(LocalVqeVariant variant);  // "v1.3", "v1.2"
std::string_view rawValue(LocalVqeChunk chunk);      // "16ms", "256ms"
std::optional<LocalVqeVariant> localVqeVariantFromRawValue(std::string_view raw);
std::optional<LocalVqeChunk> localVqeChunkFromRawValue(std::string_view raw);
int samplesPerCall(LocalVqeChunk chunk);  // 256, 4096
int framesPerCall(LocalVqeChunk chunk);   // 1, 16

struct LocalVqeConfig {
  LocalVqeVariant variant = LocalVqeVariant::v13;
  LocalVqeChunk chunk = LocalVqeChunk::batch256ms;
  ComputeUnits computeUnits = ComputeUnits::cpuOnly;
};

class LocalVqeManager {
 public:
  // Downloads when needed and loads the configured model from the models folder. Errors of the
  // download layer pass through.
  static std::unique_ptr<LocalVqeManager> load(LocalVqeConfig config, const ProgressHandler& progressHandler = {},
                                               const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // Loads the configured model file from a folder, without downloading.
  LocalVqeManager(LocalVqeConfig config, const std::filesystem::path& modelDirectory,
                  const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // Around a model the caller already loaded.
  LocalVqeManager(LocalVqeConfig config, std::shared_ptr<quillory::ml::Model> model);

  bool isAvailable() const { return model_ != nullptr; }
  const LocalVqeConfig& config() const { return config_; }

  std::vector<float> process(std::span<const float> mic, std::span<const float> reference, std::stop_token stop = {});
  std::vector<float> process(std::span<const float> mic, std::stop_token stop = {});
  // The reference is cut or padded with zeros to the microphone's length; none means silence.
  std::vector<float> process(const std::filesystem::path& micFile,
                             const std::optional<std::filesystem::path>& referenceFile, std::stop_token stop = {});
  std::unique_ptr<LocalVqeStream> makeStream() const;

 private:
  explicit LocalVqeManager(LocalVqeConfig config);

  AppLogger logger_{"LocalVqeManager"};
  LocalVqeConfig config_;
  AudioConverter audioConverter_;
  std::shared_ptr<quillory::ml::Model> model_;
};

}  // namespace sonwick
