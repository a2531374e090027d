/*
 * Loads the models of a streaming recogniser, downloading them first when asked, and creates,
 * resets and releases the state a stream carries between chunks. A download ends in the folder
 * load, which fills `models_`, builds a fresh `stream_` from it and then publishes geometry and
 * vocabulary to the readers. Work on the models and the stream holds `operation_`, while `state_`
 * is taken for short reads and writes. Code here that needs both takes `operation_` first, or lets
 * go of `state_` before it waits. The resets, cleanup and destruction raise `generation_` before
 * they queue for `operation_`.
 */
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"

#include "platform/errors/DomainError.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/RetryPolicy.h"
#include "speech/streaming/EncoderCacheManager.h"
#include "speech/streaming/nemotron/NemotronMultilingualTokenizer.h"
#include "speech/streaming/nemotron/StreamingNemotronModels.h"

namespace sonwick {

namespace ml = quillory::ml;
namespace streamingNames = ModelNames::NemotronStreaming;

namespace {

ml::ModelConfiguration defaultModelConfiguration() {
  ml::ModelConfiguration configuration;
  configuration.computeUnits = ml::ComputeUnits::cpuAndNeuralEngine;
  configuration.allowLowPrecisionAccumulationOnGPU = true;
  return configuration;
}

// True when the hub lists the model as neither missing nor incomplete, so a half-downloaded
// encoder counts as absent both when one is chosen and when a download is decided.
bool isCompleteModel(const std::filesystem::path& folder, std::string_view name) {
  return ModelHub::missingOrIncompleteModels({std::string(name)}, folder).empty();
}

}  // namespace

// The loader is kept by reference and used at each load, so it must outlive the recogniser. The
// requested chunk size is only stored here; `config_` keeps its defaults until a folder is loaded.
StreamingNemotronAsrManager::StreamingNemotronAsrManager(std::optional<ml::ModelConfiguration> configuration,
                                                         std::optional<NemotronChunkSize> requestedChunkSize,
                                                         const ml::ModelLoader& loader)
    : requestedChunkSize_(requestedChunkSize),
      loader_(loader),
      mlConfiguration_(configuration.value_or(defaultModelConfiguration())) {}

StreamingNemotronAsrManager::~StreamingNemotronAsrManager() {
  {
    // The generation must rise before the wait, or the running operation would have no sign to
    // stop. The inner block releases `state_` first, because that operation needs the short lock
    // to finish and holding it here would deadlock.
    std::lock_guard state(state_);
    ++generation_;
  }
  std::lock_guard operation(operation_);
}

std::string StreamingNemotronAsrManager::displayName() const {
  std::lock_guard state(state_);
  return "Nemotron 0.6B (" + std::to_string(config_.chunkMs) + "ms)";
}

NemotronStreamingConfig StreamingNemotronAsrManager::config() const {
  std::lock_guard state(state_);
  return config_;
}

ml::ModelConfiguration StreamingNemotronAsrManager::mlConfiguration() const {
  std::lock_guard state(state_);
  return mlConfiguration_;
}

std::uint64_t StreamingNemotronAsrManager::currentGeneration() const {
  std::lock_guard state(state_);
  return generation_;
}

// Geometry, models and vocabulary are read into locals first, so a missing file or a failing model
// load throws while `models_` still holds the earlier set.
void StreamingNemotronAsrManager::loadModelsFrom(const std::filesystem::path& folder) {
  std::lock_guard operation(operation_);
  logger_.info("Loading Nemotron streaming models from " + folder.string());
  const auto config = NemotronStreamingConfig::from(folder / streamingNames::metadata);
  // Copies the configuration under the short lock, so the slow loads below run without holding it
  // and readers aren't blocked.
  const ml::ModelConfiguration configuration = mlConfiguration();

  auto models = std::make_shared<Models>();
  const bool v2 = isCompleteModel(folder, streamingNames::encoderV2File);
  models->encoder = loader_.load(folder / (v2 ? streamingNames::encoderV2File : streamingNames::encoderInt8File), configuration);
  models->decoder = loader_.load(folder / streamingNames::decoderFile, configuration);
  models->joint = loader_.load(folder / streamingNames::jointFile, configuration);
  if (std::filesystem::exists(folder / streamingNames::decoderJointFile)) {
    models->decoderJoint = loader_.load(folder / streamingNames::decoderJointFile, configuration);
  }
  if (!ml::ModelState::declaredStates(models->encoder->description()).empty()) models->encoderState.emplace(models->encoder);
  AudioMelSpectrogram::Config mel;
  mel.sampleRate = static_cast<int>(config.sampleRate);
  mel.nMels = static_cast<int>(config.melFeatures);
  models->melExtractor = {std::make_shared<AudioMelSpectrogram>(mel), config.melFeatures, 160};
  models->config = config;
  auto tokenizer = std::make_shared<const Tokenizer>(readNemotronVocabulary(folder / streamingNames::tokenizer, config.blankIdx, logger_));

  // A reload in mid-stream keeps counting: after 14 chunks of 7 encoder frames the new stream
  // starts at frame 98, not 0.
  const std::int64_t frameBase = stream_ ? stream_->absoluteFrameBase : 0;
  // Must come before the fresh state, which takes its cache and decoder shapes from `models_`.
  models_ = std::move(models);
  stream_ = freshStateLocked(frameBase);
  {
    // Both are replaced under one lock, so a reader can't get in between the new geometry and the
    // new vocabulary.
    std::lock_guard state(state_);
    config_ = config;
    tokenizer_ = std::move(tokenizer);
  }
  logger_.info(std::string("Loaded Nemotron streaming models (") + (v2 ? "encoder v2" : "encoder v1") + ", " +
               (models_->decoderJoint ? "fused decoder_joint" : "decoder + joint") + ", " +
               std::to_string(config.chunkMs) + " ms chunks)");
}

// `operation_` isn't held here: the mutex isn't recursive and `loadModelsFrom` takes it itself. A
// download therefore doesn't block work on models that are already loaded.
void StreamingNemotronAsrManager::loadModels(std::optional<std::filesystem::path> to,
                                             std::optional<ml::ModelConfiguration> configuration,
                                             const ProgressHandler& progressHandler, std::stop_token stop) {
  if (configuration) {
    std::lock_guard state(state_);
    // Stored before the download, so it stays in force even when the download or the load fails.
    mlConfiguration_ = *configuration;
  }
  // The size picks only the repository and folder. The chunk length in use comes from the metadata
  // of the folder that gets loaded.
  const NemotronChunkSize size = requestedChunkSize_.value_or(NemotronChunkSize::ms2240);
  const Repo repo = nemotronChunkSize::repo(size);
  const auto base = to.value_or(ModelHub::defaultModelsDirectory());
  const auto folder = base / folderName(repo);

  ProgressHandler repoProgress = progressHandler, encoderProgress;
  // Two downloads are expected only when the encoder is absent. A repository fraction of 0.6 is
  // then reported as 0.3 and an encoder fraction of 0.6 as 0.8; otherwise the repository keeps the
  // whole range and the encoder handler stays empty.
  if (progressHandler && !isCompleteModel(folder, streamingNames::encoderV2File)) {
    auto scaled = [progressHandler](double offset) {
      return [progressHandler, offset](const DownloadProgress& p) {
        progressHandler(DownloadProgress{offset + 0.5 * p.fractionCompleted, p.phase});
      };
    };
    repoProgress = scaled(0.0);
    encoderProgress = scaled(0.5);
  }
  // Every file the folder load reads, so that a download cut off before any of them is mended.
  const std::set<std::string> required{std::string(streamingNames::decoderFile), std::string(streamingNames::jointFile),
                                       std::string(streamingNames::tokenizer), std::string(streamingNames::metadata)};
  ModelHub::loadWithRecoveryCore(repo, base, required, "without-encoder", DownloadConfig::defaults(), repoProgress,
                                 [&] {
                                   // The encoder has to be in place before the load, which picks a
                                   // generation by what it finds in the folder. If this step runs
                                   // again after a failed load, a complete encoder makes it return
                                   // at once.
                                   ensureEncoderV2(size, folder, encoderProgress, stop);
                                   loadModelsFrom(folder);
                                 },
                                 stop);
}

void StreamingNemotronAsrManager::loadModels(std::stop_token stop) { loadModels(std::nullopt, std::nullopt, {}, stop); }

void StreamingNemotronAsrManager::ensureEncoderV2(NemotronChunkSize size, const std::filesystem::path& modelFolder,
                                                  const ProgressHandler& progressHandler, std::stop_token stop) {
  if (isCompleteModel(modelFolder, streamingNames::encoderV2File)) return;
  const AppLogger logger("NemotronStreaming");
  logger.info("Downloading " + std::string(streamingNames::encoderV2File) + " for " +
              std::to_string(nemotronChunkSize::rawValue(size)) + " ms...");
  try {
    downloadEncoderV2(size, modelFolder, progressHandler, stop);
  } catch (const std::exception&) {
    const auto error = std::current_exception();
    // Cancellation is passed on even when an older encoder is cached, so a stopped load doesn't
    // carry on. Any other failure is tolerated only if that older encoder is complete, since the
    // load would otherwise have no encoder at all.
    if (RetryPolicy::isCancellation(error) || !isCompleteModel(modelFolder, streamingNames::encoderInt8File)) throw;
    logger.warning("Could not download " + std::string(streamingNames::encoderV2File) + " (" + quillory::describe(std::current_exception()) +
                   "); keeping the cached " + std::string(streamingNames::encoderInt8File));
  }
}

void StreamingNemotronAsrManager::downloadEncoderV2(NemotronChunkSize size, const std::filesystem::path& modelFolder,
                                                    const ProgressHandler& progressHandler, std::stop_token stop) {
  const std::string sub = "encoder-v2/" + std::to_string(nemotronChunkSize::rawValue(size)) + "ms";
  ModelHub::downloadSubdirectory(nemotronChunkSize::repo(size), sub, modelFolder, DownloadConfig::defaults(),
                                 progressHandler, {}, stop);
  const auto target = modelFolder / streamingNames::encoderV2File;
  // An incomplete encoder may still sit here, and a rename can't replace a directory that has
  // contents.
  std::filesystem::remove_all(target);
  ModelHub::createFolders(target.parent_path());
  std::filesystem::rename(modelFolder / sub / target.filename(), target);
  std::error_code ignored;
  // The encoder is already in place, so failing to delete the leftover download folder is ignored
  // instead of failing the load.
  std::filesystem::remove_all(modelFolder / "encoder-v2", ignored);
}

// The caller holds `operation_`, which guards `models_`. The state is returned and not stored, so
// when an allocation throws the caller's `stream_` is still the old one. `melCache` stays unset
// because no chunk came before.
StreamingNemotronAsrManager::StreamState StreamingNemotronAsrManager::freshStateLocked(std::int64_t frameBase) const {
  if (!models_) throw ASRError::notInitialized();
  const auto& config = models_->config;
  auto caches = EncoderCacheManager::createInitialCaches({config.cacheChannelShape, config.cacheTimeShape, {1}});
  caches.len.dataAs<std::int32_t>()[0] = 1;  // a stream starts with a cache length of 1
  StreamState fresh;
  fresh.cacheChannel = std::move(caches.channel);
  fresh.cacheTime = std::move(caches.time);
  fresh.cacheLen = std::move(caches.len);
  const ml::Shape stateShape{config.decoderLayers, 1, config.decoderHidden};
  fresh.hState = EncoderCacheManager::createZeroArray(stateShape, ml::ElementType::float32);
  fresh.cState = EncoderCacheManager::createZeroArray(stateShape, ml::ElementType::float32);
  // Decoding starts from the blank id, as no token has been emitted yet.
  fresh.lastToken = static_cast<std::int32_t>(config.blankIdx);
  fresh.absoluteFrameBase = frameBase;
  if (const auto& state = models_->encoderState) {
    // Zeros that no prediction writes into: outputs always come in new arrays.
    for (const auto& s : state->states()) fresh.encoderState[s.input()] = state->value(s.name);
  }
  return fresh;
}

// Throws the not-initialized error when no models are loaded, unlike `reset`, which then only
// clears the buffers.
void StreamingNemotronAsrManager::resetStates() {
  {
    std::lock_guard state(state_);
    ++generation_;
  }
  std::lock_guard operation(operation_);
  stream_ = freshStateLocked(stream_ ? stream_->absoluteFrameBase : 0);
}

void StreamingNemotronAsrManager::reset() {
  {
    std::lock_guard state(state_);
    ++generation_;
  }
  std::lock_guard operation(operation_);
  resetLocked();
}

// The caller holds `operation_` but not `state_`, which is locked here. Audio appended while a
// reset waited for its turn is dropped as well, and the buffers are emptied even without models.
void StreamingNemotronAsrManager::resetLocked() {
  {
    std::lock_guard state(state_);
    audioBuffer_.clear();
    accumulatedTokenIds_.clear();
    accumulatedTokenTimings_.clear();
    lastFinishTokenTimings_.clear();
  }
  if (!models_) return;
  try {
    stream_ = freshStateLocked(0);
  } catch (const std::exception&) {
    // Old caches must not leak into the next stream, so on failure the stream is left empty. The
    // error is logged and not thrown because the `noexcept` cleanup comes through here too.
    stream_.reset();
    logger_.error("Failed to reset states: " + quillory::describe(std::current_exception()));
  }
}

void StreamingNemotronAsrManager::cleanup() noexcept {
  {
    std::lock_guard state(state_);
    ++generation_;
  }
  std::lock_guard operation(operation_);
  resetLocked();
  models_.reset();
  stream_.reset();
  {
    std::lock_guard state(state_);
    // Without a vocabulary the partial transcript reads as empty. `config_` is left alone, so the
    // display name still gives the last loaded chunk length.
    tokenizer_.reset();
  }
  logger_.info("StreamingNemotronAsrManager resources cleaned up");
}

void StreamingNemotronAsrManager::setPartialCallback(TextCallback callback) {
  std::lock_guard state(state_);
  partialCallback_ = std::move(callback);
}

void StreamingNemotronAsrManager::setEncoderOutputCallback(EncoderOutputCallback callback) {
  std::lock_guard state(state_);
  onEncoderOutput_ = std::move(callback);
}

std::string StreamingNemotronAsrManager::getPartialTranscript() const {
  std::lock_guard state(state_);
  return tokenizer_ ? tokenizer_->decode(accumulatedTokenIds_) : std::string();
}

std::vector<TokenTiming> StreamingNemotronAsrManager::getTokenTimings() const {
  std::lock_guard state(state_);
  return accumulatedTokenTimings_;
}

}  // namespace sonwick
