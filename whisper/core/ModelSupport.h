#pragma once
// Whisper model sizes (`ModelVariant`) and the model-support tables that say, per device
// family, which converted models run well and which one to use by default; the built-in table,
// its merge with a table read from a model repository, and the lookup of a machine's entry by
// the longest matching identifier prefix.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace murmel {

enum class ModelVariant { tiny, tinyEn, base, baseEn, small, smallEn, medium, mediumEn, large, largev2, largev3 };

const std::vector<ModelVariant>& allModelVariants();
std::string description(ModelVariant variant);  // "tiny", "tiny.en", ..., "large-v3"
bool isMultilingual(ModelVariant variant);

struct ModelSupport {
  std::string defaultModel;  // "default" in JSON
  std::vector<std::string> supported;
  std::vector<std::string> disabled;
  bool operator==(const ModelSupport&) const = default;
};

struct DeviceSupport {
  std::optional<std::string> chips;
  std::vector<std::string> identifiers;
  ModelSupport models;
  bool operator==(const DeviceSupport&) const = default;
};

class ModelSupportConfig {
 public:
  // Merges with the built-in table when `includeFallback` and the built-in name contains
  // `repoName`; derives the known models, the default support and every disabled list.
  ModelSupportConfig(std::string repoName, std::string repoVersion, std::vector<DeviceSupport> deviceSupports,
                     bool includeFallback = true);

  const std::string& repoName() const { return repoName_; }
  const std::string& repoVersion() const { return repoVersion_; }
  const std::vector<DeviceSupport>& deviceSupports() const { return deviceSupports_; }
  const std::vector<std::string>& knownModels() const { return knownModels_; }
  const DeviceSupport& defaultSupport() const { return defaultSupport_; }

  // The entry whose identifier is the longest prefix of `identifier` (first in table order on a
  // tie); the default support when none matches. Logs which.
  ModelSupport modelSupport(const std::string& identifier) const;

  // The built-in table, built once.
  static const ModelSupportConfig& fallback();

 private:
  struct Direct {};
  ModelSupportConfig(Direct, std::string repoName, std::string repoVersion, std::vector<DeviceSupport> deviceSupports);
  void derive();

  std::string repoName_;
  std::string repoVersion_;
  std::vector<DeviceSupport> deviceSupports_;
  std::vector<std::string> knownModels_;
  DeviceSupport defaultSupport_;
};

nlohmann::ordered_json toJson(const ModelSupportConfig& config);
// Reads "name", "version" and "device_support" and merges as the constructor does with the
// fallback. Throws quillory::json::DecodeError.
ModelSupportConfig modelSupportConfigFromJson(const nlohmann::json& json);

// "openai/whisper-" + the variant's description.
std::string tokenizerRepository(ModelVariant variant);
// The variant of a decoder vocabulary size and an encoder width (base, with an error line, for
// an unknown vocabulary size).
ModelVariant variantFromVocabulary(long long logitsSize, long long encoderDim);
// The model folders of a repository's file listing that name a model size, ordered by size,
// then by name.
std::vector<std::string> formatModelFiles(const std::vector<std::string>& paths);
// The given table's support for the device, the built-in table's when none is given.
ModelSupport modelSupport(const std::string& deviceName, const ModelSupportConfig* config = nullptr);

// Removes repeats, keeping each first occurrence.
std::vector<std::string> orderedSet(const std::vector<std::string>& values);

}  // namespace murmel
