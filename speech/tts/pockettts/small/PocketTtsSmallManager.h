#pragma once
// The public entry of the small PocketTTS variant, one manager per pack: `initialize` brings the
// pack on disk and loads its constants and models; text then becomes a frame stream, samples, a
// WAV file in memory or on disk, or a session the caller feeds. The manager turns voice names
// into key/value-cache snapshots (read from a cache file, or conditioned from the voice's rows)
// and keeps one per name; every session gets an engine and model state of its own.
//
// Thread-safe: one lock guards the manager's state; it is not held while frames are made.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "speech/runtime/DownloadConfig.h"
#include "speech/tts/pockettts/small/PocketTtsSmallEngine.h"
#include "speech/tts/pockettts/small/PocketTtsSmallModel.h"
#include "speech/tts/pockettts/small/PocketTtsSmallSession.h"

namespace sonwick {

class PocketTtsSmallManager {
 public:
  PocketTtsSmallManager(PocketTtsSmallModel model, std::optional<std::string> defaultVoice = std::nullopt,
                        quillory::ml::ComputeUnits computeUnits = quillory::ml::ComputeUnits::cpuAndNeuralEngine,
                        PocketTtsSmallMimiPrecision mimiPrecision = PocketTtsSmallMimiPrecision::fp32,
                        const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  PocketTtsSmallModel model() const { return model_; }
  bool isInitialized() const;
  std::optional<PocketTtsSmallArch> arch() const;
  std::string defaultVoice() const;

  // Every call downloads what is missing and loads again (emptying the voice cache).
  void initialize(const std::optional<std::filesystem::path>& directory = std::nullopt,
                  const ProgressHandler& progressHandler = {}, std::stop_token stop = {});
  // Replaces constants and models only when both loaded.
  void load(const std::filesystem::path& packFolder);
  void setDefaultVoice(std::string voice);
  std::vector<std::string> availableVoices() const;

  // Every form refuses a temperature below 0 or not finite first (checkTemperature), then a
  // manager without a loaded pack.
  std::unique_ptr<PocketTtsSmallSession> makeSession(std::optional<std::string> voice = std::nullopt,
                                                     std::optional<float> temperature = std::nullopt,
                                                     std::optional<std::uint64_t> seed = std::nullopt);
  // The stream keeps its session; letting go of the stream cancels it.
  std::shared_ptr<PocketTtsSmallSession::FrameStream> synthesizeStreaming(
      const std::string& text, std::optional<std::string> voice = std::nullopt,
      std::optional<float> temperature = std::nullopt, std::optional<std::uint64_t> seed = std::nullopt);
  std::vector<float> synthesizeSamples(const std::string& text, std::optional<std::string> voice = std::nullopt,
                                       std::optional<float> temperature = std::nullopt,
                                       std::optional<std::uint64_t> seed = std::nullopt, bool deEss = false);
  std::vector<std::uint8_t> synthesize(const std::string& text, std::optional<std::string> voice = std::nullopt,
                                       std::optional<float> temperature = std::nullopt,
                                       std::optional<std::uint64_t> seed = std::nullopt, bool deEss = false);
  // Always de-essed.
  void synthesizeToFile(const std::string& text, const std::filesystem::path& output,
                        std::optional<std::string> voice = std::nullopt, std::optional<float> temperature = std::nullopt,
                        std::optional<std::uint64_t> seed = std::nullopt);

 private:
  const PocketTtsSmallModel model_;
  const quillory::ml::ComputeUnits computeUnits_;
  const PocketTtsSmallMimiPrecision mimiPrecision_;
  const quillory::ml::ModelLoader& loader_;
  mutable std::mutex mutex_;
  std::string defaultVoice_;
  std::shared_ptr<const PocketTtsSmallConstants> constants_;
  std::optional<PocketTtsSmallModels> models_;
  std::optional<std::filesystem::path> packDirectory_;
  std::map<std::string, PocketTtsStateEngine::Fp16Snapshot> voiceCache_;
};

}  // namespace sonwick
