/*
 * Loads and hands out the models, output keys, constants and voices that one language pack needs
 * for speech. loadIfNeeded has to succeed first; it fetches the pack, loads it by one of two
 * routes depending on the placement, and publishes the results, which the accessors then return or
 * report as not loaded. The encoder for voice cloning is separate and loaded on request, and
 * cloning combines it with a projection read from disk when the shared encoder is in use. One
 * mutex guards the loaded state, and it stays held during downloads and loading, so other callers
 * wait meanwhile.
 */
#include "speech/tts/pockettts/PocketTtsModelStore.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/files/AtomicFile.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/ComputeUnits.h"
#include "speech/tts/pockettts/PocketTtsResourceDownloader.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace names = ModelNames::PocketTTS;

namespace {

// Uses the steady clock, so a change of the system time cannot distort the result. An elapsed
// 1.234 seconds becomes "1.23".
std::string secondsSince(std::chrono::steady_clock::time_point start) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return text;
}

// Works for whatever tests as true when filled, here shared pointers and optionals. It returns a
// reference to the caller's own field, so the accessors below copy from it while they still hold
// the lock.
template <class T>
const T& present(const T& value, const char* message) {
  if (!value) throw PocketTTSError::modelNotFound(message);
  return value;
}

// Both English variants go straight to the shared encoder when cloning; other languages first try
// one from their own pack.
bool isEnglish(PocketTtsLanguage language) {
  return language == PocketTtsLanguage::english || language == PocketTtsLanguage::english2026Apr;
}

}  // namespace

// What one load produces; assigned to the store as a whole once every step succeeded.
struct PocketTtsModelStore::Loaded {
  // The standard route fills the four models and the three sets of keys. The state route fills
  // only stateModels, mimiDecoder and mimiKeys, and the rest stay empty.
  ModelPtr conditioner, flowlmStep, flowDecoder, mimiDecoder;
  std::optional<PocketTtsStateModels> stateModels;
  std::optional<PocketTtsLayerKeys> condKeys, flowlmKeys;
  std::optional<PocketTtsMimiKeys> mimiKeys;
};

// Only records the choices; nothing is fetched or loaded before loadIfNeeded is called.
PocketTtsModelStore::PocketTtsModelStore(PocketTtsLanguage language, std::optional<fs::path> directory,
                                         PocketTtsPrecision precision, PocketTtsModelPlacement placement,
                                         PocketTtsComputeUnits computeUnits, const ml::ModelLoader& loader)
    : directory_(std::move(directory)),
      language_(language),
      precision_(precision),
      placement_(placement),
      computeUnits_(computeUnits),
      loader_(loader) {}

void PocketTtsModelStore::loadIfNeeded(std::stop_token stop) {
  std::lock_guard lock(mutex_);
  // Each route leaves its own mark of a finished load: the standard one sets condStepModel_, the
  // state one stateModelsStore_. Testing just one of them would load the other route again on each
  // call. A second caller waits at the lock and then returns here.
  if (condStepModel_ || stateModelsStore_) return;
  const fs::path pack =
      PocketTtsResourceDownloader::ensureModels(language_, directory_, precision_, placement_, {}, stop);
  // Set as soon as the pack is on disk and kept even if a later step throws, unlike the model
  // fields.
  languageRootDirectory_ = pack;
  logger_.info("Loading PocketTTS CoreML models (language=" + std::string(rawValue(language_)) +
               ", precision=" + (precision_ == PocketTtsPrecision::fp16 ? "fp16" : "int8") + ")...");
  Loaded loaded = placement_ == PocketTtsModelPlacement::aneState ? loadStatePipeline(pack) : loadStandard(pack);
  auto constants = std::make_shared<const PocketTtsConstantsBundle>(PocketTtsConstantsLoader::load(pack));
  logger_.info("PocketTTS constants loaded");

  // Models, keys and constants have all been loaded by now. A failure in any of those steps leaves
  // these fields untouched and both marks unset, so the next call tries again.
  condStepModel_ = loaded.conditioner;
  // One conditioner model serves both roles; the step and prefill fields share the same object and
  // the same keys.
  condPrefillModel_ = loaded.conditioner;
  flowlmStepModel_ = loaded.flowlmStep;
  flowDecoderModel_ = loaded.flowDecoder;
  mimiDecoderModel_ = loaded.mimiDecoder;
  stateModelsStore_ = loaded.stateModels;
  condLayerKeys_ = loaded.condKeys;
  condPrefillLayerKeys_ = loaded.condKeys;
  flowlmLayerKeys_ = loaded.flowlmKeys;
  mimiDecoderKeysCache_ = loaded.mimiKeys;
  constantsBundle_ = std::move(constants);
}

// The function name selects one entry point of a file that holds several. The standard route
// passes none; the state route loads its file twice with different names.
PocketTtsModelStore::ModelPtr PocketTtsModelStore::loadModel(const fs::path& location, ComputeUnits units,
                                                             std::optional<std::string> function) const {
  ml::ModelConfiguration configuration;
  configuration.computeUnits = units;
  configuration.functionName = std::move(function);
  return loader_.load(location, configuration);
}

PocketTtsModelStore::Loaded PocketTtsModelStore::loadStandard(const fs::path& pack) const {
  const bool ane = placement_ == PocketTtsModelPlacement::ane;
  const auto units = computeUnits_.resolvedUnits(ane);
  const auto started = std::chrono::steady_clock::now();
  const std::string conditionerFile(ane ? names::condPrefillAneFile : names::condPrefillFile);
  // In this method the precision matters for this file alone, and only outside the ane placement,
  // which has a single file name.
  const std::string flowlmFile = ane ? std::string(names::flowlmStepAneFile) : names::flowlmStepFile(precision_);
  Loaded loaded;
  const auto load = [&](const std::string& file, ComputeUnits choice) {
    auto model = loadModel(pack / file, choice);
    logger_.info("Loaded " + file + " (computeUnits=" + computeUnitsDescription(choice) + ")");
    return model;
  };
  loaded.conditioner = load(conditionerFile, units.conditioner);
  loaded.flowlmStep = load(flowlmFile, units.flowLM);
  loaded.flowDecoder = load(std::string(names::flowDecoderFusedFile), units.flowDecoder);
  loaded.mimiDecoder = load(std::string(names::mimiDecoderFile), units.mimiDecoder);

  const int layers = transformerLayers(language_);
  // With the ane placement the key names follow from the layer count alone. Otherwise they are
  // read from the loaded models, and discovery throws if the number of cache outputs does not
  // match the layer count, which fails the whole load.
  if (ane) {
    loaded.condKeys = PocketTtsLayerKeys::named(layers, false);
    loaded.flowlmKeys = PocketTtsLayerKeys::named(layers, true);
  } else {
    loaded.condKeys = PocketTtsLayerKeys::discover(*loaded.conditioner, layers, false, "cond_prefill");
    loaded.flowlmKeys = PocketTtsLayerKeys::discover(*loaded.flowlmStep, layers, true, "flowlm_step");
  }
  loaded.mimiKeys = PocketTtsMimiKeys::discover(*loaded.mimiDecoder);
  logger_.info("All PocketTTS models loaded in " + secondsSince(started) + "s");
  return loaded;
}

// Loads the route in which one file replaces the conditioner and the flow models. Since it yields
// no layer keys and no separate models for those, condStep, flowlmStep and their key accessors
// keep throwing after it, while mimiDecoder works as usual.
PocketTtsModelStore::Loaded PocketTtsModelStore::loadStatePipeline(const fs::path& pack) const {
  const auto started = std::chrono::steady_clock::now();
  // The flow LM's setting governs both functions of the state file; when unset, the CPU and Neural
  // Engine are used.
  const ComputeUnits units = computeUnits_.flowLM.value_or(ComputeUnits::cpuAndNeuralEngine);
  const fs::path stateFile = pack / names::pocketStateFile;
  Loaded loaded;
  loaded.stateModels = PocketTtsStateModels{loadModel(stateFile, units, "prefill"), loadModel(stateFile, units, "generate")};
  logger_.info("Loaded " + std::string(names::pocketStateFile) +
               " (functions: prefill, generate; computeUnits=" + computeUnitsDescription(units) + ")");
  const ComputeUnits mimiUnits = computeUnits_.mimiDecoder.value_or(ComputeUnits::cpuOnly);
  loaded.mimiDecoder = loadModel(pack / names::mimiDecoderFile, mimiUnits);
  loaded.mimiKeys = PocketTtsMimiKeys::discover(*loaded.mimiDecoder);
  logger_.info("Loaded " + std::string(names::mimiDecoderFile) + " (computeUnits=" +
               computeUnitsDescription(mimiUnits) + ")");
  logger_.info("PocketTTS state-pipeline models loaded in " + secondsSince(started) + "s");
  return loaded;
}

// The pointer is copied before the lock is released, and the caller's copy keeps the model alive.
// The model accessors below work the same way.
PocketTtsModelStore::ModelPtr PocketTtsModelStore::condStep() const {
  std::lock_guard lock(mutex_);
  return present(condStepModel_, "PocketTTS cond_step model not loaded");
}

PocketTtsModelStore::ModelPtr PocketTtsModelStore::condPrefill() const {
  std::lock_guard lock(mutex_);
  return present(condPrefillModel_, "PocketTTS cond_prefill model not loaded");
}

// Lets a caller ask without catching an exception; false before loading and also after the state
// route.
bool PocketTtsModelStore::hasCondPrefill() const {
  std::lock_guard lock(mutex_);
  return condPrefillModel_ != nullptr;
}

PocketTtsModelStore::ModelPtr PocketTtsModelStore::flowlmStep() const {
  std::lock_guard lock(mutex_);
  return present(flowlmStepModel_, "PocketTTS flowlm_step model not loaded");
}

PocketTtsModelStore::ModelPtr PocketTtsModelStore::flowDecoder() const {
  std::lock_guard lock(mutex_);
  return present(flowDecoderModel_, "PocketTTS flow_decoder model not loaded");
}

PocketTtsModelStore::ModelPtr PocketTtsModelStore::mimiDecoder() const {
  std::lock_guard lock(mutex_);
  return present(mimiDecoderModel_, "PocketTTS mimi_decoder model not loaded");
}

PocketTtsStateModels PocketTtsModelStore::stateModels() const {
  std::lock_guard lock(mutex_);
  return *present(stateModelsStore_, "PocketTTS state models not loaded");
}

// Returns a copy of the keys, so the caller can go on using them without the lock.
PocketTtsLayerKeys PocketTtsModelStore::condLayerKeys() const {
  std::lock_guard lock(mutex_);
  return *present(condLayerKeys_, "PocketTTS cond_step layer keys not discovered");
}

PocketTtsLayerKeys PocketTtsModelStore::condPrefillLayerKeys() const {
  std::lock_guard lock(mutex_);
  return *present(condPrefillLayerKeys_, "PocketTTS cond_step layer keys not discovered");
}

PocketTtsLayerKeys PocketTtsModelStore::flowlmLayerKeys() const {
  std::lock_guard lock(mutex_);
  return *present(flowlmLayerKeys_, "PocketTTS flowlm_step layer keys not discovered");
}

PocketTtsMimiKeys PocketTtsModelStore::mimiDecoderKeys() const {
  std::lock_guard lock(mutex_);
  return *present(mimiDecoderKeysCache_, "PocketTTS mimi_decoder keys not discovered");
}

// Shares the read-only bundle instead of copying it.
std::shared_ptr<const PocketTtsConstantsBundle> PocketTtsModelStore::constants() const {
  std::lock_guard lock(mutex_);
  return present(constantsBundle_, "PocketTTS constants not loaded");
}

fs::path PocketTtsModelStore::repoDir() const {
  std::lock_guard lock(mutex_);
  return *present(languageRootDirectory_, "PocketTTS repository not loaded");
}

// A cached voice is returned at once; otherwise the pack must be known. The lock is held during
// the fetch, so two requests for one voice fetch it once. If the fetch throws, nothing is cached
// and the next request tries again.
std::shared_ptr<const PocketTtsLoadedVoice> PocketTtsModelStore::loadedVoice(const std::string& voice,
                                                                            std::stop_token stop) {
  std::lock_guard lock(mutex_);
  if (const auto found = voiceCache_.find(voice); found != voiceCache_.end()) return found->second;
  const fs::path root = *present(languageRootDirectory_, "PocketTTS repository not loaded");
  auto loaded =
      std::make_shared<const PocketTtsLoadedVoice>(PocketTtsResourceDownloader::ensureVoice(voice, language_, root, stop));
  voiceCache_.emplace(voice, loaded);
  return loaded;
}

PocketTtsVoiceData PocketTtsModelStore::voiceData(const std::string& voice, std::stop_token stop) {
  return loadedVoice(voice, stop)->data();
}

void PocketTtsModelStore::loadMimiEncoderIfNeeded(std::stop_token stop) {
  std::lock_guard lock(mutex_);
  if (mimiEncoderModel_) return;
  const ComputeUnits units = computeUnits_.mimiEncoder.value_or(ComputeUnits::cpuAndGPU);
  if (!isEnglish(language_)) {
    // An empty result is not an error here: control falls through to the shared encoder below.
    if (const auto local = PocketTtsResourceDownloader::ensurePackMimiEncoder(language_, directory_, stop)) {
      logger_.info("Loading pack-local Mimi encoder (" + std::string(rawValue(language_)) + ")...");
      const auto started = std::chrono::steady_clock::now();
      mimiEncoderModel_ = loadModel(*local, units);
      // Set only after the load succeeded, together with the model it describes, because
      // cloneLocked relies on this flag to decide whether a projection is needed.
      mimiEncoderIsPackLocal_ = true;
      logger_.info("Mimi encoder loaded in " + secondsSince(started) + "s");
      return;
    }
  }
  const fs::path shared = PocketTtsResourceDownloader::ensureMimiEncoder(directory_, stop);
  logger_.info("Loading Mimi encoder for voice cloning...");
  const auto started = std::chrono::steady_clock::now();
  mimiEncoderModel_ = loadModel(shared, units);
  mimiEncoderIsPackLocal_ = false;
  logger_.info("Mimi encoder loaded in " + secondsSince(started) + "s");
}

PocketTtsModelStore::ModelPtr PocketTtsModelStore::mimiEncoder() const {
  std::lock_guard lock(mutex_);
  return present(mimiEncoderModel_, "Mimi encoder not loaded. Call loadMimiEncoderIfNeeded() first.");
}

// Looks only at the disk and downloads nothing, so it can be true while mimiEncoder still throws.
// Before the pack folder is known the answer is no.
bool PocketTtsModelStore::isMimiEncoderAvailable() const {
  std::lock_guard lock(mutex_);
  if (!languageRootDirectory_) return false;
  std::error_code error;
  if (fs::exists(*languageRootDirectory_ / names::mimiEncoderV3File, error)) return true;
  // The shared encoder lies two folders above the pack: for a pack at root/a/b this looks in root.
  // A failed check counts as absent.
  return fs::exists(languageRootDirectory_->parent_path().parent_path() / names::mimiEncoderFile, error);
}

PocketTtsVoiceData PocketTtsModelStore::cloneVoice(const fs::path& recording) {
  {
    // Checked before the recording is read, so a missing encoder is reported without that work.
    // The lock is then released while the audio loads, and cloneLocked checks again once it is
    // held anew.
    std::lock_guard lock(mutex_);
    present(mimiEncoderModel_, "Mimi encoder not loaded. Call loadMimiEncoderIfNeeded() first.");
  }
  const auto samples = PocketTtsVoiceCloner::loadAudio(recording);
  std::lock_guard lock(mutex_);
  return cloneLocked(samples);
}

PocketTtsVoiceData PocketTtsModelStore::cloneVoice(std::span<const float> samples) {
  std::lock_guard lock(mutex_);
  return cloneLocked(samples);
}

// Expects mutex_ to be held by the caller, as does speakerProjectionLocked, which it calls
// directly instead of the locking loadSpeakerProjection.
PocketTtsVoiceData PocketTtsModelStore::cloneLocked(std::span<const float> samples) {
  const auto encoder = present(mimiEncoderModel_, "Mimi encoder not loaded. Call loadMimiEncoderIfNeeded() first.");
  // An encoder from the pack is used without a projection. With the shared one the projection may
  // still be missing, and cloning then goes ahead with a null pointer.
  const auto projection = mimiEncoderIsPackLocal_ ? std::nullopt : speakerProjectionLocked();
  return PocketTtsVoiceCloner::cloneVoice(samples, *encoder, projection ? &*projection : nullptr);
}

std::optional<PocketTtsVoiceCloner::SpeakerProjection> PocketTtsModelStore::loadSpeakerProjection() {
  std::lock_guard lock(mutex_);
  return speakerProjectionLocked();
}

std::optional<PocketTtsVoiceCloner::SpeakerProjection> PocketTtsModelStore::speakerProjectionLocked() {
  // Only a complete pair of matrices is cached. After a miss the files are looked for again on the
  // next call, so ones that arrive later are picked up.
  if (speakerProjectionCache_) return speakerProjectionCache_;
  if (!languageRootDirectory_) return std::nullopt;
  constexpr std::size_t count = PocketTtsVoiceCloner::SpeakerProjection::matrixValues;
  const fs::path root = languageRootDirectory_->parent_path().parent_path();
  // Both matrices are needed: the first is shared by all packs under the root, the second belongs
  // to this pack. If either is unusable, neither is kept.
  if (auto pinv = readProjectionFile(root / names::encoderRecoverPinvFile, count, logger_)) {
    if (auto proj = readProjectionFile(*languageRootDirectory_ / names::constantsBinDir / names::speakerProjWeightFile,
                                       count, logger_)) {
      speakerProjectionCache_ = PocketTtsVoiceCloner::SpeakerProjection{std::move(*pinv), std::move(*proj)};
      return speakerProjectionCache_;
    }
  }
  const std::string raw(rawValue(language_));
  // This variant returns empty without a warning; the others get a message below that depends on
  // language and layer count.
  if (language_ == PocketTtsLanguage::english2026Apr) return std::nullopt;
  if (!isEnglish(language_) && transformerLayers(language_) == 6) {
    logger_.warning("PocketTTS live voice cloning for the " + raw + " (6-layer) pack requires the pack-local " +
                    std::string(names::mimiEncoderV3File) +
                    ", which is unavailable — the shared-encoder fallback produces garbled/truncated output for this "
                    "pack. Retry once the encoder can be downloaded, or use the 24-layer variant (" +
                    raw + "_24l) (#793).");
  } else {
    logger_.warning("PocketTTS speaker projection assets missing for " + raw +
                    " (need encoder_recover_pinv.bin at repo root and speaker_proj_weight.bin in constants_bin). Live "
                    "voice cloning will not place the voice correctly until they are available (#793).");
  }
  return std::nullopt;
}

// A missing file gives an empty result silently, while one of the wrong size is also logged. The
// bytes are copied as they are, so the file must hold floats in the machine's own byte order.
std::optional<std::vector<float>> PocketTtsModelStore::readProjectionFile(const fs::path& file, std::size_t count,
                                                                          const AppLogger& logger) {
  std::error_code error;
  const auto bytes = quillory::files::readFile(file, error);
  if (!bytes) return std::nullopt;
  // Four bytes per value: a count of 3 would need exactly 12 bytes. The check also keeps the copy
  // below within the vector.
  if (bytes->size() != count * 4) {
    logger.warning("PocketTTS projection file " + file.filename().string() + " has " + std::to_string(bytes->size()) +
                   " bytes, expected " + std::to_string(count * 4) + "; ignoring.");
    return std::nullopt;
  }
  std::vector<float> values(count);
  std::memcpy(values.data(), bytes->data(), bytes->size());
  return values;
}

}  // namespace sonwick
