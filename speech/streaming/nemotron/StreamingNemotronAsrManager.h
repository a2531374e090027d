#pragma once
// The streaming recogniser of the English Nemotron 0.6B model: a cache-aware streaming encoder
// that carries three cache tensors from chunk to chunk, a transducer prediction network with two
// recurrent state tensors and a joint network (or one fused prediction+joint model), and the
// model's vocabulary. Audio is converted to 16 kHz mono and cut into chunks of the model's
// `chunkSamples` without overlap; the left context of a chunk is the last mel frames of the one
// before. Each chunk runs the log-mel front end, the encoder and greedy decoding (at most 10
// tokens per 80 ms encoder frame); token times count 80 ms frames from the last reset.
//
// The model folder names its geometry in metadata.json; the recogniser reads it when it loads, so
// a 560 ms or 1120 ms folder gets its own chunk length. The second-generation encoder
// ("encoder/encoder_int8_v2.mlmodelc") is used when the folder has it, else the older one. An
// encoder that declares state tensors (inputs "in_X" with outputs "out_X") keeps them across
// chunks as part of the stream.
//
// A chunk commits its caches, decoder state, tokens, timings and frame count together when it
// completes: after a failure the buffer, the stream and the transcript are as before it, and a
// retry runs as a clean run would.
//
// Threading: any call from any thread. The operations that run models (load, process, finish,
// resetStates, reset, cleanup) run one at a time; `appendAudio`, the callback setters and the
// readers never wait for a model. `reset` and `cleanup` stop the running operation, which drops
// the chunk in progress and ends with CancelledError. Callbacks run on the thread that runs the
// chunk, after it committed and outside the short lock: they may read the recogniser but must
// not call its model-running operations.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/ml/Model.h"
#include "platform/ml/MultiArray.h"
#include "speech/asr/parakeet/ASRResult.h"
#include "speech/audio/AudioConverter.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/streaming/StreamingAsrManager.h"
#include "speech/streaming/Tokenizer.h"
#include "speech/streaming/nemotron/NemotronChunkSize.h"
#include "speech/streaming/nemotron/NemotronStreamingConfig.h"

namespace sonwick {

class StreamingNemotronAsrManager final : public StreamingAsrManager {
 public:
  using TextCallback = std::function<void(const std::string& text)>;
  // The encoder's outputs other than its caches, the chunk's encoder frames [0, count) and the
  // stream frame of the first of them.
  using EncoderOutputCallback = std::function<void(const std::map<std::string, quillory::ml::MultiArray>& outputs,
                                                   std::pair<std::int64_t, std::int64_t> frames,
                                                   std::int64_t absoluteFrameBase)>;

  static constexpr int maxSymbolsPerFrame = 10;
  static constexpr double secondsPerEncoderFrame = 0.08;

  // Loads nothing. Without a configuration the models are set for the CPU and Neural Engine with
  // low-precision accumulation allowed; without a chunk size the 2240 ms repository is used.
  explicit StreamingNemotronAsrManager(std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                                       std::optional<NemotronChunkSize> requestedChunkSize = std::nullopt,
                                       const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // Stops the running operation and waits for it.
  ~StreamingNemotronAsrManager() override;
  StreamingNemotronAsrManager(const StreamingNemotronAsrManager&) = delete;
  StreamingNemotronAsrManager& operator=(const StreamingNemotronAsrManager&) = delete;

  // "Nemotron 0.6B (<chunk ms>ms)" of the current geometry.
  std::string displayName() const override;
  NemotronStreamingConfig config() const;
  quillory::ml::ModelConfiguration mlConfiguration() const;
  std::optional<NemotronChunkSize> requestedChunkSize() const { return requestedChunkSize_; }

  // The models of a folder: its geometry from metadata.json, the encoder (second generation when
  // present), decoder, joint, the fused decoder+joint when present and the vocabulary, then fresh
  // encoder caches and decoder state (the transcript and frame count stay, as with resetStates).
  // Nothing changes when a load fails.
  void loadModelsFrom(const std::filesystem::path& folder);
  // Fetches what <to>/<repository folder> lacks (the second-generation encoder included, keeping
  // a cached older encoder when that download fails), then loads it, with one fresh download when
  // the load fails. A given configuration replaces the recogniser's. With a handler, a download
  // of both the folder and the encoder reports the first in [0, 0.5] and the second in [0.5, 1].
  void loadModels(std::optional<std::filesystem::path> to, std::optional<quillory::ml::ModelConfiguration> configuration,
                  const ProgressHandler& progressHandler, std::stop_token stop = {});
  void loadModels(std::stop_token stop = {}) override;

  // Makes "encoder/encoder_int8_v2.mlmodelc" present in the model folder of the chunk size.
  static void ensureEncoderV2(NemotronChunkSize size, const std::filesystem::path& modelFolder,
                              const ProgressHandler& progressHandler, std::stop_token stop = {});
  // Downloads the repository folder "encoder-v2/<ms>ms" and moves its encoder into "encoder/".
  static void downloadEncoderV2(NemotronChunkSize size, const std::filesystem::path& modelFolder,
                                const ProgressHandler& progressHandler, std::stop_token stop = {});

  void appendAudio(const AudioPcmBuffer& buffer) override;
  // appendAudio, then every complete chunk; the text comes through the callback and the readers,
  // so this returns the empty text. Without models nothing is appended.
  std::string process(const AudioPcmBuffer& buffer, std::stop_token stop = {});
  // Runs every complete chunk of the buffer.
  void processBufferedAudio(std::stop_token stop = {}) override;
  // Runs every complete chunk, then the rest padded with zeros, and returns the utterance's text;
  // its timings move to the last-finish list. The stream (caches, decoder state, frame count) goes
  // on: the next utterance's times follow this one's.
  std::string finish(std::stop_token stop = {}) override;
  std::pair<std::string, std::vector<TokenTiming>> finishWithTokenTimings(std::stop_token stop = {});
  // Fresh encoder caches and decoder state; the transcript and the frame count stay.
  void resetStates();
  // Empties the audio, the transcript and the frame count, then resetStates. Models and callbacks stay.
  void reset() override;
  // reset, then releases the models and the vocabulary.
  void cleanup() noexcept override;

  void setPartialCallback(TextCallback callback);
  void setPartialTranscriptCallback(PartialTranscriptCallback callback) override { setPartialCallback(std::move(callback)); }
  void setEncoderOutputCallback(EncoderOutputCallback callback);
  std::string getPartialTranscript() const override;
  std::vector<TokenTiming> getTokenTimings() const;

 private:
  // What a chunk carries to the next; replaced whole when a chunk commits.
  struct StreamState {
    quillory::ml::MultiArray cacheChannel, cacheTime, cacheLen, hState, cState;
    std::optional<quillory::ml::MultiArray> melCache;
    std::map<std::string, quillory::ml::MultiArray> encoderState;  // "in_X" -> value
    std::int32_t lastToken = 0;
    std::int64_t absoluteFrameBase = 0;
  };
  struct Models;
  struct ChunkResult;

  std::uint64_t currentGeneration() const;
  StreamState freshStateLocked(std::int64_t absoluteFrameBase) const;
  void resetLocked();
  void drainLocked(std::uint64_t generation, std::stop_token stop);
  // Runs the chunk and commits it, taking `consumed` samples off the buffer.
  void runChunkLocked(std::span<const float> chunk, std::size_t consumed, std::uint64_t generation);
  ChunkResult computeChunkLocked(std::span<const float> chunk) const;

  const AppLogger logger_{"NemotronStreaming"};
  const std::optional<NemotronChunkSize> requestedChunkSize_;
  const quillory::ml::ModelLoader& loader_;
  const AudioConverter audioConverter_;

  // Held by the operations that run models; guards the models and the stream state.
  std::mutex operation_;
  std::shared_ptr<const Models> models_;
  std::optional<StreamState> stream_;

  // The short lock: pending audio, the transcript, configuration, vocabulary and callbacks. Never
  // held across a model call or a callback.
  mutable std::mutex state_;
  NemotronStreamingConfig config_;
  quillory::ml::ModelConfiguration mlConfiguration_;
  std::shared_ptr<const Tokenizer> tokenizer_;
  std::vector<float> audioBuffer_;
  std::vector<int> accumulatedTokenIds_;
  std::vector<TokenTiming> accumulatedTokenTimings_;
  std::vector<TokenTiming> lastFinishTokenTimings_;
  // Raised by reset, cleanup and destruction: a running operation drops its chunk and ends.
  std::uint64_t generation_ = 0;
  TextCallback partialCallback_;
  EncoderOutputCallback onEncoderOutput_;
};

}  // namespace sonwick
