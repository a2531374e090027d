#pragma once
// The batch Parakeet recogniser. It holds one loaded model set (preprocessor, encoder or encoder
// ladder, decoder, joint, vocabulary), turns a file, a PCM buffer or a sample array into 16 kHz
// mono float samples, decodes up to 15 s as one zero-padded window with the caller's decoder
// state and hands longer input to the long-audio path, which decodes overlapping windows with
// fresh states. It also decodes the windows of a sliding-window stream and merges them at their
// seams.
//
// The caller owns the decoder state (`TdtDecoderState::make(decoderLayerCount())`) and lends it
// to one call. Public operations run one at a time (the manager serialises them); several
// managers may share one model set.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/asr/parakeet/ASRConfig.h"
#include "speech/asr/parakeet/ASRResult.h"
#include "speech/asr/parakeet/AsrModels.h"
#include "speech/asr/parakeet/TdtDecoderState.h"
#include "speech/asr/parakeet/TdtDecoderV3.h"
#include "speech/audio/AudioConverter.h"
#include "speech/audio/AudioPcmBuffer.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/Language.h"
#include "speech/runtime/ProgressEmitter.h"

namespace sonwick {

class AsrManager {
 public:
  struct WindowProgress {
    int index = 0;
    int windowCount = 0;
    double startSeconds = 0;
    double endSeconds = 0;
    std::string text;
  };
  using WindowHandler = std::function<void(const WindowProgress&)>;

  // Alternative ways of telling the models how much of a padded window is real audio.
  struct InferenceLengthPolicy {
    static constexpr int encoderFull = 1;       // the encoder is told the full mel frame count
    static constexpr int preprocessorFull = 2;  // the preprocessor is told the full sample count
    static constexpr int trimmedTail = 4;       // the last 0.2 s of valid audio is dropped
    int rawValue = 0;
    bool contains(int option) const { return (rawValue & option) == option; }
    // "actual", or the contained names joined by "+".
    std::string description() const;
    static const std::vector<InferenceLengthPolicy>& fallbackOrder();
    bool operator==(const InferenceLengthPolicy&) const = default;
  };

  struct TimedToken {
    std::int64_t id = 0;
    std::int64_t timestamp = -1;  // encoder frame; -1 when missing
    bool operator==(const TimedToken&) const = default;
  };

  // One window run: the samples and what the decoder is told about them.
  struct WindowRequest {
    std::span<const float> samples;
    std::optional<int> unpaddedLength;
    std::optional<int> actualAudioFrames;
    int contextFrameAdjustment = 0;
    bool isLastChunk = true;
    std::optional<bool> finishWindow;
    int globalFrameOffset = 0;
    std::optional<Language> language;
    std::optional<int> minimumGlobalFrame;
    std::optional<int> startFrameOverride;
    std::stop_token stop;
  };

  struct SlidingWindowResult {
    std::vector<int> tokens;
    std::vector<int> timestamps;  // window-local
    std::vector<float> confidences;
    int encoderLength = 0;
    int droppedPreviousCount = 0;
  };

  explicit AsrManager(ASRConfig config = ASRConfig::defaults(), std::optional<AsrModels> models = std::nullopt);

  const ASRConfig& config() const { return config_; }
  int decoderLayerCount() const;
  std::vector<double> encoderLadderSeconds() const;
  bool melChunkContextEnabled() const;
  bool isAvailable() const;
  std::optional<AsrModelVersion> version() const;
  const Vocabulary& vocabulary() const { return vocabulary_; }
  const std::set<int>& punctuationTokenIds() const { return punctuationTokenIds_; }

  void setWindowHandler(WindowHandler handler);
  WindowHandler windowHandler() const;
  // The progress of recognitions longer than one window.
  std::shared_ptr<ProgressStream> transcriptionProgressStream();
  void loadModels(AsrModels models);
  // "audio_signal" (from the shared array cache) and "audio_length".
  quillory::ml::DictionaryFeatureProvider preparePreprocessorInput(std::span<const float> samples,
                                                                   std::optional<int> actualLength);
  void reset();
  void cleanup();

  ASRResult transcribe(const std::filesystem::path& file, TdtDecoderState& decoderState,
                       std::optional<Language> language = std::nullopt, std::stop_token stop = {});
  ASRResult transcribe(const AudioPcmBuffer& buffer, TdtDecoderState& decoderState,
                       std::optional<Language> language = std::nullopt, std::stop_token stop = {});
  // Mono samples at config().sampleRate.
  ASRResult transcribe(std::span<const float> samples, TdtDecoderState& decoderState,
                       std::optional<Language> language = std::nullopt, std::stop_token stop = {});
  // Long files through a memory-mapped temporary source; the decoder state is not used.
  ASRResult transcribeDiskBacked(const std::filesystem::path& file, TdtDecoderState& decoderState,
                                 std::optional<Language> language = std::nullopt, std::stop_token stop = {});
  std::string convertTokensToText(std::span<const int> ids) const;

  // One window through the preprocessor, the encoder (or the ladder function of its length) and
  // the decoder; returns the hypothesis and the encoder length.
  std::pair<TdtHypothesis, int> runWindowInference(const WindowRequest& request, InferenceLengthPolicy policy,
                                                   TdtDecoderState& decoderState);
  // The same, retrying an empty decode of a window with speech under the fallback policies.
  std::pair<TdtHypothesis, int> runWindowInferenceWithRecovery(const WindowRequest& request,
                                                               TdtDecoderState& decoderState);
  static std::pair<std::vector<float>, int> padToWholeEncoderFrames(std::span<const float> samples, bool enabled);
  static quillory::ml::DictionaryFeatureProvider makeEncoderInput(const quillory::ml::Model& model,
                                                                  const quillory::ml::FeatureProvider& primary,
                                                                  const quillory::ml::FeatureProvider& fallback);
  static quillory::ml::DictionaryFeatureProvider sliceMel(const quillory::ml::DictionaryFeatureProvider& provider,
                                                          int frames);
  static quillory::ml::DictionaryFeatureProvider withFullMelLength(
      const quillory::ml::DictionaryFeatureProvider& provider);

  // Token helpers of one window.
  static bool hasMinimumSpeechEnergy(std::span<const float> samples, std::int64_t length);
  static bool hypothesisConfidence(const TdtHypothesis& hypothesis);
  struct TokenArrays {
    std::vector<int> ids;
    std::vector<int> timestamps;
    std::vector<float> confidences;
    std::vector<int> durations;
  };
  TokenArrays removeUnknownTokens(TokenArrays arrays) const;
  std::vector<TokenTiming> createTokenTimings(const TokenArrays& arrays) const;
  float calculateConfidence(std::size_t count, bool textIsEmpty, std::span<const float> confidences) const;
  static std::vector<TimedToken> makeTimedTokens(std::span<const int> ids, std::optional<std::span<const int>> timestamps);
  static bool timedTokensMatch(const TimedToken& a, const TimedToken& b, int tolerance);

  // Sliding-window decoding of one window and its seam merge with the previous output.
  SlidingWindowResult transcribeSlidingWindow(std::span<const float> samples, TdtDecoderState& decoderState,
                                              std::span<const int> previousTokens,
                                              std::optional<std::span<const int>> previousTimestamps,
                                              int windowStartFrame, bool isLastChunk, std::optional<Language> language,
                                              int stableTokenCount, int lastWindowTokenStart, std::stop_token stop = {});
  std::string stableText(std::span<const int> tokens) const;
  std::size_t trailingCutIndex(std::span<const int> tokens, std::span<const int> frames) const;
  std::vector<std::string> vocabularyPieces(std::span<const int> ids) const;
  static bool containsNonPunctuation(std::string_view text);

 private:
  friend struct ChunkProcessor;
  ASRResult runSamplePipeline(std::span<const float> samples, TdtDecoderState& decoderState,
                              std::optional<Language> language, std::stop_token stop);
  ASRResult transcribeSamples(std::span<const float> samples, TdtDecoderState& decoderState,
                              std::optional<Language> language, std::stop_token stop);
  ASRResult assembleResult(const TdtHypothesis& hypothesis, std::size_t sampleCount,
                           std::chrono::steady_clock::time_point start) const;
  void install(AsrModels models);
  void ensureProgressSession();
  std::function<void(double)> progressCallback();

  AppLogger logger_{"ASR"};
  ASRConfig config_;
  AudioConverter audioConverter_;
  std::shared_ptr<quillory::ml::Model> preprocessorModel_;
  std::shared_ptr<quillory::ml::Model> encoderModel_;
  std::vector<EncoderLadderFunction> encoderLadder_;
  std::shared_ptr<quillory::ml::Model> decoderModel_;
  std::shared_ptr<quillory::ml::Model> jointModel_;
  std::optional<AsrModels> asrModels_;
  std::shared_ptr<ProgressEmitter> progressEmitter_ = std::make_shared<ProgressEmitter>();
  Vocabulary vocabulary_;
  std::set<int> punctuationTokenIds_;
  quillory::ml::PredictionOptions predictionOptions_;
  WindowHandler windowHandler_;
  mutable std::recursive_mutex mutex_;
};

}  // namespace sonwick
