#pragma once
// A second voice activity detector on an FSMN model pair: a preprocessor that turns 16 kHz audio
// into 400-value feature frames every 10 ms, and a scorer whose first value per frame is low in
// speech. Whole recordings are scored in windows of about 30 s and the frame scores become
// speech segments in milliseconds through a windowed vote.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

// The recogniser's processing failure: "ASR processing failed: " + message.
class FsmnVadError : public std::runtime_error {
 public:
  explicit FsmnVadError(const std::string& message) : std::runtime_error("ASR processing failed: " + message) {}
};

struct FsmnVadSegment {
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;
  bool operator==(const FsmnVadSegment&) const = default;
};

struct FsmnVadModels {
  std::shared_ptr<quillory::ml::Model> preprocessor;
  std::shared_ptr<quillory::ml::Model> scorer;

  // <data home>/Sonwick/Models (the temporary folder's Sonwick/Models without a home).
  static std::filesystem::path modelsBaseDirectory();
  // The repository folder, downloaded unless both models are present (always with `force`).
  static std::filesystem::path download(bool force = false, const ProgressHandler& progressHandler = {});
  // Both models from a folder: "<name>.mlmodelc", else "<name>.mlpackage". Throws FsmnVadError
  // "FSMN-VAD model not found: <name>" when neither exists.
  static FsmnVadModels load(const std::filesystem::path& folder,
                            const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  static FsmnVadModels downloadAndLoad(const ProgressHandler& progressHandler = {});
  static bool modelsExist(const std::filesystem::path& folder);
};

class FsmnVadManager {
 public:
  static constexpr std::int64_t windowSamples = 488320;

  explicit FsmnVadManager(FsmnVadModels models) : models_(std::move(models)) {}
  static std::unique_ptr<FsmnVadManager> load(const ProgressHandler& progressHandler = {});

  std::vector<FsmnVadSegment> detect(const std::filesystem::path& audioFile);
  std::vector<FsmnVadSegment> detect(std::span<const float> audio);

  // One score per 10 ms frame over the whole recording.
  std::vector<float> computeScores(std::span<const float> audio);
  std::vector<float> scoreWindow(std::span<const float> window);
  static std::vector<FsmnVadSegment> segmentsFromScores(std::span<const float> scores);

 private:
  FsmnVadModels models_;
  std::mutex mutex_;
};

}  // namespace sonwick
