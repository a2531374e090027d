#pragma once
// What a caller hands the facade to set up the package: which model and where it comes from,
// where files live, the compute units of the three models, replacement components for any stage
// of the pipeline, logging, and whether the models are prewarmed, loaded and downloaded.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "whisper/audio/AudioInputConfig.h"
#include "whisper/audio/AudioProcessor.h"
#include "whisper/audio/VoiceActivityDetector.h"
#include "whisper/core/Logging.h"
#include "whisper/pipeline/LogitsFilters.h"
#include "whisper/pipeline/MLModels.h"
#include "whisper/pipeline/SegmentSeeker.h"
#include "whisper/pipeline/TextDecoder.h"

namespace murmel {

// Where each model may run. Recorded as asked; execution is on the CPU.
struct ModelComputeOptions {
  quillory::ml::ComputeUnits melCompute = quillory::ml::ComputeUnits::cpuAndGPU;
  quillory::ml::ComputeUnits audioEncoderCompute = quillory::ml::ComputeUnits::cpuAndNeuralEngine;
  quillory::ml::ComputeUnits textDecoderCompute = quillory::ml::ComputeUnits::cpuAndNeuralEngine;
};

struct MurmelConfig {
  std::optional<std::string> model;
  std::optional<std::filesystem::path> downloadBase;
  std::optional<std::string> modelRepo;
  std::optional<std::string> modelToken;
  std::optional<std::string> modelEndpoint;
  std::optional<std::filesystem::path> modelFolder;
  std::optional<std::filesystem::path> tokenizerFolder;
  std::optional<ModelComputeOptions> computeOptions;
  std::optional<AudioInputConfig> audioInputConfig;
  std::shared_ptr<AudioProcessing> audioProcessor;
  std::shared_ptr<FeatureExtracting> featureExtractor;
  std::shared_ptr<AudioEncoding> audioEncoder;
  std::shared_ptr<TextDecoding> textDecoder;
  std::optional<std::vector<std::shared_ptr<const LogitsFiltering>>> logitsFilters;
  std::shared_ptr<SegmentSeeking> segmentSeeker;
  std::shared_ptr<const VoiceActivityDetector> voiceActivityDetector;
  bool verbose = false;
  LogLevel logLevel = LogLevel::info;
  std::optional<bool> prewarm;
  std::optional<bool> load;
  bool download = true;
  bool useBackgroundDownloadSession = false;
  // The runtime that loads the models (ONNX Runtime unless a caller gives another).
  const quillory::ml::ModelLoader* modelLoader = nullptr;
};

}  // namespace murmel
