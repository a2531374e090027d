#pragma once
// What the two neural grapheme-to-phoneme models share: where their files lie, how they are found
// again per models folder, the environment switch "CI", and the greedy pick from the logits.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ml/Model.h"

namespace sonwick::neuralG2P {

// What a model instance takes from its surroundings; tests replace each part.
struct Surroundings {
  const quillory::ml::ModelLoader* loader = &quillory::ml::onnxLoader();
  // Whether the process environment has a variable of this name (any value).
  std::function<bool(const std::string&)> hasEnvironmentVariable = [](const std::string& name) {
    return std::getenv(name.c_str()) != nullptr;
  };
};

// <models folder>/kokoro, the models folder being `modelsDirectory` or "Models" inside the
// synthesis cache folder (whose failure is passed on).
std::filesystem::path kokoroFolder(const std::optional<std::filesystem::path>& modelsDirectory);

// The key of a models folder: its absolute, standardised form with links resolved; the empty
// string when the default folder cannot be determined.
std::string sharedInstanceKey(const std::optional<std::filesystem::path>& directory);

// The live instance for each models folder, held weakly: an instance lives as long as a holder
// keeps it, and the next request after that makes a new one.
template <typename Model>
class SharedInstances {
 public:
  std::shared_ptr<Model> lookupOrCreate(const std::optional<std::filesystem::path>& directory) {
    const auto key = sharedInstanceKey(directory);
    std::lock_guard lock(mutex_);
    if (auto found = table_.find(key); found != table_.end()) {
      if (auto live = found->second.lock()) return live;
    }
    std::erase_if(table_, [](const auto& entry) { return entry.second.expired(); });
    auto created = std::make_shared<Model>(directory);
    table_[key] = created;
    return created;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<Model>> table_;
};

// The lowest id with the highest score in the last row of the logits (the row of the last
// position); 0 for an empty last dimension. None for logits without dimensions or without
// a last row.
std::optional<int> greedyToken(const quillory::ml::MultiArray& logits);

// The model configuration both models load with: CPU only.
quillory::ml::ModelConfiguration cpuOnly();

}  // namespace sonwick::neuralG2P
