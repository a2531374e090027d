#pragma once
// Murmel, the Whisper package's facade. One instance owns the pipeline's components (audio
// input, feature extractor, audio encoder, text decoder, segment seeker, optional voice activity
// detector), the tokenizer shared with the decoder, the model state with its callback, the
// timings and progress of its transcriptions and the model and tokenizer folders. It finds,
// downloads and loads the models and tokenizer, detects the spoken language and transcribes a
// file, a sample array or a batch. Calls block on the calling thread; a batch runs its arrays on
// threads of its own, sharing the components. Loading and unloading must not run at the same
// time as each other or as a transcription.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "whisper/core/ModelSupport.h"
#include "whisper/core/Progress.h"
#include "whisper/core/TextUtilities.h"
#include "whisper/facade/MurmelConfig.h"
#include "whisper/hub/HubClient.h"
#include "whisper/pipeline/TranscribeTask.h"

namespace murmel {

class Murmel {
 public:
  static constexpr int sampleRate = 16000;
  static constexpr int hopLength = 160;
  static constexpr float secondsPerTimeToken = 0.02f;

  // Builds the instance, sets up the models and prewarms and loads them when the configuration
  // asks; errors of those steps pass through.
  static std::unique_ptr<Murmel> create(const MurmelConfig& config);
  virtual ~Murmel();

  // ---- model support, search and download (no instance) ----
  // The machine's hardware identifier: the DMI product name, read once.
  static std::string deviceName();
  static ModelSupport recommendedModels();
  // The repository's model support file merged as the built-in one, or the built-in table when
  // it cannot be had; never fails.
  static ModelSupportConfig fetchModelSupportConfig(const std::string& repo, const std::optional<std::filesystem::path>& downloadBase,
                                                    const std::optional<std::string>& token,
                                                    const std::string& remoteConfigName, const std::string& endpoint);
  static ModelSupport recommendedRemoteModels(const std::string& repo, const std::optional<std::filesystem::path>& downloadBase,
                                              const std::optional<std::string>& token, const std::string& remoteConfigName,
                                              const std::string& endpoint);
  static std::vector<std::string> fetchAvailableModels(const std::string& repo, const std::vector<std::string>& matching,
                                                       const std::optional<std::filesystem::path>& downloadBase,
                                                       const std::optional<std::string>& token,
                                                       const std::string& remoteConfigName, const std::string& endpoint);
  // Downloads the one folder of the repository that holds the model named (or ending in)
  // `variant`; returns its local folder. Throws WhisperError.modelsUnavailable when no single
  // folder matches, and the hub's errors.
  static std::filesystem::path download(const std::string& variant, const std::optional<std::filesystem::path>& downloadBase,
                                        bool useBackgroundSession, const std::string& repo,
                                        const std::optional<std::string>& token, const std::string& endpoint,
                                        const std::function<void(const DownloadProgress&)>& progressCallback = {},
                                        std::stop_token stop = {});

  // ---- set-up, loading, unloading ----
  virtual void setupModels(const std::optional<std::string>& model, const std::optional<std::filesystem::path>& downloadBase,
                           const std::optional<std::string>& modelRepo, const std::optional<std::string>& modelToken,
                           const std::optional<std::filesystem::path>& modelFolder, bool download,
                           const std::string& remoteConfigName, const std::string& endpoint);
  virtual void prewarmModels();
  virtual void loadModels(bool prewarmMode = false);
  virtual void loadTokenizerIfNeeded();
  virtual void unloadModels();
  virtual void clearState();
  static void loggingCallback(std::function<void(const std::string&)> callback);

  // ---- language detection ----
  virtual std::pair<std::string, std::map<std::string, float>> detectLanguage(const std::filesystem::path& audioPath);
  virtual std::pair<std::string, std::map<std::string, float>> detectLangauge(const std::vector<float>& audioArray);

  // ---- transcription ----
  virtual std::vector<TranscriptionOutcome> transcribeWithResults(const std::vector<std::filesystem::path>& audioPaths,
                                                                  const std::optional<DecodingOptions>& options = std::nullopt,
                                                                  const ProgressCallback& callback = {});
  std::vector<std::optional<ResultList>> transcribe(const std::vector<std::filesystem::path>& audioPaths,
                                                    const std::optional<DecodingOptions>& options = std::nullopt,
                                                    const ProgressCallback& callback = {});
  virtual std::vector<TranscriptionOutcome> transcribeWithResults(const std::vector<std::vector<float>>& audioArrays,
                                                                  const std::optional<DecodingOptions>& options = std::nullopt,
                                                                  const ProgressCallback& callback = {});
  std::vector<std::optional<ResultList>> transcribe(const std::vector<std::vector<float>>& audioArrays,
                                                    const std::optional<DecodingOptions>& options = std::nullopt,
                                                    const ProgressCallback& callback = {});
  virtual std::vector<TranscriptionOutcome> transcribeWithOptions(const std::vector<std::vector<float>>& audioArrays,
                                                                  const std::vector<std::optional<DecodingOptions>>& optionsArray,
                                                                  const std::optional<std::vector<std::int64_t>>& seekOffsets,
                                                                  const ProgressCallback& callback = {});
  virtual ResultList transcribe(const std::filesystem::path& audioPath, const std::optional<DecodingOptions>& options = std::nullopt,
                                const ProgressCallback& callback = {}, std::stop_token stop = {});
  virtual ResultList transcribe(const std::vector<float>& audioArray, const std::optional<DecodingOptions>& options = std::nullopt,
                                const ProgressCallback& callback = {}, const SegmentCallback& segmentCallback = {},
                                std::stop_token stop = {});
  virtual std::unique_ptr<TranscribeTask> setupTranscribeTask(
      const TranscriptionTimings& currentTimings, std::shared_ptr<Progress> progress,
      std::shared_ptr<AudioProcessing> audioProcessor, std::shared_ptr<AudioEncoding> audioEncoder,
      std::shared_ptr<FeatureExtracting> featureExtractor, std::shared_ptr<SegmentSeeking> segmentSeeker,
      std::shared_ptr<TextDecoding> textDecoder, std::shared_ptr<const WhisperTokenizer> tokenizer);
  virtual ResultList runTranscribeTask(const std::vector<float>& audioArray, const std::optional<DecodingOptions>& options,
                                       const ProgressCallback& callback, const SegmentCallback& segmentCallback,
                                       std::stop_token stop = {});

  // ---- state ----
  ModelVariant modelVariant() const { return modelVariant_; }
  ModelState modelState() const;
  std::shared_ptr<const WhisperTokenizer> tokenizer() const;
  void setTokenizer(std::shared_ptr<const WhisperTokenizer> tokenizer);
  const std::shared_ptr<AudioProcessing>& audioProcessor() const { return audioProcessor_; }
  const std::shared_ptr<FeatureExtracting>& featureExtractor() const { return featureExtractor_; }
  const std::shared_ptr<AudioEncoding>& audioEncoder() const { return audioEncoder_; }
  const std::shared_ptr<TextDecoding>& textDecoder() const { return textDecoder_; }
  const std::shared_ptr<SegmentSeeking>& segmentSeeker() const { return segmentSeeker_; }
  TranscriptionTimings currentTimings() const;
  std::shared_ptr<Progress> progress() const;
  const std::optional<std::filesystem::path>& modelFolder() const { return modelFolder_; }
  const std::optional<std::filesystem::path>& tokenizerFolder() const { return tokenizerFolder_; }
  const ModelComputeOptions& modelCompute() const { return modelCompute_; }
  const AudioInputConfig& audioInputConfig() const { return audioInputConfig_; }

  SegmentCallback segmentDiscoveryCallback;
  std::function<void(std::optional<ModelState> previous, ModelState current)> modelStateCallback;
  std::function<void(TranscriptionState)> transcriptionStateCallback;

 protected:
  explicit Murmel(const MurmelConfig& config);
  void initialize(const MurmelConfig& config);
  void setModelState(ModelState state);

 private:
  ModelVariant modelVariant_ = ModelVariant::tiny;
  ModelState modelState_ = ModelState::unloaded;
  ModelComputeOptions modelCompute_;
  AudioInputConfig audioInputConfig_;
  std::shared_ptr<const WhisperTokenizer> tokenizer_;
  std::shared_ptr<AudioProcessing> audioProcessor_;
  std::shared_ptr<FeatureExtracting> featureExtractor_;
  std::shared_ptr<AudioEncoding> audioEncoder_;
  std::shared_ptr<TextDecoding> textDecoder_;
  std::shared_ptr<SegmentSeeking> segmentSeeker_;
  std::shared_ptr<const VoiceActivityDetector> voiceActivityDetector_;
  TranscriptionTimings currentTimings_;
  std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
  std::optional<std::filesystem::path> modelFolder_;
  std::optional<std::filesystem::path> tokenizerFolder_;
  bool useBackgroundDownloadSession_ = false;
  const quillory::ml::ModelLoader* loader_;
  mutable std::mutex mutex_;  // the tokenizer, timings and progress, read by concurrent transcriptions
};

}  // namespace murmel
