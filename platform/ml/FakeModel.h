#pragma once
// The fake backend: a model whose outputs a function computes from its inputs, with the same
// input checks, conversions and pre-bound outputs as the real backend, and a record of every
// prediction. A FakeModelLoader serves fake models by location.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ml/Model.h"

namespace quillory::ml {

class FakeModel final : public Model {
 public:
  using Features = std::map<std::string, MultiArray>;
  using Handler = std::function<Features(const Features& inputs)>;

  FakeModel(ModelDescription description, Handler handler, ModelConfiguration config = {});

  const ModelDescription& description() const override { return description_; }
  const ModelConfiguration& configuration() const override { return config_; }
  // None unless a test sets the size of the file the fake stands for.
  std::optional<std::int64_t> fileBytes() const override { return fileBytes_; }
  void setFileBytes(std::int64_t bytes) { fileBytes_ = bytes; }
  DictionaryFeatureProvider predict(const FeatureProvider& inputs, const PredictionOptions& options = {}) override;
  // With a state: the handler sees "in_S" among the inputs and returns "out_S" (copied into the state).
  using Model::predict;

  int predictionCount() const;
  // Copies of the inputs of every prediction, in order.
  std::vector<Features> recordedInputs() const;
  // The next prediction fails with this ModelError message.
  void failNextPrediction(std::string message);
  void setHandler(Handler handler);

 private:
  ModelDescription description_;
  ModelConfiguration config_;
  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<Features> recorded_;
  std::optional<std::string> failure_;
  std::optional<std::int64_t> fileBytes_;
};

// Shorthand for a float32 feature description.
FeatureDescription floatFeature(std::string name, Shape shape);
// Declares state `name` in a description: the input "in_<name>" and the output "out_<name>".
void declareState(ModelDescription& description, const std::string& name, ElementType type, Shape shape);

class FakeModelLoader final : public ModelLoader {
 public:
  using Factory = std::function<std::shared_ptr<Model>(const ModelConfiguration&)>;

  // Serves `factory` for loads of `location` (compared after lexical normalisation).
  void add(const std::filesystem::path& location, Factory factory);
  // Serves a model folder of several functions: loads of `location` name one of them in the
  // configuration's function name, and fail as the real loader's do without one or with another.
  void addFunction(const std::filesystem::path& location, const std::string& function, Factory factory);
  std::shared_ptr<Model> load(const std::filesystem::path& location, const ModelConfiguration& config) const override;

  int loadCount() const;
  std::vector<std::filesystem::path> loadedLocations() const;
  std::vector<ModelConfiguration> loadedConfigurations() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::map<std::string, Factory>> functions_;  // location -> function -> factory
  mutable std::vector<std::filesystem::path> loaded_;
  mutable std::vector<ModelConfiguration> configs_;
};

}  // namespace quillory::ml
