/*
 * Keeps one loaded speech model and turns text into audio with it, as a frame stream, samples, WAV
 * bytes or a file. A load must succeed before sessions can be made. Each synthesis call gets its
 * own session with its own engine, started from a voice snapshot that is computed on first use and
 * cached. The mutex guards the loaded models, constants, default voice and cache, which are
 * replaced or read together; frames are drawn from a session after that lock is released.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallManager.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "speech/audio/AudioWAV.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/SeededRandom.h"
#include "speech/tts/pockettts/PocketTtsSessionFactory.h"
#include "speech/tts/pockettts/PocketTtsTextPreparation.h"
#include "speech/tts/pockettts/small/PocketTtsSmallDownloader.h"
#include "speech/tts/frontend/zevizi/ZeviziTextNormalizer.h"
#include "speech/tts/shared/AudioPostProcessor.h"

namespace sonwick {

namespace fs = std::filesystem;

namespace {

const AppLogger& managerLogger() {
  static const AppLogger instance("PocketTtsSmallManager");
  return instance;
}

// Formats one number for the log lines; snprintf cuts the text to 31 characters plus the
// terminator, so it can't overrun the buffer.
std::string formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

PocketTtsSmallManager::PocketTtsSmallManager(PocketTtsSmallModel model, std::optional<std::string> defaultVoice,
                                             quillory::ml::ComputeUnits computeUnits,
                                             PocketTtsSmallMimiPrecision mimiPrecision,
                                             const quillory::ml::ModelLoader& loader)
    : model_(model),
      computeUnits_(computeUnits),
      mimiPrecision_(mimiPrecision),
      loader_(loader),
      defaultVoice_(defaultVoice.value_or(std::string(PocketTtsSmallModelInfo::defaultVoice(model)))) {}

bool PocketTtsSmallManager::isInitialized() const {
  std::lock_guard lock(mutex_);
  return models_.has_value();
}

std::optional<PocketTtsSmallArch> PocketTtsSmallManager::arch() const {
  std::lock_guard lock(mutex_);
  if (!constants_) return std::nullopt;
  return constants_->arch();
}

// Returns a copy made under the lock, as setDefaultVoice may replace the string at any time.
std::string PocketTtsSmallManager::defaultVoice() const {
  std::lock_guard lock(mutex_);
  return defaultVoice_;
}

void PocketTtsSmallManager::initialize(const std::optional<fs::path>& directory,
                                       const ProgressHandler& progressHandler, std::stop_token stop) {
  load(PocketTtsSmallDownloader::ensurePack(model_, directory, progressHandler, stop));
}

// Does the slow reading before taking the lock, so other calls keep using the previous pack
// meanwhile. If either step throws, the members are untouched and that pack stays in use.
void PocketTtsSmallManager::load(const fs::path& packFolder) {
  auto constants = std::make_shared<const PocketTtsSmallConstants>(PocketTtsSmallConstants::load(packFolder));
  const auto started = std::chrono::steady_clock::now();
  auto models = PocketTtsSmallModels::load(packFolder, computeUnits_, mimiPrecision_, loader_);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  {
    std::lock_guard lock(mutex_);
    // Constants and models change under one lock, so makeSession can test models_ alone and rely
    // on constants_ being set.
    constants_ = constants;
    models_ = std::move(models);
    packDirectory_ = packFolder;
    // Cached snapshots were computed with the previous pack, and a voice of the same name must be
    // rebuilt from the new one.
    voiceCache_.clear();
  }
  // Logs through the local constants pointer, since the lock is released and another load could be
  // replacing the member.
  managerLogger().info("Loaded PocketTTS " + std::string(PocketTtsSmallModelInfo::rawValue(model_)) + " (" +
                std::to_string(constants->arch().dModel) + "-d, " + std::to_string(constants->arch().numLayers) +
                "L, mimi " + std::string(rawValue(mimiPrecision_)) + ") in " + formatted("%.2f", seconds) + "s");
}

// Affects later sessions made without a voice; those already made have been given their snapshot.
void PocketTtsSmallManager::setDefaultVoice(std::string voice) {
  std::lock_guard lock(mutex_);
  defaultVoice_ = std::move(voice);
}

// Throws before a load, unlike arch(), which answers nullopt.
std::vector<std::string> PocketTtsSmallManager::availableVoices() const {
  std::lock_guard lock(mutex_);
  if (!constants_) throw PocketTTSError::modelNotFound("PocketTTS small model not initialized");
  return constants_->voiceNames();
}

// Holds the lock from the model check to the finished session, so a load can't swap the pack
// halfway. The price is that the first use of a voice makes other callers wait while its snapshot
// is built.
std::unique_ptr<PocketTtsSmallSession> PocketTtsSmallManager::makeSession(std::optional<std::string> voice,
                                                                          std::optional<float> temperature,
                                                                          std::optional<std::uint64_t> seed) {
  checkTemperature(temperature);
  std::lock_guard lock(mutex_);
  if (!models_) throw PocketTTSError::modelNotFound("PocketTTS small model not initialized");  // set with constants_
  auto engine = std::make_unique<PocketTtsSmallEngine>(*models_, constants_);
  const std::string name = voice.value_or(defaultVoice_);
  auto cached = voiceCache_.find(name);
  if (cached == voiceCache_.end()) {
    PocketTtsStateEngine::Fp16Snapshot snapshot;
    // A voice with a stored KV snapshot is converted directly. Otherwise its conditioning rows are
    // run through the engine, which must start from a reset cache so that the snapshot holds this
    // voice alone.
    if (constants_->hasKVSnapshot(name)) {
      snapshot = engine->voiceSnapshot(constants_->loadVoice(name));
    } else {
      const auto conditioning = constants_->loadVoiceConditioning(name);
      engine->resetKVCache();
      engine->prefill(conditioning.rows, conditioning.count);
      snapshot = engine->snapshotKVCache();
    }
    // The cache is filled only once the snapshot is complete, so a voice that fails to load leaves
    // no entry and is tried again next time.
    cached = voiceCache_.emplace(name, std::move(snapshot)).first;
  }
  // The multilingual pack reads its texts through its own preparation; the others clean up alone.
  PocketTtsSmallSession::TextNormalizer normalizer;
  if (model_ == PocketTtsSmallModel::zevizi31m) {
    normalizer = [](const std::string& text) { return ZeviziTextNormalizer::normalize(text); };
  }
  // An explicit seed of 0 is honoured, because the test is for presence and not for value; without
  // a seed, a system random one is drawn.
  return std::make_unique<PocketTtsSmallSession>(std::move(engine), constants_, cached->second,
                                                 temperature.value_or(constants_->arch().temperature),
                                                 seed ? *seed : systemRandomSeed(),
                                                 std::move(normalizer));
}

std::shared_ptr<PocketTtsSmallSession::FrameStream> PocketTtsSmallManager::synthesizeStreaming(
    const std::string& text, std::optional<std::string> voice, std::optional<float> temperature,
    std::optional<std::uint64_t> seed) {
  // Converted to a shared_ptr because the deleter below captures it, and a shared_ptr deleter must
  // be copyable.
  std::shared_ptr<PocketTtsSmallSession> session = makeSession(std::move(voice), temperature, seed);
  PocketTtsSynthesizer::requireSpeech(text);
  session->enqueue(text);
  session->finish();
  auto frames = session->frames();
  // The returned pointer deletes nothing itself: its deleter holds the session and the stream, so
  // both live as long as the caller keeps any copy. The stream is let go before the session. The
  // lambda is mutable because reset changes its captures.
  return std::shared_ptr<PocketTtsSmallSession::FrameStream>(frames.get(), [session, frames](auto*) mutable {
    frames.reset();
    session.reset();
  });
}

std::vector<float> PocketTtsSmallManager::synthesizeSamples(const std::string& text, std::optional<std::string> voice,
                                                            std::optional<float> temperature,
                                                            std::optional<std::uint64_t> seed, bool deEss) {
  // Timing starts before makeSession, so the logged figure includes building a voice snapshot when
  // the voice isn't cached yet.
  const auto started = std::chrono::steady_clock::now();
  auto session = makeSession(std::move(voice), temperature, seed);
  PocketTtsSynthesizer::requireSpeech(text);
  session->enqueue(text);
  // Called before the loop below, as all the text is already queued and no more will follow.
  session->finish();
  auto frames = session->frames();
  std::vector<float> samples;
  int count = 0;
  // Collects frames until next() gives an empty result.
  while (auto frame = frames->next()) {
    samples.insert(samples.end(), frame->samples.begin(), frame->samples.end());
    ++count;
  }
  if (deEss) AudioPostProcessor::applyTtsPostProcessing(samples, PocketTtsConstants::audioSampleRate, -3.0f, false);
  const double audio = static_cast<double>(samples.size()) / PocketTtsConstants::audioSampleRate;
  // The floor of one microsecond keeps the division below finite. RTFx is audio time over elapsed
  // time: 6 s of audio made in 1.5 s logs 4.0, and higher is faster.
  const double elapsed =
      std::max(1e-6, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  managerLogger().info(std::string(PocketTtsSmallModelInfo::rawValue(model_)) + ": " + std::to_string(count) + " frames, " +
                formatted("%.2f", audio) + "s audio in " + formatted("%.0f", elapsed * 1000) + "ms (RTFx " +
                formatted("%.1f", audio / elapsed) + ")");
  return samples;
}

std::vector<std::uint8_t> PocketTtsSmallManager::synthesize(const std::string& text, std::optional<std::string> voice,
                                                            std::optional<float> temperature,
                                                            std::optional<std::uint64_t> seed, bool deEss) {
  return AudioWAV::data(synthesizeSamples(text, std::move(voice), temperature, seed, deEss),
                        PocketTtsConstants::audioSampleRate, true);
}

// Synthesizes fully before opening the output, so a failed synthesis leaves an existing file
// untouched. De-essing is always on here.
void PocketTtsSmallManager::synthesizeToFile(const std::string& text, const fs::path& output,
                                             std::optional<std::string> voice, std::optional<float> temperature,
                                             std::optional<std::uint64_t> seed) {
  const auto bytes = synthesize(text, std::move(voice), temperature, seed, true);
  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so it must come before the check for a late write error to
  // be seen. A failed open sets the same stream state, which lets one test cover open, write and
  // close.
  file.close();
  if (!file) {
    throw fs::filesystem_error("cannot write synthesized audio", output, std::make_error_code(std::errc::io_error));
  }
}

}  // namespace sonwick
