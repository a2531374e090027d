// The sliding-window recogniser's life: loading, starting and ending a run, audio intake, the
// recognition thread, and the two subscriptions.
#include "speech/asr/parakeet/SlidingWindowAsrManager.h"

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/runtime/StringUtils.h"

namespace sonwick {

namespace {


// The type behind an exception_ptr can only be found by rethrowing it. `error` must not be null,
// since rethrowing a null pointer is undefined.
bool isCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const quillory::CancelledError&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::exception_ptr tokenError(SlidingWindowTokenStreamError::Kind kind) {
  return std::make_exception_ptr(SlidingWindowTokenStreamError(kind));
}

}  // namespace

SlidingWindowAsrManager::SlidingWindowAsrManager(SlidingWindowAsrConfig config) : config_(std::move(config)) {
  using StringUtils::shortestDecimal;
  logger_.info("Initialized SlidingWindowAsrManager with config: chunk=" + shortestDecimal(config_.chunkSeconds) +
               "s left=" + shortestDecimal(config_.leftContextSeconds) + "s right=" +
               shortestDecimal(config_.rightContextSeconds) + "s");
}

// Requests the stop without waiting here. `task_` is the last member declared, so it is destroyed
// before the queue, mutexes and state that the loop uses.
SlidingWindowAsrManager::~SlidingWindowAsrManager() {
  endInput();
  std::lock_guard lock(mutex_);
  if (taskStop_) taskStop_->request_stop();
}

void SlidingWindowAsrManager::loadModels(const std::optional<std::filesystem::path>& directory,
                                         const ProgressHandler& progressHandler) {
  logger_.info("Loading ASR models...");
  loadModels(AsrModels::downloadAndLoad(directory, std::nullopt, AsrModelVersion::v3, ParakeetEncoderPrecision::int8,
                                        std::nullopt, progressHandler));
}

void SlidingWindowAsrManager::configureVocabularyBoosting(std::shared_ptr<const WindowVocabularyBoosting> boosting) {
  // Counted before the move below, which leaves `boosting` empty. A null pointer counts as 0 terms
  // and turns boosting off.
  const std::size_t terms = boosting ? boosting->termCount() : 0;
  {
    std::lock_guard lock(mutex_);
    vocabularyBoosting_ = std::move(boosting);
  }
  logger_.info("Vocabulary boosting configured with " + std::to_string(terms) +
               " terms (isLargeVocab: " + (terms > 10 ? "true" : "false") + ")");
}

void SlidingWindowAsrManager::loadModels(const AsrModels& models) {
  logger_.info("Loading SlidingWindowAsrManager with provided models");
  auto core = std::make_shared<AsrManager>(config_.asrConfig());
  {
    std::lock_guard lock(mutex_);
    asrManager_ = core;
  }
  // Loading goes through the local pointer without the lock, so the transcript readers do not wait
  // for it and the core stays alive even if `cleanup` takes the member meanwhile.
  core->loadModels(models);
  logger_.info("SlidingWindowAsrManager loaded successfully");
}

void SlidingWindowAsrManager::startStreaming(AudioSource source) {
  // `config_` is const, so this needs no lock. It comes first so that an oversized window is
  // reported even when no models are loaded.
  config_.validate();
  std::unique_lock lock(mutex_);
  if (!asrManager_) throw ASRError::notInitialized();
  // One reader of the input at a time: a run still reading it is stopped and awaited first.
  if (taskRunning_) {
    taskStop_->request_stop();
    input_.changed.notify_all();
    waitForTask(lock);
  }
  logger_.info("Starting sliding-window ASR engine for source: " + audioSourceName(source) + "...");
  // The token subscription belongs to the first run. That run leaves it open for a subscriber who
  // came early; a later start ends it.
  if (hasStartedStreaming_) finishTokenStream(tokenError(SlidingWindowTokenStreamError::Kind::unavailableJob));
  hasStartedStreaming_ = true;
  audioSource_ = source;
  decoderState_ = TdtDecoderState::make(asrManager_->decoderLayerCount());
  tokenCursor_ = SlidingWindowTokenCursor{};
  publishedStableTokenCount_ = 0;
  resetRunState();
  // Set before the task is submitted, so a `finish` that follows at once waits for the loop even
  // if its thread has not begun.
  taskRunning_ = true;
  // A stop source cannot be rearmed once stopped, so each run gets a new one.
  taskStop_.emplace();
  task_.submit([this](std::stop_token stop) { recognitionLoop(stop); }, *taskStop_);
  logger_.info("Sliding-window ASR engine started successfully");
}

// Leaves the transcripts, the sample buffer, the window cursor and `processedChunks_` alone;
// `reset` clears those itself. That is why a start after `finish` still returns the first run's
// text. The caller holds `mutex_`.
void SlidingWindowAsrManager::resetRunState() {
  segmentIndex_ = 0;
  lastProcessedFrame_ = 0;
  accumulatedTokens_.clear();
  accumulatedTokenTimestamps_.clear();
  transcript_.lastRenderedWord.reset();
  transcript_.lastReplacements.clear();
  lastWindowTokenStart_ = 0;
  failedWindowCount_ = 0;
  lastWindowError_.reset();
  startTime_ = std::chrono::steady_clock::now();
}

void SlidingWindowAsrManager::streamAudio(AudioPcmBuffer buffer) {
  {
    std::lock_guard lock(mutex_);
    // Set even for a buffer that is dropped below because the input has ended; from here on
    // `tokenUpdates` accepts no first subscriber. Audio may arrive before `startStreaming` and
    // waits in the queue.
    hasAcceptedAudio_ = true;
  }
  std::lock_guard lock(input_.mutex);
  // Neither `startStreaming` nor `reset` clears this flag, so audio sent after `finish` or
  // `cancel` is dropped.
  if (input_.ended) return;
  input_.buffers.push_back(std::move(buffer));
  input_.changed.notify_all();
}

void SlidingWindowAsrManager::endInput() {
  std::lock_guard lock(input_.mutex);
  input_.ended = true;
  input_.changed.notify_all();
}

// `lock` must hold `mutex_`. The wait gives it up, which lets the loop report its end, so other
// state may have changed on return. With no run started it returns at once.
void SlidingWindowAsrManager::waitForTask(std::unique_lock<std::mutex>& lock) {
  taskEnded_.wait(lock, [&] { return !taskRunning_; });
}

void SlidingWindowAsrManager::recognitionLoop(std::stop_token stop) {
  logger_.info("Recognition task started, waiting for audio...");
  // The callback runs on the thread that requests the stop, often with `mutex_` held, so the lock
  // order is `mutex_` first, then `input_.mutex`. Requesting a stop while holding `input_.mutex`
  // would deadlock. Taking that mutex here keeps the wake-up from falling between the loop's check
  // and its wait.
  std::stop_callback wake(stop, [this] {
    std::lock_guard lock(input_.mutex);
    input_.changed.notify_all();
  });
  // Takes `mutex_` itself, so a caller must have released it first.
  const auto ended = [this] {
    std::lock_guard lock(mutex_);
    taskRunning_ = false;
    taskEnded_.notify_all();
  };
  for (;;) {
    std::optional<AudioPcmBuffer> buffer;
    {
      std::unique_lock lock(input_.mutex);
      input_.changed.wait(lock, [&] { return !input_.buffers.empty() || input_.ended || stop.stop_requested(); });
      // Queued buffers go before the end of input, so `finish` gets everything decoded; a stop
      // goes before both and leaves the queue unread.
      if (!input_.buffers.empty() && !stop.stop_requested()) {
        buffer = std::move(input_.buffers.front());
        input_.buffers.pop_front();
      }
    }
    // No buffer means either a stop or an ended, drained queue. Only the second decodes the
    // remaining samples.
    if (!buffer) {
      if (!stop.stop_requested()) {
        processRemainingAudio(stop);
        if (!stop.stop_requested()) logger_.info("Recognition task completed");
      }
      return ended();
    }
    std::vector<float> samples;
    std::exception_ptr failure;
    try {
      samples = audioConverter_.resampleBuffer(*buffer);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!failure) {
      appendSamplesAndProcess(std::move(samples), stop);
      continue;
    }
    std::unique_lock lock(mutex_);
    // A cancellation ends the run. Any other conversion error ends only the token stream, and the
    // loop goes on with the next buffer after recovery.
    if (isCancellation(failure) || stop.stop_requested()) {
      finishTokenStream(std::make_exception_ptr(quillory::CancelledError()));
      lock.unlock();
      return ended();
    }
    // The subscriber receives the original error, while the log and the recovery get the wrapped
    // one.
    finishTokenStream(failure);
    const auto wrapped = SlidingWindowAsrError::audioBufferProcessingFailed(failure);
    logger_.error(std::string("Audio buffer processing error: ") + wrapped.what());
    attemptErrorRecovery(std::make_exception_ptr(wrapped), lock);
  }
}

std::string SlidingWindowAsrManager::finish() {
  logger_.info("Finishing sliding-window ASR...");
  endInput();
  std::unique_lock lock(mutex_);
  waitForTask(lock);
  // A run without audio has no stored error and returns empty text instead of throwing.
  if (processedChunks_ == 0 && lastWindowError_) {
    logger_.error("All " + std::to_string(failedWindowCount_) +
                  " window(s) failed to process; throwing last error instead of returning an empty transcript");
    const auto error = std::make_exception_ptr(*lastWindowError_);
    finishTokenStream(error);
    std::rethrow_exception(error);
  }
  if (failedWindowCount_ > 0) {
    logger_.warning(std::to_string(failedWindowCount_) +
                    " window(s) failed during streaming; transcript may be missing segments");
  }
  std::string text;
  // With vocabulary boosting the transcripts carry the replacements, the tokens do not.
  if (!vocabularyBoosting_ && !accumulatedTokens_.empty() && asrManager_) {
    text = asrManager_->convertTokensToText(accumulatedTokens_);
  } else {
    // Also reached when no tokens are held, as after a second start. Empty parts are skipped, so
    // "hello" with no volatile text gets no trailing separator.
    std::vector<std::string> pieces;
    if (!transcript_.confirmed.empty()) pieces.push_back(transcript_.confirmed);
    if (!transcript_.volatileText.empty()) pieces.push_back(transcript_.volatileText);
    const std::string join = separator();
    for (std::size_t i = 0; i < pieces.size(); ++i) text += (i ? join : "") + pieces[i];
  }
  if (const auto subscriber = tokenSubscriber()) {
    SlidingWindowTokenUpdate terminal;
    try {
      terminal = tokenCursor_.terminalUpdate();
    } catch (...) {
      // The subscriber and the caller of `finish` both see the failure.
      finishTokenStream(std::current_exception());
      throw;
    }
    subscriber->push(std::move(terminal));
    subscriber->finish();
    // With the subscriber gone, a repeated `finish` sends no second terminal update and just
    // returns the text.
    tokenSubscriber_.reset();
  }
  tokenSubscriptionClosed_ = true;
  logger_.info("Final transcription: " + std::to_string(quillory::text::graphemeCount(text)) + " characters");
  return text;
}

// The recognition task and the input queue are left running, so the run goes on with the buffers
// still queued and those to come.
void SlidingWindowAsrManager::reset() {
  std::unique_lock lock(mutex_);
  // The window being decoded belongs to the run before the reset: stopped, dropped, awaited.
  ++generation_;
  if (windowStop_) windowStop_->request_stop();
  // The samples go before the lock is given up to await the window: a window cut after it ended
  // is cut from the new run's samples only.
  finishTokenStream(std::make_exception_ptr(quillory::CancelledError()));
  transcript_.volatileText.clear();
  transcript_.confirmed.clear();
  processedChunks_ = 0;
  sampleBuffer_.clear();
  // The positions must go back together with the samples. After one default window the cursor
  // stands at 176000, and the new audio would not be decoded from its first sample.
  bufferStartIndex_ = 0;
  nextWindowCenterStart_ = 0;
  if (asrManager_) decoderState_ = TdtDecoderState::make(asrManager_->decoderLayerCount());
  resetRunState();
  windowEnded_.wait(lock, [&] { return !windowStop_; });
  logger_.info("SlidingWindowAsrManager reset for source: " + audioSourceName(audioSource_));
}

void SlidingWindowAsrManager::cancel() {
  std::unique_lock lock(mutex_);
  // Done before the stop, so the subscriber sees a cancellation and not whatever the stopped
  // window ends with.
  finishTokenStream(std::make_exception_ptr(quillory::CancelledError()));
  endInput();
  if (taskStop_) taskStop_->request_stop();
  if (const auto updates = updateSubscriber_.lock()) updates->finish();
  // Cleared before the wait, so a window that ends during it finds no stream to deliver to.
  updateSubscriber_.reset();
  waitForTask(lock);
  logger_.info("SlidingWindowAsrManager cancelled");
}

void SlidingWindowAsrManager::cleanup() {
  // Returns once the loop has ended, so the core is not taken away during a decode. Afterwards
  // `startStreaming` throws until models are loaded again.
  cancel();
  std::shared_ptr<AsrManager> core;
  {
    std::lock_guard lock(mutex_);
    core = std::move(asrManager_);
  }
  if (core) core->cleanup();
  logger_.info("SlidingWindowAsrManager resources cleaned up");
}

std::shared_ptr<SlidingWindowAsrManager::UpdateStream> SlidingWindowAsrManager::transcriptionUpdates() {
  auto stream = std::make_shared<UpdateStream>();
  std::lock_guard lock(mutex_);
  updateSubscriber_ = stream;
  return stream;
}

std::shared_ptr<SlidingWindowAsrManager::TokenStream> SlidingWindowAsrManager::tokenUpdates() {
  auto stream = std::make_shared<TokenStream>();
  std::lock_guard lock(mutex_);
  // Checked first, so once a subscription was accepted every later read reports
  // multipleSubscribers, even after the stream has closed.
  if (hasTokenSubscriber_) {
    stream->finish(tokenError(SlidingWindowTokenStreamError::Kind::multipleSubscribers));
  } else if (tokenSubscriptionClosed_ || hasAcceptedAudio_) {
    stream->finish(tokenError(SlidingWindowTokenStreamError::Kind::unavailableJob));
  } else {
    hasTokenSubscriber_ = true;
    tokenSubscriber_ = stream;
  }
  return stream;
}

std::shared_ptr<SlidingWindowAsrManager::TokenStream> SlidingWindowAsrManager::tokenSubscriber() {
  auto subscriber = tokenSubscriber_.lock();
  // An expired pointer alone could also mean that nobody subscribed yet; `hasTokenSubscriber_`
  // tells the two apart, and only an abandoned stream closes the subscription.
  if (!subscriber && hasTokenSubscriber_ && !tokenSubscriptionClosed_) tokenSubscriptionClosed_ = true;
  return subscriber;
}

// The caller holds `mutex_`. Clearing the pointer makes later calls harmless to the stream: the
// first ending stands.
void SlidingWindowAsrManager::finishTokenStream(std::exception_ptr error) {
  tokenSubscriptionClosed_ = true;
  if (const auto subscriber = tokenSubscriber_.lock()) subscriber->finish(std::move(error));
  tokenSubscriber_.reset();
}

std::string SlidingWindowAsrManager::volatileTranscript() const {
  std::lock_guard lock(mutex_);
  return transcript_.volatileText;
}

std::string SlidingWindowAsrManager::confirmedTranscript() const {
  std::lock_guard lock(mutex_);
  return transcript_.confirmed;
}

AudioSource SlidingWindowAsrManager::source() const {
  std::lock_guard lock(mutex_);
  return audioSource_;
}

// Reads `asrManager_`, so the caller holds `mutex_`. Without a core, the separator is a space.
std::string SlidingWindowAsrManager::separator() const {
  return asrManager_ && asrManager_->version() == AsrModelVersion::tdtJa ? "" : " ";
}

}  // namespace sonwick
