#pragma once
// For tests: loads through the ONNX loader and records the compute units each model file (by
// its file name) was loaded with, so that a test can check them against the real engine's.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/ml/Model.h"

namespace sonwick::ttstest {

class UnitsRecordingLoader final : public quillory::ml::ModelLoader {
 public:
  std::shared_ptr<quillory::ml::Model> load(const std::filesystem::path& location,
                                            const quillory::ml::ModelConfiguration& config) const override {
    units[location.filename().string()] = config.computeUnits;
    return quillory::ml::onnxLoader().load(location, config);
  }
  mutable std::map<std::string, quillory::ml::ComputeUnits> units;
};

}  // namespace sonwick::ttstest
