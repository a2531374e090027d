/*
 * Turns calls for speech into work for the synthesizer, the session factory and the voice cloner,
 * all of them using one model store. Synthesis and session calls first pass through resolve(),
 * which fills in the defaults and refuses to go on before initialize() has succeeded; cloning
 * skips that check and loads its encoder on demand. The manager's mutex covers just the default
 * voice and the initialised flag, and is released before models load or speech is made.
 */
#include "speech/tts/pockettts/PocketTtsManager.h"

#include <fstream>

#include "speech/tts/pockettts/PocketTtsSessionFactory.h"
#include "speech/tts/pockettts/PocketTtsTextPreparation.h"
#include "speech/tts/pockettts/PocketTtsVoiceCloner.h"

namespace sonwick {

namespace fs = std::filesystem;

PocketTtsManager::PocketTtsManager(Options options, const quillory::ml::ModelLoader& loader)
    : language_(options.language),
      modelStore_(options.language, options.directory, options.precision, options.placement, options.computeUnits,
                  loader),
      defaultVoice_(std::move(options.defaultVoice)) {}

bool PocketTtsManager::isAvailable() const {
  std::lock_guard lock(mutex_);
  return isInitialized_;
}

void PocketTtsManager::initialize(std::stop_token stop) {
  // Loaded outside the lock, so isAvailable() and setDefaultVoice() do not wait for it. If loading
  // throws, the flag keeps its earlier value.
  modelStore_.loadIfNeeded(stop);
  {
    std::lock_guard lock(mutex_);
    isInitialized_ = true;
  }
  logger_.notice("PocketTtsManager initialized");
}

void PocketTtsManager::cleanup() {
  std::lock_guard lock(mutex_);
  isInitialized_ = false;
}

void PocketTtsManager::setDefaultVoice(std::string voice) {
  std::lock_guard lock(mutex_);
  defaultVoice_ = std::move(voice);
}

PocketTtsManager::Resolved PocketTtsManager::resolve(const std::string& text, const Synthesis& options) const {
  // Checked before the lock and the flag, so a bad temperature is reported even by a manager that
  // is not initialised.
  checkTemperature(options.temperature);
  PocketTtsSynthesizer::Request request{text, options.temperature.value_or(defaultTemperature(language_)),
                                        std::nullopt, options.maxTokensPerChunk, language_};
  std::lock_guard lock(mutex_);
  if (!isInitialized_) throw PocketTTSError::modelNotFound("PocketTTS model not initialized");
  // The voice name is copied under the lock, so a later setDefaultVoice() does not change a
  // request already resolved.
  return {options.voice.value_or(defaultVoice_), std::move(request)};
}

std::vector<std::uint8_t> PocketTtsManager::synthesize(const std::string& text, const Synthesis& options) {
  return synthesizeDetailed(text, options).audio;
}

std::vector<std::uint8_t> PocketTtsManager::synthesize(const std::string& text, const PocketTtsVoiceData& voice,
                                                       const Synthesis& options) {
  // Needed for the checks and the request; the resolved voice name goes unused, so options.voice
  // has no effect when voice data is given.
  const auto resolved = resolve(text, options);
  PocketTtsSynthesizer::requireSpeech(text);
  return PocketTtsSynthesizer::synthesize(modelStore_, pool_, resolved.request, voice, options.deEss).audio;
}

PocketTtsSynthesizer::SynthesisResult PocketTtsManager::synthesizeDetailed(const std::string& text,
                                                                           const Synthesis& options) {
  const auto resolved = resolve(text, options);
  PocketTtsSynthesizer::requireSpeech(text);
  return PocketTtsSynthesizer::synthesize(modelStore_, pool_, resolved.request, resolved.voice, options.deEss);
}

std::shared_ptr<PocketTtsSynthesizer::FrameStream> PocketTtsManager::synthesizeStreaming(const std::string& text,
                                                                                         const Synthesis& options) {
  const auto resolved = resolve(text, options);
  PocketTtsSynthesizer::requireSpeech(text);
  // deEss is not passed on: it applies to the forms that return whole audio, not to streams.
  return PocketTtsSynthesizer::synthesizeStreaming(modelStore_, pool_, resolved.request, resolved.voice);
}

std::shared_ptr<PocketTtsSynthesizer::FrameStream> PocketTtsManager::synthesizeStreaming(
    const std::string& text, const PocketTtsVoiceData& voice, const Synthesis& options) {
  const auto resolved = resolve(text, options);
  PocketTtsSynthesizer::requireSpeech(text);
  return PocketTtsSynthesizer::synthesizeStreaming(modelStore_, pool_, resolved.request, voice);
}

void PocketTtsManager::synthesizeToFile(const std::string& text, const fs::path& output, const Synthesis& options) {
  // symlink_status looks at the link itself, so a dangling link is found too, and remove deletes
  // the link rather than its target. Otherwise the stream would write through the link.
  if (fs::exists(fs::symlink_status(output))) fs::remove(output);
  const auto bytes = synthesize(text, options);
  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check because buffered bytes may be written only now, and a failure there
  // sets the stream's state. A failed open is caught by the same check, since the state stays
  // failed through write and close.
  file.close();
  if (!file) {
    throw fs::filesystem_error("cannot write synthesized audio", output,
                               std::make_error_code(std::errc::io_error));
  }
  logger_.notice("Saved synthesized audio to: " + output.filename().string());
}

std::unique_ptr<PocketTtsSession> PocketTtsManager::makeSession(std::optional<std::string> voice,
                                                                std::optional<float> temperature,
                                                                std::optional<std::uint64_t> seed) {
  // The text is empty because a session is fed later, so requireSpeech is not called here.
  // resolve() still checks the temperature and the initialisation and picks the default voice if
  // none is named.
  const auto resolved = resolve({}, {std::move(voice), temperature});
  return PocketTtsSessionFactory::makeSession(modelStore_, *modelStore_.loadedVoice(resolved.voice),
                                              resolved.request.temperature, seed, language_);
}

std::unique_ptr<PocketTtsSession> PocketTtsManager::makeSession(const PocketTtsVoiceData& voice,
                                                                std::optional<float> temperature,
                                                                std::optional<std::uint64_t> seed) {
  // The default voice name this resolves to is ignored; the temperature is what is needed.
  const auto resolved = resolve({}, {std::nullopt, temperature});
  return PocketTtsSessionFactory::makeSession(modelStore_, voice, resolved.request.temperature, seed, language_);
}

bool PocketTtsManager::isVoiceCloningAvailable() const { return modelStore_.isMimiEncoderAvailable(); }

PocketTtsVoiceData PocketTtsManager::cloneVoice(const fs::path& recording) {
  // Has to come before the cloning, which needs the encoder; initialize() is not required for it.
  modelStore_.loadMimiEncoderIfNeeded();
  return modelStore_.cloneVoice(recording);
}

PocketTtsVoiceData PocketTtsManager::cloneVoice(std::span<const float> samples) {
  modelStore_.loadMimiEncoderIfNeeded();
  return modelStore_.cloneVoice(samples);
}

PocketTtsVoiceData PocketTtsManager::cloneVoiceToFile(const fs::path& recording, const fs::path& voiceFile) {
  auto voice = cloneVoice(recording);
  // If saving throws, the caller gets no voice either and has to clone again.
  PocketTtsVoiceCloner::saveVoice(voice, voiceFile);
  return voice;
}

void PocketTtsManager::saveClonedVoice(const PocketTtsVoiceData& voice, const fs::path& file) {
  PocketTtsVoiceCloner::saveVoice(voice, file);
}

PocketTtsVoiceData PocketTtsManager::loadClonedVoice(const fs::path& file) {
  return PocketTtsVoiceCloner::loadVoice(file);
}

}  // namespace sonwick
