#pragma once
// Pseudo-streaming recognition: a live stream of audio buffers is cut into overlapping windows
// (left context, centre chunk, right context) that the batch recogniser decodes one after another,
// carrying its decoder state from window to window. Each window's text moves into a confirmed
// transcript (no longer revised) and a volatile one (later windows may change it), and is
// published as a text update and, for one token subscriber, as a checked token revision.
//
// Use: construct, `loadModels`, `startStreaming`, `streamAudio` as buffers arrive, then `finish`
// (the final text) or `cancel`, and `cleanup`. A recogniser serves one run of audio: its input
// ends with `finish` or `cancel`. A window that fails is counted and the stream goes on; `finish`
// throws only when no window succeeded.
//
// Threading: every operation may be called from any thread. Buffers are queued without limit and
// decoded on the recogniser's own thread, one window at a time; the decode runs without the
// recogniser's lock, so `streamAudio` and the readers never wait for a window. `reset` stops the
// window being decoded and waits for it to end, so nothing of the run before it reaches the new
// transcript.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/concurrency/WorkerPool.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/SlidingWindowAsrConfig.h"
#include "speech/asr/parakeet/SlidingWindowTokenCursor.h"
#include "speech/asr/parakeet/SlidingWindowTranscript.h"
#include "speech/asr/parakeet/WindowVocabularyBoosting.h"
#include "speech/audio/AudioConverter.h"
#include "speech/audio/AudioPcmBuffer.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/AsyncStream.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

class SlidingWindowAsrManager {
 public:
  using UpdateStream = AsyncStream<SlidingWindowTranscriptionUpdate>;
  using TokenStream = AsyncStream<SlidingWindowTokenUpdate>;

  explicit SlidingWindowAsrManager(SlidingWindowAsrConfig config = SlidingWindowAsrConfig::defaults());
  ~SlidingWindowAsrManager();
  SlidingWindowAsrManager(const SlidingWindowAsrManager&) = delete;
  SlidingWindowAsrManager& operator=(const SlidingWindowAsrManager&) = delete;

  // From now on every window's text is rescored against the vocabulary, and `finish` builds its
  // text from the transcripts, which carry the replacements. Accepted in every state; kept by
  // `cleanup`. `speech/vocabulary`'s `configureVocabularyBoosting` builds one from a user
  // vocabulary and a CTC model set.
  void configureVocabularyBoosting(std::shared_ptr<const WindowVocabularyBoosting> boosting);
  // Downloads the Parakeet v3 set (int8 encoder) when needed, then loads it.
  void loadModels(const std::optional<std::filesystem::path>& directory,
                  const ProgressHandler& progressHandler = {});
  // A new recogniser core over the set; an earlier core is dropped.
  void loadModels(const AsrModels& models);
  // Throws SlidingWindowAsrError::invalidConfiguration or ASRError::notInitialized.
  void startStreaming(AudioSource source);
  void streamAudio(AudioPcmBuffer buffer);
  // Decodes everything queued and returns the text.
  std::string finish();
  void reset();
  void cancel();
  void cleanup();

  // A new stream of text updates; it takes over delivery from any earlier one. `cancel` ends it.
  std::shared_ptr<UpdateStream> transcriptionUpdates();
  // The one token subscription of the recogniser's life, accepted only before the first audio;
  // any other read returns a stream that has already ended with a SlidingWindowTokenStreamError.
  std::shared_ptr<TokenStream> tokenUpdates();

  std::string volatileTranscript() const;
  std::string confirmedTranscript() const;
  AudioSource source() const;
  const SlidingWindowAsrConfig& config() const { return config_; }

 private:
  struct Input {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<AudioPcmBuffer> buffers;
    bool ended = false;
  };
  // What one decoded window contributes, between the decode and the publishing.
  struct Window;

  void recognitionLoop(std::stop_token stop);
  void appendSamplesAndProcess(std::vector<float> samples, std::stop_token stop);
  void processRemainingAudio(std::stop_token stop);
  // `generation` is the run's when the window was cut; a window cut before a reset is dropped.
  void processWindow(std::vector<float> window, std::int64_t windowStartSample, bool isLastChunk,
                     std::stop_token stop, std::uint64_t generation);
  void rescoreWindow(Window& window, const WindowVocabularyBoosting& boosting, const std::string& text,
                     std::span<const float> samples, std::stop_token stop) const;
  void publishWindow(const Window& window, std::unique_lock<std::mutex>& lock);
  void trimBuffer();
  std::int64_t receivedTotal() const;
  void handleWindowFailure(std::exception_ptr error, std::stop_token stop, std::unique_lock<std::mutex>& lock);
  void attemptErrorRecovery(std::exception_ptr error, std::unique_lock<std::mutex>& lock);
  void resetDecoderStateForRecovery();
  void finishTokenStream(std::exception_ptr error);
  // The token subscriber, or nothing once its consumer has let the stream go (which closes the
  // subscription).
  std::shared_ptr<TokenStream> tokenSubscriber();
  // The window state both a new run and `reset` start from.
  void resetRunState();
  void endInput();
  void waitForTask(std::unique_lock<std::mutex>& lock);
  std::string separator() const;


  AppLogger logger_{"SlidingWindowASR"};
  AudioConverter audioConverter_;
  const SlidingWindowAsrConfig config_;
  Input input_;

  mutable std::mutex mutex_;
  std::condition_variable taskEnded_;
  std::weak_ptr<UpdateStream> updateSubscriber_;
  std::weak_ptr<TokenStream> tokenSubscriber_;
  bool hasTokenSubscriber_ = false;  // the one subscription was accepted
  SlidingWindowTokenCursor tokenCursor_;
  std::int64_t publishedStableTokenCount_ = 0;
  bool tokenSubscriptionClosed_ = false;
  bool hasAcceptedAudio_ = false;
  bool hasStartedStreaming_ = false;
  std::shared_ptr<AsrManager> asrManager_;
  bool taskRunning_ = false;
  std::optional<std::stop_source> taskStop_;
  // Raised by `reset`: a window decoded for an earlier generation is dropped, not committed.
  std::uint64_t generation_ = 0;
  // The window being decoded without the lock, stopped by `reset` (and with the task).
  std::optional<std::stop_source> windowStop_;
  std::condition_variable windowEnded_;
  AudioSource audioSource_ = AudioSource::microphone;
  std::optional<TdtDecoderState> decoderState_;
  int segmentIndex_ = 0;
  int lastProcessedFrame_ = 0;
  std::vector<int> accumulatedTokens_;
  std::vector<int> accumulatedTokenTimestamps_;
  int lastWindowTokenStart_ = 0;
  std::vector<float> sampleBuffer_;
  std::int64_t bufferStartIndex_ = 0;
  std::int64_t nextWindowCenterStart_ = 0;
  SlidingWindowTranscript transcript_;
  std::optional<std::chrono::steady_clock::time_point> startTime_;
  int processedChunks_ = 0;
  int failedWindowCount_ = 0;
  std::optional<SlidingWindowAsrError> lastWindowError_;
  std::shared_ptr<const WindowVocabularyBoosting> vocabularyBoosting_;
  quillory::WorkerPool task_{"sliding-window", 1};
};

}  // namespace sonwick
