/*
 * Obtains the two models of a CTC set, the mel front end and the encoder, together with the
 * vocabulary that maps token ids to pieces. One route goes through ModelHub, one model at a time
 * with progress and cancellation, and the other opens files already in a folder. Both end in the
 * same CtcModels value, and both throw when a model or the vocabulary cannot be had, so a caller
 * never receives a partly filled set. The front end is requested for the CPU only and the encoder
 * for CPU and Neural Engine.
 */
#include "speech/vocabulary/CtcModels.h"

#include <limits>

#include "platform/files/AtomicFile.h"
#include "platform/ml/ComputeUnitsName.h"
#include "platform/json/Json.h"
#include "speech/asr/parakeet/AsrModels.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/AppLogger.h"
#include "speech/vocabulary/ContextBiasingConstants.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

// A function-local static is built on first use, which C++ makes thread-safe, and is then shared
// by the free functions and the class methods.
const AppLogger& ctcLogger() {
  static const AppLogger instance("CtcModels");
  return instance;
}

// These names serve both as the request to ModelHub and as the key looked up in its result, and as
// paths relative to the folder in the direct route.
const std::string melFile(ModelNames::CTC::melSpectrogramPath);
const std::string encoderFile(ModelNames::CTC::audioEncoderPath);

// Hands one stage's progress on as a share of the whole: the front end fills 0 to 0.5, the
// encoder 0.5 to 1, and only the last stage's completion event reaches the caller.
ProgressHandler stageHandler(const ProgressHandler& progress, double offset, double scale, bool last) {
  // Without a caller's handler the result is empty too, so the wrapper below never calls an empty
  // function.
  if (!progress) return {};
  return [progress, offset, scale, last](const DownloadProgress& event) {
    // The first stage's completion event is a compiling event with no model name. Passed on, it
    // would tell the caller that everything is finished at the halfway point.
    if (!last && event.phase.kind == DownloadPhase::Kind::compiling && event.phase.modelName.empty()) return;
    // With offset 0.5 and scale 0.5, an encoder fraction of 0.5 is reported as 0.75.
    progress(DownloadProgress{offset + event.fractionCompleted * scale, event.phase});
  };
}

// Asks the hub for a single model, so that each stage can have its own compute units and its own
// progress range. Returns null when the hub's result lacks the name; load turns that into an
// error.
std::shared_ptr<ml::Model> loadStage(CtcModelVariant variant, const std::string& name, const fs::path& root,
                                     ml::ComputeUnits units, const ProgressHandler& progress, std::stop_token stop,
                                     const ml::ModelLoader& loader) {
  const auto loaded = ModelHub::loadModels(ctcModelVariant::repo(variant), {name}, root, units, std::nullopt,
                                           DownloadConfig::defaults(), progress, stop, loader);
  const auto it = loaded.find(name);
  return it == loaded.end() ? nullptr : it->second;
}

std::shared_ptr<ml::Model> loadDirectModel(const fs::path& folder, const std::string& file, const std::string& name,
                                           const ml::ModelConfiguration& config, const ml::ModelLoader& loader) {
  const fs::path location = folder / file;
  std::error_code error;
  // The error_code overload does not throw, so a path that cannot be examined is reported as
  // modelNotFound, just like an absent one.
  if (!fs::exists(location, error)) throw AsrModelsError::modelNotFound(name, location);
  std::shared_ptr<ml::Model> model;
  try {
    model = loader.load(location, config);
  } catch (const std::exception&) {
    ctcLogger().info("Direct load failed, attempting compilation...");
    // Second attempt, for a model that does not load as it stands: compile it and load the
    // compiled result. A failure here is not caught, so the caller sees this error and not the
    // first one.
    return loader.load(ml::compileModel(location), config);
  }
  ctcLogger().info("Loaded " + name + " directly from: " + location.string());
  return model;
}

}  // namespace

namespace ctcModelVariant {
// Must stay the exact inverse of fromRawValue, which matches whole strings with case and returns
// nullopt for the rest. The conditionals in this namespace treat every value other than ctc110m as
// ctc06b, so a new variant needs a change in each of these functions.
std::string rawValue(CtcModelVariant variant) { return variant == CtcModelVariant::ctc110m ? "ctc110m" : "ctc06b"; }
std::optional<CtcModelVariant> fromRawValue(std::string_view raw) {
  if (raw == "ctc110m") return CtcModelVariant::ctc110m;
  if (raw == "ctc06b") return CtcModelVariant::ctc06b;
  return std::nullopt;
}
std::string displayName(CtcModelVariant variant) {
  return variant == CtcModelVariant::ctc110m ? "Parakeet CTC 110M (hybrid)" : "Parakeet CTC 0.6B (pure)";
}
Repo repo(CtcModelVariant variant) {
  return variant == CtcModelVariant::ctc110m ? Repo::parakeetCtc110m : Repo::parakeetCtc06b;
}
const std::vector<CtcModelVariant>& allCases() {
  static const std::vector<CtcModelVariant> cases{CtcModelVariant::ctc110m, CtcModelVariant::ctc06b};
  return cases;
}
}  // namespace ctcModelVariant

// Used for the encoder, and stored as the configuration of the finished set. The front end takes
// melSpectrogramConfiguration instead.
ml::ModelConfiguration CtcModels::defaultConfiguration() {
  ml::ModelConfiguration config;
  config.computeUnits = ml::ComputeUnits::cpuAndNeuralEngine;
  config.allowLowPrecisionAccumulationOnGPU = true;
  return config;
}

ml::ModelConfiguration CtcModels::melSpectrogramConfiguration() {
  ml::ModelConfiguration config;
  config.computeUnits = ml::ComputeUnits::cpuOnly;
  config.allowLowPrecisionAccumulationOnGPU = true;
  return config;
}

fs::path CtcModels::defaultCacheDirectory(CtcModelVariant variant) {
  return ModelHub::defaultModelsDirectory(ctcModelVariant::repo(variant));
}

bool CtcModels::modelsExist(const fs::path& folder) {
  // The hub check takes a set, hence the copy. The folder counts as complete only when nothing is
  // reported missing or incomplete.
  const auto& required = ModelNames::CTC::requiredFiles();
  return ModelHub::missingOrIncompleteModels(std::set<std::string>(required.begin(), required.end()), folder).empty();
}

CtcModels CtcModels::downloadAndLoad(const std::optional<fs::path>& folder, CtcModelVariant variant,
                                     const ProgressHandler& progress, std::stop_token stop, const Loader& loader) {
  // value_or evaluates its argument first, so the default directory is worked out even when a
  // folder is given.
  return load(folder.value_or(defaultCacheDirectory(variant)), variant, progress, stop, loader);
}

CtcModels CtcModels::load(const fs::path& folder, CtcModelVariant variant, const ProgressHandler& progress,
                          std::stop_token stop, const Loader& loader) {
  ctcLogger().info("Loading CTC models (" + ctcModelVariant::displayName(variant) + ") from: " + folder.string());
  // The hub is given the parent directory and the repo, not the folder itself. For /models/x the
  // root is /models, and the set records /models plus the repo's folder name. Pass the folder
  // without a trailing slash, since parent_path would then strip only the slash.
  const fs::path root = folder.parent_path();
  const fs::path repository = root / folderName(ctcModelVariant::repo(variant));
  const auto config = defaultConfiguration();
  // The stages run one after the other, front end first, to match the progress ranges 0 to 0.5 and
  // 0.5 to 1. Swapping them would make the reported fraction run backwards.
  auto mel = loadStage(variant, melFile, root, melSpectrogramConfiguration().computeUnits,
                       stageHandler(progress, 0.0, 0.5, false), stop, loader);
  auto encoder = loadStage(variant, encoderFile, root, config.computeUnits, stageHandler(progress, 0.5, 0.5, true), stop,
                           loader);
  if (!mel || !encoder) throw AsrModelsError::loadingFailed("Failed to load CTC MelSpectrogram or AudioEncoder models");
  // The vocabulary is read from the folder as passed in, and only after both models have loaded,
  // so a bad vocab.json shows up last.
  CtcModels models{std::move(mel), std::move(encoder), config, loadVocabulary(folder), variant, repository};
  ctcLogger().info("Successfully loaded CTC models (" + ctcModelVariant::displayName(variant) + ") and vocabulary");
  return models;
}

// Never goes through ModelHub, so there is no progress or stop token, and the set records the
// given folder as its directory.
CtcModels CtcModels::loadDirect(const fs::path& folder, CtcModelVariant variant, const Loader& loader) {
  ctcLogger().info("Loading CTC models directly from: " + folder.string());
  const auto config = defaultConfiguration();
  auto mel = loadDirectModel(folder, melFile, std::string(ModelNames::CTC::melSpectrogram),
                             melSpectrogramConfiguration(), loader);
  auto encoder = loadDirectModel(folder, encoderFile, std::string(ModelNames::CTC::audioEncoder), config, loader);
  ctcLogger().info("CTC encoder loaded with computeUnits: " + ml::computeUnitsName(config.computeUnits) + " (MelSpectrogram: cpuOnly)");
  auto vocabulary = loadVocabulary(folder);
  // The size has to be read before the vocabulary is moved into the result below.
  ctcLogger().info("Successfully loaded CTC models directly (" + std::to_string(vocabulary.size()) + " vocab tokens)");
  return CtcModels{std::move(mel), std::move(encoder), config, std::move(vocabulary), variant, folder};
}

fs::path CtcModels::download(const std::optional<fs::path>& folder, CtcModelVariant variant, bool force,
                             const ProgressHandler& progress, std::stop_token stop, const Loader& loader) {
  const fs::path target = folder.value_or(defaultCacheDirectory(variant));
  ctcLogger().info("Preparing CTC models (" + ctcModelVariant::displayName(variant) + ") at: " + target.string());
  const fs::path root = target.parent_path();
  if (force) {
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link is found and removed as well.
    // For a link, remove_all deletes the link and not what it points to.
    if (fs::exists(fs::symlink_status(target, error))) fs::remove_all(target);  // throws on failure
  } else if (modelsExist(target)) {
    // This early return makes repeated calls cheap, but it sends no progress event, so a caller
    // cannot wait for a completion event to know that the download is done.
    ctcLogger().info("CTC models already present at: " + target.string());
    return target;
  }
  loadStage(variant, melFile, root, melSpectrogramConfiguration().computeUnits, stageHandler(progress, 0.0, 0.5, false),
            stop, loader);
  loadStage(variant, encoderFile, root, defaultConfiguration().computeUnits, stageHandler(progress, 0.5, 0.5, true),
            stop, loader);
  ctcLogger().info("Successfully downloaded CTC models (" + ctcModelVariant::displayName(variant) + ")");
  return target;
}

// Each kind of failure has its own exception: modelNotFound for an absent file, system_error for a
// failed read, DecodeError for invalid JSON and loadingFailed for JSON that yields no token.
std::unordered_map<int, std::string> CtcModels::loadVocabulary(const fs::path& folder) {
  const fs::path file = folder / std::string(ModelNames::CTC::vocabularyPath);
  std::error_code error;
  if (!fs::exists(file, error)) throw AsrModelsError::modelNotFound("vocab.json", file);
  const auto content = quillory::files::readFile(file, error);
  if (!content) throw std::system_error(error, "vocab.json could not be read at " + file.string());
  const auto parsed = quillory::json::parse(*content);
  if (!parsed) throw quillory::json::DecodeError("vocab.json is not valid JSON: " + file.string());

  std::unordered_map<int, std::string> vocabulary;
  // The file is taken as a whole or not at all. An array, or an object with a single value that is
  // not a string, such as {"0": "a", "1": 2}, leaves the map empty and ends in the error below.
  bool allStrings = parsed->is_object();
  if (allStrings) {
    for (const auto& [name, piece] : parsed->items()) allStrings = allStrings && piece.is_string();
  }
  if (allStrings) {
    for (const auto& [name, piece] : parsed->items()) {
      const auto id = ContextBiasingConstants::parseInt(name);
      // Names that are not integers, or do not fit an int, are skipped one by one: {"0": "a", "x":
      // "b"} gives one token. The range check must come before the cast, which would otherwise
      // change the id.
      if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max()) continue;
      vocabulary[static_cast<int>(*id)] = piece.get<std::string>();
    }
  }
  ctcLogger().info("Loaded CTC vocabulary with " + std::to_string(vocabulary.size()) + " tokens from " + file.string());
  // An empty JSON object passes the string check, so this is also what stops it.
  if (vocabulary.empty()) {
    throw AsrModelsError::loadingFailed("vocab.json at " + file.string() + " holds no token: it must map ids to pieces");
  }
  return vocabulary;
}

}  // namespace sonwick
