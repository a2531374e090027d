// The sliding-window recogniser's windows: when a window is cut, the decode with the carried
// decoder state, the bookkeeping of the running token list, publishing, and what happens when a
// window fails.
#include <algorithm>
#include <cstdio>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/SlidingWindowAsrManager.h"
#include "speech/asr/parakeet/TokenText.h"

namespace sonwick {

namespace {
// Cuts overlapping windows out of the buffered audio, decodes them one after another and commits
// each result to the running token list and the transcript. appendSamplesAndProcess takes windows
// that have their full right context, and processRemainingAudio takes what is left at the end of
// the stream; both move nextWindowCenterStart_ on after processWindow returns. processWindow
// decodes on copies with the mutex released, then locks again to commit and calls publishWindow. A
// reset meanwhile shows as a changed generation_, and the stale result is discarded. Failures end
// the token stream and, unless cancelled, lead to a fresh decoder state.
constexpr std::int64_t kFrame = ASRConstants::samplesPerEncoderFrame;
}  // namespace

// What one decoded window hands to the publishing step.
struct SlidingWindowAsrManager::Window {
  // Index of the window's first sample counted from the start of the stream, not from the start of
  // the buffer.
  std::int64_t start = 0;
  std::int64_t sampleCount = 0;
  // Length of the running token list before this window, and below it the length once re-decoded
  // tokens are gone. 40 and 38 mean that two tokens were replaced by this window's own.
  std::size_t previousCount = 0;
  std::size_t retainedCount = 0;
  std::vector<int> tokens;
  std::vector<int> frames;  // absolute
  std::vector<float> confidences;
  std::string renderedText;
  float confidence = 0;
  bool shouldConfirm = false;
  std::vector<TokenTiming> timings;
  // Holds on to the manager that decoded the window, so the later steps use the same one even if
  // asrManager_ changes while the lock is free.
  std::shared_ptr<AsrManager> core;
  // Vocabulary boosting: the replacements put into the rendered text, and the update's fields.
  std::vector<VocabularyRescoringResult> applied;
  // Unset when the window ran without boosting; an empty list when boosting ran but gave no
  // result.
  std::optional<std::vector<std::string>> ctcDetectedTerms;
  std::optional<std::vector<std::string>> ctcAppliedTerms;
  std::optional<std::vector<VocabularyRescoringResult>> ctcReplacements;
};

// trimBuffer moves the start index by exactly what it erases, so this total does not change when
// old audio is dropped.
std::int64_t SlidingWindowAsrManager::receivedTotal() const {
  return bufferStartIndex_ + static_cast<std::int64_t>(sampleBuffer_.size());
}

// A regular window reaches back only `left` samples from its centre. The extra chunk is for the
// final window, which processRemainingAudio may start earlier: with a 10 s chunk, 2 s left and the
// next centre at 30 s, audio from 18 s on is kept.
void SlidingWindowAsrManager::trimBuffer() {
  const std::int64_t keepFrom =
      std::max<std::int64_t>(0, nextWindowCenterStart_ - config_.leftSamples() - config_.chunkSamples());
  const std::int64_t drop = keepFrom - bufferStartIndex_;
  if (drop > 0 && static_cast<std::int64_t>(sampleBuffer_.size()) >= drop) {
    sampleBuffer_.erase(sampleBuffer_.begin(), sampleBuffer_.begin() + drop);
    bufferStartIndex_ += drop;
  }
}

void SlidingWindowAsrManager::appendSamplesAndProcess(std::vector<float> samples, std::stop_token stop) {
  std::unique_lock lock(mutex_);
  sampleBuffer_.insert(sampleBuffer_.end(), samples.begin(), samples.end());
  const std::int64_t chunk = config_.chunkSamples(), left = config_.leftSamples(), right = config_.rightSamples();
  // The centre alone is not enough; the right context must have arrived too. With a 10 s chunk and
  // 2 s right the first window waits for 12 s of audio.
  while (receivedTotal() >= nextWindowCenterStart_ + chunk + right && !stop.stop_requested()) {
    const std::int64_t windowStart = std::max<std::int64_t>(0, nextWindowCenterStart_ - left);
    const std::int64_t windowEnd = nextWindowCenterStart_ + chunk + right;
    const std::int64_t from = std::max<std::int64_t>(0, windowStart - bufferStartIndex_);
    const std::int64_t to = windowEnd - bufferStartIndex_;
    if (static_cast<std::int64_t>(sampleBuffer_.size()) < to || from >= to) break;
    // A copy, because the buffer can grow or be cleared once the lock is released.
    std::vector<float> window(sampleBuffer_.begin() + from, sampleBuffer_.begin() + to);
    const std::uint64_t generation = generation_;
    lock.unlock();
    processWindow(std::move(window), windowStart, false, stop, generation);
    lock.lock();
    if (generation != generation_) continue;  // reset: the buffer and the cursor start over
    // Also reached after a failed window: its audio is passed over, not tried again.
    nextWindowCenterStart_ += chunk;
    trimBuffer();
  }
}

void SlidingWindowAsrManager::processRemainingAudio(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  const std::int64_t chunk = config_.chunkSamples(), left = config_.leftSamples();
  while (nextWindowCenterStart_ < receivedTotal() && !stop.stop_requested()) {
    const std::int64_t end = receivedTotal();
    const std::int64_t centreLength = std::min(end - nextWindowCenterStart_, chunk);
    // A chunk length of zero would never move the cursor, so the loop ends here instead of
    // spinning.
    if (centreLength <= 0) break;
    const std::int64_t centreEnd = nextWindowCenterStart_ + centreLength;
    std::int64_t windowStart = std::max<std::int64_t>(0, nextWindowCenterStart_ - left);
    const bool last = centreEnd >= end;
    // A short tail borrows older audio to fill a whole chunk plus left context. With a 10 s chunk,
    // 2 s left, the cursor at 30 s and the end at 31 s, the start moves from 28 s to 19 s, giving
    // 12 s of audio.
    if (last) windowStart = std::min(windowStart, std::max<std::int64_t>(0, centreEnd - chunk - left));
    const std::int64_t from = std::max<std::int64_t>(0, windowStart - bufferStartIndex_);
    const std::int64_t to = centreEnd - bufferStartIndex_;
    if (!(from < to && static_cast<std::int64_t>(sampleBuffer_.size()) >= to)) break;
    std::vector<float> window(sampleBuffer_.begin() + from, sampleBuffer_.begin() + to);
    const std::uint64_t generation = generation_;
    lock.unlock();
    processWindow(std::move(window), windowStart, last, stop, generation);
    lock.lock();
    if (generation != generation_) continue;
    // Adding the real length, not a full chunk, lands the cursor exactly on the end of the audio,
    // which ends the loop.
    nextWindowCenterStart_ += centreLength;
    trimBuffer();
  }
}

void SlidingWindowAsrManager::processWindow(std::vector<float> samples, std::int64_t windowStartSample,
                                            bool isLastChunk, std::stop_token stop, std::uint64_t generation) {
  std::unique_lock lock(mutex_);
  // The window was cut before a reset that ran while the lock was free: it is not this run's.
  if (generation != generation_) return;
  const auto started = std::chrono::steady_clock::now();
  Window w;
  w.start = windowStartSample;
  w.sampleCount = static_cast<std::int64_t>(samples.size());
  w.previousCount = accumulatedTokens_.size();
  // Without a decoder state, or without a manager below, the window is given up before anything is
  // committed, and the token stream ends with an error.
  if (!decoderState_) {
    finishTokenStream(std::make_exception_ptr(
        SlidingWindowTokenStreamError(SlidingWindowTokenStreamError::Kind::invalidNativeUpdate)));
    logger_.error("Decoder state not initialized");
    return;
  }
  if (!asrManager_) {
    finishTokenStream(std::make_exception_ptr(
        SlidingWindowTokenStreamError(SlidingWindowTokenStreamError::Kind::invalidNativeUpdate)));
    return;
  }
  w.core = asrManager_;
  // Tokens already published as stable are reported to the decode as its minimum to keep. Without
  // a token subscriber nothing has to be held.
  const int minimumKept = tokenSubscriber() ? static_cast<int>(publishedStableTokenCount_) : 0;
  // The decode works on a copy, so a failed or outdated window leaves decoderState_ untouched. The
  // copied token lists below likewise stay valid while the lock is free.
  TdtDecoderState state = TdtDecoderState::copy(*decoderState_);
  const std::vector<int> previous = accumulatedTokens_;
  const std::vector<int> previousFrames = accumulatedTokenTimestamps_;
  const int lastStart = lastWindowTokenStart_;
  // Encoder frames before the window, rounded down; added further on to make its frame numbers
  // absolute.
  const auto offset = static_cast<int>(windowStartSample / kFrame);

  const std::shared_ptr<const WindowVocabularyBoosting> boosting = vocabularyBoosting_;

  // The decode and the rescoring run without the lock: audio keeps arriving and readers keep
  // reading meanwhile. `reset` stops them through the window's own stop source and waits for the
  // window to end.
  std::stop_source windowStop = windowStop_.emplace();
  // Links the caller's stop to the window's own source. From the next line on `stop` is the
  // window's token, so a caller's stop and a reset both reach the decode.
  const std::stop_callback stopWithTask(stop, [windowStop]() mutable { windowStop.request_stop(); });
  stop = windowStop.get_token();
  lock.unlock();
  AsrManager::SlidingWindowResult r;
  std::string text;
  std::exception_ptr failure;
  try {
    r = w.core->transcribeSlidingWindow(samples, state, previous, std::span<const int>(previousFrames), offset,
                                        isLastChunk, config_.language, minimumKept, lastStart, stop);
    w.tokens = r.tokens;
    w.confidences = r.confidences;
    w.frames = r.timestamps;
    if (offset != 0) {
      // Done before the timings are built, so these are absolute too: with an offset of 25, frame
      // 3 becomes 28.
      for (int& f : w.frames) f += offset;
    }
    // Only the text, timings and confidence use the filtered arrays. w.tokens keeps each id, as it
    // goes into the running token list.
    const AsrManager::TokenArrays kept = w.core->removeUnknownTokens({w.tokens, w.frames, w.confidences, {}});
    text = w.core->convertTokensToText(kept.ids);
    w.timings = w.core->createTokenTimings(kept);
    // The mean token confidence of a window with text (a window without text has 0.1).
    w.confidence =
        w.core->calculateConfidence(kept.ids.size(), quillory::text::trimmed(text).empty(), kept.confidences);
    w.renderedText = text;
    if (boosting) rescoreWindow(w, *boosting, text, samples, stop);
  } catch (...) {
    // Held back until the lock is taken again, so that the failure path changes shared state under
    // the mutex and a waiting reset is still notified. A throw from the rescoring fails the window
    // in the same way.
    failure = std::current_exception();
  }
  lock.lock();
  // Comes before the generation check, since a reset waiting for this window must be woken even
  // when the result is thrown away.
  windowStop_.reset();
  windowEnded_.notify_all();
  if (generation != generation_) return;  // decoded for the run before a reset
  if (failure) return handleWindowFailure(failure, stop, lock);
  decoderState_ = std::move(state);
  // Trailing tokens of the previous windows that this window decoded again.
  const bool japanese = w.core->version() == AsrModelVersion::tdtJa;
  const auto dropped = static_cast<std::size_t>(std::max(r.droppedPreviousCount, 0));
  // The bounds keep the iterator arithmetic below inside the list.
  if (dropped > 0 && dropped < accumulatedTokens_.size()) {
    const std::vector<int> droppedTokens(accumulatedTokens_.end() - static_cast<std::ptrdiff_t>(dropped),
                                         accumulatedTokens_.end());
    accumulatedTokens_.resize(accumulatedTokens_.size() - dropped);
    accumulatedTokenTimestamps_.resize(
        accumulatedTokenTimestamps_.size() - std::min(dropped, accumulatedTokenTimestamps_.size()));
    const std::string droppedText = w.core->convertTokensToText(droppedTokens);
    // Has to run before the new text is added, or the re-decoded words would stand twice, and
    // before lastReplacements is overwritten below, since it needs the previous window's
    // replacements.
    if (!droppedText.empty()) transcript_.removeDroppedText(droppedText, japanese, boosting.get());
  }

  // Taken between the removal and the insertion, so it is also the index of this window's first
  // token.
  w.retainedCount = accumulatedTokens_.size();
  accumulatedTokens_.insert(accumulatedTokens_.end(), w.tokens.begin(), w.tokens.end());
  // A window without tokens leaves the earlier start in place.
  if (!w.tokens.empty()) lastWindowTokenStart_ = static_cast<int>(w.retainedCount);
  for (std::size_t i = 0; i < w.tokens.size(); ++i) {
    // A token without a frame gets -1, which adds one timestamp per token.
    accumulatedTokenTimestamps_.push_back(i < w.frames.size() ? w.frames[i] : -1);
  }
  for (const int f : w.frames) lastProcessedFrame_ = std::max(lastProcessedFrame_, f);
  ++segmentIndex_;
  ++processedChunks_;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  logger_.debug("Chunk " + std::to_string(processedChunks_) + ": '" + text + "', time: " + seconds + "s)");

  // Both limits are inclusive. The buffer holds 16000 samples a second, so 192000 received samples
  // count as 12.0 s, enough for a 10 s minimum.
  w.shouldConfirm = config_.confirmationThreshold <= static_cast<double>(w.confidence) &&
                    config_.minContextForConfirmation <= static_cast<double>(receivedTotal()) / 16000.0;

  // A window that starts inside the word the previous one ended with finishes that word.
  std::string windowText = w.renderedText;
  // With nothing retained there is no earlier word to finish.
  if (w.retainedCount > 0) {
    std::vector<std::string> pieces;
    const Vocabulary& vocabulary = w.core->vocabulary();
    for (const int id : w.tokens) {
      if (const auto it = vocabulary.find(id); it != vocabulary.end()) pieces.push_back(it->second);
    }
    if (TokenText::startsInsideWord(pieces, w.core->version())) {
      const std::span<const int> retained(accumulatedTokens_.data(), w.retainedCount);
      const std::vector<std::string> retainedPieces = w.core->vocabularyPieces(retained);
      // If no piece starts a word, all retained tokens are taken as the word.
      const std::size_t wordStart = TokenText::lastWordStartIndex(retainedPieces).value_or(0);
      // The previous word is rebuilt from tokens, not read from the transcript, so that
      // mergeSplitWord can notice when the transcript shows it in another form.
      windowText = transcript_.mergeSplitWord(w.renderedText, text,
                                              w.core->convertTokensToText(retained.subspan(wordStart)));
    }
  }
  transcript_.update(w.confidence, windowText, w.shouldConfirm, japanese ? "" : " ",
                     static_cast<double>(receivedTotal()) / 16000.0, config_.minContextForConfirmation, logger_);
  // Stored last, for the next window's removeDroppedText.
  transcript_.lastRenderedWord = SlidingWindowTranscript::renderedLastWord(text, w.renderedText, w.applied);
  transcript_.lastReplacements = w.applied;
  publishWindow(w, lock);
}

// Runs in the unlocked part of processWindow, so it writes to the window alone and not to the
// manager's shared state.
void SlidingWindowAsrManager::rescoreWindow(Window& w, const WindowVocabularyBoosting& boosting,
                                            const std::string& text, std::span<const float> samples,
                                            std::stop_token stop) const {
  // The session counts token times from the window's first sample.
  std::vector<TokenTiming> timings = w.timings;
  // Uses the same rounded-down frame offset that was added to the frames, at 0.08 s a frame. An
  // offset of 25 frames is 2.0 s, so a token at 2.4 s is passed on as 0.4 s. w.timings itself
  // stays absolute.
  const double windowStart = static_cast<double>(w.start / kFrame) * 0.08;
  for (TokenTiming& t : timings) {
    t.startTime -= windowStart;
    t.endTime -= windowStart;
  }
  const std::optional<WindowRescore> out = boosting.rescore(text, timings, samples, stop);
  w.ctcDetectedTerms = out ? out->detectedTerms : std::vector<std::string>{};
  // Without a result the decoded text stays as the rendered one.
  if (!out) return;
  w.renderedText = out->text;
  std::vector<std::string> appliedTerms;
  for (const VocabularyRescoringResult& r : out->replacements) {
    if (!r.shouldReplace) continue;
    w.applied.push_back(r);
    if (r.replacementWord) appliedTerms.push_back(*r.replacementWord);
  }
  // The optional fields stay unset when nothing was applied, so a reader need not expect an empty
  // list in them.
  if (!appliedTerms.empty()) w.ctcAppliedTerms = std::move(appliedTerms);
  if (!w.applied.empty()) w.ctcReplacements = w.applied;
}

void SlidingWindowAsrManager::publishWindow(const Window& w, std::unique_lock<std::mutex>& lock) {
  // Built after the transcript was updated, so it carries both texts with this window included.
  SlidingWindowTranscriptionUpdate update{w.renderedText,        w.shouldConfirm,    w.confidence,
                                          std::chrono::system_clock::now(), w.tokens,  w.timings,
                                          w.ctcDetectedTerms,    w.ctcAppliedTerms,  w.ctcReplacements,
                                          transcript_.confirmed, transcript_.volatileText};
  if (tokenSubscriber()) {
    try {
      const std::vector<TokenTiming> timings = w.core->createTokenTimings({w.tokens, w.frames, w.confidences, {}});
      // Subscribers rely on one timing per token in the same order; a different count or id ends
      // in the failure path.
      bool aligned = timings.size() == w.tokens.size();
      for (std::size_t i = 0; aligned && i < timings.size(); ++i) aligned = timings[i].tokenId == w.tokens[i];
      if (!aligned) throw SlidingWindowTokenStreamError(SlidingWindowTokenStreamError::Kind::invalidNativeUpdate);
      const std::int64_t boundary =
          static_cast<std::int64_t>(w.core->trailingCutIndex(accumulatedTokens_, accumulatedTokenTimestamps_));
      // The stable count never goes back: with 30 already published, a boundary of 28 still gives
      // 30.
      const std::int64_t stable = std::max(boundary, publishedStableTokenCount_);
      const SampleInterval window{w.start, w.start + w.sampleCount};
      // The cursor still points at this window's centre, because the callers advance it only after
      // processWindow returns. The upper end is cut to the window for a short tail.
      const SampleInterval centre{nextWindowCenterStart_,
                               std::min(nextWindowCenterStart_ + config_.chunkSamples(), window.upper)};
      if (const auto subscriber = tokenSubscriber()) {
        SlidingWindowTokenRevision revision;
        try {
          revision = tokenCursor_.advance(static_cast<std::int64_t>(w.previousCount),
                                          static_cast<std::int64_t>(w.retainedCount), timings, stable, window, centre);
        } catch (const SlidingWindowTokenStreamError&) {
          finishTokenStream(std::current_exception());
          throw;
        }
        subscriber->push({timings, revision, w.shouldConfirm});
      }
      // Raised only after the push, so a failed revision does not count its tokens as published.
      publishedStableTokenCount_ = stable;
    } catch (...) {
      // The window's tokens and text are already committed here and stay; only its update is not
      // sent. The empty stop token means that just a CancelledError counts as cancellation.
      handleWindowFailure(std::current_exception(), {}, lock);
      return;
    }
  }
  if (const auto updates = updateSubscriber_.lock()) updates->push(std::move(update));
}

// A requested stop turns whatever error came up into a cancellation, which neither counts as a
// failed window nor resets the decoder state.
void SlidingWindowAsrManager::handleWindowFailure(std::exception_ptr error, std::stop_token stop,
                                                  std::unique_lock<std::mutex>& lock) {
  bool cancelled = stop.stop_requested();
  try {
    std::rethrow_exception(error);
  } catch (const quillory::CancelledError&) {
    cancelled = true;
  } catch (...) {
  }
  if (cancelled) {
    finishTokenStream(std::make_exception_ptr(quillory::CancelledError()));
    return;
  }
  // The stream receives the original error, while lastWindowError_ keeps it wrapped as a model
  // failure, the kind for which recovery resets the decoder.
  finishTokenStream(error);
  ++failedWindowCount_;
  lastWindowError_ = SlidingWindowAsrError::modelProcessingFailed(error);
  logger_.error("Model processing error (window failure #" + std::to_string(failedWindowCount_) +
                "): " + lastWindowError_->what());
  attemptErrorRecovery(std::make_exception_ptr(*lastWindowError_), lock);
}

// Expects the mutex to be held by the caller. Only a model failure or an error of another type
// changes state; the remaining kinds are just logged.
void SlidingWindowAsrManager::attemptErrorRecovery(std::exception_ptr error, std::unique_lock<std::mutex>&) {
  logger_.warning("Attempting error recovery for: " + quillory::describe(error));
  try {
    std::rethrow_exception(error);
  } catch (const SlidingWindowAsrError& e) {
    using Kind = SlidingWindowAsrError::Kind;
    switch (e.kind()) {
      case Kind::streamAlreadyExists:
        logger_.error("Stream already exists - cannot recover automatically");
        break;
      case Kind::audioBufferProcessingFailed:
        logger_.info("Recovering from audio buffer error");
        break;
      case Kind::audioConversionFailed:
        logger_.info("Recovering from audio conversion error");
        break;
      case Kind::modelProcessingFailed:
        logger_.info("Recovering from model processing error - resetting decoder state");
        resetDecoderStateForRecovery();
        break;
      case Kind::invalidConfiguration:
        logger_.error("Configuration error cannot be recovered automatically");
        break;
      case Kind::modelsNotLoaded:
        logger_.error("Models not loaded - cannot recover automatically");
        break;
      case Kind::bufferOverflow:
        logger_.info("Buffer overflow handled automatically");
        break;
    }
  } catch (...) {
    resetDecoderStateForRecovery();
  }
}

// Only the decoder state starts afresh; the token list and the transcript keep what earlier
// windows gave. The layer count comes from the manager, so without one nothing is changed.
void SlidingWindowAsrManager::resetDecoderStateForRecovery() {
  if (!asrManager_) return;
  decoderState_ = TdtDecoderState::make(asrManager_->decoderLayerCount());
  logger_.info("Successfully reset decoder state during error recovery");
}

}  // namespace sonwick
