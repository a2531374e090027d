#pragma once
// The public entry of the LuxTTS engine: English text, LuxTTS phonemes or token ids spoken at
// 48 kHz in the voice of a prompt recording with its transcript. A text that does not fit the
// models' fixed shapes is spoken in balanced spans, each conditioned on the span before it and
// joined by a crossfade; a pass with pauses its text does not call for is drawn again.
//
// Threads: every call may come from any thread. The manager's state is guarded by a short lock
// that no model call holds, so a cleanup() may land between two passes of a running synthesis
// (which then finishes on the models it holds) and two synthesis calls run side by side.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/luxtts/LuxTtsConstants.h"
#include "speech/tts/luxtts/LuxTtsG2p.h"
#include "speech/tts/luxtts/LuxTtsModelStore.h"
#include "speech/tts/luxtts/LuxTtsSynthesizer.h"

namespace sonwick {

struct LuxTtsConfig {
  std::optional<std::filesystem::path> directory;  // base models folder; absent: the cache's "Models"
  std::string variant;                             // model folder of the repository ("gpu", "ane")
  std::optional<quillory::ml::ComputeUnits> computeUnitsOverride;
  // Where the pronunciation resources lie; absent: the package's data folders.
  std::optional<std::filesystem::path> g2pResourceDirectory;

  // The variant from SONWICK_LUXTTS_VARIANT, else "gpu"; nothing else set.
  static LuxTtsConfig defaults();
  // std::invalid_argument for a variant that is empty or is not one folder name.
  void validate() const;
};

// What one synthesis call may vary; the defaults are the engine's.
struct LuxTtsSynthesisOptions {
  float speed = LuxTtsConstants::defaultSpeed;  // above 1 speaks faster than the prompt
  std::uint64_t seed = LuxTtsConstants::defaultSeed;
  int maxRedraws = LuxTtsConstants::spuriousPauseRetries;  // per span; 0 or less: none
  // Pauses allowed beyond the text's marks (phonemes, token ids); 0 or less: none; at most the
  // text's token count (invalidArgument).
  int extraPauseAllowance = 0;
  std::stop_token stop{};       // checked before every pass: CancelledError
};

class LuxTtsManager {
 public:
  explicit LuxTtsManager(LuxTtsConfig config = LuxTtsConfig::defaults(),
                         const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  static std::unique_ptr<LuxTtsManager> downloadAndCreate(
      LuxTtsConfig config = LuxTtsConfig::defaults(),
      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  bool isAvailable() const;
  // Downloads what the cache lacks and loads the models and the vocabulary; returns at once when
  // ready. A failure leaves the manager as it was.
  void initialize(const ProgressHandler& progressHandler = {});
  // The English front end, built on first need and kept for the manager's life.
  const LuxTtsG2p& englishG2p();

  LuxTtsSynthesisResult synthesize(const std::string& text, const std::filesystem::path& promptAudio,
                                   const std::string& promptText, const LuxTtsSynthesisOptions& options = {});
  LuxTtsSynthesisResult synthesizePhonemes(const std::string& phonemes, const std::filesystem::path& promptAudio,
                                           const std::string& promptPhonemes,
                                           const LuxTtsSynthesisOptions& options = {});
  LuxTtsSynthesisResult synthesizeTokenIds(const std::vector<int>& tokenIds, const std::filesystem::path& promptAudio,
                                           const std::vector<int>& promptTokenIds,
                                           const LuxTtsSynthesisOptions& options = {});

  // Unloads the models; the front end stays.
  void cleanup();

  // (i + 0.5) / n for i < n; none for n <= 0.
  static std::vector<double> evenPauseFractions(int n);

 private:
  // evenPauseFractions(allowance); invalidArgument for an allowance above the text's token count.
  static std::vector<double> extraPauseFractions(int allowance, std::size_t tokens);
  LuxTtsSynthesisResult synthesizeInSpans(const std::vector<int>& tokenIds, const std::filesystem::path& promptAudio,
                                          const std::vector<int>& promptTokenIds, const LuxTtsSynthesisOptions& options,
                                          const std::vector<double>& pauseFractions);
  std::shared_ptr<LuxTtsModelStore> requireStore() const;

  AppLogger logger_{"LuxTtsManager"};
  const LuxTtsConfig config_;
  const quillory::ml::ModelLoader& loader_;

  mutable std::mutex mutex_;
  std::shared_ptr<LuxTtsModelStore> store_;
  std::optional<LuxTtsSynthesizer> synthesizer_;
  std::mutex g2pMutex_;
  std::unique_ptr<const LuxTtsG2p> g2p_;
};

}  // namespace sonwick
