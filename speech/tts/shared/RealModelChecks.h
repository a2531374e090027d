#pragma once
// For tests of an engine against its real model, where every other test runs a smaller one: a
// table of the real model's numbers, and a loader that loads through the ONNX loader and records
// the compute units each model file (by its file name) was loaded with.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "platform/ml/Model.h"

namespace sonwick::ttstest {

struct RealNumber {
  const char* name;
  long long value;
  long long expected;
};

inline void expectRealNumbers(std::initializer_list<RealNumber> rows) {
  for (const auto& row : rows) EXPECT_EQ(row.value, row.expected) << row.name;
}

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
