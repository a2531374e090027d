/*
 * Every transcription call runs through decodeAllWindows, which decodes one window after another
 * into a single merged token list; text, timings and the boosting session's input are all derived
 * from that list. Models, vocabulary and the window buffer belong to operationMutex_, while the
 * sample buffer, generation, callback and boosting session belong to stateMutex_. Where both are
 * held, operationMutex_ is taken first, and stateMutex_ is let go before a model, the rescorer or
 * the listener runs. Neither mutex is recursive, so the private helpers that touch models expect
 * the caller to hold operationMutex_ already.
 */
#include "speech/streaming/unified/UnifiedAsrManager.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/unified/UnifiedEncoding.h"
#include "speech/streaming/unified/UnifiedModelLoading.h"

namespace sonwick {

namespace ml = quillory::ml;

// layout_ is built from the member config_, since the parameter has been moved from by then; this
// depends on config_ being declared before layout_. The loader is kept by reference and must
// outlive the manager.
UnifiedAsrManager::UnifiedAsrManager(UnifiedConfig config, UnifiedEncoderPrecision encoderPrecision,
                                     std::optional<ml::ModelConfiguration> configuration, const ml::ModelLoader& loader)
    : config_(std::move(config)),
      precision_(encoderPrecision),
      layout_{config_},
      loader_(loader),
      mlConfiguration_(configuration.value_or(UnifiedModelLoading::defaultConfiguration())) {
  config_.validate();
}

UnifiedAsrManager::~UnifiedAsrManager() {
  {
    std::lock_guard state(stateMutex_);
    // Raised before waiting for operationMutex_, so that a running transcription stops at its next
    // window check instead of holding up destruction for the rest of the recording.
    ++generation_;
  }
  std::lock_guard operation(operationMutex_);
}

ml::ModelConfiguration UnifiedAsrManager::mlConfiguration() const {
  std::lock_guard lock(stateMutex_);
  return mlConfiguration_;
}

std::string UnifiedAsrManager::displayName() const { return config_.family.displayName() + " (offline 15s batch)"; }

void UnifiedAsrManager::loadModels(const std::filesystem::path& folder) {
  std::lock_guard lock(operationMutex_);
  const auto& family = config_.family;
  logger_.info("Loading " + family.displayName() + " offline CoreML models from " + folder.string() + "...");
  // Assigned only once the whole set has loaded: if loadFolder throws, the previous models and
  // vocabulary stay in use. The window size passed is 240,000 samples at 16 kHz.
  models_ = UnifiedModelLoading::loadFolder(folder, family.offlineEncoderFile(precision_), config_, precision_,
                                            mlConfiguration(), 15 * config_.sampleRate, loader_, logger_);
  vocabulary_.clear();
  for (const auto& [id, piece] : models_->tokenizer.vocabulary()) {
    // The seam functions work with int ids; an id outside that range is left out, as the cast
    // would turn it into another token's id.
    if (id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max()) {
      vocabulary_.emplace(static_cast<int>(id), piece);
    }
  }
  logger_.info(family.displayName() + " offline models loaded (15 s window, 2 s overlap).");
}

void UnifiedAsrManager::loadModels(const std::optional<std::filesystem::path>& to,
                                   const std::optional<ml::ModelConfiguration>& configuration,
                                   const ProgressHandler& progressHandler, std::stop_token stop) {
  // Stored before loading because loadModels(folder) reads it back through mlConfiguration(). It
  // stays in force for later loads, even if this one fails. operationMutex_ is not held here: the
  // folder overload called from the lambda takes it and would deadlock.
  if (configuration) {
    std::lock_guard lock(stateMutex_);
    mlConfiguration_ = *configuration;
  }
  const auto& family = config_.family;
  const std::set<std::string> required{family.offlineEncoderFile(precision_), family.decoderFile(),
                                       family.jointDecisionFile(), family.vocab()};
  const std::string variant = precision_ == UnifiedEncoderPrecision::fp16 ? "offline-fp16" : "offline";
  UnifiedModelLoading::loadWithRecovery(family, to, required, variant, progressHandler,
                                        [&](const std::filesystem::path& folder) { loadModels(folder); }, stop);
}

void UnifiedAsrManager::loadModels(std::stop_token stop) { loadModels(std::nullopt, std::nullopt, {}, stop); }

void UnifiedAsrManager::requireLoaded() const {
  if (!models_) throw ASRError::notInitialized();
}

// Needs 0 <= start <= end <= samples.size(), and operationMutex_ held, since windowBuffer_ and the
// decoder state are shared by all windows.
UnifiedAsrManager::TokenList UnifiedAsrManager::decodeWindow(std::span<const float> samples, std::int64_t start,
                                                             std::int64_t end) {
  const auto encoded = encodeWindow(samples.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)),
                                    windowBuffer_, *models_->mel, *models_->encoder, models_->promptIdPointer());
  models_->rnntDecoder->resetState();
  // The length reported by the encoder is held within the frames its output really has, so
  // decoding cannot run past them.
  const std::int64_t frames = std::clamp<std::int64_t>(encoded.length, 0, encoded.frames());
  TokenList tokens;
  // The last argument places the window in the recording: with 1,280-sample frames, a window
  // starting at sample 128,000 is decoded with offset 100. timingsOf relies on timestamps counted
  // from the start of the recording.
  for (const auto& e : models_->rnntDecoder->decode(encoded.encoder, 0, frames, start / config_.frameSamples)) {
    tokens.push_back({static_cast<int>(e.token), static_cast<int>(e.frame), e.prob, 0});
  }
  return tokens;
}

UnifiedAsrManager::TokenList UnifiedAsrManager::decodeAllWindows(std::span<const float> samples,
                                                                 std::stop_token stop) {
  const auto wordStarts = ChunkProcessor::boundaryTokenIds(vocabulary_);
  const auto fold = ChunkProcessor::caseFoldMap(vocabulary_);
  const auto count = static_cast<std::int64_t>(samples.size());
  const auto starts = layout_.windowStarts(count);
  const std::int64_t fs = config_.frameSamples;
  TokenList merged;
  std::optional<ChunkProcessor::WindowFrames> previousFrames;
  // Read with operationMutex_ already held; only a reset, cleanup or destruction that raises the
  // generation after this point cancels the run.
  const std::uint64_t generation = currentGeneration();
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // Checked before each window, the first included. Throwing discards the tokens merged so far;
    // a request arriving during the last window no longer stops this loop.
    if (stop.stop_requested() || currentGeneration() != generation) throw quillory::CancelledError();
    const std::int64_t start = starts[i];
    const std::int64_t end = std::min(count, start + layout_.batchWindowSamples());
    TokenList tokens = decodeWindow(samples, start, end);
    // Whole frames by integer division: samples 0 to 240,000 with 1,280-sample frames give 0 to
    // 187.
    const ChunkProcessor::WindowFrames frames{start / fs, end / fs};
    if (i == 0) {
      merged = std::move(tokens);
    } else {
      std::optional<std::pair<ChunkProcessor::WindowFrames, ChunkProcessor::WindowFrames>> realignment;
      // previousFrames is set at the end of each pass, so it holds a value from the second window
      // on.
      if (config_.seamTimingRealignment) realignment = std::pair{*previousFrames, frames};
      merged = ChunkProcessor::mergeSeam(merged, tokens, wordStarts, fold, std::nullopt, realignment, overlapSeconds);
    }
    previousFrames = frames;
  }
  // Put in time order before the duplicate pass; textOf and timingsOf read the list front to back
  // and do not sort it again.
  ChunkProcessor::sortByTimestamp(merged);
  return ChunkProcessor::dedupeSeamWords(merged, vocabulary_, overlapSeconds);
}

std::string UnifiedAsrManager::textOf(const TokenList& tokens) const {
  std::vector<int> ids;
  ids.reserve(tokens.size());
  for (const auto& t : tokens) ids.push_back(t.token);
  return models_->tokenizer.decode(ids);
}

// Gives each token one frame, 1,280 / 16,000 = 0.08 s. Tokens without a piece are skipped, so the
// result can be shorter than the token list.
std::vector<TokenTiming> UnifiedAsrManager::timingsOf(const TokenList& tokens, std::size_t sampleCount) const {
  const double fd = static_cast<double>(config_.frameSamples) / static_cast<double>(config_.sampleRate);
  const double ad = static_cast<double>(sampleCount) / static_cast<double>(config_.sampleRate);
  std::vector<TokenTiming> timings;
  for (const auto& t : tokens) {
    const auto piece = models_->tokenizer.piece(t.token);
    if (!piece) continue;
    const double start = t.timestamp * fd;
    // An entry may not run into the next one. Two tokens in frame 40 both start at 3.2 s, so the
    // first is cut from 3.2–3.28 to zero length; the max keeps an end from falling before its own
    // start.
    if (!timings.empty() && timings.back().endTime > start) {
      timings.back().endTime = std::max(start, timings.back().startTime);
    }
    timings.push_back({unifiedTokenText(*piece), t.token, start, start + fd, t.confidence});
  }
  // The last frame can reach past the audio: in 16,500 samples (1.03125 s), a token in frame 12
  // would end at 1.04 s and is cut to 1.03125.
  if (!timings.empty() && timings.back().endTime > ad) timings.back().endTime = std::max(timings.back().startTime, ad);
  return timings;
}

void UnifiedAsrManager::configureVocabularyBoosting(std::shared_ptr<const WindowVocabularyBoosting> boosting) {
  // Read before the pointer is moved into the member. Neither reset nor cleanup drops the session,
  // so it also serves later recordings.
  const std::size_t terms = boosting->termCount();
  {
    std::lock_guard lock(stateMutex_);
    vocabularyBoosting_ = std::move(boosting);
  }
  logger_.info("Vocabulary boosting configured with " + std::to_string(terms) + " terms");
}

std::optional<WindowRescore> UnifiedAsrManager::applyVocabularyBoosting(const std::string& text,
                                                                        const std::vector<TokenTiming>& timings,
                                                                        std::span<const float> samples,
                                                                        std::stop_token stop) const {
  std::shared_ptr<const WindowVocabularyBoosting> boosting;
  {
    std::lock_guard lock(stateMutex_);
    // The copy keeps the session alive if another replaces it during rescoring, and lets rescore
    // run without blocking appendAudio.
    boosting = vocabularyBoosting_;
  }
  if (!boosting) return std::nullopt;
  return boosting->rescore(text, timings, samples, stop);
}

std::string UnifiedAsrManager::transcribeLoaded(std::span<const float> samples, std::stop_token stop) {
  requireLoaded();
  const TokenList tokens = decodeAllWindows(samples, stop);
  std::string text = textOf(tokens);
  if (auto out = applyVocabularyBoosting(text, timingsOf(tokens, samples.size()), samples, stop)) {
    return std::move(out->text);
  }
  return text;
}

std::string UnifiedAsrManager::transcribe(std::span<const float> samples, std::stop_token stop) {
  std::lock_guard lock(operationMutex_);
  return transcribeLoaded(samples, stop);
}

std::string UnifiedAsrManager::transcribe(const AudioPcmBuffer& buffer, std::stop_token stop) {
  // Resampled before operationMutex_ is taken, so conversion neither waits for a running
  // transcription nor delays one.
  const std::vector<float> samples = converter_.resampleBuffer(buffer);
  return transcribe(samples, stop);
}

UnifiedAsrManager::TranscriptionWithTimings UnifiedAsrManager::transcribeWithTimings(std::span<const float> samples,
                                                                                     std::stop_token stop) {
  std::lock_guard lock(operationMutex_);
  requireLoaded();
  const TokenList tokens = decodeAllWindows(samples, stop);
  TranscriptionWithTimings result{textOf(tokens), timingsOf(tokens, samples.size())};
  if (auto out = applyVocabularyBoosting(result.text, result.tokenTimings, samples, stop)) {
    // Only the text changes: after "two" becomes "Two", the timing entry still carries the
    // recognised piece.
    result.text = std::move(out->text);
  }
  return result;
}

ASRResult UnifiedAsrManager::transcribeDetailed(std::span<const float> samples, std::stop_token stop) {
  std::lock_guard lock(operationMutex_);
  requireLoaded();
  // Started once the lock is held, so processingTime leaves out the wait for other operations but
  // includes rescoring.
  const auto started = std::chrono::steady_clock::now();
  const TokenList tokens = decodeAllWindows(samples, stop);
  ASRResult result;
  result.text = textOf(tokens);
  if (quillory::text::trimmed(result.text).empty()) {
    result.confidence = 0.1f;
  } else if (tokens.empty()) {
    result.confidence = 0.5f;
  } else {
    double sum = 0;
    for (const auto& t : tokens) sum += t.confidence;
    // Mean token probability, for example 0.9 and 0.7 give 0.8; a mean below 0.1 is raised to 0.1,
    // the value blank text gets.
    result.confidence = std::clamp(static_cast<float>(sum / static_cast<double>(tokens.size())), 0.1f, 1.0f);
  }
  result.duration = static_cast<double>(samples.size()) / static_cast<double>(config_.sampleRate);
  result.tokenTimings = timingsOf(tokens, samples.size());
  // Confidence, duration and timings stay those of the recognised text; only the replacements
  // that were made are reported.
  if (auto out = applyVocabularyBoosting(result.text, *result.tokenTimings, samples, stop)) {
    result.text = std::move(out->text);
    result.ctcDetectedTerms = std::move(out->detectedTerms);
    std::vector<VocabularyRescoringResult> applied;
    std::vector<std::string> appliedTerms;
    for (auto& r : out->replacements) {
      if (!r.shouldReplace) continue;
      // The term is copied before r is moved from on the next line. A replacement without a word
      // is still reported but adds no applied term.
      if (r.replacementWord) appliedTerms.push_back(*r.replacementWord);
      applied.push_back(std::move(r));
    }
    // Both fields stay absent, rather than empty, when nothing was replaced.
    if (!applied.empty()) result.ctcReplacements = std::move(applied);
    if (!appliedTerms.empty()) result.ctcAppliedTerms = std::move(appliedTerms);
  }
  result.processingTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

void UnifiedAsrManager::appendAudio(const AudioPcmBuffer& buffer) {
  std::vector<float> converted = converter_.resampleBuffer(buffer);
  std::lock_guard lock(stateMutex_);
  bufferedSamples_.insert(bufferedSamples_.end(), converted.begin(), converted.end());
}

// Nothing to do before finish: the windows are laid out from the total sample count.
void UnifiedAsrManager::processBufferedAudio(std::stop_token) {}

std::string UnifiedAsrManager::finish(std::stop_token stop) {
  std::lock_guard lock(operationMutex_);
  std::vector<float> samples;
  {
    std::lock_guard state(stateMutex_);
    // Copied, not moved out, so that a failed or cancelled transcription leaves the audio in place
    // for another finish.
    samples = bufferedSamples_;
  }
  const std::string text = transcribeLoaded(samples, stop);
  std::shared_ptr<const PartialTranscriptCallback> listener;
  {
    std::lock_guard state(stateMutex_);
    // Removes just the samples transcribed: if 160,000 were copied and 32,000 appended meanwhile,
    // those 32,000 stay. The copied samples are still at the front because reset clears the buffer
    // only under operationMutex_, which is held here.
    bufferedSamples_.erase(bufferedSamples_.begin(),
                           bufferedSamples_.begin() + static_cast<std::ptrdiff_t>(samples.size()));
    lastTranscript_ = text;
    listener = partialCallback_;
  }
  // Called without stateMutex_, so the listener may append audio or read the partial transcript.
  // operationMutex_ is still held: calling finish, reset or a transcription from the listener
  // would deadlock.
  if (listener) (*listener)(text);
  return text;
}

std::uint64_t UnifiedAsrManager::currentGeneration() const {
  std::lock_guard lock(stateMutex_);
  return generation_;
}

void UnifiedAsrManager::reset() {
  {
    std::lock_guard state(stateMutex_);
    // Must come before the wait below, or reset would sit through the whole running transcription.
    // Audio appended during that wait is cleared too.
    ++generation_;
  }
  std::lock_guard lock(operationMutex_);
  {
    std::lock_guard state(stateMutex_);
    bufferedSamples_.clear();
    lastTranscript_.clear();
  }
  if (models_) models_->rnntDecoder->resetState();
}

void UnifiedAsrManager::cleanup() noexcept {
  try {
    reset();
  } catch (...) {
    // Released below all the same.
  }
  std::lock_guard lock(operationMutex_);
  // Later transcriptions throw notInitialized until models are loaded again; the configuration,
  // callback and boosting session are kept.
  models_.reset();
  vocabulary_.clear();
  logger_.info("UnifiedAsrManager resources cleaned up");
}

void UnifiedAsrManager::setPartialTranscriptCallback(PartialTranscriptCallback callback) {
  std::lock_guard lock(stateMutex_);
  // An empty function is stored as null, so finish tests only the pointer. A finish that has
  // already copied the old listener may still call it after this returns.
  partialCallback_ = callback ? std::make_shared<const PartialTranscriptCallback>(std::move(callback)) : nullptr;
}

// Empty until a finish succeeds and again after reset; the transcribe calls do not change it.
std::string UnifiedAsrManager::getPartialTranscript() const {
  std::lock_guard lock(stateMutex_);
  return lastTranscript_;
}

}  // namespace sonwick
