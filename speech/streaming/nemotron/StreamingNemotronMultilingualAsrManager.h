#pragma once
// The streaming recogniser of the multilingual Nemotron model. Audio (16 kHz mono after
// conversion) is cut into chunks of the model set's chunk length, each handed on with the next
// chunk as look-ahead when that is already buffered. A chunk becomes log-mel features, joined to
// the last mel frames of the chunk before, and passes the cache-aware encoder: a stateful model
// (state tensors carried by a ModelState, only the cache length outside), a cache-in/cache-out
// model, or the split encoder; the encoder is steered by a language prompt. While the chunk is
// decoded, the next one is encoded on a thread of the recogniser's own (not for the stateful
// encoder), so that the next chunk finds its encoder output ready. The decoder
// (NemotronMultilingualDecoder) turns the frames into tokens with their timings.
//
// A language code picks the encoder's prompt; with the forced prefix on, every stream starts as
// if the code's language tag had just been emitted. Stretches of audible speech that decoded to no
// word are decoded a second time from a fresh state and their tokens spliced in at their place
// (blank-span rescue); while a stretch may still be re-decoded, partial transcripts hold back the
// tokens after its start. Quiet chunks can be skipped (the speech gate, off by default). Both are
// set by the "SONWICK_*" switches (NemotronMultilingualSwitches).
//
// The recogniser gets its models only from a shared model set (`loadFromShared`); several
// recognisers may install the same set. A chunk, and a re-decoded stretch, commits its caches,
// decoder state, tokens, timings and counters together when it completes: after a failure the
// stream and the transcript are as before it, and the same audio is offered again.
//
// Threading: any call from any thread. The operations that run models (loadFromShared, process,
// finish, reset, cleanup and the language, prefix and vocabulary setters) run one at a time;
// `appendAudio`, the callback setter and the readers never wait for a model. `reset` and `cleanup`
// stop the running operation, which drops the chunk in progress and ends with CancelledError.
// The partial callback runs on the thread of the chunk, outside the recogniser's locks; it may
// read the recogniser but must not call its model-running operations.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/concurrency/WorkerPool.h"
#include "platform/ml/Model.h"
#include "platform/ml/ModelState.h"
#include "platform/ml/MultiArray.h"
#include "speech/asr/parakeet/ASRResult.h"
#include "speech/audio/AudioConverter.h"
#include "speech/audio/AudioPcmBuffer.h"
#include "speech/runtime/AppLogger.h"
#include "speech/streaming/nemotron/NemotronBlankSpans.h"
#include "speech/streaming/nemotron/NemotronMultilingualDecoder.h"
#include "speech/streaming/nemotron/NemotronMultilingualSwitches.h"
#include "speech/streaming/nemotron/SharedNemotronMultilingualModels.h"
#include "speech/vocabulary/CustomVocabulary.h"

namespace sonwick {

class StreamingNemotronMultilingualAsrManager {
 public:
  using TextCallback = std::function<void(const std::string& text)>;

  // Diagnostic counters; they only grow, except the two blank-span counters, which a reset clears.
  struct Counters {
    std::uint64_t prepNanos = 0;  // preparing chunk features (wrapping)
    std::uint64_t encNanos = 0;   // the foreground encoder (wrapping)
    std::uint64_t decNanos = 0;   // decoding (wrapping)
    std::int64_t chunkCount = 0;
    std::int64_t vadSkipCount = 0;
    std::int64_t specWindowsTotal = 0;
    std::int64_t specWindowsAllBlank = 0;
    std::int64_t specWindowsHitNonBlank = 0;
    std::int64_t detectedBlankSpanCount = 0;
    std::int64_t blankRescueCount = 0;
  };

  struct DecodeStats {
    std::int64_t tokenCount = 0;
    std::optional<std::string> detectedLanguage;
    std::int64_t processedChunks = 0;
    bool operator==(const DecodeStats&) const = default;
  };

  // Loads nothing. Without a configuration the models are set for the CPU and Neural Engine with
  // low-precision accumulation allowed. `loader` loads a logits step model for a vocabulary.
  explicit StreamingNemotronMultilingualAsrManager(
      std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
      NemotronMultilingualSwitches switches = NemotronMultilingualSwitches::process(),
      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // Stops the running operation and waits for it.
  ~StreamingNemotronMultilingualAsrManager();
  StreamingNemotronMultilingualAsrManager(const StreamingNemotronMultilingualAsrManager&) = delete;
  StreamingNemotronMultilingualAsrManager& operator=(const StreamingNemotronMultilingualAsrManager&) = delete;

  // Installs a model set: its configuration and model configuration, fresh caches and decoder
  // state, the prompt back at the set's default (the language code and the forced-prefix switch
  // stay, without seeding). The audio and the transcript stay. Nothing changes when it fails.
  void loadFromShared(const SharedNemotronMultilingualModels& models);
  // Empties the audio and the transcript, fresh caches and decoder state, seeded with the language
  // tag when the forced prefix is on. Models and settings stay. Never throws; logs.
  void reset();
  // reset, then releases the models.
  void cleanup() noexcept;

  NemotronMultilingualStreamingConfig config() const;
  quillory::ml::ModelConfiguration mlConfiguration() const;
  bool appendTerminalPunctuation() const;
  // finish capitalises its text and closes it with "." ("。" for zh and ja).
  void setAppendTerminalPunctuation(bool append);
  Counters counters() const;

  // ---- Language ----
  // The prompt of the code (none: the default prompt); seeds the decoder when the forced prefix
  // is on. Never throws; logs.
  void setLanguage(const std::optional<std::string>& languageCode);
  void setPromptId(std::int32_t promptId);
  std::int32_t promptId() const;
  // With the prefix on, every stream starts from the language tag of the chosen code.
  void setForcedPrefix(bool enabled);
  bool forcedPrefixEnabled() const;
  // The first language of the stream: a decoded language tag, or the forced one.
  std::optional<std::string> detectedLanguage() const;
  // Biases the decoder towards the terms (an empty list clears it). Never throws; logs.
  void setCustomVocabulary(const std::vector<CustomVocabularyTerm>& terms);

  // ---- Streaming ----
  void setPartialCallback(TextCallback callback);
  // Converts and appends; decodes nothing. A conversion error is thrown and nothing appended.
  void appendAudio(const AudioPcmBuffer& buffer);
  // Appends the audio and decodes every complete chunk; the text comes through the partial
  // callback and getPartialTranscript, so the result is the empty text. Without models,
  // ASRError notInitialized and nothing is appended.
  std::string process(const AudioPcmBuffer& buffer, std::stop_token stop = {});
  std::string process(std::span<const float> samples, std::stop_token stop = {});
  // Decodes every complete chunk, then the rest padded with zeros, closes an open blank span and
  // returns the stream's text; the transcript moves to the last-finish fields. Caches and decoder
  // state go on; the next stream starts fresh after reset.
  std::string finish(std::stop_token stop = {});
  std::pair<std::string, std::vector<TokenTiming>> finishWithTokenTimings(std::stop_token stop = {});
  // The text of every token so far (nothing held back).
  std::string getPartialTranscript() const;
  std::vector<TokenTiming> getTokenTimings() const;
  DecodeStats lastDecodeStats() const;

  // The text with its first character upper-cased and a terminal mark added when it has none.
  static std::string applyTerminalPunctuation(const std::string& text, const std::optional<std::string>& language);

 private:
  struct Installed;
  struct StreamState;
  struct PrefetchRequest;
  struct PrefetchedEncoding;
  struct ChunkOutcome;

  // ---- under the operation lock ----
  StreamState freshStream(std::int64_t absoluteFrameBase, std::int64_t lowChunkRun) const;
  // Fresh stream state and decoder state (seeded when the prefix is on); the transcript stays.
  void resetStreamLocked();
  std::optional<NemotronDecoderState> seededLocked(const NemotronDecoderState& from);
  void seedForcedPrefixLocked();
  void drainLocked(std::uint64_t generation, std::stop_token stop);
  // One chunk through the blank-span bookkeeping: the chunk step, its commit (with `consumed`
  // samples of the buffer), the span tracking and one partial publication.
  void processChunkLocked(std::span<const float> samples, std::optional<std::span<const float>> next,
                          std::size_t consumed, std::uint64_t generation);
  // The chunk step; changes nothing of the recogniser.
  ChunkOutcome decodeChunkLocked(std::span<const float> samples, std::optional<std::span<const float>> next,
                                 const StreamState& from, const NemotronDecoderState& decoderFrom);
  static std::optional<PrefetchedEncoding> prefetchEncode(const PrefetchRequest& request);
  void commitChunk(ChunkOutcome&& outcome, std::size_t consumed, std::uint64_t generation);
  void closeSpanLocked(NemotronBlankSpan span, std::uint64_t generation);
  void rescueBlankSpanLocked(const NemotronBlankSpan& span, std::uint64_t generation);
  void publishPartial(bool final);

  std::uint64_t currentGeneration() const;

  const AppLogger logger_{"NemotronMultilingualStreaming"};
  const NemotronMultilingualSwitches switches_;
  const quillory::ml::ModelLoader& loader_;
  const AudioConverter audioConverter_;

  // Held by the operations that run models; guards the installed models (replaced also under the
  // short lock, where the readers look at the decoder's committed state), the stream state and the
  // span tracker.
  std::mutex operation_;
  std::unique_ptr<Installed> installed_;
  std::unique_ptr<StreamState> stream_;
  NemotronBlankSpanTracker spans_;

  // The short lock: audio, transcript, settings, the decoder's committed state, counters and the
  // callback. Never held across a model call or a callback.
  mutable std::mutex state_;
  NemotronMultilingualStreamingConfig config_;
  quillory::ml::ModelConfiguration mlConfiguration_;
  std::shared_ptr<const NemotronMultilingualTokenizer> tokenizer_;
  std::vector<float> audioBuffer_;
  std::size_t audioBufferOffset_ = 0;
  std::vector<int> accumulatedTokenIds_;
  std::vector<TokenTiming> accumulatedTokenTimings_;
  std::vector<TokenTiming> lastFinishTokenTimings_;
  DecodeStats lastFinish_;
  std::int64_t processedChunks_ = 0;
  bool appendTerminalPunctuation_ = false;
  std::int32_t currentPromptId_ = 0;
  std::optional<std::string> currentLanguageCode_;
  bool useForcedPrefix_ = false;
  Counters counters_;
  TextCallback partialCallback_;
  std::optional<std::string> lastDeliveredPartialText_;
  // Raised by reset, cleanup and destruction: a running operation drops its chunk and ends.
  std::uint64_t generation_ = 0;

  // Encodes the next chunk while the current one is decoded; always joined by the chunk.
  quillory::WorkerPool prefetchPool_{"nemotron-prefet"};
};

}  // namespace sonwick
