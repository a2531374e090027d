#pragma once
// The compiled LS-EEND model and everything that touches it: finding it in the model cache or
// downloading it, the geometry it carries as a "config" JSON entry of its metadata, the six
// recurrent state tensors it reads and rewrites on every chunk, the input it is handed, and one
// prediction. The state travels as ordinary inputs and outputs; the outputs are written back into
// the very arrays that serve as inputs for the next chunk, so consecutive predictions on one
// `LSEENDInput` form one stream.
//
// `LSEENDModel::predict` serialises on the model's own lock. One `LSEENDInput` must not be used by
// two callers at once (its arrays receive the outputs); the feature provider guards its input.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/ComputeUnits.h"

namespace sonwick {

// The message is the whole text of the error.
class LSEENDError : public std::runtime_error {
 public:
  enum class Kind { initializationFailed, inferenceFailed, invalidInputSize, notInitialized };
  static LSEENDError initializationFailed(const std::string& m) { return {Kind::initializationFailed, m}; }
  static LSEENDError inferenceFailed(const std::string& m) { return {Kind::inferenceFailed, m}; }
  static LSEENDError invalidInputSize(const std::string& m) { return {Kind::invalidInputSize, m}; }
  static LSEENDError notInitialized() { return {Kind::notInitialized, "LS-EEND diarizer not initialized"}; }
  // "Input size mismatch: new=<given> expected=<capacity>"
  static LSEENDError sizeMismatch(std::int64_t given, std::int64_t expected);
  Kind kind() const { return kind_; }

 private:
  LSEENDError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
  Kind kind_;
};

// The model's geometry. Every size comes from the model; `validate` refuses those that would
// divide by zero or cut empty windows.
struct LSEENDMetadata {
  std::int64_t chunkSize = 0;       // output frames per model call
  float frameDurationSeconds = 0;   // one output frame
  std::int64_t maxSpeakers = 0;     // speaker columns of the output
  std::int64_t sampleRate = 0;
  std::int64_t maxNspks = 0;        // speaker dimension of the decoder state
  std::int64_t hopLength = 0;       // mel hop, samples
  std::int64_t winLength = 0;       // mel window, samples
  std::int64_t nMels = 0;
  std::int64_t contextSize = 0;     // mel frames before a chunk (after it: contextSize - subsampling + 1)
  std::int64_t subsampling = 0;     // mel frames per output frame
  std::int64_t convDelay = 0;       // output frames a stream's output lags its input
  std::int64_t nUnits = 0;
  std::int64_t nHeads = 0;
  std::int64_t encNLayers = 0;
  std::int64_t decNLayers = 0;
  std::int64_t convKernelSize = 0;

  // Every key required, in camel case or its snake-case form ("chunk_size"); other keys are
  // ignored. Throws quillory::json::DecodeError naming the key, then whatever `validate` throws.
  static LSEENDMetadata fromJson(const std::string& text);
  std::string toJson() const;  // the sixteen camel-case keys, in order
  // LSEENDError::initializationFailed naming the first size that cannot work.
  void validate() const;

  std::int64_t melFrames() const { return (chunkSize - 1) * subsampling + 2 * contextSize + 1; }
  std::int64_t nFFT() const;  // the smallest power of two not below winLength
  std::int64_t headDim() const { return nUnits / nHeads; }
  bool operator==(const LSEENDMetadata&) const = default;
};

// The six recurrent state tensors, float32, 64-byte aligned.
struct LSEENDState {
  explicit LSEENDState(const LSEENDMetadata& metadata);  // zero-filled
  LSEENDState(quillory::ml::MultiArray encRetKv, quillory::ml::MultiArray encRetScale,
              quillory::ml::MultiArray encConvCache, quillory::ml::MultiArray cnnWindow,
              quillory::ml::MultiArray decRetKv, quillory::ml::MultiArray decRetScale);

  void reset() const;
  // A deep copy: later predictions do not change it.
  LSEENDState copy() const;
  void copy(const LSEENDState& to) const;
  // In table order, with their input and output names.
  std::vector<quillory::ml::MultiArray> arrays() const;
  static const std::vector<std::string>& inputNames();   // "enc_kv", ...
  static const std::vector<std::string>& outputNames();  // "enc_kv_new", ...

  quillory::ml::MultiArray encRetKv, encRetScale, encConvCache, cnnWindow, decRetKv, decRetScale;
};

// The inputs of one chunk and the arrays its outputs land in. Replacing the state rebinds the
// output backings to the new arrays.
class LSEENDInput : public quillory::ml::FeatureProvider {
 public:
  explicit LSEENDInput(const LSEENDMetadata& metadata, std::optional<LSEENDState> state = std::nullopt);

  const LSEENDState& state() const { return state_; }
  void setState(LSEENDState state);
  void resetState() const { state_.reset(); }
  // Mask first, then features; LSEENDError::invalidInputSize on a count that differs from the
  // array's. Without `warmupFrames`, the mask's zeros count.
  void loadInputs(std::span<const float> melFeatures, std::span<const float> decoderMask,
                  std::optional<std::int64_t> warmupFrames = std::nullopt);

  std::set<std::string> featureNames() const override;
  std::optional<quillory::ml::MultiArray> featureValue(const std::string& name) const override;

  const quillory::ml::MultiArray& melFeatures() const { return melFeatures_; }
  const quillory::ml::MultiArray& decoderMask() const { return decoderMask_; }
  const quillory::ml::MultiArray& outputProbs() const { return outputProbs_; }
  const quillory::ml::PredictionOptions& predictionOptions() const { return predictionOptions_; }
  std::int64_t warmupFrames = 0;  // leading output frames of this chunk to discard

 private:
  void bindOutputBackings();

  LSEENDState state_;
  quillory::ml::MultiArray melFeatures_;  // [1, melFrames, nMels], frame-major
  quillory::ml::MultiArray decoderMask_;  // [chunkSize]; 1 marks a valid output frame
  quillory::ml::MultiArray outputProbs_;  // [1, chunkSize, maxSpeakers]
  quillory::ml::PredictionOptions predictionOptions_;
};

class LSEENDModel {
 public:
  // Reads and validates the metadata of a loaded model; LSEENDError::initializationFailed
  // without a string "config" entry or with sizes that cannot work.
  explicit LSEENDModel(std::shared_ptr<quillory::ml::Model> model);
  // From a compiled-model folder.
  static LSEENDModel load(const std::filesystem::path& modelPath, ComputeUnits computeUnits = ComputeUnits::cpuOnly,
                          const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // From the cache under `cacheDirectory` (the default models root when absent), downloading the
  // variant's folder for the step size when the model is missing.
  static LSEENDModel loadFromHuggingFace(ModelNames::LSEEND::Variant variant, ModelNames::LSEEND::StepSize stepSize,
                                         std::optional<std::filesystem::path> cacheDirectory = std::nullopt,
                                         ComputeUnits computeUnits = ComputeUnits::cpuOnly,
                                         const ProgressHandler& progressHandler = {},
                                         const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  const LSEENDMetadata& metadata() const { return metadata_; }
  // Runs one chunk; the state arrays of `input` receive the new state. Returns the rows after the
  // warm-up frames, `maxSpeakers` values each, frame-major.
  std::vector<float> predict(LSEENDInput& input) const;

 private:
  LSEENDMetadata metadata_;
  std::shared_ptr<quillory::ml::Model> model_;
  std::shared_ptr<std::mutex> lock_ = std::make_shared<std::mutex>();
};

}  // namespace sonwick
