#pragma once
// The whole-file Sortformer model: one model that takes a fixed window of log-mel features (384
// encoder frames, 30.72 s) with the number of valid mel frames and returns the speaker
// probabilities of every encoder frame of the window. Its configuration fixes the window geometry;
// only the precision of the model file and the overlap of consecutive windows are chosen.
//
// `runOffline` writes into the two input arrays, which copies share: calls on one value (or its
// copies) must not overlap. The whole-file diarizer runs them under its lock.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/diarization/sortformer/SortformerConfig.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/ComputeUnits.h"

namespace sonwick {

struct OfflineSortformerConfig {
  using Precision = ModelNames::Sortformer::ModelPrecision;
  static constexpr std::int64_t windowOutputFrames = 384;
  static constexpr std::int64_t subsamplingFactor = 8;
  static constexpr std::int64_t numSpeakers = 4;
  static constexpr std::int64_t melFeatures = 128;
  static constexpr std::int64_t sampleRate = 16000;
  static constexpr std::int64_t melWindow = 400;
  static constexpr std::int64_t melStride = 160;

  Precision precision = Precision::fp16;
  std::int64_t overlapOutputFrames = 100;  // encoder frames shared by consecutive windows

  static const OfflineSortformerConfig& offlineV2_1();  // fp16, overlap 100
  static constexpr float frameDurationSeconds() {
    return float(melStride) * float(subsamplingFactor) / float(sampleRate);  // 0.08
  }
  static constexpr std::int64_t windowMelFrames() { return windowOutputFrames * subsamplingFactor; }  // 3072
};

struct OfflineSortformerModels {
  // Allocates the two input arrays.
  OfflineSortformerModels(const OfflineSortformerConfig& config, std::shared_ptr<quillory::ml::Model> main,
                          double compilationDuration);

  static OfflineSortformerModels load(const OfflineSortformerConfig& config, const std::filesystem::path& modelPath,
                                      ComputeUnits computeUnits = ComputeUnits::cpuOnly,
                                      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // The configuration's precision from the hub's "sortformer" repository, into the root's
  // "sortformer" folder (the default models root when absent).
  static OfflineSortformerModels loadFromHuggingFace(const OfflineSortformerConfig& config,
                                                     std::optional<std::filesystem::path> cacheDirectory = std::nullopt,
                                                     ComputeUnits computeUnits = ComputeUnits::cpuOnly,
                                                     const ProgressHandler& progressHandler = {},
                                                     const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // One window: `validMelFrames` (at most one window) frames of time-major features in, frame-major
  // probabilities out, `numSpeakers` per encoder frame, exactly `windowOutputFrames` frames.
  // SortformerError::inferenceFailed without a float "speaker_preds" output, or with fewer values
  // than a window holds; std::invalid_argument when `melTimeMajor` is shorter than the valid frames.
  std::vector<float> runOffline(std::span<const float> melTimeMajor, std::int64_t validMelFrames) const;

  std::shared_ptr<quillory::ml::Model> mainModel;
  double compilationDuration = 0;
  OfflineSortformerConfig config;
  std::shared_ptr<ANEMemoryOptimizer> memoryOptimizer;
  quillory::ml::MultiArray melArray;        // [1, 128, 3072] float32, band-major
  quillory::ml::MultiArray melLengthArray;  // [1] int32
};

}  // namespace sonwick
