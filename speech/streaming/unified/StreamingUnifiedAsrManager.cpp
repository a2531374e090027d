/*
 * Turns audio that arrives in pieces into a growing transcript by encoding overlapping windows and
 * decoding only the frames each one adds. appendAudio leaves samples in pendingSamples_;
 * runWindows moves them to samples_, sends every ready window through encoder and decoder, and the
 * text lands in transcriptCache_ or, with vocabulary boosting, waits in vocabTimings_ to be
 * rescored. operationMutex_ is held through long work on models and windows, stateMutex_ briefly
 * for what callers share, and where both are held operationMutex_ comes first. A reset raises
 * generation_, and work begun under the old number throws instead of storing its results. Models
 * must be loaded before processing.
 */
#include "speech/streaming/unified/StreamingUnifiedAsrManager.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/unified/UnifiedEncoding.h"
#include "speech/streaming/unified/UnifiedModelLoading.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {

// Line breaks do not count, so trimming the transcript leaves them in place.
bool isHorizontalBlank(char32_t c) { return c == U'\t' || quillory::text::isSpaceSeparator(c); }

}  // namespace

// The windower is built from the member config_, since the parameter has been moved from by then.
// A configuration that fails validation throws, so no manager comes into being.
StreamingUnifiedAsrManager::StreamingUnifiedAsrManager(UnifiedConfig config, UnifiedEncoderPrecision encoderPrecision,
                                                       std::optional<ml::ModelConfiguration> configuration,
                                                       const ml::ModelLoader& loader)
    : config_(std::move(config)),
      precision_(encoderPrecision),
      loader_(loader),
      windower_{config_},
      mlConfiguration_(configuration.value_or(UnifiedModelLoading::defaultConfiguration())) {
  config_.validate();
}

// Raising the generation makes running work throw at its next check, and taking operationMutex_
// then waits until it has left. Without that wait the members would be destroyed under a running
// window.
StreamingUnifiedAsrManager::~StreamingUnifiedAsrManager() {
  {
    std::lock_guard state(stateMutex_);
    ++generation_;
  }
  std::lock_guard operation(operationMutex_);
}

ml::ModelConfiguration StreamingUnifiedAsrManager::mlConfiguration() const {
  std::lock_guard lock(stateMutex_);
  return mlConfiguration_;
}

std::string StreamingUnifiedAsrManager::displayName() const {
  return config_.family.displayName() + " (" + std::to_string(config_.latencyMs()) + "ms)";
}

// Holds operationMutex_ throughout, so no window runs while the models are being replaced. If
// loading throws, the assignment does not happen and earlier models stay in use.
void StreamingUnifiedAsrManager::loadModels(const std::filesystem::path& folder) {
  std::lock_guard lock(operationMutex_);
  const auto& family = config_.family;
  logger_.info("Loading " + family.displayName() + " CoreML models from " + folder.string() + "...");
  models_ = UnifiedModelLoading::loadFolder(folder, family.streamingEncoderFile(precision_, config_.contextSuffix()),
                                            config_, precision_, mlConfiguration(), config_.windowSamples(), loader_,
                                            logger_);
  logger_.info(family.displayName() + " models loaded (latency " + std::to_string(config_.latencyMs()) + "ms).");
}

void StreamingUnifiedAsrManager::loadModels(const std::optional<std::filesystem::path>& to,
                                            const std::optional<ml::ModelConfiguration>& configuration,
                                            const ProgressHandler& progressHandler, std::stop_token stop) {
  // Stored before loading because the folder overload reads the configuration from the member. It
  // stays in force for later loads too.
  if (configuration) {
    std::lock_guard lock(stateMutex_);
    mlConfiguration_ = *configuration;
  }
  const auto& family = config_.family;
  // The encoder's name is built from the same precision and context suffix as in the folder
  // overload, so the files required here are the ones opened there.
  const std::set<std::string> required{family.streamingEncoderFile(precision_, config_.contextSuffix()),
                                       family.decoderFile(), family.jointDecisionFile(), family.vocab()};
  const std::optional<std::string> variant =
      precision_ == UnifiedEncoderPrecision::fp16 ? std::optional<std::string>("fp16") : std::nullopt;
  // operationMutex_ is not held here, because the folder overload takes it for itself.
  UnifiedModelLoading::loadWithRecovery(family, to, required, variant, progressHandler,
                                        [&](const std::filesystem::path& folder) { loadModels(folder); }, stop);
}

void StreamingUnifiedAsrManager::loadModels(std::stop_token stop) { loadModels(std::nullopt, std::nullopt, {}, stop); }

// The pointer must not be null: its term count is read at once, before the pointer is moved into
// the member.
void StreamingUnifiedAsrManager::configureVocabularyBoosting(std::shared_ptr<const WindowVocabularyBoosting> boosting) {
  const std::size_t terms = boosting->termCount();
  {
    std::lock_guard lock(stateMutex_);
    vocabularyBoosting_ = std::move(boosting);
    // Only audio from here on is kept, so tokens decoded from earlier audio are committed as
    // they are when their segment comes.
    vocabAudio_.clear();
    // vocabAudio_[0] is sample vocabAudioGlobalStart_ of the stream, and this keeps that true for
    // the emptied buffer. With 48000 samples received at 16000 per second, kept audio starts at
    // 3.0 s, and a token from 2.8 s decoded later counts as too old to rescore.
    vocabAudioGlobalStart_ = receivedSamples_;
    // With boosting on, currentTranscript no longer reads transcriptCache_, so the text so far
    // moves to the transcript that it does read.
    rescoredTranscript_ += transcriptCache_;
    transcriptCache_.clear();
  }
  logger_.info("Vocabulary boosting configured with " + std::to_string(terms) + " terms");
}

// Needs only stateMutex_, so audio can be added while a window is running. The next runWindows
// picks it up.
void StreamingUnifiedAsrManager::appendAudio(const AudioPcmBuffer& buffer) {
  std::vector<float> converted = converter_.resampleBuffer(buffer);
  std::lock_guard lock(stateMutex_);
  pendingSamples_.insert(pendingSamples_.end(), converted.begin(), converted.end());
  receivedSamples_ += static_cast<std::int64_t>(converted.size());
  if (vocabularyBoosting_) vocabAudio_.insert(vocabAudio_.end(), converted.begin(), converted.end());
}

void StreamingUnifiedAsrManager::processBufferedAudio(std::stop_token stop) {
  std::lock_guard lock(operationMutex_);
  runWindows(false, stop);
}

// Flushes the remaining audio and the tokens waiting for rescoring. The stream is not reset: its
// text stays readable until reset or cleanup.
std::string StreamingUnifiedAsrManager::finish(std::stop_token stop) {
  std::lock_guard lock(operationMutex_);
  runWindows(true, stop);
  return getPartialTranscript();
}

// Audio and generation are taken under the same lock, so both belong to the same stream. Samples
// added while the loop runs wait for the next call.
void StreamingUnifiedAsrManager::runWindows(bool isFinal, std::stop_token stop) {
  if (!models_) throw ASRError::notInitialized();
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(stateMutex_);
    samples_.insert(samples_.end(), pendingSamples_.begin(), pendingSamples_.end());
    pendingSamples_.clear();
    generation = generation_;
  }
  while (true) {
    if (stop.stop_requested() || currentGeneration() != generation) throw quillory::CancelledError();
    // Planning moves a copy forward. windower_ takes it over only once the window is done, so a
    // window whose encoding throws is planned again by the next call.
    UnifiedStreamingWindower plan = windower_;
    const auto window = plan.nextWindow(samplesGlobalStart_ + static_cast<std::int64_t>(samples_.size()), isFinal);
    if (!window) break;
    processWindow(*window, plan, generation);
    // Comes after processWindow because it reads the position that the finished window left in
    // windower_.
    trimConsumedSamples();
  }
  // Called even when no window was ready, since the final pass must still commit the tokens that
  // wait.
  rescoreVocabularySegment(isFinal, generation, stop);
}

void StreamingUnifiedAsrManager::processWindow(const UnifiedStreamingWindower::Window& window,
                                               UnifiedStreamingWindower& plan, std::uint64_t generation) {
  // Windows count samples from the start of the stream, while samples_ begins at
  // samplesGlobalStart_. A window at 160000 with 120000 samples already dropped starts at index
  // 40000.
  const std::int64_t first = window.startSample - samplesGlobalStart_;
  const std::int64_t end = window.endSample - samplesGlobalStart_;
  if (first < 0 || end > static_cast<std::int64_t>(samples_.size()) || end - first > config_.windowSamples()) {
    throw ASRError::processingFailed("Streaming window out of range (trimmed too aggressively)");
  }
  const auto encoded = encodeWindow(std::span(samples_).subspan(static_cast<std::size_t>(first),
                                                                static_cast<std::size_t>(end - first)),
                                    windowBuffer_, *models_->mel, *models_->encoder, models_->promptIdPointer(),
                                    window.startSample / UnifiedMelExtractor::hopLength);
  // Frames in the right context are left for a later window that knows more of what follows, and
  // frames decoded before are skipped. For a window at frame 100 with 125 valid frames, 7 of right
  // context and 170 frames decoded so far, usable is 118 and skip is 70, so frames 70 to 117 are
  // decoded and the count becomes 218.
  const std::int64_t usable = std::min(encoded.frames(), encoded.length) - window.rightContextFrames;
  const std::int64_t skip = plan.decodedFrames - window.startFrame;
  if (skip < 0 || usable <= skip) {
    if (currentGeneration() != generation) throw quillory::CancelledError();
    // A window without new frames still moves the plan on; otherwise the loop would plan the same
    // window again.
    windower_ = plan;
    return;
  }
  plan.decodedFrames = window.startFrame + usable;

  std::shared_ptr<const EncoderOutputCallback> encoderListener;
  std::shared_ptr<const PartialTranscriptCallback> partialListener;
  {
    // The shared pointers keep both callbacks alive for this window even if a setter replaces
    // them, and allow them to be called without the lock.
    std::lock_guard lock(stateMutex_);
    encoderListener = encoderOutputCallback_;
    partialListener = partialCallback_;
  }
  if (encoderListener) {
    std::map<std::string, ml::MultiArray> named;
    for (const auto& name : encoded.outputs.featureNames()) {
      if (auto v = encoded.outputs.featureValue(name)) named.emplace(name, *v);
    }
    (*encoderListener)(named, {skip, usable}, window.startFrame);
  }
  // The decoder carries its state from window to window, so the frames must reach it in order and
  // once each.
  const auto emissions = models_->rnntDecoder->decode(encoded.encoder, skip, usable, window.startFrame);

  // The window completed: its results are kept unless a reset or cleanup began meanwhile.
  const double secondsPerFrame = static_cast<double>(config_.frameSamples) / static_cast<double>(config_.sampleRate);
  {
    std::lock_guard lock(stateMutex_);
    if (generation_ != generation) throw quillory::CancelledError();
    for (const auto& e : emissions) {
      const auto piece = models_->tokenizer.piece(e.token);
      // A token the tokenizer has no piece for adds neither text nor a timing.
      if (!piece) continue;
      const std::string text = unifiedTokenText(*piece);
      const double start = static_cast<double>(e.frame) * secondsPerFrame;
      // A token that starts inside the previous one ends that one at its start.
      const auto append = [&](std::vector<TokenTiming>& queue) {
        // Each token is first given the length of one frame, so two tokens from the same frame
        // overlap. The earlier one is then shortened to zero length, and the max keeps its end
        // from falling before its start.
        if (!queue.empty() && queue.back().endTime > start) {
          queue.back().endTime = std::max(queue.back().startTime, start);
        }
        queue.push_back({text, e.token, start, start + secondsPerFrame, e.prob});
      };
      // This queue feeds consumeTokenTimings and is filled with or without boosting, so its tokens
      // are the decoder's own, not the rescored words.
      append(pendingTokenTimings_);
      if (vocabularyBoosting_) {
        append(vocabTimings_);
      } else {
        transcriptCache_ += text;
      }
    }
  }
  // Taken over last, after the results are stored and the generation has been checked.
  windower_ = plan;
  if (emissions.empty()) return;
  // getPartialTranscript takes stateMutex_ itself, so this has to stay outside the locked block
  // above.
  if (partialListener) (*partialListener)(getPartialTranscript());
}

// Copies a segment under the lock, rescores it without the lock, then locks again to commit. The
// cut stays valid in between because vocabTimings_ changes only under operationMutex_, which the
// caller holds; appendAudio may add audio at the end meanwhile.
void StreamingUnifiedAsrManager::rescoreVocabularySegment(bool isFinal, std::uint64_t generation,
                                                          std::stop_token stop) {
  std::shared_ptr<const WindowVocabularyBoosting> boosting;
  std::size_t cut = 0;
  std::string segmentText;
  std::vector<TokenTiming> relative;
  bool olderThanKeptAudio = false;
  std::vector<float> audio;
  {
    std::lock_guard lock(stateMutex_);
    if (!vocabularyBoosting_) return;
    if (vocabTimings_.empty()) {
      // Nothing waits for rescoring: one window of audio is enough for the tokens to come.
      dropVocabAudio(static_cast<std::int64_t>(vocabAudio_.size()) - config_.windowSamples());
      return;
    }
    const auto segmentSamples = static_cast<std::int64_t>(vocabSegmentSeconds * static_cast<double>(config_.sampleRate));
    // A segment waits until enough audio has gathered; only the final pass takes whatever there
    // is.
    if (!isFinal && static_cast<std::int64_t>(vocabAudio_.size()) < segmentSamples) return;
    if (isFinal) {
      cut = vocabTimings_.size();
    } else {
      // Cut before the last word start, so the word still being decoded waits for its end.
      for (std::size_t i = vocabTimings_.size() - 1; i >= 1 && cut == 0; --i) {
        // For " he", "llo", " wor", "ld" the search from the back stops at index 2, so " hello" is
        // rescored and " wor", "ld" wait. Index 0 is not tried, as a cut there would leave an
        // empty segment; a single word therefore waits for the next one.
        if (vocabTimings_[i].token.starts_with(' ')) cut = i;
      }
      if (cut == 0) return;
    }
    const double offset = static_cast<double>(vocabAudioGlobalStart_) / static_cast<double>(config_.sampleRate);
    for (std::size_t i = 0; i < cut; ++i) {
      TokenTiming t = vocabTimings_[i];
      segmentText += t.token;
      // The token's text is already in the segment, so nothing is lost from the transcript; only
      // its timing is left out.
      if (t.startTime < offset) {
        olderThanKeptAudio = true;
        continue;
      }
      // The rescorer is given audio that begins at the offset, so times are counted from there:
      // with an offset of 3.0 s, a token at 3.5 s goes in as 0.5 s.
      t.startTime -= offset;
      t.endTime = std::max(0.0, t.endTime - offset);
      relative.push_back(std::move(t));
    }
    boosting = vocabularyBoosting_;
    // A token older than the kept audio cannot be checked against it: the segment stays as it is.
    if (!olderThanKeptAudio) audio = vocabAudio_;
  }

  std::string finalText = segmentText;
  std::vector<VocabularyRescoringResult> applied;
  if (!olderThanKeptAudio) {
    if (const std::optional<WindowRescore> out = boosting->rescore(segmentText, relative, audio, stop)) {
      // Segments are joined without a separator, so the leading space must be put back or two
      // words would run together.
      if (out->wasModified) finalText = (segmentText.starts_with(' ') ? " " : "") + out->text;
      for (const auto& r : out->replacements) {
        if (r.shouldReplace) applied.push_back(r);
      }
    }
  }

  std::shared_ptr<const PartialTranscriptCallback> listener;
  std::string transcript;
  {
    std::lock_guard lock(stateMutex_);
    // A reset during the rescoring means this text belongs to a stream that is gone, so none of it
    // is stored.
    if (generation_ != generation) throw quillory::CancelledError();
    pendingVocabReplacements_.insert(pendingVocabReplacements_.end(), applied.begin(), applied.end());
    rescoredTranscript_ += finalText;
    vocabTimings_.erase(vocabTimings_.begin(), vocabTimings_.begin() + static_cast<std::ptrdiff_t>(cut));
    if (vocabTimings_.empty()) {
      dropVocabAudio(static_cast<std::int64_t>(vocabAudio_.size()));
    } else {
      // Audio is kept from a little before the next waiting token. With a pre-roll of 1 s and a
      // token at 12.0 s, everything before 11.0 s can go, which is sample 176000 at 16000 per
      // second. The min below keeps the erase within the buffer.
      const auto keepFrom = static_cast<std::int64_t>((vocabTimings_.front().startTime - vocabPreRollSeconds) *
                                                      static_cast<double>(config_.sampleRate));
      if (vocabAudioGlobalStart_ < keepFrom) {
        dropVocabAudio(std::min(keepFrom - vocabAudioGlobalStart_, static_cast<std::int64_t>(vocabAudio_.size())));
      }
    }
    // processWindow has already reported the decoder's text, so listeners are called again only
    // when rescoring changed it.
    if (finalText != segmentText) {
      listener = partialCallback_;
      transcript = currentTranscript();
    }
  }
  if (listener) (*listener)(transcript);
}

// The start moves together with the erase, or the token times would no longer match the audio.
// Zero and negative counts are ignored, so a caller may pass the size minus what it wants to keep.
// The count must not exceed the size, and the caller holds stateMutex_.
void StreamingUnifiedAsrManager::dropVocabAudio(std::int64_t count) {
  if (count <= 0) return;
  vocabAudio_.erase(vocabAudio_.begin(), vocabAudio_.begin() + static_cast<std::ptrdiff_t>(count));
  vocabAudioGlobalStart_ += count;
}

void StreamingUnifiedAsrManager::trimConsumedSamples() {
  // Audio before the last window's start is never read again. It is dropped a window's worth at a
  // time, so the buffer is not shifted after every window: it holds at most about two windows
  // plus what arrived since the last processing.
  const std::int64_t keepFrom = windower_.consumedSamples - config_.windowSamples();
  const std::int64_t drop = keepFrom - samplesGlobalStart_;
  // With a window of 100 samples, 350 consumed and a buffer that starts at 120, audio is needed
  // from 250, so 130 are dropped. At a start of 200 only 50 could go, and nothing happens yet.
  // Early in a stream the drop is negative, which also fails the test.
  if (drop >= config_.windowSamples() && static_cast<std::int64_t>(samples_.size()) >= drop) {
    samples_.erase(samples_.begin(), samples_.begin() + drop);
    samplesGlobalStart_ = keepFrom;
  }
}

// The caller holds operationMutex_, which is what guards samples_ and windower_; the members
// shared with callers are cleared under stateMutex_. Models, callbacks and the vocabulary boosting
// stay in place.
void StreamingUnifiedAsrManager::resetStream() {
  samples_.clear();
  samples_.shrink_to_fit();
  samplesGlobalStart_ = 0;
  windower_ = UnifiedStreamingWindower{config_};
  {
    std::lock_guard lock(stateMutex_);
    pendingSamples_.clear();
    receivedSamples_ = 0;
    transcriptCache_.clear();
    pendingTokenTimings_.clear();
    rescoredTranscript_.clear();
    vocabTimings_.clear();
    vocabAudio_.clear();
    vocabAudio_.shrink_to_fit();
    vocabAudioGlobalStart_ = 0;
    pendingVocabReplacements_.clear();
  }
  // A reset may come before any models are loaded.
  if (models_) {
    models_->mel->forgetFrames();
    models_->rnntDecoder->resetState();
  }
}

// Takes stateMutex_, so code that already holds it reads generation_ directly.
std::uint64_t StreamingUnifiedAsrManager::currentGeneration() const {
  std::lock_guard lock(stateMutex_);
  return generation_;
}

// The generation is raised before the wait for operationMutex_. The other way round, the reset
// would sit through all windows still to be run instead of stopping them at their next check.
void StreamingUnifiedAsrManager::reset() {
  {
    std::lock_guard state(stateMutex_);
    ++generation_;
  }
  std::lock_guard lock(operationMutex_);
  resetStream();
}

// Stops running work as reset does, then releases the models as well. Processing throws
// notInitialized afterwards until models are loaded again.
void StreamingUnifiedAsrManager::cleanup() noexcept {
  {
    std::lock_guard state(stateMutex_);
    ++generation_;
  }
  std::lock_guard lock(operationMutex_);
  try {
    resetStream();
  } catch (...) {
    // A stream that cannot be reset is released below all the same.
  }
  models_.reset();
  logger_.info("StreamingUnifiedAsrManager resources cleaned up");
}

void StreamingUnifiedAsrManager::setPartialTranscriptCallback(PartialTranscriptCallback callback) {
  std::lock_guard lock(stateMutex_);
  // An empty callback is stored as null, so a test of the pointer is enough before calling. A
  // window that has already copied the old callback still uses it.
  partialCallback_ = callback ? std::make_shared<const PartialTranscriptCallback>(std::move(callback)) : nullptr;
}

void StreamingUnifiedAsrManager::setEncoderOutputCallback(EncoderOutputCallback callback) {
  std::lock_guard lock(stateMutex_);
  encoderOutputCallback_ = callback ? std::make_shared<const EncoderOutputCallback>(std::move(callback)) : nullptr;
}

std::string StreamingUnifiedAsrManager::getPartialTranscript() const {
  std::lock_guard lock(stateMutex_);
  return currentTranscript();
}

// The caller holds stateMutex_. With boosting, rescored text is followed by the tokens still
// waiting. Only the returned copy is trimmed, as the stored text needs its blanks to join with
// what comes next.
std::string StreamingUnifiedAsrManager::currentTranscript() const {
  if (!vocabularyBoosting_) return quillory::text::trimmedWhere(transcriptCache_, isHorizontalBlank);
  std::string text = rescoredTranscript_;
  for (const auto& t : vocabTimings_) text += t.token;
  return quillory::text::trimmedWhere(text, isHorizontalBlank);
}

// Each timing is handed out once, and those not fetched before a reset are dropped. Times count
// from the start of the stream.
std::vector<TokenTiming> StreamingUnifiedAsrManager::consumeTokenTimings() {
  std::lock_guard lock(stateMutex_);
  std::vector<TokenTiming> out = std::move(pendingTokenTimings_);
  pendingTokenTimings_.clear();
  return out;
}

// Empties the same queue as consumeTokenTimings, so tokens taken by one call are not seen by the
// other.
std::vector<WordTiming> StreamingUnifiedAsrManager::consumeWordTimings() { return buildWordTimings(consumeTokenTimings()); }

// Holds the replacements that were really applied since the last call; proposals the rescorer
// turned down are not kept.
std::vector<VocabularyRescoringResult> StreamingUnifiedAsrManager::consumeVocabularyReplacements() {
  std::lock_guard lock(stateMutex_);
  std::vector<VocabularyRescoringResult> out = std::move(pendingVocabReplacements_);
  pendingVocabReplacements_.clear();
  return out;
}

}  // namespace sonwick
