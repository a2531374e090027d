/*
 * Stands in for a real model and its loader. A prediction prepares the inputs against the
 * description, records copies of them, then either throws a planned failure or runs the handler
 * and applies the caller's output backings. The loader finds a factory by normalised path, notes
 * the load and lets the factory build the model. In both classes a mutex guards the records and
 * the replaceable functions, and is released before any handler or factory runs.
 */
#include "platform/ml/FakeModel.h"

#include "platform/ml/PredictionSupport.h"

namespace quillory::ml {

FakeModel::FakeModel(ModelDescription description, Handler handler, ModelConfiguration config)
    : description_(std::move(description)), config_(std::move(config)), handler_(std::move(handler)) {}

DictionaryFeatureProvider FakeModel::predict(const FeatureProvider& inputs, const PredictionOptions& options) {
  Features prepared;
  std::vector<MultiArray> arrays = prepareInputs(description_, inputs);
  // prepareInputs returns the arrays in the order of the description's inputs, so the index pairs
  // each array with its name.
  for (std::size_t i = 0; i < arrays.size(); ++i) prepared.emplace(description_.inputs[i].name, std::move(arrays[i]));
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    Features copies;
    // Copied before the handler runs, so nothing it does to its inputs can change the record.
    for (const auto& [name, array] : prepared) copies.emplace(name, array.copy());
    recorded_.push_back(std::move(copies));
    // The failure fires once and is cleared before the throw. The inputs are already recorded, so
    // a failed prediction still counts in predictionCount.
    if (failure_) {
      std::string message = std::move(*failure_);
      failure_.reset();
      throw ModelError(message);
    }
    // Taking a copy lets the handler run unlocked: it may call this model's locking methods, and a
    // setHandler during the run affects only later predictions.
    handler = handler_;
  }
  Features outputs = handler ? handler(prepared) : Features{};
  applyOutputBackings(outputs, options);
  return DictionaryFeatureProvider(std::move(outputs));
}

int FakeModel::predictionCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(recorded_.size());
}

std::vector<FakeModel::Features> FakeModel::recordedInputs() const {
  std::lock_guard lock(mutex_);
  return recorded_;
}

void FakeModel::failNextPrediction(std::string message) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(message);
}

void FakeModel::setHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

FeatureDescription floatFeature(std::string name, Shape shape) {
  FeatureDescription d;
  d.name = std::move(name);
  d.elementType = ElementType::float32;
  d.shape = std::move(shape);
  return d;
}

void declareState(ModelDescription& description, const std::string& name, ElementType type, Shape shape) {
  // Input and output share one description and differ only in name, so the type and shape of a
  // state match on both sides.
  FeatureDescription d;
  d.name = "in_" + name;
  d.elementType = type;
  d.shape = std::move(shape);
  description.inputs.push_back(d);
  d.name = "out_" + name;
  description.outputs.push_back(std::move(d));
}

void FakeModelLoader::add(const std::filesystem::path& location, Factory factory) {
  std::lock_guard lock(mutex_);
  // Normalisation is purely textual, so "models/./a" and "models/a" are one key and the path need
  // not exist.
  factories_[location.lexically_normal().string()] = std::move(factory);
}

void FakeModelLoader::addFunction(const std::filesystem::path& location, const std::string& function, Factory factory) {
  std::lock_guard lock(mutex_);
  functions_[location.lexically_normal().string()][function] = std::move(factory);
}

std::shared_ptr<Model> FakeModelLoader::load(const std::filesystem::path& location,
                                             const ModelConfiguration& config) const {
  Factory factory;
  {
    std::lock_guard lock(mutex_);
    const std::string key = location.lexically_normal().string();
    // Folders of functions are looked up first, so they win over a plain factory added for the
    // same location.
    if (auto folder = functions_.find(key); folder != functions_.end()) {
      if (!config.functionName) throw ModelError("model folder " + location.string() + " holds no model.onnx");
      auto function = folder->second.find(*config.functionName);
      if (function == folder->second.end()) {
        throw ModelError("model " + location.string() + " has no function '" + *config.functionName + "'");
      }
      factory = function->second;
    } else {
      auto it = factories_.find(key);
      if (it == factories_.end()) throw ModelError("model not found: " + location.string());
      factory = it->second;
    }
    // Recorded only once a factory is found: a failed lookup leaves no trace, while a factory that
    // throws still counts as a load.
    loaded_.push_back(location);
    configs_.push_back(config);
  }
  return factory(config);
}

int FakeModelLoader::loadCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(loaded_.size());
}

std::vector<std::filesystem::path> FakeModelLoader::loadedLocations() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

std::vector<ModelConfiguration> FakeModelLoader::loadedConfigurations() const {
  std::lock_guard lock(mutex_);
  return configs_;
}

}  // namespace quillory::ml
