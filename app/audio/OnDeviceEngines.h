#pragma once
// The two engine wrappers: each keeps one loaded model set between dictations and loads another
// only when a different model folder is asked for; loads run one at a time. Calls block and run
// off the main thread.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/audio/AudioError.h"
#include "app/audio/DecodedSpan.h"
#include "app/audio/SpeechPackages.h"

namespace quillory {

// "Could not load the downloaded model: " and the cause.
AudioError modelLoadError(const std::string& cause);

class ParakeetEngine {
 public:
  explicit ParakeetEngine(std::shared_ptr<ParakeetPackage> package);

  std::variant<std::string, AudioError> transcribe(const std::filesystem::path& file,
                                                   const std::filesystem::path& folder);
  std::variant<std::shared_ptr<ParakeetRecognizer>, AudioError> load(const std::filesystem::path& folder);
  // A new recogniser, not kept (verifies a download).
  std::variant<std::shared_ptr<ParakeetRecognizer>, AudioError> makeManager(const std::filesystem::path& folder);
  // Fetches the model files; the package's error passes through (as its description).
  std::optional<AudioError> downloadModels(const std::filesystem::path& folder, std::stop_token stop);
  void unload();
  std::optional<std::filesystem::path> loadedFolder() const;

 private:
  std::shared_ptr<ParakeetPackage> package_;
  std::mutex loading_;
  mutable std::mutex mutex_;
  std::shared_ptr<ParakeetRecognizer> manager_;
  std::optional<std::filesystem::path> loadedFolder_;
};

class WhisperEngine {
 public:
  explicit WhisperEngine(std::shared_ptr<WhisperPackage> package);

  struct Transcription {
    std::string text;
    double blankSeconds = 0;
  };
  std::variant<Transcription, AudioError> transcribe(const std::filesystem::path& file,
                                                     const std::filesystem::path& folder,
                                                     const std::filesystem::path& downloadBase,
                                                     const std::string& language,
                                                     const std::optional<std::string>& prompt, double duration);
  std::variant<std::shared_ptr<WhisperPipeline>, AudioError> load(const std::filesystem::path& folder,
                                                                  const std::filesystem::path& downloadBase);
  std::variant<std::shared_ptr<WhisperPipeline>, AudioError> makePipeline(const std::filesystem::path& folder,
                                                                          const std::filesystem::path& downloadBase);
  // The options of a transcription in `language` ("auto" exactly: detect the language).
  static WhisperDecodingOptions decodingOptions(const std::string& language);
  void unload();
  std::optional<std::filesystem::path> loadedFolder() const;
  WhisperPackage& package() { return *package_; }

 private:
  std::shared_ptr<WhisperPackage> package_;
  std::mutex loading_;
  mutable std::mutex mutex_;
  std::shared_ptr<WhisperPipeline> pipeline_;
  std::optional<std::filesystem::path> loadedFolder_;
};

}  // namespace quillory
