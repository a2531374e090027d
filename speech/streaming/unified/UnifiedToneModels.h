#pragma once
// Test support: the unified tone models loaded through a FakeModelLoader that runs the real ONNX
// models, so a test can make one prediction fail or hold it until the test lets it go.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ml/FakeModel.h"
#include "speech/streaming/unified/UnifiedToneAudio.h"

namespace sonwick::testing {

struct UnifiedToneLoader {
  quillory::ml::FakeModelLoader loader;
  std::map<std::string, std::shared_ptr<quillory::ml::FakeModel>> models;  // by file name

  // Serves every model of the tone folder; `models` fills as they are loaded.
  UnifiedToneLoader() {
    for (const auto& entry : std::filesystem::directory_iterator(unifiedToneFolder())) {
      if (entry.path().extension() != ".mlmodelc") continue;
      const auto location = entry.path();
      const std::string name = location.filename().string();
      loader.add(location, [this, location, name](const quillory::ml::ModelConfiguration& config) {
        auto real = quillory::ml::onnxLoader().load(location, config);
        auto fake = std::make_shared<quillory::ml::FakeModel>(
            real->description(),
            [real](const quillory::ml::FakeModel::Features& inputs) {
              return real->predict(quillory::ml::DictionaryFeatureProvider(inputs)).features();
            },
            config);
        models[name] = fake;
        return fake;
      });
    }
  }
  quillory::ml::FakeModel& model(const std::string& name) { return *models.at(name); }
};

}  // namespace sonwick::testing
