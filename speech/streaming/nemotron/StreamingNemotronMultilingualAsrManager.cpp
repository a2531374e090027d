/*
 * Installs shared models for multilingual streaming recognition, builds the stream state that goes
 * with them, and resets or releases both. Work on the models or the stream holds operation_;
 * fields that callers read are guarded by state_, taken for short stretches and after operation_
 * where both are needed. A reset and the destructor raise generation_ before they wait for
 * operation_, so running work can notice that its stream is gone. Changing the language or the
 * forced prefix, like a reset, ends by trying to seed the decoder with a language tag.
 */
#include "speech/streaming/nemotron/StreamingNemotronMultilingualAsrManager.h"

#include <set>

#include "platform/errors/DomainError.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/EncoderCacheManager.h"
#include "speech/streaming/nemotron/StreamingNemotronMultilingualStream.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {

// The choice for a caller who passes no configuration. Installing shared models replaces it with
// the configuration they were loaded with.
ml::ModelConfiguration multilingualModelConfiguration() {
  ml::ModelConfiguration configuration;
  configuration.computeUnits = ml::ComputeUnits::cpuAndNeuralEngine;
  configuration.allowLowPrecisionAccumulationOnGPU = true;
  return configuration;
}

// The sample rate and the number of bins must match what the models were built for, so both come
// from their configuration; the other spectrogram settings keep their defaults.
NemotronMelExtractor melExtractor(const NemotronMultilingualStreamingConfig& config) {
  AudioMelSpectrogram::Config mel;
  mel.sampleRate = static_cast<int>(config.sampleRate);
  mel.nMels = static_cast<int>(config.melFeatures);
  return {std::make_shared<AudioMelSpectrogram>(mel), config.melFeatures, 160};
}

// Preallocated arrays for every output of fixed shape but the state outputs, whose arrays a
// chunk keeps as its next state.
ml::PredictionOptions outputBackings(const ml::Model& model, const std::set<std::string>& stateOutputs) {
  // A backing array is written again by a later prediction. A state kept in one would change while
  // the stream still needs it, so these names never get one.
  static const std::set<std::string> unbacked{"h_out",         "c_out",         "cache_channel_out",
                                              "cache_time_out", "cache_len_out", "mel_cache_out"};
  ml::PredictionOptions options;
  for (const auto& output : model.description().outputs) {
    if (unbacked.contains(output.name) || stateOutputs.contains(output.name) || output.shape.empty()) continue;
    // A size of zero or less is not a fixed length, so nothing can be allocated for it: [1, 640,
    // 7] gets an array, [1, 640, -1] does not.
    if (std::any_of(output.shape.begin(), output.shape.end(), [](std::int64_t d) { return d <= 0; })) continue;
    options.outputBackings.emplace(output.name, ml::MultiArray(output.shape, output.elementType));
  }
  return options;
}

}  // namespace

// Leaves the manager without models. The prompt id is read from config_, so config_ has to be
// declared before currentPromptId_, as members are initialised in order of declaration.
StreamingNemotronMultilingualAsrManager::StreamingNemotronMultilingualAsrManager(
    std::optional<ml::ModelConfiguration> configuration, NemotronMultilingualSwitches switches,
    const ml::ModelLoader& loader)
    : switches_(switches),
      loader_(loader),
      spans_(switches.rescueRmsThreshold),
      mlConfiguration_(configuration.value_or(multilingualModelConfiguration())),
      currentPromptId_(static_cast<std::int32_t>(config_.defaultPromptId)) {}

// Raises the generation first, then waits for the operation that holds the lock, so the members
// are not destroyed while it still uses them.
StreamingNemotronMultilingualAsrManager::~StreamingNemotronMultilingualAsrManager() {
  {
    std::lock_guard state(state_);
    ++generation_;
  }
  std::lock_guard operation(operation_);
}

std::uint64_t StreamingNemotronMultilingualAsrManager::currentGeneration() const {
  std::lock_guard state(state_);
  return generation_;
}

// Everything new is built before the swap, so a failure up to that point leaves the old models and
// their stream in use. Buffered audio and gathered tokens are not touched.
void StreamingNemotronMultilingualAsrManager::loadFromShared(const SharedNemotronMultilingualModels& models) {
  std::lock_guard operation(operation_);
  const auto& config = models.config;
  auto installed = std::unique_ptr<Installed>(new Installed{
      config, models.tokenizer, models.encoder(), models.encoderModel, models.decoder != nullptr, {}, melExtractor(config), melExtractor(config),
      std::make_unique<NemotronMultilingualDecoder>(models, switches_.decoder, loader_)});
  if (models.encoderModel) {
    std::set<std::string> stateOutputs;
    // States that this encoder declares are kept between chunks too, so their outputs join the
    // names that get no backing array.
    for (const auto& s : ml::ModelState::declaredStates(models.encoderModel->description())) stateOutputs.insert(s.output());
    installed->encoderOptions = outputBackings(*models.encoderModel, stateOutputs);
  }
  // The readers look at the decoder's committed state under the short lock.
  const auto swapInstalled = [&] {
    // Swapping is its own inverse: a second call puts the old models back. After the first, the
    // local pointer owns the old ones and frees them when the method returns, outside state_.
    std::lock_guard state(state_);
    std::swap(installed_, installed);
  };
  swapInstalled();
  try {
    // Comes after the swap because freshStream reads installed_. The assignment happens only once
    // the new state is complete, and lowChunkRun is carried over from the old stream.
    stream_ = std::make_unique<StreamState>(freshStream(0, stream_ ? stream_->lowChunkRun : 0));
  } catch (...) {
    // stream_ still fits the old models at this point, so they are put back before the error goes
    // to the caller.
    swapInstalled();
    throw;
  }
  spans_ = NemotronBlankSpanTracker(switches_.rescueRmsThreshold);
  {
    std::lock_guard state(state_);
    config_ = config;
    mlConfiguration_ = models.mlConfiguration;
    tokenizer_ = models.tokenizer;
    // A load returns the prompt id to the default of the new configuration, so a prompt chosen
    // earlier has to be set again afterwards.
    currentPromptId_ = static_cast<std::int32_t>(config.defaultPromptId);
    lastDeliveredPartialText_.reset();
    counters_.detectedBlankSpanCount = counters_.blankRescueCount = 0;
  }
  logger_.info("Nemotron multilingual manager initialized from shared models (" + std::to_string(config.chunkMs) +
               "ms chunks).");
}

// Builds the state for the start of a stream from the installed models' cache shapes. The caller
// holds operation_; without models it throws. The two arguments are the values that a new stream
// may take over from an old one.
StreamingNemotronMultilingualAsrManager::StreamState StreamingNemotronMultilingualAsrManager::freshStream(
    std::int64_t absoluteFrameBase, std::int64_t lowChunkRun) const {
  if (!installed_) throw ASRError::notInitialized();
  const auto& config = installed_->config;
  auto caches = EncoderCacheManager::createInitialCaches({config.cacheChannelShape, config.cacheTimeShape, {1}});
  caches.len.dataAs<std::int32_t>()[0] = 1;  // a stream starts with a cache length of 1
  StreamState fresh;
  fresh.cacheChannel = std::move(caches.channel);
  fresh.cacheTime = std::move(caches.time);
  fresh.cacheLen = std::move(caches.len);
  // An encoder that declares no states of its own gets no value here.
  fresh.encoderState = installed_->encoder.makeModelStateIfStateful();
  fresh.absoluteFrameBase = absoluteFrameBase;
  fresh.lowChunkRun = lowChunkRun;
  return fresh;
}

// The caller holds operation_. Counters and blank spans are cleared even without models; the
// stream, the decoder and the seed follow only when models are installed.
void StreamingNemotronMultilingualAsrManager::resetStreamLocked() {
  {
    std::lock_guard state(state_);
    lastDeliveredPartialText_.reset();
    counters_.detectedBlankSpanCount = counters_.blankRescueCount = 0;
  }
  spans_ = NemotronBlankSpanTracker(switches_.rescueRmsThreshold);
  if (!installed_) return;
  // A failure is logged and the old stream stays in place. Throwing would end the program when the
  // call comes from cleanup, which is noexcept.
  try {
    stream_ = std::make_unique<StreamState>(freshStream(0, stream_ ? stream_->lowChunkRun : 0));
  } catch (const std::exception&) {
    logger_.error("Failed to reset states: " + quillory::describe(std::current_exception()));
  }
  {
    // The decoder's state and counters are read under state_ by detectedLanguage and counters, so
    // they are also changed under it.
    std::lock_guard state(state_);
    installed_->decoder->reset();
  }
  // Must come last: the seed builds on the decoder state that the reset has just left.
  seedForcedPrefixLocked();
}

// The generation rises before the wait for operation_, so running work can stop early. The buffer
// is cleared after the wait, so audio that came in meanwhile is dropped as well.
void StreamingNemotronMultilingualAsrManager::reset() {
  {
    std::lock_guard state(state_);
    ++generation_;
  }
  std::lock_guard operation(operation_);
  {
    std::lock_guard state(state_);
    audioBuffer_.clear();
    audioBufferOffset_ = 0;
    accumulatedTokenIds_.clear();
    accumulatedTokenTimings_.clear();
    lastFinishTokenTimings_.clear();
    processedChunks_ = 0;
  }
  resetStreamLocked();
}

void StreamingNemotronMultilingualAsrManager::cleanup() noexcept {
  // reset takes and releases operation_ itself, so it has to run before the lock below.
  reset();
  std::lock_guard operation(operation_);
  stream_.reset();
  {
    std::lock_guard state(state_);
    // Readers test installed_ under state_, so it is cleared under that lock. Afterwards
    // detectedLanguage gives nullopt and freshStream throws notInitialized. The configuration
    // stays readable.
    installed_.reset();
    tokenizer_.reset();
  }
  logger_.info("StreamingNemotronMultilingualAsrManager resources cleaned up");
}

NemotronMultilingualStreamingConfig StreamingNemotronMultilingualAsrManager::config() const {
  std::lock_guard state(state_);
  return config_;
}

ml::ModelConfiguration StreamingNemotronMultilingualAsrManager::mlConfiguration() const {
  std::lock_guard state(state_);
  return mlConfiguration_;
}

bool StreamingNemotronMultilingualAsrManager::appendTerminalPunctuation() const {
  std::lock_guard state(state_);
  return appendTerminalPunctuation_;
}

void StreamingNemotronMultilingualAsrManager::setAppendTerminalPunctuation(bool append) {
  std::lock_guard state(state_);
  appendTerminalPunctuation_ = append;
}

StreamingNemotronMultilingualAsrManager::Counters StreamingNemotronMultilingualAsrManager::counters() const {
  std::lock_guard state(state_);
  // Starts from the manager's own counts and, with models installed, overwrites four fields with
  // the decoder's. The result is a copy that later work does not change.
  Counters counters = counters_;
  if (installed_) {
    const auto& decoder = installed_->decoder->counters();
    counters.decNanos = decoder.decNanos;
    counters.specWindowsTotal = decoder.specWindowsTotal;
    counters.specWindowsAllBlank = decoder.specWindowsAllBlank;
    counters.specWindowsHitNonBlank = decoder.specWindowsHitNonBlank;
  }
  return counters;
}

// ---- Language ----

void StreamingNemotronMultilingualAsrManager::setLanguage(const std::optional<std::string>& languageCode) {
  // Waits for a running operation, because the seeding at the end replaces the decoder's state.
  std::lock_guard operation(operation_);
  std::int64_t prompt = 0;
  {
    std::lock_guard state(state_);
    prompt = config_.promptId(languageCode);
    // Prompt id and language code change under one lock, so a reader cannot see the new one beside
    // the old.
    currentPromptId_ = static_cast<std::int32_t>(prompt);
    currentLanguageCode_ = languageCode;
  }
  logger_.info("Prompt id set to " + std::to_string(prompt) + " for language " + languageCode.value_or("auto"));
  seedForcedPrefixLocked();
}

// Unlike setLanguage, this neither waits for running work nor seeds the decoder, and it leaves the
// language code alone. A forced prefix still follows the last code that was set.
void StreamingNemotronMultilingualAsrManager::setPromptId(std::int32_t promptId) {
  std::lock_guard state(state_);
  currentPromptId_ = promptId;
}

std::int32_t StreamingNemotronMultilingualAsrManager::promptId() const {
  std::lock_guard state(state_);
  return currentPromptId_;
}

void StreamingNemotronMultilingualAsrManager::setForcedPrefix(bool enabled) {
  std::lock_guard operation(operation_);
  {
    std::lock_guard state(state_);
    useForcedPrefix_ = enabled;
  }
  logger_.info(std::string("Forced prefix ") + (enabled ? "enabled" : "disabled"));
  // After disabling, this call changes nothing: a seed already in the decoder stays until a reset.
  seedForcedPrefixLocked();
}

bool StreamingNemotronMultilingualAsrManager::forcedPrefixEnabled() const {
  std::lock_guard state(state_);
  return useForcedPrefix_;
}

std::optional<std::string> StreamingNemotronMultilingualAsrManager::detectedLanguage() const {
  std::lock_guard state(state_);
  return installed_ ? installed_->decoder->state().firstDetectedLanguage : std::nullopt;
}

// Works out the decoder state after the language tag without installing it. Nullopt means that no
// seed applies or that none could be made; the callers then leave the decoder as it is.
std::optional<NemotronDecoderState> StreamingNemotronMultilingualAsrManager::seededLocked(
    const NemotronDecoderState& from) {
  std::optional<std::string> code;
  {
    std::lock_guard state(state_);
    if (!useForcedPrefix_ || !currentLanguageCode_) return std::nullopt;
    code = currentLanguageCode_;
  }
  // Seeding needs a decoder that can run on its own, so models without one skip it silently.
  if (!installed_ || !installed_->hasBareDecoder) return std::nullopt;
  const auto tag = installed_->tokenizer->langTagTokenId(*code);
  if (!tag) {
    logger_.info("Forced prefix: no lang-tag token for " + *code + "; skipping seed");
    return std::nullopt;
  }
  // Runs without state_, so readers are not held up by the model; operation_ keeps installed_ in
  // place meanwhile.
  auto seeded = installed_->decoder->seeded(from, *tag);
  if (!seeded) {
    logger_.warning("Forced prefix: decoder did not return h_out/c_out; skipping");
    return std::nullopt;
  }
  logger_.info("Forced prefix: seeded decoder with lang-tag token id " + std::to_string(*tag) + " for " + *code);
  return seeded;
}

// Copies the committed state, seeds the copy and puts the result back. state_ is held just for the
// first and last step; operation_, held by the caller, keeps other work from changing the decoder
// in between.
void StreamingNemotronMultilingualAsrManager::seedForcedPrefixLocked() {
  if (!installed_) return;
  try {
    NemotronDecoderState from;
    {
      std::lock_guard state(state_);
      from = installed_->decoder->state();
    }
    if (auto seeded = seededLocked(from)) {
      std::lock_guard state(state_);
      installed_->decoder->restore(std::move(*seeded));
    }
  } catch (const std::exception&) {
    // A failed seed is logged and not passed on, so the language or the reset still takes effect
    // and recognition goes on without the prefix.
    logger_.error("Forced prefix seeding failed: " + quillory::describe(std::current_exception()));
  }
}

void StreamingNemotronMultilingualAsrManager::setCustomVocabulary(const std::vector<CustomVocabularyTerm>& terms) {
  std::lock_guard operation(operation_);
  // The terms go straight to the installed decoder and are not kept here. Without models the call
  // has no effect, and a later load brings a new decoder, so the terms must be set after it.
  if (installed_) installed_->decoder->setCustomVocabulary(terms);
}

}  // namespace sonwick
