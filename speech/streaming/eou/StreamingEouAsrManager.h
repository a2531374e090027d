#pragma once
// The streaming recogniser of the small English transducer with an end-of-utterance token
// ("Parakeet EOU 120M"). Audio is converted to 16 kHz mono and cut into overlapping chunks of the
// chunk size's geometry; each chunk runs through the log-mel front end, the cache-aware streaming
// encoder and the greedy decoder. The recogniser keeps the running transcript with token times
// and pieces, and confirms an end of utterance when the model has signalled one and no token
// followed for the debounce time. A re-arm after an end of utterance replays the audio since
// the candidate began into fresh model state.
//
// A chunk commits its caches, decoder state, tokens and counters only when it completes: after a
// failure the buffer, the state and the transcript are as before it, and a retry runs as a clean
// run would.
//
// Threading: any call from any thread. The operations that run models (load, process, finish,
// re-arm, reset, cleanup, saving the features) run one at a time; `appendAudio`,
// `injectSilence`, the callback setters and the readers never wait for a model. A re-arm asked
// for while chunks run is applied by the running loop after its current chunk. `reset` and
// `cleanup` stop the running operation, which drops the chunk in progress and ends with
// CancelledError, and then reset. Callbacks run on the thread that runs the chunk, outside the
// short lock: they may read the recogniser but must not call its model-running operations.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "platform/ml/MultiArray.h"
#include "speech/audio/AudioConverter.h"
#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/streaming/StreamingAsrManager.h"
#include "speech/streaming/Tokenizer.h"
#include "speech/streaming/eou/EouReplayTail.h"
#include "speech/streaming/eou/RnntDecoder.h"
#include "speech/streaming/eou/StreamingChunkSize.h"

namespace sonwick {

struct StreamingEouConfig {
  StreamingChunkSize chunkSize = StreamingChunkSize::ms160;
  // Silence (chunks without tokens) needed after the model's end-of-utterance signal; 0 or less
  // confirms at the signalling chunk.
  int eouDebounceMs = 1280;
  // Collect the mel features of every chunk for saveDebugFeatures.
  bool debugFeatures = false;
  quillory::ml::ModelConfiguration configuration{};
  // Use the fused decoder+joint model (one dispatch per decoder step) when the folder has it.
  // Defaults to the environment's "QORVA_EOU_FUSED" being exactly "1".
  bool fusedDecoder = fusedDecoderFromEnvironment();

  static bool fusedDecoderFromEnvironment();
};

class StreamingEouAsrManager final : public StreamingAsrManager,
                                     public StreamingAsrTokenTimestampProvider,
                                     public StreamingAsrRawTokenProvider,
                                     public StreamingAsrEouProvider {
 public:
  using TextCallback = std::function<void(const std::string& text)>;

  static constexpr std::string_view fusedModelFile = "decoder_joint_decision_fused.mlmodelc";

  // Loads nothing; models come from `loader` (the ONNX Runtime loader unless tests give another).
  explicit StreamingEouAsrManager(StreamingEouConfig config = {},
                                  const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // Stops the running operation and waits for it.
  ~StreamingEouAsrManager() override;
  StreamingEouAsrManager(const StreamingEouAsrManager&) = delete;
  StreamingEouAsrManager& operator=(const StreamingEouAsrManager&) = delete;

  // "Parakeet EOU 120M (<duration>ms)".
  std::string displayName() const override;
  StreamingChunkSize chunkSize() const { return chunkSize_; }
  bool debugFeatures() const { return debugFeatures_; }
  quillory::ml::ModelConfiguration configuration() const;
  bool eouDetected() const;
  int eouDebounceMs() const;
  // Takes effect at the next chunk.
  void setEouDebounceMs(int milliseconds);

  // <data home>/Sonwick/Models/parakeet-eou-streaming: the repository's own folder name comes
  // below it.
  static std::filesystem::path defaultBaseDirectory();
  // The models of a folder that holds them. Models loaded before a failure stay assigned; the
  // recogniser processes audio only after a load succeeded.
  void loadModelsFrom(const std::filesystem::path& folder);
  // Downloads what the folder <to>/<repository folder> lacks, then loads it, with one fresh
  // download when the load fails. A given configuration replaces the recogniser's.
  void loadModels(std::optional<std::filesystem::path> to,
                  std::optional<quillory::ml::ModelConfiguration> configuration,
                  const ProgressHandler& progressHandler, std::stop_token stop = {});
  void loadModels(std::stop_token stop = {}) override;

  void appendAudio(const AudioPcmBuffer& buffer) override;
  // Appends `seconds` of zeros (truncated to whole samples). Throws std::invalid_argument for a
  // negative or non-finite duration, appending nothing.
  void injectSilence(double seconds);
  // appendAudio, then processBufferedAudio; the transcript comes through the callbacks and
  // getPartialTranscript, so this returns the empty text.
  std::string process(const AudioPcmBuffer& buffer, std::stop_token stop = {});
  // Runs every complete chunk of the buffer.
  void processBufferedAudio(std::stop_token stop = {}) override;
  // Runs every complete chunk, then the rest padded with zeros, and returns the transcript,
  // emptying the transcript lists. Counters, end-of-utterance state and model state stay.
  std::string finish(std::stop_token stop = {}) override;
  // Fresh model state with the audio since the end-of-utterance candidate began put back in
  // front of the buffer, then the buffer processed; the transcript is kept or dropped.
  void rearm(bool keepTranscript, std::stop_token stop = {});
  void reset() override;
  void cleanup() noexcept override;

  void setEouCallback(TextCallback callback);
  void setPartialCallback(TextCallback callback);
  void setPartialTranscriptCallback(PartialTranscriptCallback callback) override { setPartialCallback(std::move(callback)); }
  std::string getPartialTranscript() const override;
  std::vector<std::int64_t> getTokenTimestampsMs() const override;
  std::vector<std::string> getRawTokenStrings() const override;
  std::vector<std::int64_t> getEouTimestampsMs() const override;

  // Writes {"mel_features": [...], "count": n} (pretty-printed) over the file.
  void saveDebugFeatures(const std::filesystem::path& file);

 private:
  struct Caches {
    quillory::ml::MultiArray pre, channel, time, length;
  };
  struct ChunkResult;
  class BusyScope;

  std::uint64_t currentGeneration() const;
  void loadFromFolderLocked(const std::filesystem::path& folder);
  void resetCachesLocked();
  void resetLocked();
  void drainLocked(std::uint64_t generation, std::stop_token stop, bool applyRearms);
  void runChunkLocked(std::span<const float> chunk, std::uint64_t generation);
  ChunkResult computeChunkLocked(std::span<const float> chunk);
  void applyRearmLocked(bool keepTranscript);

  const AppLogger logger_{"StreamingEOU"};
  const StreamingChunkSize chunkSize_;
  const StreamingChunkGeometry geometry_;
  const bool debugFeatures_;
  const bool fusedDecoder_;
  const quillory::ml::ModelLoader& loader_;
  const AudioConverter audioConverter_;

  // Held by the operations that run models; guards the models, caches, mel front end and the
  // collected features.
  std::mutex operation_;
  quillory::ml::ModelConfiguration configuration_;
  std::shared_ptr<quillory::ml::Model> streamingEncoder_, decoder_, joint_;
  std::unique_ptr<RnntDecoder> rnntDecoder_;
  std::optional<Caches> caches_;
  AudioMelSpectrogram melProcessor_;
  AudioMelSpectrogram::FlatResult melScratch_;
  std::vector<float> debugFeatureBuffer_;

  // The short lock: pending audio, the transcript, counters, end-of-utterance state, callbacks,
  // re-arm requests. Never held across a model call or a callback.
  mutable std::mutex state_;
  std::shared_ptr<const Tokenizer> tokenizer_;
  std::vector<float> audioBuffer_;
  std::vector<int> accumulatedTokenIds_;
  std::vector<std::int64_t> accumulatedTokenTimestampsMs_;
  std::vector<std::string> accumulatedRawTokenStrings_;
  std::vector<std::int64_t> accumulatedEouTimestampsMs_;
  bool eouDetected_ = false;
  std::optional<std::int64_t> eouFirstDetectedAt_;  // samples
  int eouDebounceMs_;
  std::int64_t processedChunks_ = 0;
  std::int64_t totalSamplesProcessed_ = 0;
  EouReplayTail replayTail_;
  std::optional<bool> pendingRearmKeepsTranscript_;
  bool chunkInFlight_ = false;
  bool isDraining_ = false;
  // Raised by reset, cleanup and destruction: a running operation drops its chunk and ends.
  std::uint64_t generation_ = 0;
  TextCallback eouCallback_, partialCallback_;
};

}  // namespace sonwick
