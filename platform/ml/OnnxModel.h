#pragma once
// The ONNX Runtime backend of Model, executing on the CPU. Runs go through I/O binding: inputs
// are read where they lie, state outputs are written straight into the state's spare buffers and
// pre-bound outputs of the output's element type into their arrays.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ml/Model.h"
#include "platform/ml/ModelState.h"

namespace Ort {
struct Session;
}

namespace quillory::ml {

// Opens ONNX Runtime, once per process; a model load does it first. Code that calls ONNX
// Runtime's API itself calls this before. Throws LibraryUnavailable.
void loadOnnxRuntime();

class OnnxModel final : public Model {
 public:
  // Throws ModelError when the file cannot be loaded.
  OnnxModel(const std::filesystem::path& file, ModelConfiguration config);
  ~OnnxModel() override;

  const ModelDescription& description() const override { return description_; }
  const ModelConfiguration& configuration() const override { return config_; }
  std::optional<std::int64_t> fileBytes() const override { return fileBytes_; }
  DictionaryFeatureProvider predict(const FeatureProvider& inputs, const PredictionOptions& options = {}) override;
  DictionaryFeatureProvider predict(const FeatureProvider& inputs, ModelState& state,
                                    const PredictionOptions& options = {}) override;
  // The runtime's session of the model, for code that runs its calls itself over the very
  // weights the model holds (a benchmark's bare replay).
  Ort::Session& session() const;

 private:
  DictionaryFeatureProvider run(const std::vector<MultiArray>& prepared, const PredictionOptions& options,
                                const ModelState::Step* step);

  struct Session;
  std::unique_ptr<Session> session_;
  ModelDescription description_;
  ModelConfiguration config_;
  std::int64_t fileBytes_ = 0;
};

}  // namespace quillory::ml
