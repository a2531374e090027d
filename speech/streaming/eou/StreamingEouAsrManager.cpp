/*
 * Manages the life cycle of a streaming speech recogniser: loading its models, resetting or
 * releasing them, and handing out the transcript. Two mutexes split the state: operation_ covers
 * models and caches, state_ covers pending audio, results and settings. Where both are needed,
 * operation_ is taken first and state_ only for short blocks inside it; methods ending in Locked
 * expect the caller to hold operation_. A load must succeed before audio can be processed, and is
 * needed again after a cleanup.
 */
#include "speech/streaming/eou/StreamingEouAsrManager.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/errors/DomainError.h"
#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/streaming/EncoderCacheManager.h"

namespace sonwick {

namespace ml = quillory::ml;

// The null test must come first, since building a string_view from a null pointer is undefined.
// The whole value is compared, so "true" and "01" leave the switch off.
bool StreamingEouConfig::fusedDecoderFromEnvironment() {
  const char* value = std::getenv("QORVA_EOU_FUSED");
  return value != nullptr && std::string_view(value) == "1";
}

StreamingEouAsrManager::StreamingEouAsrManager(StreamingEouConfig config, const ml::ModelLoader& loader)
    : chunkSize_(config.chunkSize),
      geometry_(streamingChunkSize::geometry(config.chunkSize)),
      debugFeatures_(config.debugFeatures),
      fusedDecoder_(config.fusedDecoder),
      loader_(loader),
      configuration_(config.configuration),
      eouDebounceMs_(config.eouDebounceMs) {
  logger_.info("Initialized with chunk size: " + std::to_string(geometry_.durationMs) +
               "ms, EOU debounce: " + std::to_string(config.eouDebounceMs) + "ms");
}

StreamingEouAsrManager::~StreamingEouAsrManager() {
  {
    // The inner block gives state_ back before operation_ is awaited. A running operation takes
    // state_ itself, so waiting with it held would deadlock.
    std::lock_guard state(state_);
    ++generation_;
  }
  std::lock_guard operation(operation_);
}

std::string StreamingEouAsrManager::displayName() const {
  // The duration is the audio per step, not the size's name: ms320 shows as "630ms".
  return "Parakeet EOU 120M (" + std::to_string(geometry_.durationMs) + "ms)";
}

ml::ModelConfiguration StreamingEouAsrManager::configuration() const {
  std::lock_guard state(state_);
  return configuration_;
}

bool StreamingEouAsrManager::eouDetected() const {
  std::lock_guard state(state_);
  return eouDetected_;
}

int StreamingEouAsrManager::eouDebounceMs() const {
  std::lock_guard state(state_);
  return eouDebounceMs_;
}

void StreamingEouAsrManager::setEouDebounceMs(int milliseconds) {
  std::lock_guard state(state_);
  eouDebounceMs_ = milliseconds;
}

// An operation compares a number read earlier with this one; a difference means a reset, cleanup
// or destruction came in between.
std::uint64_t StreamingEouAsrManager::currentGeneration() const {
  std::lock_guard state(state_);
  return generation_;
}

std::filesystem::path StreamingEouAsrManager::defaultBaseDirectory() {
  return ModelHub::defaultModelsDirectory() / "parakeet-eou-streaming";
}

void StreamingEouAsrManager::loadModelsFrom(const std::filesystem::path& folder) {
  std::lock_guard operation(operation_);
  loadFromFolderLocked(folder);
}

void StreamingEouAsrManager::loadFromFolderLocked(const std::filesystem::path& folder) {
  logger_.info("Loading CoreML models from " + folder.string() + "...");
  ml::ModelConfiguration config;
  {
    // Copied so that the slow loads below run without state_, and readers are not held up.
    std::lock_guard state(state_);
    config = configuration_;
  }
  streamingEncoder_ = loader_.load(folder / ModelNames::ParakeetEOU::encoderFile, config);
  decoder_ = loader_.load(folder / ModelNames::ParakeetEOU::decoderFile, config);
  joint_ = loader_.load(folder / ModelNames::ParakeetEOU::jointFile, config);
  auto tokenizer = std::make_shared<const Tokenizer>(folder / ModelNames::ParakeetEOU::vocab);
  {
    // The tokenizer is built before the lock is taken, so a reader sees the old one or the
    // complete new one.
    std::lock_guard state(state_);
    tokenizer_ = std::move(tokenizer);
  }
  std::shared_ptr<ml::Model> fused;
  // The separate decoder and joint are loaded in either case, so a folder without the fused file
  // costs only a warning and fused stays null.
  if (fusedDecoder_) {
    const auto fusedPath = folder / fusedModelFile;
    if (std::filesystem::exists(fusedPath)) {
      fused = loader_.load(fusedPath, config);
      logger_.info("QORVA_EOU_FUSED=1: using fused decoder+joint_decision (1 dispatch per RNNT step)");
    } else {
      logger_.warning("QORVA_EOU_FUSED=1 set but " + std::string(fusedModelFile) + " not found in " + folder.string() +
                      "; using reference decoder+joint path");
    }
  }
  rnntDecoder_ = std::make_unique<RnntDecoder>(decoder_, joint_, std::move(fused));
  resetCachesLocked();
  {
    // Only pending audio is dropped here; transcript, counters and end-of-utterance state are left
    // to resetLocked.
    std::lock_guard state(state_);
    audioBuffer_.clear();
  }
  logger_.info("Models loaded successfully.");
}

void StreamingEouAsrManager::loadModels(std::optional<std::filesystem::path> to,
                                        std::optional<ml::ModelConfiguration> configuration,
                                        const ProgressHandler& progressHandler, std::stop_token stop) {
  // Stored before loading because loadFromFolderLocked reads it from there; it stays in force even
  // if the load then fails.
  if (configuration) {
    std::lock_guard state(state_);
    configuration_ = *configuration;
  }
  const auto base = to.value_or(defaultBaseDirectory());
  const Repo repo = streamingChunkSize::repo(chunkSize_);
  // For ms160 this is <base>/parakeet-eou-streaming/160ms.
  const auto folder = base / folderName(repo);
  // operation_ is not held here: the callback takes it through loadModelsFrom, and the mutex is
  // not recursive.
  ModelHub::loadWithRecoveryCore(repo, base, ModelNames::ParakeetEOU::requiredModels(), std::nullopt,
                                 DownloadConfig::defaults(), progressHandler, [&] { loadModelsFrom(folder); }, stop);
}

void StreamingEouAsrManager::loadModels(std::stop_token stop) { loadModels(std::nullopt, std::nullopt, {}, stop); }

void StreamingEouAsrManager::resetCachesLocked() {
  Caches caches;
  // 128 mel values for each cached frame: 9 frames at ms320, 16 at the other two sizes. The
  // remaining cache shapes do not depend on the chunk size.
  caches.pre = EncoderCacheManager::createZeroArray({1, 128, geometry_.preCacheSize}, ml::ElementType::float32);
  auto initial = EncoderCacheManager::createInitialCaches({{17, 1, 70, 512}, {17, 1, 512, 8}, {1}});
  caches.channel = std::move(initial.channel);
  caches.time = std::move(initial.time);
  caches.length = std::move(initial.len);
  // Assigned last, so a throw while creating an array leaves the previous set whole.
  caches_ = std::move(caches);
}

void StreamingEouAsrManager::reset() {
  {
    // Raised before waiting for operation_; otherwise the reset would sit out all the audio still
    // buffered.
    std::lock_guard state(state_);
    ++generation_;
  }
  std::lock_guard operation(operation_);
  resetLocked();
}

// Returns the stream to time zero but keeps models, callbacks, configuration and debounce.
void StreamingEouAsrManager::resetLocked() {
  {
    std::lock_guard state(state_);
    audioBuffer_.clear();
    accumulatedTokenIds_.clear();
    processedChunks_ = 0;
    accumulatedTokenTimestampsMs_.clear();
    accumulatedRawTokenStrings_.clear();
    accumulatedEouTimestampsMs_.clear();
    eouDetected_ = false;
    eouFirstDetectedAt_.reset();
    totalSamplesProcessed_ = 0;
    replayTail_.clear();
    // A re-arm still waiting belongs to the old stream and must not touch the next one.
    pendingRearmKeepsTranscript_.reset();
  }
  debugFeatureBuffer_.clear();
  // Caught here because cleanup is noexcept, where an escaping exception would end the process.
  try {
    resetCachesLocked();
  } catch (const std::exception& e) {
    logger_.warning(std::string("Resetting the encoder caches failed: ") + e.what());
  }
  // Null until a load has succeeded; resetting before that is allowed.
  if (rnntDecoder_) rnntDecoder_->resetState();
}

void StreamingEouAsrManager::cleanup() noexcept {
  {
    std::lock_guard state(state_);
    ++generation_;
  }
  std::lock_guard operation(operation_);
  resetLocked();
  streamingEncoder_.reset();
  decoder_.reset();
  joint_.reset();
  rnntDecoder_.reset();
  caches_.reset();
  {
    // Unlike the models, the tokenizer is used by readers under state_, so it is released under
    // that lock.
    std::lock_guard state(state_);
    tokenizer_.reset();
  }
  logger_.info("StreamingEouAsrManager resources cleaned up");
}

void StreamingEouAsrManager::setEouCallback(TextCallback callback) {
  std::lock_guard state(state_);
  eouCallback_ = std::move(callback);
}

void StreamingEouAsrManager::setPartialCallback(TextCallback callback) {
  std::lock_guard state(state_);
  partialCallback_ = std::move(callback);
}

// Decodes the whole token list on each call; without a tokenizer the text is empty.
std::string StreamingEouAsrManager::getPartialTranscript() const {
  std::lock_guard state(state_);
  return tokenizer_ ? tokenizer_->decode(accumulatedTokenIds_) : std::string();
}

// Each getter locks separately, so lists fetched by two calls can differ by a chunk committed in
// between.
std::vector<std::int64_t> StreamingEouAsrManager::getTokenTimestampsMs() const {
  std::lock_guard state(state_);
  return accumulatedTokenTimestampsMs_;
}

// A token missing from the vocabulary appears here as, for example, "<id:1001>", while the decoded
// text omits it.
std::vector<std::string> StreamingEouAsrManager::getRawTokenStrings() const {
  std::lock_guard state(state_);
  return accumulatedRawTokenStrings_;
}

std::vector<std::int64_t> StreamingEouAsrManager::getEouTimestampsMs() const {
  std::lock_guard state(state_);
  return accumulatedEouTimestampsMs_;
}

void StreamingEouAsrManager::saveDebugFeatures(const std::filesystem::path& file) {
  // Keeps a running chunk from adding features between writing the list and its count. Saving does
  // not empty the collection; one 160 ms chunk contributes 128 * 17 = 2176 values, and with
  // collection off the count is 0.
  std::lock_guard operation(operation_);
  quillory::json::OrderedJson document;
  document["mel_features"] = debugFeatureBuffer_;
  document["count"] = debugFeatureBuffer_.size();
  quillory::files::writeAtomically(file, document.dump(2));
  logger_.info("Dumped " + std::to_string(debugFeatureBuffer_.size()) + " features to " + file.string());
}

}  // namespace sonwick
