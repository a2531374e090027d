#pragma once
// The streaming recogniser of the unified family. Audio buffers are kept as they arrive; each
// complete window (left context, a chunk, right look-ahead, in 80 ms encoder frames) is encoded
// with the streaming encoder, and only the frames that are new and no longer look-ahead are
// decoded, the decoder carrying one hypothesis from window to window. Decoded tokens extend the
// running transcript at once and are never revised; their timings queue until consumed.
// `finish` decodes every complete window, then one last window that ends at the last sample and
// holds nothing back.
//
// With vocabulary boosting on, decoded tokens wait with the audio they came from until at least
// 15 s of audio has gathered (or the stream finishes); the tokens up to the last word start are
// then rescored against the vocabulary as one segment and committed, so committed text changes
// at most once. The partial transcript is the committed text followed by the waiting tokens.
//
// A window commits its results (window plan, decoded frames, decoder state, text, timings) only
// when it completes: after a failure the same window is planned again, and a retry decodes as a
// clean run would.
//
// Threading: every operation may be called from any thread. Model work (load, process, finish,
// reset, cleanup) runs one operation at a time. `reset` and `cleanup` make a running process or
// finish drop the window in flight and end with quillory::CancelledError, and wait for it to end;
// `appendAudio`, `configureVocabularyBoosting`, the callback setters and the readers take only a
// short lock and never wait for a model; the rescoring of a segment runs with the model work.
// The callbacks are called on the thread that runs the window, outside the short lock: they may
// read the transcript but must not start model work on the engine.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/asr/parakeet/ASRResult.h"
#include "speech/asr/parakeet/WindowVocabularyBoosting.h"
#include "speech/audio/AudioConverter.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/runtime/VocabularyRescoringResult.h"
#include "speech/streaming/StreamingAsrManager.h"
#include "speech/streaming/unified/UnifiedConfig.h"
#include "speech/streaming/unified/UnifiedModelLoading.h"
#include "speech/streaming/unified/UnifiedStreamingWindower.h"

namespace sonwick {

class StreamingUnifiedAsrManager final : public StreamingAsrManager {
 public:
  // The encoder's outputs by name, the decoded local frame range [first, second) and the stream
  // frame of local frame 0.
  // Least kept audio before a segment is rescored while the stream goes on, and the audio kept
  // before the first waiting token once a segment is committed.
  static constexpr double vocabSegmentSeconds = 15;
  static constexpr double vocabPreRollSeconds = 1;

  using EncoderOutputCallback = std::function<void(const std::map<std::string, quillory::ml::MultiArray>& outputs,
                                                   std::pair<std::int64_t, std::int64_t> frames,
                                                   std::int64_t startFrame)>;

  // Loads nothing. Without a configuration the encoder asks for the CPU and Neural Engine with
  // low-precision accumulation allowed. Throws std::invalid_argument for an invalid `config`.
  StreamingUnifiedAsrManager(UnifiedConfig config, UnifiedEncoderPrecision encoderPrecision = UnifiedEncoderPrecision::int8,
                             std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                             const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  ~StreamingUnifiedAsrManager() override;

  const UnifiedConfig& config() const { return config_; }
  UnifiedEncoderPrecision encoderPrecision() const { return precision_; }
  quillory::ml::ModelConfiguration mlConfiguration() const;

  // "Parakeet Unified 0.6B (2080ms)".
  std::string displayName() const override;
  // Loads from a folder that holds the family's streaming encoder for this window, the decoder,
  // the joint and "vocab.json"; all or nothing (a failed load keeps what was loaded before).
  void loadModels(const std::filesystem::path& folder);
  // Fetches what is missing into <models folder>/<repository folder> (the default models folder
  // when `to` is absent) and loads, retrying once after a fresh download.
  void loadModels(const std::optional<std::filesystem::path>& to,
                  const std::optional<quillory::ml::ModelConfiguration>& configuration,
                  const ProgressHandler& progressHandler, std::stop_token stop = {});
  void loadModels(std::stop_token stop = {}) override;

  // Switches vocabulary boosting on (`boosting` is not null), or replaces the session, at any
  // point of a stream: the text decoded so far is committed unrescored, and only audio appended
  // from now on is kept for rescoring. `speech/vocabulary`'s `configureVocabularyBoosting` builds
  // the session. `reset` and `cleanup` keep it.
  void configureVocabularyBoosting(std::shared_ptr<const WindowVocabularyBoosting> boosting);

  void appendAudio(const AudioPcmBuffer& buffer) override;
  // Decodes every window the buffered audio completes. A stop request ends it between windows
  // with quillory::CancelledError; the windows run so far stay decoded.
  void processBufferedAudio(std::stop_token stop = {}) override;
  std::string finish(std::stop_token stop = {}) override;
  void reset() override;
  void cleanup() noexcept override;

  void setPartialTranscriptCallback(PartialTranscriptCallback callback) override;
  // Replaces the encoder-output listener; an empty function removes it.
  void setEncoderOutputCallback(EncoderOutputCallback callback);
  std::string getPartialTranscript() const override;
  // The token timings decoded since the last consume (both drain the same queue).
  std::vector<TokenTiming> consumeTokenTimings();
  std::vector<WordTiming> consumeWordTimings();
  // The replacements the rescoring made since the last consume, in order.
  std::vector<VocabularyRescoringResult> consumeVocabularyReplacements();

 private:
  void runWindows(bool isFinal, std::stop_token stop);
  void processWindow(const UnifiedStreamingWindower::Window& window, UnifiedStreamingWindower& plan,
                     std::uint64_t generation);
  std::uint64_t currentGeneration() const;
  void rescoreVocabularySegment(bool isFinal, std::uint64_t generation, std::stop_token stop);
  // Under the short lock.
  std::string currentTranscript() const;
  void dropVocabAudio(std::int64_t count);
  void trimConsumedSamples();
  void resetStream();

  const UnifiedConfig config_;
  const UnifiedEncoderPrecision precision_;
  const quillory::ml::ModelLoader& loader_;
  const AppLogger logger_{"UnifiedStreaming"};
  const AudioConverter converter_;

  // Model work: held by load, process, finish, reset and cleanup.
  mutable std::mutex operationMutex_;
  std::unique_ptr<UnifiedModelLoading::UnifiedModelSet> models_;  // none until loaded
  std::vector<float> samples_;
  std::int64_t samplesGlobalStart_ = 0;
  UnifiedStreamingWindower windower_;
  std::vector<float> windowBuffer_;

  // Short lock: audio not yet taken by model work, the transcript, timings and callbacks.
  mutable std::mutex stateMutex_;
  quillory::ml::ModelConfiguration mlConfiguration_;
  std::uint64_t generation_ = 0;  // raised by reset and cleanup: a running window drops its results
  std::vector<float> pendingSamples_;
  std::int64_t receivedSamples_ = 0;  // appended since the stream began
  std::string transcriptCache_;       // without boosting: every decoded token's text
  std::vector<TokenTiming> pendingTokenTimings_;
  // Vocabulary boosting: on when a session is set. Committed text, the tokens decoded since the
  // last committed segment (stream times), and the audio kept for rescoring, which holds the
  // stream samples from `vocabAudioGlobalStart_` on.
  std::shared_ptr<const WindowVocabularyBoosting> vocabularyBoosting_;
  std::string rescoredTranscript_;
  std::vector<TokenTiming> vocabTimings_;
  std::vector<float> vocabAudio_;
  std::int64_t vocabAudioGlobalStart_ = 0;
  std::vector<VocabularyRescoringResult> pendingVocabReplacements_;
  std::shared_ptr<const PartialTranscriptCallback> partialCallback_;
  std::shared_ptr<const EncoderOutputCallback> encoderOutputCallback_;
};

}  // namespace sonwick
