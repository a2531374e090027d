#pragma once
// What the engine wrappers use of the two speech packages: the Parakeet recogniser of the speech
// package and the Whisper pipeline of the Whisper package. Failures are exceptions whose what()
// is the package's description of the problem.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace quillory {

class ParakeetRecognizer {
 public:
  virtual ~ParakeetRecognizer() = default;
  // Recognises the file with a fresh two-layer decoder state and no language; returns the text.
  virtual std::string transcribe(const std::filesystem::path& file) = 0;
};

class ParakeetPackage {
 public:
  virtual ~ParakeetPackage() = default;
  // Loads the v3 model set with int8 encoder precision from the folder.
  virtual std::shared_ptr<ParakeetRecognizer> load(const std::filesystem::path& folder) = 0;
  // Fetches the model files into the folder, skipping files already present.
  virtual void download(const std::filesystem::path& folder, std::stop_token stop) = 0;
};

// The decoding options a Whisper transcription is run with.
struct WhisperDecodingOptions {
  bool verbose = false;
  std::string task = "transcribe";
  std::optional<std::string> language;
  bool detectLanguage = false;
  double temperature = 0;
  double temperatureIncrementOnFallback = 0.2;
  int temperatureFallbackCount = 5;
  int sampleLength = 224;
  int topK = 5;
  bool usePrefillPrompt = true;
  bool skipSpecialTokens = true;
  bool withoutTimestamps = false;
  bool wordTimestamps = false;
  std::vector<double> clipTimestamps;
  double windowClipTime = 1.0;
  std::optional<std::vector<int>> promptTokens;
  bool suppressBlank = false;
  double compressionRatioThreshold = 2.4;
  double logProbThreshold = -1.0;
  double firstTokenLogProbThreshold = -1.5;
  double noSpeechThreshold = 0.6;
  bool operator==(const WhisperDecodingOptions&) const = default;
};

struct WhisperSegment {
  float start = 0;
  float end = 0;
  std::string text;
  float noSpeechProb = 0;
};

struct WhisperResult {
  std::string text;
  std::vector<WhisperSegment> segments;
};

class WhisperPipeline {
 public:
  virtual ~WhisperPipeline() = default;
  virtual bool hasTokenizer() const = 0;
  virtual std::vector<int> encode(const std::string& text) const = 0;
  virtual int specialTokenBegin() const = 0;
  virtual std::vector<WhisperResult> transcribe(const std::string& audioPath,
                                                const WhisperDecodingOptions& options) = 0;
};

class WhisperPackage {
 public:
  virtual ~WhisperPackage() = default;
  // Loads the models and the tokenizer of the folder (no download, no prewarm).
  virtual std::shared_ptr<WhisperPipeline> load(const std::filesystem::path& folder,
                                                const std::filesystem::path& downloadBase) = 0;
  // Fetches the variant of the repository into downloadBase/"models"/<repository>/<variant>,
  // reporting the fraction completed (from any thread).
  virtual void download(const std::string& variant, const std::filesystem::path& downloadBase,
                        const std::string& repository, std::function<void(double)> progress,
                        std::stop_token stop) = 0;
};

// The speech package's Parakeet recogniser.
std::shared_ptr<ParakeetPackage> sonwickParakeetPackage();
// The Whisper package's pipeline (the Murmel facade) over a model folder.
std::shared_ptr<WhisperPackage> murmelWhisperPackage();
// A package without a Whisper engine: loading and downloading fail with a description that
// says so (for rigs that must not run the models).
std::shared_ptr<WhisperPackage> unavailableWhisperPackage();

}  // namespace quillory
