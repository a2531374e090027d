// Loading a Parakeet model set from a repository folder through the download layer.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "speech/asr/parakeet/AsrModels.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/ComputeUnits.h"
#include "speech/runtime/Errors.h"

namespace sonwick {
namespace fs = std::filesystem;
namespace ml = quillory::ml;

namespace {

// "15.0": a double in its shortest form with at least one fractional digit.
std::string secondsText(double seconds) {
  // The loop tries 1 to 17 significant digits and stops at the first text that reads back as the
  // same double; 17 digits are enough for any finite double. For 15.0, one digit gives "2e+01",
  // which reads back as 20, and two digits give "15", which matches.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", seconds);
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, seconds);
    if (std::stod(buffer) == seconds) break;
  }
  std::string text = buffer;
  // A whole number such as "15" gets ".0" here; text that already has a point or an exponent stays
  // as it is.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

// The frame count is the last dimension of the "mel" input, so a shape of {1, 128, 501} gives 501.
// There is no value when the model has no such input or its shape is empty, and the callers then
// fall back on the length computed from the function name.
std::optional<int> melFrames(const ml::Model& model) {
  const ml::FeatureDescription* mel = model.description().input("mel");
  if (!mel || mel->shape.empty()) return std::nullopt;
  return static_cast<int>(mel->shape.back());
}

struct ModelSpec {
  std::string fileName;
  ComputeUnits computeUnits;
};

}  // namespace

// Builds the ladder from the function names in the encoder folder. The result can be empty or
// partial: a folder that can't be listed gives no entries, and a function that fails to load is
// logged and left out, so callers can't count on a given length being there.
std::vector<EncoderLadderFunction> AsrModels::loadEncoderLadder(const fs::path& encoderURL, ComputeUnits computeUnits,
                                                                const std::shared_ptr<ml::Model>& baseModel,
                                                                const Loader& loader) {
  std::vector<EncoderLadderFunction> ladder;
  std::vector<std::string> functions;
  try {
    functions = ml::modelFunctions(encoderURL);
  } catch (const std::exception&) {
    return ladder;
  }
  const std::optional<int> baseFrames = baseModel ? melFrames(*baseModel) : std::nullopt;
  for (const auto& name : functions) {
    // "enc_" and "ms" take six characters, so a longer name has at least one character between
    // them: "enc_5000ms" has ten, and the four from index 4 are "5000".
    if (!name.starts_with("enc_") || !name.ends_with("ms") || name.size() <= 6) continue;
    const std::string digits = name.substr(4, name.size() - 6);
    // std::stoi alone would accept a sign, leading spaces or trailing letters, so anything but
    // digits is turned away first.
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    int ms = 0;
    try {
      ms = std::stoi(digits);
    } catch (const std::exception&) {
      // A number too large for int makes std::stoi throw, and the function is skipped like any
      // other name that doesn't fit.
      continue;
    }
    const double seconds = ms / 1000.0;
    // One mel frame per 10 ms plus one: 5000 ms is 5.0 s and gives 501 frames, 15000 ms gives
    // 1501.
    const int expected = static_cast<int>(seconds * 100) + 1;
    // When the base encoder already takes this length, its model is shared instead of loading the
    // same function a second time.
    if (baseFrames && *baseFrames == expected) {
      ladder.push_back({seconds, *baseFrames, baseModel});
      continue;
    }
    ml::ModelConfiguration config;
    config.computeUnits = computeUnits;
    config.allowLowPrecisionAccumulationOnGPU = true;
    config.functionName = name;
    if (baseModel) config.intraOpThreads = baseModel->configuration().intraOpThreads;  // run as the base encoder
    const auto start = std::chrono::steady_clock::now();
    try {
      auto model = loader.load(encoderURL, config);
      const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      // The frame count the model itself declares wins over the one computed from its name.
      ladder.push_back({seconds, melFrames(*model).value_or(expected), model});
      char ms[32];
      std::snprintf(ms, sizeof ms, "%.0f", elapsed);
      AsrModels::logger().info("Loaded encoder function " + name + " in " + ms + " ms");
    } catch (const std::exception& error) {
      AsrModels::logger().warning("Encoder function " + name + " failed to load: " + error.what());
    }
  }
  // Functions arrive in listing order, while users of the ladder rely on ascending lengths.
  std::stable_sort(ladder.begin(), ladder.end(), [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
  return ladder;
}

// Loads the set one file at a time, since the files differ in compute units. A missing
// preprocessor, decoder or joint, or a missing encoder in a split version, ends the load with an
// exception; only the CTC head and single ladder functions may fail without stopping it.
AsrModels AsrModels::load(const fs::path& from, std::optional<ml::ModelConfiguration> configuration,
                          AsrModelVersion version, ParakeetEncoderPrecision precision,
                          std::optional<ComputeUnits> encoderComputeUnits, const ProgressHandler& progressHandler,
                          std::stop_token stop, const Loader& loader) {
  AsrModels::logger().info("Loading ASR models from: " + from.string());
  const ml::ModelConfiguration config = configuration.value_or(defaultConfiguration());
  // The hub is given the parent folder and the repository, while the ladder and the vocabulary are
  // read from `from` itself. The last component of `from` therefore has to be the repository's
  // folder name, or the two would look in different places.
  const fs::path modelsRoot = from.parent_path();
  const Repo repo = asrModelVersion::repo(version);
  const auto variant = asrModelFiles::variant(version, precision);
  const std::string encoderFile = asrModelFiles::encoder(version, precision);

  std::vector<ModelSpec> specs;
  // With a fused encoder the preprocessor file does the encoder's work too and gets the configured
  // units. Otherwise the preprocessor stays on the CPU and the encoder's units are resolved
  // separately, which can throw before any model is loaded.
  if (asrModelVersion::hasFusedEncoder(version)) {
    specs.push_back({asrModelFiles::preprocessor(), config.computeUnits});
  } else {
    const ComputeUnits encoderUnits = resolveEncoderComputeUnits(version, config.computeUnits, encoderComputeUnits);
    specs.push_back({asrModelFiles::preprocessor(), ComputeUnits::cpuOnly});
    specs.push_back({encoderFile, encoderUnits});
  }
  const auto group = [&](Repo r, const std::string& name, ComputeUnits units, const std::optional<std::string>& v) {
    // Returns null when the hub's result has no entry under this name; exceptions from the hub
    // pass through to the caller.
    const ModelHub::LoadedModels loaded =
        ModelHub::loadModels(r, {name}, modelsRoot, units, v, DownloadConfig::defaults(), progressHandler, stop, loader);
    const auto it = loaded.find(name);
    return it == loaded.end() ? nullptr : it->second;
  };

  std::map<std::string, std::shared_ptr<ml::Model>> loaded;
  for (const auto& spec : specs) {
    if (auto model = group(repo, spec.fileName, spec.computeUnits, variant)) {
      loaded[spec.fileName] = model;
      AsrModels::logger().info("Loaded " + spec.fileName + " with compute units: " + computeUnitsDescription(spec.computeUnits));
    }
  }
  AsrModels models;
  models.version = version;
  models.configuration = config;
  // Indexing the map with a name that was not stored yields a null pointer, which the checks below
  // turn into errors.
  models.preprocessor = loaded[asrModelFiles::preprocessor()];
  if (!models.preprocessor) throw AsrModelsError::loadingFailed("Failed to load preprocessor model");
  if (!encoderFile.empty()) models.encoder = loaded[encoderFile];
  if (models.usesSplitFrontend() && !models.encoder) {
    throw AsrModelsError::loadingFailed("Failed to load encoder model (required for split frontend)");
  }
  if (models.encoder) {
    // The ladder functions run on the units resolved for the encoder, not on the configured
    // default, so they are looked up in its spec.
    const auto spec = std::find_if(specs.begin(), specs.end(), [&](const auto& s) { return s.fileName == encoderFile; });
    if (spec != specs.end()) {
      models.encoderLadder = loadEncoderLadder(from / encoderFile, spec->computeUnits, models.encoder, loader);
    }
  }
  if (!models.encoderLadder.empty()) {
    std::string line = "Encoder ladder: ";
    for (std::size_t i = 0; i < models.encoderLadder.size(); ++i) {
      if (i) line += ", ";
      line += secondsText(models.encoderLadder[i].seconds) + " s";
    }
    AsrModels::logger().info(line);
  }

  const std::string decoderFile = asrModelFiles::decoder(version);
  models.decoder = group(repo, decoderFile, config.computeUnits, variant);
  if (!models.decoder) throw AsrModelsError::loadingFailed("Failed to load decoder model");
  const std::string jointFile = asrModelFiles::joint(version);
  models.joint = group(repo, jointFile, config.computeUnits, variant);
  if (!models.joint) {
    const std::string suffix = asrModelVersion::isV3Family(version)
                                   ? " (required for v3; delete the models directory to force a fresh download)"
                                   : "";
    throw AsrModelsError::loadingFailed("Failed to load joint model " + jointFile + suffix);
  }
  AsrModels::logger().info("Loaded " + jointFile);

  if (asrModelVersion::hasFusedEncoder(version)) {
    // The CTC head is optional. A copy in the version's own folder is tried first, then the
    // separate CTC repository; if both fail, the log has a warning and ctcHead stays null, so
    // users must check it.
    const fs::path local = modelsRoot / folderName(repo) / ModelNames::ASR::ctcHeadFile;
    std::error_code ec;
    if (fs::exists(local, ec)) {
      try {
        ml::ModelConfiguration ctcConfig;
        ctcConfig.computeUnits = config.computeUnits;
        models.ctcHead = loader.load(local, ctcConfig);
        AsrModels::logger().info("[Beta] Loaded CTC head model from local directory");
      } catch (const std::exception&) {
        AsrModels::logger().warning("CTC head model found but failed to load: " + local.string());
      }
    }
    if (!models.ctcHead) {
      try {
        models.ctcHead = group(Repo::parakeetCtc110m, std::string(ModelNames::ASR::ctcHeadFile), config.computeUnits,
                               std::nullopt);
        if (models.ctcHead) AsrModels::logger().info("[Beta] Loaded CTC head model from HF repo");
      } catch (const std::exception& error) {
        AsrModels::logger().warning(std::string("CTC head model not available: ") + error.what());
      }
    }
  }
  // Read last, so a vocabulary that can't be read still fails the whole load after the models are
  // in memory.
  models.vocabulary = loadVocabulary(from, version);
  AsrModels::logger().info("Successfully loaded all ASR models with optimized compute units");
  return models;
}

}  // namespace sonwick
