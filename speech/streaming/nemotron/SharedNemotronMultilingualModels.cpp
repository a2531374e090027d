/*
 * Prepares model variants in a disk cache and turns a variant folder into one set of loaded
 * models. A download request first judges the cached folder by its contents, then reuses it,
 * repairs its vocabulary or fetches it, and installs the newer encoder last. Loading reads the
 * metadata first, since the tokenizer needs its blank and language-tag ids, then loads an encoder
 * and whichever step models exist. Vocabulary repair and encoder upgrade can fall back on cached
 * files when a download fails, but cancellation still reaches the caller.
 */
#include "speech/streaming/nemotron/SharedNemotronMultilingualModels.h"

#include <array>
#include <charconv>
#include <system_error>

#include "platform/errors/DomainError.h"
#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/ml/ModelState.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/RetryPolicy.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace names = ModelNames::NemotronMultilingualStreaming;

namespace {

// Built on first use, so it does not depend on the initialisation order of other statics.
const AppLogger& logger() {
  static const AppLogger value("NemotronMultilingualStreaming");
  return value;
}

constexpr std::string_view repositoryFolder = "nemotron-multilingual";
constexpr std::string_view compiledExtension = ".mlmodelc";
constexpr std::string_view packageExtension = ".mlpackage";
// The order matters: preloadShared passes the stages to NemotronSplitEncoder by index.
constexpr std::array<std::string_view, 3> splitEncoderModels = {"encoder_frontend.mlmodelc", "encoder_body_0_11.mlmodelc",
                                                                "encoder_body_12_23.mlmodelc"};

// Stricter than isPresent: a model folder that exists but is unfinished does not pass.
bool isComplete(const fs::path& folder, std::string_view compiledName) {
  return ModelHub::missingOrIncompleteModels({std::string(compiledName)}, folder).empty();
}

// Looks at the entry itself without following a link, so a link with a lost target still counts as
// present. An error reading the status counts as absent.
bool isPresent(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

std::string compiled(std::string_view asset) { return std::string(asset) + std::string(compiledExtension); }
std::string packaged(std::string_view asset) { return std::string(asset) + std::string(packageExtension); }

// Used both as the path in the repository and as the path below the cache root: "de" with 500
// gives "latin/500ms".
std::string variantName(const std::string& languageCode, int chunkMs) {
  return SharedNemotronMultilingualModels::languageDirectory(languageCode) + "/" + std::to_string(chunkMs) + "ms";
}

bool hasEncoderV2(int chunkMs) { return names::encoderV2ChunkMs().contains(chunkMs); }

// Which folders of the repository a variant download leaves out: every package, and the older
// encoder unless it is the one the variant needs.
std::function<bool(std::string_view)> variantFileRule(bool includeEncoder, int chunkMs) {
  // Worked out once and captured by value, so the returned rule holds no reference to this call.
  const bool fetchOlderEncoder = includeEncoder && !hasEncoderV2(chunkMs);
  return [fetchOlderEncoder](std::string_view path) {
    // True means leave out. Searching the whole path also drops the files inside a package folder.
    if (path.find(packageExtension) != std::string_view::npos) return true;
    if (fetchOlderEncoder) return false;
    // Compares whole path components, so "latin/500ms/encoder.mlmodelc/x" matches at its third
    // one, while a longer name that merely contains the encoder's name does not. After the last
    // component, start becomes size + 1 and ends the loop.
    for (std::size_t start = 0; start <= path.size();) {
      const auto slash = std::min(path.find('/', start), path.size());
      if (path.substr(start, slash - start) == names::encoderFile) return true;
      start = slash + 1;
    }
    return false;
  };
}

// The caller's handler moved to [offset, offset + 0.5]; the first stage passes on no "finished
// loading" event (a compiling phase without a name), which would read as the end of the whole.
ProgressHandler halfStage(const ProgressHandler& handler, double offset) {
  // An empty handler must stay empty; a wrapper around it would throw when called.
  if (!handler) return {};
  return [handler, offset](const DownloadProgress& p) {
    if (offset == 0 && p.phase.kind == DownloadPhase::Kind::compiling && p.phase.modelName.empty()) return;
    // With offset 0.5, a fraction of 0.4 is reported as 0.5 + 0.2 = 0.7.
    handler(DownloadProgress{offset + p.fractionCompleted * 0.5, p.phase});
  };
}

// Whether a cut-off download left the variant without something the loader reads: the
// vocabulary, a complete step model of some decode path, or a model folder that is unfinished.
bool lacksLoaderFiles(const fs::path& variant) {
  if (!ModelHub::missingFiles({std::string(names::tokenizer), std::string(names::metadata)}, variant).empty()) return true;
  std::set<std::string> models;
  std::error_code error;
  // The error-code forms keep a missing or unreadable folder from throwing; the loop stops and the
  // error then counts as lacking files, which leads to a download.
  for (fs::directory_iterator it(variant, error), end; !error && it != end; it.increment(error)) {
    const auto name = it->path().filename().string();
    if (name.ends_with(compiledExtension)) models.insert(name);
  }
  // Optional models are checked too: if a compiled folder is there at all, it has to be finished.
  if (error || !ModelHub::missingOrIncompleteModels(models, variant).empty()) return true;
  // Counts compiled models only, so step models present just as packages do not satisfy this
  // check, although loadStepModel could compile them.
  const bool bare = models.contains(compiled(names::decoder)) && models.contains(compiled(names::joint));
  return !bare && !models.contains("decoder_joint.mlmodelc") && !models.contains("decoder_joint_argmax.mlmodelc") &&
         !models.contains("decoder_joint_noencproj.mlmodelc");
}

void downloadVariantFolder(const std::string& variant, const fs::path& repository, bool includeEncoder, int chunkMs,
                           const ProgressHandler& progressHandler, std::stop_token stop) {
  ModelHub::downloadSubdirectory(Repo::nemotronMultilingual, variant, repository, DownloadConfig::defaults(),
                                 progressHandler, variantFileRule(includeEncoder, chunkMs), stop);
}

// Sets the vocabulary aside and fetches it anew; the old copy comes back when that fails.
void repairTokenizer(const std::string& variant, const fs::path& repository, bool includeEncoder, int chunkMs,
                     const ProgressHandler& progressHandler, std::stop_token stop) {
  const auto tokenizer = repository / variant / names::tokenizer;
  logger().warning("Cached tokenizer.json at " + tokenizer.string() +
                   " has a corrupt duplicate '<blank>' entry \xE2\x80\x94 re-downloading the fixed file");
  auto aside = tokenizer;
  // The aside name lies in the same folder, so both moves are plain renames within one file
  // system.
  aside += ".corrupt";
  std::error_code ignored;
  // Clears what an interrupted earlier repair may have left under this name.
  fs::remove_all(aside, ignored);
  // Moving the file away makes it missing, which is what gets it fetched again. If the rename
  // itself fails, the error leaves this function with the vocabulary still in place.
  fs::rename(tokenizer, aside);
  try {
    downloadVariantFolder(variant, repository, includeEncoder, chunkMs, progressHandler, stop);
    // A listing without the vocabulary would otherwise lose the only copy.
    if (!isPresent(tokenizer)) throw ASRError::processingFailed("The download brought no " + std::string(names::tokenizer));
  } catch (const std::exception&) {
    const auto error = std::current_exception();
    // The non-throwing form keeps a failed restore from hiding the download error.
    fs::rename(aside, tokenizer, ignored);
    logger().warning("Could not re-download tokenizer.json (" + quillory::describe(error) + "); keeping the cached copy");
    // Cancellation goes on to the caller, after the restore. Other failures return normally with
    // the old vocabulary, and the next downloadVariant call finds the same entry and tries again.
    if (RetryPolicy::isCancellation(error)) throw;
    return;
  }
  fs::remove_all(aside, ignored);
  logger().info("Repaired tokenizer.json for " + variant);
}

// Fetches "encoder-v2/<chunkMs>ms" into the variant and moves its encoder into place; a cached
// older encoder is kept when that fails.
void installEncoderV2(int chunkMs, const fs::path& variant, const ProgressHandler& progressHandler,
                      std::stop_token stop) {
  logger().info("Downloading " + std::string(names::encoderV2File) + " for " + std::to_string(chunkMs) + " ms...");
  try {
    const std::string sub = "encoder-v2/" + std::to_string(chunkMs) + "ms";
    // The variant folder serves as the download root, so the files arrive in its
    // "encoder-v2/<chunkMs>ms" subfolder and the final name is untouched until the download has
    // returned.
    ModelHub::downloadSubdirectory(Repo::nemotronMultilingual, sub, variant, DownloadConfig::defaults(),
                                   progressHandler, {}, stop);
    const auto target = variant / names::encoderV2File;
    // A folder cannot be renamed onto a non-empty one, so an unfinished encoder from before has to
    // go first.
    fs::remove_all(target);
    fs::rename(variant / sub / names::encoderV2File, target);
    std::error_code ignored;
    // The encoder is already in place, so a failed clean-up is ignored.
    fs::remove_all(variant / "encoder-v2", ignored);
  } catch (const std::exception&) {
    const auto error = std::current_exception();
    // Going on is possible only with a complete older encoder, which preloadShared then picks;
    // otherwise the variant would have no encoder to load.
    if (RetryPolicy::isCancellation(error) || !isComplete(variant, names::encoderFile)) throw;
    logger().warning("Could not download " + std::string(names::encoderV2File) + " (" + quillory::describe(error) +
                     "); keeping the cached " + std::string(names::encoderFile));
  }
}

// The model at `compiledName`, or its package compiled once.
std::shared_ptr<ml::Model> loadStepModel(const fs::path& folder, std::string_view asset,
                                         const ml::ModelConfiguration& configuration, const ml::ModelLoader& loader) {
  const auto compiledName = compiled(asset), packageName = packaged(asset);
  // Absence has to be tested first because resolveCompiledModel throws when neither form exists.
  // Null thus means "not installed", while a model that is there but fails to load raises an
  // error.
  if (!isPresent(folder / compiledName) && !isPresent(folder / packageName)) return nullptr;
  return loader.load(SharedNemotronMultilingualModels::resolveCompiledModel(folder, compiledName, packageName),
                     configuration);
}

bool parsesAsInteger(const std::string& key, std::int64_t& value) {
  std::string_view digits = key;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Takes digits only after one optional sign, so "", "+", " 7", "1a" and "+-5" are refused.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  // Parsed with the sign so that the most negative value fits.
  const std::string text = (negative ? "-" : "") + std::string(digits);
  // The "+" was dropped because from_chars does not accept one. A number beyond 64 bits, such as
  // "9223372036854775808", reports an error and gives false.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

NemotronMultilingualEncoder SharedNemotronMultilingualModels::encoder() const {
  if (splitEncoder) return NemotronMultilingualEncoder(splitEncoder);
  return NemotronMultilingualEncoder(encoderModel);
}

bool SharedNemotronMultilingualModels::hasDecodePath() const {
  // "decoder" and "joint" count only as a pair. The batched joint is not asked for, since it
  // completes no path by itself.
  return decoderJoint || decoderJointArgmax || decoderJointNoEncProj || (decoder && joint);
}

SharedNemotronMultilingualModels SharedNemotronMultilingualModels::preloadShared(
    const fs::path& variantFolder, const std::optional<ml::ModelConfiguration>& configuration,
    const std::optional<fs::path>& splitEncoderDirectory, const ml::ModelLoader& loader) {
  SharedNemotronMultilingualModels set;
  // Must come before the tokenizer, which is built with the blank id and the language-tag ids read
  // here.
  set.config = NemotronMultilingualStreamingConfig::from(variantFolder / names::metadata);
  set.tokenizer = std::make_shared<const NemotronMultilingualTokenizer>(
      readNemotronVocabulary(variantFolder / names::tokenizer, set.config.blankIdx, logger()), set.config.langTagTokenIds);
  set.modelDirectory = variantFolder;
  if (configuration) {
    set.mlConfiguration = *configuration;
  } else {
    set.mlConfiguration.computeUnits = ml::ComputeUnits::cpuAndNeuralEngine;
    set.mlConfiguration.allowLowPrecisionAccumulationOnGPU = true;
  }

  std::string encoderForm;
  if (splitEncoderDirectory) {
    std::array<std::shared_ptr<ml::Model>, 3> stages;
    for (std::size_t i = 0; i < stages.size(); ++i) {
      // Drops the extension so that loadStepModel can try both forms: "encoder_frontend" leads to
      // ".mlmodelc" or ".mlpackage".
      const auto asset = splitEncoderModels[i].substr(0, splitEncoderModels[i].size() - compiledExtension.size());
      stages[i] = loadStepModel(*splitEncoderDirectory, asset, set.mlConfiguration, loader);
      // Unlike the decoder's step models, no stage is optional, so a null here ends the load.
      if (!stages[i]) {
        throw ASRError::processingFailed("Could not find " + std::string(splitEncoderModels[i]) + " or " +
                                         packaged(asset) + " in " + splitEncoderDirectory->string());
      }
    }
    set.splitEncoder = std::make_shared<const NemotronSplitEncoder>(stages[0], stages[1], stages[2]);
    encoderForm = "split encoder";
  } else {
    // Tests completeness, not presence, so an unfinished newer encoder gives way to the older one.
    const bool v2 = isComplete(variantFolder, names::encoderV2File);
    const auto file = v2 ? names::encoderV2File : names::encoderFile;
    // The newer encoder was just found complete and loads directly; the older one may first have
    // to be compiled from its package.
    set.encoderModel = loader.load(
        v2 ? variantFolder / file : resolveCompiledModel(variantFolder, file, names::encoderPackage), set.mlConfiguration);
    // Taken from the loaded model's own description, not from its file name, so either encoder may
    // be stateful.
    set.encoderIsStateful = !ml::ModelState::declaredStates(set.encoderModel->description()).empty();
    encoderForm = std::string(v2 ? "encoder v2" : "encoder v1") + (set.encoderIsStateful ? ", stateful" : "");
  }

  // Each of these is null when its asset is absent; hasDecodePath then judges the combination.
  set.decoder = loadStepModel(variantFolder, names::decoder, set.mlConfiguration, loader);
  set.joint = loadStepModel(variantFolder, names::joint, set.mlConfiguration, loader);
  set.decoderJoint = loadStepModel(variantFolder, "decoder_joint", set.mlConfiguration, loader);
  set.decoderJointArgmax = loadStepModel(variantFolder, "decoder_joint_argmax", set.mlConfiguration, loader);
  set.decoderJointNoEncProj = loadStepModel(variantFolder, "decoder_joint_noencproj", set.mlConfiguration, loader);
  set.jointNoEncProjBatched = loadStepModel(variantFolder, "joint_noencproj_batched", set.mlConfiguration, loader);
  if (!set.hasDecodePath()) {
    throw ASRError::processingFailed("No decoder step models (decoder_joint, decoder_joint_argmax, "
                                     "decoder_joint_noencproj, or decoder and joint) in " + variantFolder.string());
  }
  logger().info("Loaded multilingual model set from " + variantFolder.string() + " (" + encoderForm + ", " +
                std::to_string(set.config.chunkMs) + " ms chunks)");
  return set;
}

SharedNemotronMultilingualModels SharedNemotronMultilingualModels::downloadAndPreloadShared(
    const std::string& languageCode, int chunkMs, const std::optional<fs::path>& to,
    const std::optional<ml::ModelConfiguration>& configuration, const ProgressHandler& progressHandler,
    std::stop_token stop, const ml::ModelLoader& loader) {
  // Fetches the encoder too, because the load that follows is given no split encoder and needs one
  // in the variant folder.
  const auto folder = downloadVariant(languageCode, chunkMs, to, true, progressHandler, stop);
  return preloadShared(folder, configuration, std::nullopt, loader);
}

fs::path SharedNemotronMultilingualModels::resolveCompiledModel(const fs::path& folder, std::string_view compiledName,
                                                               std::string_view packageName) {
  const auto compiledModel = folder / compiledName;
  if (isPresent(compiledModel)) return compiledModel;
  const auto package = folder / packageName;
  if (!isPresent(package)) {
    throw ASRError::processingFailed("Could not find " + std::string(compiledName) + " or " + std::string(packageName) +
                                     " in " + folder.string());
  }
  // The cached name comes from the package's stem, which may differ from compiledName, hence the
  // second look before compiling.
  auto cached = package;
  cached.replace_extension(compiledExtension);
  if (isPresent(cached)) return cached;

  logger().info("Compiling " + std::string(packageName) + " to .mlmodelc (first run only)...");
  const auto compiledPackage = ml::compileModel(package);
  // The compiled form is written beside the cache's final name and renamed into place, so an
  // interrupted copy is never taken for a compiled model.
  auto staging = cached;
  // This name does not end in ".mlmodelc", so lacksLoaderFiles ignores a leftover staging folder.
  staging += ".compiling";
  try {
    fs::remove_all(staging);
    fs::copy(compiledPackage, staging, fs::copy_options::recursive);
    // Permissions are narrowed before the rename, so the model does not appear under its final
    // name with wider access.
    for (const auto& entry : fs::recursive_directory_iterator(staging)) quillory::files::restrictToOwner(entry.path());
    quillory::files::restrictToOwner(staging);
    // Makes way for the rename should a folder have appeared here since the check above.
    fs::remove_all(cached);
    fs::rename(staging, cached);
  } catch (const std::exception&) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    logger().warning("Could not cache compiled model next to .mlpackage (" + quillory::describe(std::current_exception()) +
                     "); using temp path.");
    // Failing to cache is no reason to fail the load: the compiler's own output is used, and a
    // later call compiles again.
    return compiledPackage;
  }
  return cached;
}

std::string SharedNemotronMultilingualModels::languageDirectory(std::string_view languageCode) {
  const auto code = quillory::text::toLower(languageCode);
  // Only the beginning is compared, so "de-AT" and "FR" give "latin", while "ja" and an empty code
  // give "multilingual".
  for (std::string_view prefix : {"en", "es", "fr", "it", "pt", "de"}) {
    if (code.starts_with(prefix)) return "latin";
  }
  return "multilingual";
}

fs::path SharedNemotronMultilingualModels::downloadVariant(const std::string& languageCode, int chunkMs,
                                                          const std::optional<fs::path>& to, bool includeEncoder,
                                                          const ProgressHandler& progressHandler, std::stop_token stop) {
  const auto variant = variantName(languageCode, chunkMs);
  const auto repository = to.value_or(ModelHub::defaultModelsDirectory()) / repositoryFolder;
  const auto folder = repository / variant;
  const auto metadata = folder / names::metadata;

  // Both flags are read before anything is fetched, and at most one can be true. A missing newer
  // encoder is added at the end without refetching the folder, whereas a missing older one forces
  // the folder download.
  const bool upgradeNeeded = includeEncoder && hasEncoderV2(chunkMs) && !isComplete(folder, names::encoderV2File);
  const bool encoderMissing = includeEncoder && !hasEncoderV2(chunkMs) && !isComplete(folder, names::encoderFile);

  bool downloaded = false;
  if (isPresent(metadata) && !encoderMissing && !lacksLoaderFiles(folder)) {
    // Only a folder that was already cached is checked for the stray entry; a fresh download skips
    // this.
    if (tokenizerHasCorruptBlank(folder / names::tokenizer, metadata)) {
      repairTokenizer(variant, repository, includeEncoder, chunkMs, progressHandler, stop);
    } else {
      logger().info("Using cached multilingual variant at " + folder.string());
    }
  } else {
    logger().info("Downloading multilingual variant " + variant + " (" +
                  (includeEncoder ? ".mlmodelc only" : ".mlmodelc only, no encoder") + ")...");
    // When an encoder download follows, this stage reports 0 to 0.5 and the next 0.5 to 1;
    // otherwise it has the full range.
    downloadVariantFolder(variant, repository, includeEncoder, chunkMs,
                          upgradeNeeded ? halfStage(progressHandler, 0) : progressHandler, stop);
    downloaded = true;
  }
  // Comes last because it moves the encoder into the variant folder. If the folder was not
  // downloaded in this call, the encoder's progress runs from 0 to 1.
  if (upgradeNeeded) installEncoderV2(chunkMs, folder, downloaded ? halfStage(progressHandler, 0.5) : progressHandler, stop);
  return folder;
}

fs::path SharedNemotronMultilingualModels::downloadSplitEncoder(const std::optional<fs::path>& to,
                                                               const ProgressHandler& progressHandler,
                                                               std::stop_token stop) {
  static const std::string sub = "encoder-split/" + std::to_string(splitEncoderChunkMs) + "ms";
  const auto repository = to.value_or(ModelHub::defaultModelsDirectory()) / repositoryFolder;
  const auto folder = repository / sub;
  const std::set<std::string> models(splitEncoderModels.begin(), splitEncoderModels.end());
  // One unfinished stage is enough to request the subfolder, since preloadShared needs all three.
  if (!ModelHub::missingOrIncompleteModels(models, folder).empty()) {
    ModelHub::downloadSubdirectory(Repo::nemotronMultilingual, sub, repository, DownloadConfig::defaults(),
                                   progressHandler,
                                   [](std::string_view path) { return path.find(packageExtension) != std::string_view::npos; },
                                   stop);
  }
  return folder;
}

bool SharedNemotronMultilingualModels::tokenizerHasCorruptBlank(const fs::path& tokenizerFile,
                                                               const fs::path& metadataFile) {
  std::int64_t blankIdx = 0;
  try {
    blankIdx = NemotronMultilingualStreamingConfig::from(metadataFile).blankIdx;
  } catch (const std::exception&) {
    // Without the metadata's blank id there is nothing to compare with, and false leaves the
    // cached vocabulary alone.
    return false;
  }
  std::error_code error;
  const auto content = quillory::files::readFile(tokenizerFile, error);
  if (!content) return false;
  const auto json = quillory::json::parse(*content);
  if (!json || !json->is_object()) return false;
  bool corrupt = false;
  for (const auto& [key, value] : json->items()) {
    // A value that is not text means another layout, and the answer is false even after a stray
    // entry was seen. That is why the loop sets a flag instead of returning at the first find.
    if (!value.is_string()) return false;
    std::int64_t id = 0;
    // With a blank id of 1024, "7": "<blank>" sets the flag, "1024": "<blank>" does not, and a key
    // that is no integer is passed over.
    if (value.get_ref<const std::string&>() == "<blank>" && parsesAsInteger(key, id) && id != blankIdx) corrupt = true;
  }
  return corrupt;
}

}  // namespace sonwick
