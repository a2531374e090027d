#pragma once
// The public entry of the PocketTTS engine: one manager per language pack. `initialize()` brings
// the pack on disk and loads it once; then text becomes a WAV file in memory, a detailed result,
// a stream of 80 ms frames, a file, or a long-lived session fed piece by piece. Voices may be
// shipped ones by name or cloned from a short recording, saved to and read from voice files.
//
// Thread-safe; the manager's own state is behind a short lock, the model store serialises its
// own. Streams and sessions live on independently of the manager's state, but their producers
// run on the manager's pool: they end (normally) when the manager goes. Errors are PocketTTSError
// unless a store, synthesizer or cloner Part says otherwise.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/concurrency/WorkerPool.h"
#include "speech/tts/pockettts/PocketTtsModelStore.h"
#include "speech/tts/pockettts/PocketTtsSession.h"
#include "speech/tts/pockettts/PocketTtsSynthesizer.h"

namespace sonwick {

struct PocketTtsManagerOptions {
  std::string defaultVoice = std::string(PocketTtsConstants::defaultVoice);
  PocketTtsLanguage language = PocketTtsLanguage::english;
  std::optional<std::filesystem::path> directory;  // base of the model cache
  PocketTtsPrecision precision = PocketTtsPrecision::fp16;
  PocketTtsModelPlacement placement = PocketTtsModelPlacement::gpu;
  PocketTtsComputeUnits computeUnits = PocketTtsComputeUnits::defaults();
};
// What a synthesis may leave open: absent temperature is the language's default, absent voice
// the default voice.
struct PocketTtsSynthesisOptions {
  std::optional<std::string> voice;
  std::optional<float> temperature;
  bool deEss = false;
  int maxTokensPerChunk = PocketTtsConstants::maxTokensPerChunk;
};

class PocketTtsManager {
 public:
  using Options = PocketTtsManagerOptions;
  using Synthesis = PocketTtsSynthesisOptions;

  explicit PocketTtsManager(Options options,
                            const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  PocketTtsLanguage language() const { return language_; }
  bool isAvailable() const;
  void initialize(std::stop_token stop = {});
  // Not initialised again; the store keeps everything it loaded.
  void cleanup();
  void setDefaultVoice(std::string voice);

  std::vector<std::uint8_t> synthesize(const std::string& text, const Synthesis& options = {});
  std::vector<std::uint8_t> synthesize(const std::string& text, const PocketTtsVoiceData& voice,
                                       const Synthesis& options = {});
  PocketTtsSynthesizer::SynthesisResult synthesizeDetailed(const std::string& text, const Synthesis& options = {});
  std::shared_ptr<PocketTtsSynthesizer::FrameStream> synthesizeStreaming(const std::string& text,
                                                                         const Synthesis& options = {});
  std::shared_ptr<PocketTtsSynthesizer::FrameStream> synthesizeStreaming(const std::string& text,
                                                                         const PocketTtsVoiceData& voice,
                                                                         const Synthesis& options = {});
  // An existing file is removed first (also when the synthesis then fails).
  void synthesizeToFile(const std::string& text, const std::filesystem::path& output, const Synthesis& options = {});

  std::unique_ptr<PocketTtsSession> makeSession(std::optional<std::string> voice = std::nullopt,
                                                std::optional<float> temperature = std::nullopt,
                                                std::optional<std::uint64_t> seed = std::nullopt);
  std::unique_ptr<PocketTtsSession> makeSession(const PocketTtsVoiceData& voice,
                                                std::optional<float> temperature = std::nullopt,
                                                std::optional<std::uint64_t> seed = std::nullopt);

  // Cloning works whether or not the manager is initialised.
  bool isVoiceCloningAvailable() const;
  PocketTtsVoiceData cloneVoice(const std::filesystem::path& recording);
  PocketTtsVoiceData cloneVoice(std::span<const float> samples);
  PocketTtsVoiceData cloneVoiceToFile(const std::filesystem::path& recording, const std::filesystem::path& voiceFile);
  static void saveClonedVoice(const PocketTtsVoiceData& voice, const std::filesystem::path& file);
  static PocketTtsVoiceData loadClonedVoice(const std::filesystem::path& file);

 private:
  struct Resolved {
    std::string voice;
    PocketTtsSynthesizer::Request request;
  };
  // The temperature first, then the initialisation check, then the voice name. The synthesis
  // forms then refuse a text with nothing to speak (requireSpeech) before the voice is read.
  Resolved resolve(const std::string& text, const Synthesis& options) const;

  AppLogger logger_{"PocketTtsManager"};
  const PocketTtsLanguage language_;
  PocketTtsModelStore modelStore_;
  mutable std::mutex mutex_;
  std::string defaultVoice_;
  bool isInitialized_ = false;
  // Last, so that producers end before the store they use.
  quillory::WorkerPool pool_{"pocket-tts", 4};
};

}  // namespace sonwick
