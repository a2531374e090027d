#pragma once
// The ONNX Runtime backend of Model, executing on the CPU.
#include <filesystem>
#include <memory>

#include "platform/ml/Model.h"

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
  DictionaryFeatureProvider predict(const FeatureProvider& inputs, const PredictionOptions& options = {}) override;

 private:
  struct Session;
  std::unique_ptr<Session> session_;
  ModelDescription description_;
  ModelConfiguration config_;
};

}  // namespace quillory::ml
