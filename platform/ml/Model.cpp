/*
 * Looks up features in a model description, runs batches one prediction at a time, and resolves a
 * model location to an ONNX file. A location is either a single file or a folder holding
 * model.onnx, further functions as <name>.onnx, or both.
 */
#include "platform/ml/Model.h"

#include <algorithm>
#include <system_error>

namespace quillory::ml {
namespace fs = std::filesystem;

const FeatureDescription* ModelDescription::input(const std::string& name) const {
  for (const auto& d : inputs) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

const FeatureDescription* ModelDescription::output(const std::string& name) const {
  for (const auto& d : outputs) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

std::vector<DictionaryFeatureProvider> Model::predictBatch(const std::vector<DictionaryFeatureProvider>& batch,
                                                           const PredictionOptions& options) {
  std::vector<DictionaryFeatureProvider> results;
  results.reserve(batch.size());
  // Results keep the order of the batch; if one prediction throws, the exception passes on and the
  // earlier results are dropped.
  for (const auto& inputs : batch) results.push_back(predict(inputs, options));
  return results;
}

fs::path modelFile(const fs::path& location, const std::optional<std::string>& functionName) {
  // With an error code the file queries do not throw, so a path that cannot be examined ends as a
  // ModelError below.
  std::error_code ec;
  if (fs::is_regular_file(location, ec)) {
    if (functionName) {
      throw ModelError("model " + location.string() + " is a single file and has no function '" + *functionName + "'");
    }
    return location;
  }
  if (!fs::is_directory(location, ec)) throw ModelError("model not found: " + location.string());
  const std::string name = functionName ? *functionName : std::string("model");
  // The name becomes part of a path, so a separator that could lead out of the folder is refused.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    throw ModelError("invalid model function name '" + name + "'");
  }
  fs::path file = location / (name + ".onnx");
  if (!fs::is_regular_file(file, ec)) {
    if (functionName) throw ModelError("model " + location.string() + " has no function '" + *functionName + "'");
    throw ModelError("model folder " + location.string() + " holds no model.onnx");
  }
  return file;
}

std::vector<std::string> modelFunctions(const fs::path& location) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(location, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    // model.onnx is the default graph, not a named function, so it is left out.
    if (p.extension() == ".onnx" && p.stem() != "model" && it->is_regular_file(ec)) names.push_back(p.stem().string());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

fs::path compileModel(const fs::path& location) {
  std::error_code ec;
  // Nothing is built or written: a usable location is returned unchanged.
  if (fs::is_regular_file(location, ec) && location.extension() == ".onnx") return location;
  if (fs::is_directory(location, ec)) {
    if (fs::is_regular_file(location / "model.onnx", ec) || !modelFunctions(location).empty()) return location;
  }
  throw ModelError("cannot compile model at " + location.string() + ": no ONNX graph found");
}

}  // namespace quillory::ml
