#pragma once
// The offline recogniser of the unified family. A whole recording is cut into 15 s windows that
// overlap by 2 s; each window is encoded by the offline encoder and decoded from a fresh decoder
// state, and the windows' tokens are joined at the seams with the long-audio recogniser's seam
// merge (each word of an overlap said once) and cleaned of words the seam doubled in another
// letter case. Text, a detailed result or text with token timings come back.
//
// With vocabulary boosting on, each recording's text is rescored against the vocabulary from the
// recording's audio; timings, confidence and duration stay those of the recognised text.
//
// Through the streaming interface it buffers until `finish`, which transcribes the buffer.
//
// Threading: every operation may be called from any thread. Model work (load, transcription,
// finish, reset, cleanup) runs one operation at a time; `reset` and `cleanup` make a running
// transcription stop after its window with quillory::CancelledError and wait for it.
// `appendAudio`, the callback setter and `getPartialTranscript` take only a short lock and never
// wait for a model.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/asr/parakeet/ASRResult.h"
#include "speech/asr/parakeet/AsrConstants.h"
#include "speech/asr/parakeet/ChunkProcessor.h"
#include "speech/asr/parakeet/WindowVocabularyBoosting.h"
#include "speech/audio/AudioConverter.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/streaming/StreamingAsrManager.h"
#include "speech/streaming/unified/UnifiedConfig.h"
#include "speech/streaming/unified/UnifiedModelLoading.h"

namespace sonwick {

class UnifiedAsrManager final : public StreamingAsrManager {
 public:
  struct TranscriptionWithTimings {
    std::string text;
    std::vector<TokenTiming> tokenTimings;
  };
  static constexpr double overlapSeconds = 2.0;

  // Loads nothing. Of `config` the recogniser reads the family, the audio and decoder sizes, the
  // blank, the symbols per frame and `seamTimingRealignment`.
  UnifiedAsrManager(UnifiedConfig config, UnifiedEncoderPrecision encoderPrecision = UnifiedEncoderPrecision::int8,
                    std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                    const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  ~UnifiedAsrManager() override;

  const UnifiedConfig& config() const { return config_; }
  UnifiedEncoderPrecision encoderPrecision() const { return precision_; }
  const UnifiedBatchLayout& layout() const { return layout_; }
  quillory::ml::ModelConfiguration mlConfiguration() const;

  // "Parakeet Unified 0.6B (offline 15s batch)".
  std::string displayName() const override;
  // From a folder holding the offline encoder, decoder, joint and "vocab.json"; all or nothing.
  void loadModels(const std::filesystem::path& folder);
  void loadModels(const std::optional<std::filesystem::path>& to,
                  const std::optional<quillory::ml::ModelConfiguration>& configuration,
                  const ProgressHandler& progressHandler, std::stop_token stop = {});
  void loadModels(std::stop_token stop = {}) override;

  // Switches vocabulary boosting on (`boosting` is not null) or replaces the session, before or
  // after loading. `speech/vocabulary`'s `configureVocabularyBoosting` builds the session.
  void configureVocabularyBoosting(std::shared_ptr<const WindowVocabularyBoosting> boosting);

  // 16 kHz mono. ASRError::notInitialized before loading; a stop request ends the work between
  // windows with quillory::CancelledError.
  std::string transcribe(std::span<const float> samples, std::stop_token stop = {});
  std::string transcribe(const AudioPcmBuffer& buffer, std::stop_token stop = {});
  ASRResult transcribeDetailed(std::span<const float> samples, std::stop_token stop = {});
  TranscriptionWithTimings transcribeWithTimings(std::span<const float> samples, std::stop_token stop = {});

  void appendAudio(const AudioPcmBuffer& buffer) override;
  void processBufferedAudio(std::stop_token stop = {}) override;
  // Transcribes what was appended. On success that audio leaves the buffer (audio appended
  // meanwhile stays for the next finish) and the text becomes the partial transcript.
  std::string finish(std::stop_token stop = {}) override;
  void reset() override;
  void cleanup() noexcept override;
  void setPartialTranscriptCallback(PartialTranscriptCallback callback) override;
  std::string getPartialTranscript() const override;

 private:
  using TokenList = ChunkProcessor::TokenList;
  TokenList decodeAllWindows(std::span<const float> samples, std::stop_token stop);
  TokenList decodeWindow(std::span<const float> samples, std::int64_t start, std::int64_t end);
  std::string textOf(const TokenList& tokens) const;
  std::vector<TokenTiming> timingsOf(const TokenList& tokens, std::size_t sampleCount) const;
  // The text rescored against the vocabulary; absent without boosting.
  std::optional<WindowRescore> applyVocabularyBoosting(const std::string& text, const std::vector<TokenTiming>& timings,
                                                       std::span<const float> samples, std::stop_token stop) const;
  std::string transcribeLoaded(std::span<const float> samples, std::stop_token stop);
  void requireLoaded() const;
  std::uint64_t currentGeneration() const;

  const UnifiedConfig config_;
  const UnifiedEncoderPrecision precision_;
  const UnifiedBatchLayout layout_;
  const quillory::ml::ModelLoader& loader_;
  const AppLogger logger_{"UnifiedOffline"};
  const AudioConverter converter_;

  // Model work.
  mutable std::mutex operationMutex_;
  std::unique_ptr<UnifiedModelLoading::UnifiedModelSet> models_;  // none until loaded
  Vocabulary vocabulary_;                                          // the tokenizer's, for the seams
  std::vector<float> windowBuffer_;

  // Short lock.
  mutable std::mutex stateMutex_;
  quillory::ml::ModelConfiguration mlConfiguration_;
  std::uint64_t generation_ = 0;  // raised by reset and cleanup: a running transcription stops
  std::vector<float> bufferedSamples_;
  std::string lastTranscript_;
  std::shared_ptr<const WindowVocabularyBoosting> vocabularyBoosting_;
  std::shared_ptr<const PartialTranscriptCallback> partialCallback_;
};

}  // namespace sonwick
