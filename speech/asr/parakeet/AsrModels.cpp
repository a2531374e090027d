/*
 * Finds, downloads and loads the files that make up one recognition model, plus its vocabulary.
 * The asrModelFiles helpers turn a version and encoder precision into file names, and both the
 * cache check and the loading steps use them, so the two must stay in agreement. The download path
 * trusts a cached folder only when its revision marker matches and the required files are present;
 * otherwise it goes through ModelHub file by file and then makes sure the vocabulary is there.
 * Loading from a local folder skips the hub and checks the vocabulary before any model is loaded.
 * Failures surface as AsrModelsError where this code detects them itself.
 */
#include "speech/asr/parakeet/AsrModels.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/ModelRegistry.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {
namespace fs = std::filesystem;
namespace ml = quillory::ml;

namespace {

// Returns nothing when the file can't be opened or a read fails, so callers can tell that apart
// from an empty file, which gives an empty string.
std::optional<std::string> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream data;
  data << in.rdbuf();
  // Only the input stream is checked. Inserting an empty buffer sets the fail bit on the output
  // stream, so testing that one would turn an empty file into an error.
  if (in.bad()) return std::nullopt;
  return data.str();
}

// Whether the cached repository folder holds the revision the version asks for.
bool cacheIsCurrent(const fs::path& repoFolder, const std::string& effectiveRevision) {
  const auto marker = readFile(repoFolder / std::string(ModelHub::revisionMarkerName));
  // A folder without a marker counts as current only when the wanted revision is "main"; a pinned
  // revision can't be confirmed without one.
  if (!marker) return effectiveRevision == "main";
  // A marker that changes under UTF-8 clean-up holds malformed bytes and is treated as a mismatch.
  if (quillory::text::sanitizedUtf8(*marker) != *marker) return false;
  return quillory::text::trimmed(*marker) == effectiveRevision;
}

// Parses a whole key as a decimal integer: "+12" gives 12, while "12a", "+" and an empty key give
// nothing. The plus sign is removed by hand because std::from_chars does not accept one.
std::optional<int> decimalKey(std::string_view key) {
  if (key.starts_with('+')) key.remove_prefix(1);
  if (key.empty()) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
  if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
  // Parsing in 64 bits and then checking the range rejects a key such as "3000000000" instead of
  // letting the cast wrap it.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

const AppLogger& AsrModels::logger() {
  static const AppLogger instance("AsrModels");
  return instance;
}

std::string asrModelFiles::preprocessor() { return std::string(ModelNames::ASR::preprocessorFile); }

// An empty name means the version has no separate encoder file, so callers must skip the encoder
// step for tdtCtc110m. Precision changes the name for v3 only.
std::string asrModelFiles::encoder(AsrModelVersion version, ParakeetEncoderPrecision precision) {
  if (version == AsrModelVersion::tdtCtc110m) return {};
  if (version == AsrModelVersion::v3) return parakeetEncoderPrecision::encoderFileName(precision);
  return std::string(ModelNames::ASR::encoderFile);
}

std::string asrModelFiles::decoder(AsrModelVersion version) {
  return std::string(version == AsrModelVersion::tdtJa ? ModelNames::TDTJa::decoderFile : ModelNames::ASR::decoderFile);
}

std::string asrModelFiles::joint(AsrModelVersion version) {
  if (version == AsrModelVersion::v2 || version == AsrModelVersion::tdtCtc110m) {
    return std::string(ModelNames::ASR::jointFile);
  }
  if (version == AsrModelVersion::tdtJa) return std::string(ModelNames::TDTJa::jointFile);
  return std::string(ModelNames::ASR::jointV3File);
}

std::string asrModelFiles::vocabulary(AsrModelVersion version) {
  return std::string(version == AsrModelVersion::tdtJa ? ModelNames::TDTJa::vocabularyFile
                                                       : ModelNames::ASR::vocabularyFile);
}

// Only v3 has a variant, matching encoder(), where v3 alone picks its file by precision.
std::optional<std::string> asrModelFiles::variant(AsrModelVersion version, ParakeetEncoderPrecision precision) {
  if (version != AsrModelVersion::v3) return std::nullopt;
  return parakeetEncoderPrecision::rawValue(precision);
}

const std::set<std::string>& AsrModels::requiredModelNames() { return ModelNames::ASR::requiredModels(); }

// The default branch serves the v3 relatives: redux, ultra, zevizi2, zevizi25, ziza3 and
// ziza3Clean. They share one fixed encoder name and the v3 joint, so precision has no effect on
// them.
std::set<std::string> AsrModels::requiredFiles(AsrModelVersion version, ParakeetEncoderPrecision precision) {
  switch (version) {
    case AsrModelVersion::v2: return ModelNames::ASR::requiredModels();
    case AsrModelVersion::v3: return ModelNames::ASR::requiredModelsV3(precision);
    case AsrModelVersion::tdtCtc110m: return ModelNames::ASR::requiredModelsFused();
    case AsrModelVersion::tdtJa: return ModelNames::TDTJa::requiredModels();
    default:
      return {asrModelFiles::preprocessor(), std::string(ModelNames::ASR::encoderFile),
              std::string(ModelNames::ASR::decoderFile), std::string(ModelNames::ASR::jointV3File)};
  }
}

fs::path AsrModels::defaultCacheDirectory(AsrModelVersion version) {
  return ModelHub::defaultModelsDirectory(asrModelVersion::repo(version));
}

ml::ModelConfiguration AsrModels::defaultConfiguration() {
  ml::ModelConfiguration c;
  c.allowLowPrecisionAccumulationOnGPU = true;
  c.computeUnits = ComputeUnits::cpuAndNeuralEngine;
  return c;
}

ml::ModelConfiguration AsrModels::optimizedConfiguration(bool enableFP16) {
  ml::ModelConfiguration c;
  // The mere presence of the CI variable selects the CPU, whatever its value.
  c.computeUnits = std::getenv("CI") ? ComputeUnits::cpuOnly : ComputeUnits::cpuAndNeuralEngine;
  c.allowLowPrecisionAccumulationOnGPU = enableFP16;
  return c;
}

ml::PredictionOptions AsrModels::optimizedPredictionOptions() { return {}; }

// Versions other than zevizi25 take the request, or the default when there is none. For zevizi25 a
// default of cpuAndNeuralEngine with no request becomes cpuAndGPU, a cpuOnly default stays, and an
// explicit request for anything else throws. Feeding a result back in as the request returns it
// unchanged, which downloadAndLoad depends on.
ComputeUnits AsrModels::resolveEncoderComputeUnits(AsrModelVersion version, ComputeUnits defaultUnits,
                                                   std::optional<ComputeUnits> requested) {
  if (version != AsrModelVersion::zevizi25) return requested.value_or(defaultUnits);
  const ComputeUnits units =
      requested.value_or(defaultUnits == ComputeUnits::cpuOnly ? ComputeUnits::cpuOnly : ComputeUnits::cpuAndGPU);
  if (units != ComputeUnits::cpuOnly && units != ComputeUnits::cpuAndGPU) {
    throw AsrModelsError::loadingFailed(
        "Vazuva-2.5 supports the GPU encoder or CPU-only diagnostics; ANE encoder parity is not validated. Use "
        "encoderComputeUnits: .cpuAndGPU.");
  }
  return units;
}

std::shared_ptr<ml::Model> AsrModels::loadModelFile(const std::string& name, const fs::path& folder, ComputeUnits units,
                                                    const ml::ModelConfiguration& base, const Loader& loader) {
  const fs::path location = folder / name;
  std::error_code ec;
  // The error_code overload keeps a failing lookup from throwing a filesystem error; it is
  // reported as a missing model too.
  if (!fs::exists(location, ec)) throw AsrModelsError::modelNotFound(name, location);
  // The configuration is built afresh, so only the two fields copied below carry over from base. A
  // new setting meant to reach the models has to be copied here as well.
  ml::ModelConfiguration config;
  config.computeUnits = units;
  config.allowLowPrecisionAccumulationOnGPU = base.allowLowPrecisionAccumulationOnGPU;
  config.intraOpThreads = base.intraOpThreads;
  return loader.load(location, config);
}

// Accepts two layouts. In an array the position is the token ID, so ["a","b"] gives 0 and 1; in an
// object the key is the ID, so {"5":"a"} gives 5. A non-string token in either one fails the whole
// load.
Vocabulary AsrModels::loadVocabulary(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    AsrModels::logger().warning("Vocabulary file not found at " + file.string() +
                     ". Please ensure the vocab file is downloaded with the models.");
    throw AsrModelsError::modelNotFound(file.filename().string(), file);
  }
  Vocabulary vocabulary;
  try {
    const auto bytes = readFile(file);
    if (!bytes) throw std::runtime_error("The file could not be read.");
    const auto parsed = quillory::json::parse(*bytes);
    if (!parsed) throw std::runtime_error("The file is no JSON, or nests too deep.");
    const auto& json = *parsed;
    if (json.is_array()) {
      int id = 0;
      for (const auto& item : json) {
        if (!item.is_string()) throw AsrModelsError::loadingFailed("Vocabulary file has unexpected format");
        vocabulary[id++] = item.get<std::string>();
      }
    } else if (json.is_object()) {
      for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) throw AsrModelsError::loadingFailed("Vocabulary file has unexpected format");
        // Keys that are not decimal integers are skipped without an error, so the result can hold
        // fewer entries than the file.
        if (auto id = decimalKey(key)) vocabulary[*id] = value.get<std::string>();
      }
    } else {
      throw AsrModelsError::loadingFailed("Vocabulary file has unexpected format");
    }
  } catch (const AsrModelsError&) {
    // Passed on untouched so that the specific message isn't replaced by the general parsing error
    // below.
    throw;
  } catch (const std::exception& error) {
    AsrModels::logger().error("Failed to load or parse vocabulary file at " + file.string() + ": " + error.what());
    throw AsrModelsError::loadingFailed("Vocabulary parsing failed");
  }
  AsrModels::logger().info("Loaded vocabulary with " + std::to_string(vocabulary.size()) + " tokens from " + file.string());
  return vocabulary;
}

// Only the parent of the given folder counts; its last component is replaced by the repository's
// folder name. Given "models/custom", the file is looked up in the repository folder beside
// "custom".
Vocabulary AsrModels::loadVocabulary(const fs::path& folder, AsrModelVersion version) {
  return loadVocabulary(folder.parent_path() / folderName(asrModelVersion::repo(version)) /
                        asrModelFiles::vocabulary(version));
}

bool AsrModels::modelsExist(const fs::path& folder, AsrModelVersion version, ParakeetEncoderPrecision precision) {
  std::set<std::string> required = requiredFiles(version, precision);
  // The vocabulary is not assumed to be in the required model set, so it is added here; without it
  // a folder lacking one could pass as complete.
  required.insert(asrModelFiles::vocabulary(version));
  const fs::path repoFolder = folder.parent_path() / folderName(asrModelVersion::repo(version));
  return ModelHub::missingOrIncompleteModels(required, repoFolder).empty();
}

// A path that names no known version is checked as v3 with the int8 encoder.
bool AsrModels::modelsExist(const fs::path& folder) {
  return modelsExist(folder, asrModelVersion::inferred(folder).value_or(AsrModelVersion::v3),
                     ParakeetEncoderPrecision::int8);
}

bool AsrModels::isModelValid(AsrModelVersion version, ParakeetEncoderPrecision precision) {
  return modelsExist(defaultCacheDirectory(version), version, precision);
}

// Returns the folder it was asked for, or the version's default, even though the files are stored
// under the repository's folder name next to it.
fs::path AsrModels::download(const std::optional<fs::path>& target, bool force, AsrModelVersion version,
                             ParakeetEncoderPrecision precision, std::optional<ComputeUnits> encoderComputeUnits,
                             const ProgressHandler& progressHandler, std::stop_token stop, const Loader& loader) {
  const fs::path folder = target.value_or(defaultCacheDirectory(version));
  AsrModels::logger().info("Downloading ASR models to: " + folder.string());
  const fs::path modelsRoot = folder.parent_path();
  const Repo repo = asrModelVersion::repo(version);
  const auto variant = asrModelFiles::variant(version, precision);
  const std::string revision = ModelRegistry::effectiveRevision(remotePath(repo), sonwick::revision(repo));
  const fs::path repoFolder = modelsRoot / folderName(repo);
  // Evaluated before any deletion below. A stale marker rules out the early return even when the
  // needed files are all there.
  const bool current = cacheIsCurrent(repoFolder, revision);

  if (force) {
    std::error_code ec;
    if (fs::exists(folder, ec)) fs::remove_all(folder);
  } else if (current && modelsExist(folder, version, precision)) {
    AsrModels::logger().info("ASR models already present at: " + folder.string());
    return folder;
  }

  const ComputeUnits defaultUnits = defaultConfiguration().computeUnits;
  std::vector<std::pair<std::string, ComputeUnits>> files;
  // The preprocessor runs on the CPU, except for tdtCtc110m, which has no encoder file of its own
  // and gets the default units here.
  files.emplace_back(asrModelFiles::preprocessor(),
                     version == AsrModelVersion::tdtCtc110m ? defaultUnits : ComputeUnits::cpuOnly);
  if (version != AsrModelVersion::tdtCtc110m) {
    files.emplace_back(asrModelFiles::encoder(version, precision),
                       resolveEncoderComputeUnits(version, defaultUnits, encoderComputeUnits));
  }
  files.emplace_back(asrModelFiles::decoder(version), defaultUnits);
  files.emplace_back(asrModelFiles::joint(version), defaultUnits);
  // The hub is called once per file because a call takes a single compute-unit setting and the
  // files differ in theirs. The returned models are not kept; the caller loads them again from the
  // folder.
  for (const auto& [name, units] : files) {
    ModelHub::loadModels(repo, {name}, modelsRoot, units, variant, DownloadConfig::defaults(), progressHandler, stop,
                         loader);
  }
  ensureVocabulary(modelsRoot, version, stop);
  AsrModels::logger().info("Successfully downloaded ASR models");
  return folder;
}

// Does nothing when the file already exists, so it can follow each download at little cost. Only
// existence is tested, not content.
void AsrModels::ensureVocabulary(const fs::path& modelsRoot, AsrModelVersion version, std::stop_token stop) {
  const Repo repo = asrModelVersion::repo(version);
  const std::string name = asrModelFiles::vocabulary(version);
  const fs::path location = modelsRoot / folderName(repo) / name;
  std::error_code ec;
  if (fs::exists(location, ec)) return;
  AsrModels::logger().info("Vocabulary " + name + " missing after model download; fetching directly");
  const std::string revision = ModelRegistry::effectiveRevision(remotePath(repo), sonwick::revision(repo));
  // The URL uses the effective repository and revision from the registry, the same revision rule
  // download() applies to the cache, so vocabulary and models come from matching sources.
  const std::string url = ModelRegistry::resolveModel(ModelRegistry::effectiveRepo(remotePath(repo)), name, revision);
  const std::string data = ModelHub::fetchFile(url, name, 4, 1.0, stop);
  ModelHub::createFolders(location.parent_path());
  // Written atomically because a half-written file left by an interruption would satisfy the
  // existence check above on the next run.
  quillory::files::writeAtomically(location, data);
  AsrModels::logger().info("Downloaded vocabulary " + name + " (" + std::to_string(data.size() / 1024) + " KB)");
}

AsrModels AsrModels::downloadAndLoad(const std::optional<fs::path>& target,
                                     std::optional<ml::ModelConfiguration> configuration, AsrModelVersion version,
                                     ParakeetEncoderPrecision precision, std::optional<ComputeUnits> encoderComputeUnits,
                                     const ProgressHandler& progressHandler, std::stop_token stop,
                                     const Loader& loader) {
  const ml::ModelConfiguration config = configuration.value_or(defaultConfiguration());
  // Resolved before the download, so an unsupported encoder choice throws before anything is
  // fetched. The resolved value then goes to both steps, which keeps them on the same units.
  const ComputeUnits encoderUnits = resolveEncoderComputeUnits(version, config.computeUnits, encoderComputeUnits);
  const fs::path folder = download(target, false, version, precision, encoderUnits, progressHandler, stop, loader);
  return load(folder, configuration, version, precision, encoderUnits, progressHandler, stop, loader);
}

// Takes no folder or precision: it uses the version's default directory and the int8 encoder. A
// caller that downloaded another v3 precision or a custom target needs a different entry point.
AsrModels AsrModels::loadFromCache(std::optional<ml::ModelConfiguration> configuration, AsrModelVersion version,
                                   std::optional<ComputeUnits> encoderComputeUnits,
                                   const ProgressHandler& progressHandler, std::stop_token stop, const Loader& loader) {
  return load(defaultCacheDirectory(version), std::move(configuration), version, ParakeetEncoderPrecision::int8,
              encoderComputeUnits, progressHandler, stop, loader);
}

// Fixed to v3 with the int8 encoder, whatever version the given folder's name suggests.
AsrModels AsrModels::loadWithAutoRecovery(const std::optional<fs::path>& from,
                                          std::optional<ml::ModelConfiguration> configuration,
                                          std::optional<ComputeUnits> encoderComputeUnits,
                                          const ProgressHandler& progressHandler, std::stop_token stop,
                                          const Loader& loader) {
  return load(from.value_or(ModelHub::defaultModelsDirectory(Repo::parakeetV3)), std::move(configuration),
              AsrModelVersion::v3, ParakeetEncoderPrecision::int8, encoderComputeUnits, progressHandler, stop, loader);
}

// Reads straight from the given folder, with no repository name swapped in and no download. A
// missing file other than the CTC head therefore ends in modelNotFound.
AsrModels AsrModels::loadLocal(const fs::path& folder, AsrModelVersion version,
                               std::optional<ml::ModelConfiguration> configuration, ParakeetEncoderPrecision precision,
                               std::optional<ComputeUnits> encoderComputeUnits, const Loader& loader) {
  const ml::ModelConfiguration base = configuration.value_or(defaultConfiguration());
  const ComputeUnits encoderUnits = resolveEncoderComputeUnits(version, base.computeUnits, encoderComputeUnits);
  // Loaded and checked ahead of the models, so a bad vocabulary fails before the costly loading
  // starts.
  Vocabulary vocabulary = loadVocabulary(folder / asrModelFiles::vocabulary(version));
  const int blank = asrModelVersion::blankId(version);
  bool complete = !vocabulary.empty();
  // Every ID from 0 up to the one before the blank must be present; the count alone proves
  // nothing, as keys may leave gaps. For v2 that means 0 to 1023, and a vocabulary missing only ID
  // 5 stops the loop there and is refused. IDs from the blank upwards are allowed but not
  // required.
  for (int id = 0; complete && id < blank; ++id) complete = vocabulary.contains(id);
  if (!complete) throw AsrModelsError::loadingFailed("Local vocabulary must contain every token before the blank ID");

  AsrModels models;
  if (version != AsrModelVersion::tdtCtc110m) {
    models.encoder = loadModelFile(asrModelFiles::encoder(version, precision), folder, encoderUnits, base, loader);
  }
  std::error_code ec;
  // The CTC head is optional. Its existence is tested first because loadModelFile throws for a
  // missing file.
  if (fs::exists(folder / ModelNames::ASR::ctcHeadFile, ec)) {
    models.ctcHead = loadModelFile(std::string(ModelNames::ASR::ctcHeadFile), folder, base.computeUnits, base, loader);
  }
  // The same unit choice as in download(), except that the units for tdtCtc110m come from the
  // caller's configuration when one is given.
  models.preprocessor = loadModelFile(asrModelFiles::preprocessor(), folder,
                                      version == AsrModelVersion::tdtCtc110m ? base.computeUnits : ComputeUnits::cpuOnly,
                                      base, loader);
  models.decoder = loadModelFile(asrModelFiles::decoder(version), folder, base.computeUnits, base, loader);
  models.joint = loadModelFile(asrModelFiles::joint(version), folder, base.computeUnits, base, loader);
  // Stores the configuration as given or defaulted, so its compute units can differ from those the
  // encoder and preprocessor were loaded with.
  models.configuration = base;
  models.vocabulary = std::move(vocabulary);
  models.version = version;
  return models;
}

}  // namespace sonwick
