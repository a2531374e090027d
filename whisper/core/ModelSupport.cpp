/*
 * Decides which speech models a device supports and which one it gets by default, and maps between
 * model names, variants and JSON. A configuration is a table of rows, each pairing device
 * identifier prefixes with a model list. A table built from given rows may first be merged with
 * the built-in one; either way construction ends in derive(), which computes the known models, the
 * default entry and each row's disabled list. Lookups then take the row with the longest matching
 * prefix. Separate helpers recognise a variant from a model's dimensions and reduce file paths to
 * a sorted list of model folders.
 */
#include "whisper/core/ModelSupport.h"

#include <algorithm>
#include <set>

#include "platform/json/Json.h"
#include "whisper/core/Logging.h"

namespace murmel {

using quillory::json::DecodeError;

// The order matters: formatModelFiles() ranks folders by the position of the first name they
// contain, so moving an entry changes the sorting.
const std::vector<ModelVariant>& allModelVariants() {
  static const std::vector<ModelVariant> all = {
      ModelVariant::tiny,   ModelVariant::tinyEn,   ModelVariant::base,  ModelVariant::baseEn,
      ModelVariant::small,  ModelVariant::smallEn,  ModelVariant::medium, ModelVariant::mediumEn,
      ModelVariant::large,  ModelVariant::largev2,  ModelVariant::largev3};
  return all;
}

// These texts are also the tail of the tokenizer repository name and the patterns that
// formatModelFiles() searches for, so they must match the published folder names.
std::string description(ModelVariant v) {
  switch (v) {
    case ModelVariant::tiny: return "tiny";
    case ModelVariant::tinyEn: return "tiny.en";
    case ModelVariant::base: return "base";
    case ModelVariant::baseEn: return "base.en";
    case ModelVariant::small: return "small";
    case ModelVariant::smallEn: return "small.en";
    case ModelVariant::medium: return "medium";
    case ModelVariant::mediumEn: return "medium.en";
    case ModelVariant::large: return "large";
    case ModelVariant::largev2: return "large-v2";
    case ModelVariant::largev3: return "large-v3";
  }
  return {};
}

bool isMultilingual(ModelVariant v) {
  return v != ModelVariant::tinyEn && v != ModelVariant::baseEn && v != ModelVariant::smallEn &&
         v != ModelVariant::mediumEn;
}

// Keeps the first occurrence of each value in its original place; the set only remembers what has
// been seen.
std::vector<std::string> orderedSet(const std::vector<std::string>& values) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const auto& v : values) {
    if (seen.insert(v).second) out.push_back(v);
  }
  return out;
}

// Takes the rows as they are. fallback() has to use this constructor, because the public one calls
// fallback() and would re-enter the initialisation of its static table.
ModelSupportConfig::ModelSupportConfig(Direct, std::string repoName, std::string repoVersion,
                                       std::vector<DeviceSupport> deviceSupports)
    : repoName_(std::move(repoName)), repoVersion_(std::move(repoVersion)), deviceSupports_(std::move(deviceSupports)) {
  derive();
}

ModelSupportConfig::ModelSupportConfig(std::string repoName, std::string repoVersion,
                                       std::vector<DeviceSupport> deviceSupports, bool includeFallback)
    : repoName_(std::move(repoName)), repoVersion_(std::move(repoVersion)) {
  const ModelSupportConfig& builtIn = fallback();
  // Merging depends on the given name being contained in the built-in one: "murmel-coreml" is part
  // of "murmel-coreml-fallback" and merges, while an unrelated name keeps just its own rows.
  if (includeFallback && builtIn.repoName_.find(repoName_) != std::string::npos) {
    std::set<std::string> covered;
    for (const auto& r : deviceSupports) covered.insert(r.identifiers.begin(), r.identifiers.end());
    for (const auto& r : deviceSupports) {
      // Finds the first built-in row that shares an identifier with the given row. Identifiers are
      // compared whole here, not as prefixes as in modelSupport().
      auto match = std::find_if(builtIn.deviceSupports_.begin(), builtIn.deviceSupports_.end(), [&](const DeviceSupport& f) {
        return std::any_of(f.identifiers.begin(), f.identifiers.end(), [&](const std::string& id) {
          return std::find(r.identifiers.begin(), r.identifiers.end(), id) != r.identifiers.end();
        });
      });
      if (match == builtIn.deviceSupports_.end()) {
        deviceSupports_.push_back(r);
        continue;
      }
      // The given models come first and the built-in ones follow, with duplicates dropped. Chips,
      // identifiers and the default model stay those of the given row, so a configuration can add
      // models and change the default but cannot take a built-in model away from a matched row.
      std::vector<std::string> supported = r.models.supported;
      supported.insert(supported.end(), match->models.supported.begin(), match->models.supported.end());
      deviceSupports_.push_back({r.chips, r.identifiers, {r.models.defaultModel, orderedSet(supported), {}}});
    }
    // Built-in rows are added only when none of their identifiers occurs in the given rows. A
    // single shared identifier leaves the whole row out, including its other identifiers.
    for (const auto& f : builtIn.deviceSupports_) {
      const bool isCovered = std::any_of(f.identifiers.begin(), f.identifiers.end(),
                                         [&](const std::string& id) { return covered.count(id) > 0; });
      if (!isCovered) deviceSupports_.push_back(f);
    }
  } else {
    deviceSupports_ = std::move(deviceSupports);
  }
  derive();
}

// Must run after the rows are final, since its results depend on every row: a model added to one
// row becomes known, and so disabled in the rows that do not list it.
void ModelSupportConfig::derive() {
  std::vector<std::string> all;
  for (const auto& d : deviceSupports_) all.insert(all.end(), d.models.supported.begin(), d.models.supported.end());
  knownModels_ = orderedSet(all);
  // Devices without a row get the base model as default, with each known model supported and none
  // disabled.
  defaultSupport_ = {std::nullopt, {}, {"openai_whisper-base", knownModels_, {}}};
  for (auto& d : deviceSupports_) {
    d.models.disabled.clear();
    // Disabled means known but not supported. In the built-in table the A12 row lists only the
    // tiny and base models, so "openai_whisper-small" is disabled there.
    for (const auto& name : knownModels_) {
      if (std::find(d.models.supported.begin(), d.models.supported.end(), name) == d.models.supported.end()) {
        d.models.disabled.push_back(name);
      }
    }
  }
}

// The longest prefix decides, not the order of rows. "iPad13,16" starts with both "iPad13,1" of
// the A14 row and "iPad13,16" of the M1 row, and the longer one selects M1. If two rows list the
// same prefix, the earlier row wins, because a later one must be strictly longer.
ModelSupport ModelSupportConfig::modelSupport(const std::string& identifier) const {
  const DeviceSupport* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& d : deviceSupports_) {
    for (const auto& prefix : d.identifiers) {
      // An identifier shorter than the prefix compares unequal, so it is skipped without a
      // separate length check.
      if (identifier.compare(0, prefix.size(), prefix) != 0) continue;
      if (!best || prefix.size() > bestLength) {
        best = &d;
        bestLength = prefix.size();
      }
    }
  }
  if (!best) {
    Logging::info("No device support found for " + identifier + ", using default");
    return defaultSupport_.models;
  }
  std::string ids = "[";
  for (std::size_t i = 0; i < best->identifiers.size(); ++i) ids += (i ? ", \"" : "\"") + best->identifiers[i] + "\"";
  Logging::debug("Matched " + identifier + " to devices: " + ids + "]");
  return best->models;
}

// Built on first use and shared from then on; initialisation of a function-local static is
// thread-safe.
const ModelSupportConfig& ModelSupportConfig::fallback() {
  static const ModelSupportConfig config = [] {
    // Shared by the A15 row and the A16, A17 Pro, A18 row, so an edit here changes both.
    const std::vector<std::string> row2 = {
        "openai_whisper-tiny", "openai_whisper-tiny.en", "openai_whisper-base", "openai_whisper-base.en",
        "openai_whisper-small", "openai_whisper-small.en", "openai_whisper-large-v2_949MB",
        "openai_whisper-large-v2_turbo_955MB", "openai_whisper-large-v3_947MB", "openai_whisper-large-v3_turbo_954MB",
        "distil-whisper_distil-large-v3_594MB", "distil-whisper_distil-large-v3_turbo_600MB",
        "openai_whisper-large-v3-v20240930_626MB", "openai_whisper-large-v3-v20240930_turbo_632MB"};
    // Each row holds chips, identifiers and then the default, supported and disabled models; the
    // disabled list is left empty because derive() fills it. Broad and narrow identifiers may
    // overlap between rows: "iPad16,1" belongs to the A16 row although "iPad16" stands in the M2
    // row, and the longest-prefix rule separates them.
    std::vector<DeviceSupport> rows = {
        {"A12, A13, S9, S10",
         {"iPhone11", "iPhone12", "iPad12,1", "iPad12,2", "Watch7", "Watch8"},
         {"openai_whisper-tiny",
          {"openai_whisper-base", "openai_whisper-base.en", "openai_whisper-tiny", "openai_whisper-tiny.en"},
          {}}},
        {"A16, A17 Pro, A18",
         {"iPhone15", "iPhone16", "iPhone17", "iPad15,7", "iPad15,8", "iPad16,1", "iPad16,2"},
         {"openai_whisper-base", row2, {}}},
        {"M1",
         {"MacBookPro17,1", "MacBookPro18,1", "MacBookPro18,2", "MacBookPro18,3", "MacBookPro18,4", "MacBookAir10,1",
          "Macmini9,1", "iMac21,1", "iMac21,2", "Mac13", "iPad13,4", "iPad13,5", "iPad13,6", "iPad13,7", "iPad13,8",
          "iPad13,9", "iPad13,10", "iPad13,11", "iPad13,16", "iPad13,17"},
         {"openai_whisper-large-v3-v20240930_626MB",
          {"openai_whisper-tiny", "openai_whisper-tiny.en", "openai_whisper-base", "openai_whisper-base.en",
           "openai_whisper-small", "openai_whisper-small.en", "openai_whisper-large-v2", "openai_whisper-large-v2_949MB",
           "openai_whisper-large-v3", "openai_whisper-large-v3_947MB", "distil-whisper_distil-large-v3",
           "distil-whisper_distil-large-v3_594MB", "openai_whisper-large-v3-v20240930_626MB"},
          {}}},
        {"M2, M3, M4",
         {"Mac14", "Mac15", "Mac16", "iPad14,3", "iPad14,4", "iPad14,5", "iPad14,6", "iPad14,8", "iPad14,9",
          "iPad14,10", "iPad14,11", "iPad15", "iPad16"},
         {"openai_whisper-large-v3-v20240930",
          {"openai_whisper-tiny", "openai_whisper-tiny.en", "openai_whisper-base", "openai_whisper-base.en",
           "openai_whisper-small", "openai_whisper-small.en", "openai_whisper-large-v2", "openai_whisper-large-v2_949MB",
           "openai_whisper-large-v2_turbo", "openai_whisper-large-v2_turbo_955MB", "openai_whisper-large-v3",
           "openai_whisper-large-v3_947MB", "openai_whisper-large-v3_turbo", "openai_whisper-large-v3_turbo_954MB",
           "distil-whisper_distil-large-v3", "distil-whisper_distil-large-v3_594MB", "distil-whisper_distil-large-v3_turbo",
           "distil-whisper_distil-large-v3_turbo_600MB", "openai_whisper-large-v3-v20240930",
           "openai_whisper-large-v3-v20240930_turbo", "openai_whisper-large-v3-v20240930_626MB",
           "openai_whisper-large-v3-v20240930_turbo_632MB"},
          {}}},
        {"A14",
         {"iPhone13", "iPad13,1", "iPad13,2", "iPad13,18", "iPad13,19"},
         {"openai_whisper-base",
          {"openai_whisper-tiny", "openai_whisper-tiny.en", "openai_whisper-base", "openai_whisper-base.en",
           "openai_whisper-small", "openai_whisper-small.en"},
          {}}},
        {"A15", {"iPhone14", "iPad14,1", "iPad14,2"}, {"openai_whisper-base", row2, {}}},
    };
    return ModelSupportConfig(Direct{}, "murmel-coreml-fallback", "0.4", std::move(rows));
  }();
  return config;
}

// Disabled and known models are not written, since derive() computes them again when the JSON is
// read.
nlohmann::ordered_json toJson(const ModelSupportConfig& config) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& d : config.deviceSupports()) {
    nlohmann::ordered_json entry;
    if (d.chips) entry["chips"] = *d.chips;
    entry["identifiers"] = d.identifiers;
    entry["models"] = {{"default", d.models.defaultModel}, {"supported", d.models.supported}};
    list.push_back(entry);
  }
  return {{"name", config.repoName()}, {"version", config.repoVersion()}, {"device_support", list}};
}

namespace {

std::vector<std::string> stringList(const nlohmann::json& j, const char* key) {
  const auto& v = quillory::json::requireArray(j, key);
  std::vector<std::string> out;
  for (const auto& e : v) {
    if (!e.is_string()) throw DecodeError(std::string("\"") + key + "\" holds a value that is not a string");
    out.push_back(e.get<std::string>());
  }
  return out;
}

}  // namespace

ModelSupportConfig modelSupportConfigFromJson(const nlohmann::json& j) {
  if (!j.is_object()) throw DecodeError("the model support configuration is not an object");
  std::string name = quillory::json::requireString(j, "name");
  std::string version = quillory::json::requireString(j, "version");
  std::vector<DeviceSupport> rows;
  for (const auto& e : quillory::json::requireArray(j, "device_support")) {
    if (!e.is_object()) throw DecodeError("\"device_support\" holds a value that is not an object");
    DeviceSupport d;
    d.chips = quillory::json::optionalString(e, "chips");
    d.identifiers = stringList(e, "identifiers");
    const auto& models = quillory::json::requireObject(e, "models");
    d.models.defaultModel = quillory::json::requireString(models, "default");
    d.models.supported = stringList(models, "supported");
    rows.push_back(std::move(d));
  }
  // Merging is switched on, so the result can hold more rows and models than the JSON did if its
  // name matches the built-in table.
  return ModelSupportConfig(std::move(name), std::move(version), std::move(rows), true);
}

std::string tokenizerRepository(ModelVariant variant) { return "openai/whisper-" + description(variant); }

// The vocabulary size picks the family and the encoder width the size within it: 51865 with 768
// gives small, and 51864 with 768 gives small.en. An unlisted width falls back to the base model
// of the same family. For 51866 the width is not consulted. Width 1280 gives largev2, so the plain
// large variant is not returned.
ModelVariant variantFromVocabulary(long long logitsSize, long long encoderDim) {
  if (logitsSize == 51864) {
    switch (encoderDim) {
      case 384: return ModelVariant::tinyEn;
      case 512: return ModelVariant::baseEn;
      case 768: return ModelVariant::smallEn;
      case 1024: return ModelVariant::mediumEn;
      default: return ModelVariant::baseEn;
    }
  }
  if (logitsSize == 51865) {
    switch (encoderDim) {
      case 384: return ModelVariant::tiny;
      case 512: return ModelVariant::base;
      case 768: return ModelVariant::small;
      case 1024: return ModelVariant::medium;
      case 1280: return ModelVariant::largev2;
      default: return ModelVariant::base;
    }
  }
  if (logitsSize == 51866) return ModelVariant::largev3;
  Logging::error("Unrecognized vocabulary size: " + std::to_string(logitsSize) + ", defaulting to base variant");
  return ModelVariant::base;
}

// Reduces file paths to the distinct model folders they lie in. Paths to
// "openai_whisper-large-v3", "openai_whisper-tiny.en" and "openai_whisper-tiny" come back as tiny,
// tiny.en, large-v3.
std::vector<std::string> formatModelFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  std::vector<std::string> filters;
  for (ModelVariant v : allModelVariants()) {
    const std::string name = description(v);
    names.push_back(name);
    // The slash anchors the name at the end of the folder, so "tiny/" does not match
    // "openai_whisper-tiny.en/". Large names go without it, which lets suffixed folders such as
    // "openai_whisper-large-v2_949MB" through.
    filters.push_back(name.find("large") != std::string::npos ? name : name + "/");
  }
  std::vector<std::string> kept;
  for (const auto& path : paths) {
    // Only the first path component counts. A path without a slash is taken whole, and the slash
    // added here is what the anchored filters match against.
    const std::string folder = path.substr(0, path.find('/')) + "/";
    if (std::any_of(filters.begin(), filters.end(), [&](const std::string& f) { return folder.find(f) != std::string::npos; })) {
      kept.push_back(folder);
    }
  }
  kept = orderedSet(kept);
  // Removes the slash added for matching; each kept entry ends in one.
  for (auto& k : kept) k.pop_back();
  // The first name found sets the rank, so "tiny.en" ranks with "tiny" and each large variant
  // ranks with "large".
  auto key = [&](const std::string& n) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (n.find(names[i]) != std::string::npos) return i;
    }
    return names.size();
  };
  std::sort(kept.begin(), kept.end(), [&](const std::string& a, const std::string& b) {
    const auto ka = key(a), kb = key(b);
    // Equal ranks are ordered by text, which places "openai_whisper-tiny" before
    // "openai_whisper-tiny.en" and makes the result independent of the input order.
    return ka != kb ? ka < kb : a < b;
  });
  return kept;
}

// A null config selects the built-in table.
ModelSupport modelSupport(const std::string& deviceName, const ModelSupportConfig* config) {
  return (config ? *config : ModelSupportConfig::fallback()).modelSupport(deviceName);
}

}  // namespace murmel
