#pragma once
// Test support: a loader like ONNX Runtime's that keeps a copy of the prefill model's
// "inputs_embeds" of its last call, so a test can hold the rows to the rule.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ml/Model.h"

namespace sonwick::chatterboxtest {

class PrefillRecordingLoader final : public quillory::ml::ModelLoader {
  class Recording final : public quillory::ml::Model {
   public:
    Recording(std::shared_ptr<quillory::ml::Model> inner, std::optional<quillory::ml::MultiArray>& seen)
        : inner_(std::move(inner)), seen_(seen) {}
    const quillory::ml::ModelDescription& description() const override { return inner_->description(); }
    const quillory::ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
    quillory::ml::DictionaryFeatureProvider predict(const quillory::ml::FeatureProvider& inputs,
                                                    const quillory::ml::PredictionOptions& options) override {
      seen_ = inputs.featureValue("inputs_embeds")->copy();
      return inner_->predict(inputs, options);
    }
    using quillory::ml::Model::predict;

   private:
    std::shared_ptr<quillory::ml::Model> inner_;
    std::optional<quillory::ml::MultiArray>& seen_;
  };

 public:
  std::shared_ptr<quillory::ml::Model> load(const std::filesystem::path& location,
                                            const quillory::ml::ModelConfiguration& config) const override {
    auto model = quillory::ml::onnxLoader().load(location, config);
    if (location.filename().string().find("Prefill") == std::string::npos) return model;
    return std::make_shared<Recording>(model, embeds);
  }
  mutable std::optional<quillory::ml::MultiArray> embeds;
};

// Element [entry, row, column] of the recorded rows.
inline float embedAt(const quillory::ml::MultiArray& embeds, std::int64_t entry, std::int64_t row, std::int64_t column) {
  const std::int64_t index[] = {entry, row, column};
  return static_cast<float>(embeds.at(index));
}

}  // namespace sonwick::chatterboxtest
