// The Whisper package of this build: the Murmel facade over a model folder (the three models
// and the tokenizer, found beside them or under the download base), kept loaded by the engine
// between takes.
#include "app/audio/SpeechPackages.h"
#include "whisper/core/WhisperError.h"
#include "whisper/facade/Murmel.h"
#include "whisper/hub/HubClient.h"

namespace quillory {
namespace {

// Copies the app's decoding options into the facade's type field by field, so a new option has no
// effect until it is added here. Doubles are narrowed to float on the way.
murmel::DecodingOptions murmelOptions(const WhisperDecodingOptions& o) {
  murmel::DecodingOptions options;
  options.verbose = o.verbose;
  // Any task other than exactly "translate" means transcribe.
  options.task = o.task == "translate" ? murmel::DecodingTask::translate : murmel::DecodingTask::transcribe;
  options.language = o.language;
  options.detectLanguage = o.detectLanguage;
  options.temperature = static_cast<float>(o.temperature);
  options.temperatureIncrementOnFallback = static_cast<float>(o.temperatureIncrementOnFallback);
  options.temperatureFallbackCount = o.temperatureFallbackCount;
  options.sampleLength = o.sampleLength;
  options.topK = o.topK;
  options.usePrefillPrompt = o.usePrefillPrompt;
  options.skipSpecialTokens = o.skipSpecialTokens;
  options.withoutTimestamps = o.withoutTimestamps;
  options.wordTimestamps = o.wordTimestamps;
  options.clipTimestamps.assign(o.clipTimestamps.begin(), o.clipTimestamps.end());
  options.windowClipTime = static_cast<float>(o.windowClipTime);
  // Set only when the caller gave prompt tokens; otherwise the facade's default stays. The ids are
  // widened to 64 bits, the reverse of encode() below.
  if (o.promptTokens) options.promptTokens = std::vector<std::int64_t>(o.promptTokens->begin(), o.promptTokens->end());
  options.suppressBlank = o.suppressBlank;
  options.compressionRatioThreshold = static_cast<float>(o.compressionRatioThreshold);
  options.logProbThreshold = static_cast<float>(o.logProbThreshold);
  options.firstTokenLogProbThreshold = static_cast<float>(o.firstTokenLogProbThreshold);
  options.noSpeechThreshold = static_cast<float>(o.noSpeechThreshold);
  return options;
}

// Adapts one loaded facade object to the app's pipeline interface. It owns that object, so the
// model lives as long as the pipeline does.
class MurmelPipeline final : public WhisperPipeline {
 public:
  explicit MurmelPipeline(std::unique_ptr<murmel::Murmel> murmel) : murmel_(std::move(murmel)) {}

  bool hasTokenizer() const override { return murmel_->tokenizer() != nullptr; }
  // Gives an empty list when there is no tokenizer, which looks the same as text that encodes to
  // nothing; hasTokenizer() tells the two apart.
  std::vector<int> encode(const std::string& text) const override {
    std::vector<int> tokens;
    if (auto tokenizer = murmel_->tokenizer()) {
      for (auto id : tokenizer->encode(text)) tokens.push_back(static_cast<int>(id));
    }
    return tokens;
  }
  // Without a tokenizer this answers 50257. A real tokenizer may report the same number, so the
  // value alone does not show that one is present.
  int specialTokenBegin() const override {
    auto tokenizer = murmel_->tokenizer();
    return tokenizer ? static_cast<int>(tokenizer->specialTokens().specialTokenBegin) : 50257;
  }
  // Converts each facade result into the app's own type, keeping the full text and, for each
  // segment, its times, text and no-speech probability.
  std::vector<WhisperResult> transcribe(const std::string& audioPath, const WhisperDecodingOptions& options) override {
    std::vector<WhisperResult> results;
    try {
      for (const auto& result : murmel_->transcribe(std::filesystem::path(audioPath), murmelOptions(options))) {
        // The segment list starts empty and is filled by the loop below.
        WhisperResult converted{result->text(), {}};
        for (const auto& segment : result->segments()) {
          converted.segments.push_back({segment.start, segment.end, segment.text, segment.noSpeechProb});
        }
        results.push_back(std::move(converted));
      }
    } catch (const murmel::WhisperError& error) {
      // Rethrown as a standard exception so that callers need not know the facade's error type.
      // Results gathered so far are dropped.
      throw std::runtime_error(error.message());
    }
    return results;
  }

 private:
  std::unique_ptr<murmel::Murmel> murmel_;
};

class MurmelWhisper final : public WhisperPackage {
 public:
  // Builds a new pipeline on each call; keeping one between takes is left to the engine. Nothing
  // is caught here, so a failure in create() reaches the caller as it was thrown.
  std::shared_ptr<WhisperPipeline> load(const std::filesystem::path& folder,
                                        const std::filesystem::path& downloadBase) override {
    murmel::MurmelConfig config;
    config.modelFolder = folder;
    config.tokenizerFolder = downloadBase;
    // Loading must work from the given folder alone, since fetching a model is the separate
    // download() step.
    config.download = false;
    config.load = true;
    config.verbose = true;
    config.logLevel = murmel::LogLevel::info;
    return std::make_shared<MurmelPipeline>(murmel::Murmel::create(config));
  }
  // Passes the stop token on to the facade, which reports progress through the callback. That
  // callback refers to the progress parameter by reference, so it is valid only while this call
  // runs.
  void download(const std::string& variant, const std::filesystem::path& downloadBase, const std::string& repository,
                std::function<void(double)> progress, std::stop_token stop) override {
    murmel::Murmel::download(variant, downloadBase, false, repository, std::nullopt, murmel::defaultRemoteEndpoint(),
                             [&](const murmel::DownloadProgress& p) {
                               // An empty function means that the caller wants no progress, and
                               // calling it would throw.
                               if (progress) progress(p.fraction());
                             },
                             stop);
  }
};

}  // namespace

// The package has no state of its own, so separate instances are interchangeable.
std::shared_ptr<WhisperPackage> murmelWhisperPackage() { return std::make_shared<MurmelWhisper>(); }

}  // namespace quillory
