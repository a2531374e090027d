/*
 * Takes audio as a file, a buffer or samples, brings it to one sample array and runs recognition
 * inside a progress session when it is longer than one window. Files estimated above the streaming
 * threshold go instead through a disk-backed source to ChunkProcessor. Public calls hold mutex_
 * for their whole run, and it must stay recursive because they nest: transcribe calls
 * transcribeDiskBacked, which calls isAvailable. Models enter through install and leave through
 * cleanup.
 */
#include "speech/asr/parakeet/AsrManager.h"

#include <cmath>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/ChunkProcessor.h"
#include "speech/asr/parakeet/TokenText.h"
#include "speech/audio/AudioFile.h"
#include "speech/audio/AudioSampleSource.h"
#include "speech/runtime/MLArrayCache.h"

namespace sonwick {
namespace fs = std::filesystem;
namespace ml = quillory::ml;

// config_ is declared before audioConverter_, so the quality is read from the stored copy and not
// from the moved-from parameter. The standard punctuation ids stand until install replaces them.
AsrManager::AsrManager(ASRConfig config, std::optional<AsrModels> models)
    : config_(std::move(config)),
      audioConverter_(AudioFormat::monoFloat(16000), config_.resamplerQuality),
      punctuationTokenIds_(ASRConstants::punctuationTokens().begin(), ASRConstants::punctuationTokens().end()) {
  if (models) install(std::move(*models));
  // The first shape is the one preparePreprocessorInput asks for with a full window of 240,000
  // samples.
  MLArrayCache::shared().prewarm({{{1, ASRConstants::maxModelSamples}, ml::ElementType::float32},
                                  {{1}, ml::ElementType::int32},
                                  {{2, 1, ASRConstants::decoderHiddenSize}, ml::ElementType::float32}});
  ensureProgressSession();
}

// loadModels calls this with mutex_ held. The move into asrModels_ has to come last, since the
// lines above still read from `models`, and the punctuation ids are computed from the vocabulary
// stored just before.
void AsrManager::install(AsrModels models) {
  preprocessorModel_ = models.preprocessor;
  encoderModel_ = models.encoder;
  encoderLadder_ = models.encoderLadder;
  decoderModel_ = models.decoder;
  jointModel_ = models.joint;
  vocabulary_ = models.vocabulary;
  punctuationTokenIds_ = ASRConstants::punctuationTokenIds(vocabulary_);
  asrModels_ = std::move(models);
}

int AsrManager::decoderLayerCount() const {
  std::lock_guard lock(mutex_);
  // Without models the answer is 2, so a decoder state made before loading a tdtCtc110m set has a
  // different layer count from the 1 reported afterwards.
  return asrModels_ && asrModels_->version == AsrModelVersion::tdtCtc110m ? 1 : 2;
}

std::vector<double> AsrManager::encoderLadderSeconds() const {
  std::lock_guard lock(mutex_);
  std::vector<double> seconds;
  for (const auto& f : encoderLadder_) seconds.push_back(f.seconds);
  return seconds;
}

// An explicit override wins. Otherwise the loaded version decides, unlike
// ASRConfig::melChunkContext, which falls back to true whatever is loaded.
bool AsrManager::melChunkContextEnabled() const {
  std::lock_guard lock(mutex_);
  if (config_.melChunkContextOverride) return *config_.melChunkContextOverride;
  return !asrModels_ || asrModels_->version == AsrModelVersion::v2 ||
         asrModels_->version == AsrModelVersion::tdtCtc110m;
}

bool AsrManager::isAvailable() const {
  std::lock_guard lock(mutex_);
  if (!decoderModel_ || !jointModel_ || !preprocessorModel_) return false;
  // tdtCtc110m is usable without a separate encoder model; other versions need one.
  if (!asrModels_ || asrModels_->version == AsrModelVersion::tdtCtc110m) return true;
  return encoderModel_ != nullptr;
}

std::optional<AsrModelVersion> AsrManager::version() const {
  std::lock_guard lock(mutex_);
  return asrModels_ ? std::optional(asrModels_->version) : std::nullopt;
}

void AsrManager::setWindowHandler(WindowHandler handler) {
  std::lock_guard lock(mutex_);
  windowHandler_ = std::move(handler);
}

// Returns a copy, so the caller can invoke the handler without holding mutex_ and is unaffected by
// a later setWindowHandler.
AsrManager::WindowHandler AsrManager::windowHandler() const {
  std::lock_guard lock(mutex_);
  return windowHandler_;
}

void AsrManager::ensureProgressSession() { progressEmitter_->ensureSession(); }

// Does not take mutex_, so a listener need not wait for a running transcription, which holds that
// lock until it ends.
std::shared_ptr<ProgressStream> AsrManager::transcriptionProgressStream() { return progressEmitter_->ensureSession(); }

void AsrManager::loadModels(AsrModels models) {
  std::lock_guard lock(mutex_);
  logger_.info("Loading AsrManager with provided models");
  install(std::move(models));
  logger_.info("AsrManager loaded successfully with provided models");
}

ml::DictionaryFeatureProvider AsrManager::preparePreprocessorInput(std::span<const float> samples,
                                                                   std::optional<int> actualLength) {
  const auto count = static_cast<std::int64_t>(samples.size());
  ml::MultiArray audio = MLArrayCache::shared().getArray({1, count}, ml::ElementType::float32);
  float* data = audio.dataAs<float>();
  // Samples are placed by the array's own stride, as neighbouring elements need not be adjacent in
  // memory.
  const std::int64_t stride = audio.strides()[1];
  for (std::int64_t i = 0; i < count; ++i) data[i * stride] = samples[static_cast<std::size_t>(i)];
  ml::MultiArray length({1}, ml::ElementType::int32);
  // For a padded window the caller passes the real sample count; without one, all samples count as
  // audio.
  length.setValue(0, actualLength.value_or(static_cast<int>(count)));
  return ml::DictionaryFeatureProvider({{"audio_signal", audio}, {"audio_length", length}});
}

// Empties the array cache but leaves the models loaded, so recognition can continue.
void AsrManager::reset() { MLArrayCache::shared().clear(); }

// Afterwards isAvailable returns false. The vocabulary is kept, so convertTokensToText still has
// its pieces.
void AsrManager::cleanup() {
  std::lock_guard lock(mutex_);
  asrModels_.reset();
  preprocessorModel_.reset();
  encoderModel_.reset();
  decoderModel_.reset();
  jointModel_.reset();
  encoderLadder_.clear();
  MLArrayCache::shared().clear();
  logger_.info("AsrManager resources cleaned up");
}

std::string AsrManager::convertTokensToText(std::span<const int> ids) const {
  std::lock_guard lock(mutex_);
  return TokenText::convertTokensToText(ids, vocabulary_);
}

ASRResult AsrManager::transcribe(const fs::path& file, TdtDecoderState& decoderState, std::optional<Language> language,
                                 std::stop_token stop) {
  std::lock_guard lock(mutex_);
  if (config_.streamingEnabled) {
    std::int64_t estimate = 0;
    {
      // The inner scope closes this file before it is opened again for reading. The estimate is
      // the length after resampling: at 8 kHz, 240,000 frames become 480,000, which does not
      // exceed the default threshold and stays in memory, while 240,001 become 480,002 and go to
      // disk.
      AudioFile audio(file);
      const double rate = audio.processingFormat().sampleRate;
      estimate = static_cast<std::int64_t>(
          std::ceil(static_cast<double>(config_.sampleRate) / rate * static_cast<double>(audio.length())));
    }
    if (estimate > config_.streamingThreshold) return transcribeDiskBacked(file, decoderState, language, stop);
  }
  const std::vector<float> samples = audioConverter_.resampleAudioFile(file);
  return transcribeSamples(samples, decoderState, language, stop);
}

ASRResult AsrManager::transcribe(const AudioPcmBuffer& buffer, TdtDecoderState& decoderState,
                                 std::optional<Language> language, std::stop_token stop) {
  std::lock_guard lock(mutex_);
  const std::vector<float> samples = audioConverter_.matchesTargetFormat(buffer.format())
                                         ? AudioConverter::extractFloatArray(buffer)
                                         : audioConverter_.convertBuffer(buffer, audioConverter_.targetFormat(), 1048576);
  return transcribeSamples(samples, decoderState, language, stop);
}

ASRResult AsrManager::transcribe(std::span<const float> samples, TdtDecoderState& decoderState,
                                 std::optional<Language> language, std::stop_token stop) {
  std::lock_guard lock(mutex_);
  return transcribeSamples(samples, decoderState, language, stop);
}

// Expects mutex_ to be held by the caller. Exactly 240,000 samples still fit one window and open
// no progress session.
ASRResult AsrManager::transcribeSamples(std::span<const float> samples, TdtDecoderState& decoderState,
                                        std::optional<Language> language, std::stop_token stop) {
  const bool long_ = samples.size() > static_cast<std::size_t>(ASRConstants::maxModelSamples);
  if (long_) ensureProgressSession();
  try {
    ASRResult result = runSamplePipeline(samples, decoderState, language, stop);
    if (long_) progressEmitter_->finishSession();
    return result;
  } catch (...) {
    // The session is failed before the rethrow, so progress listeners and the caller both receive
    // the same error.
    if (long_) progressEmitter_->failSession(std::current_exception());
    throw;
  }
}

ASRResult AsrManager::transcribeDiskBacked(const fs::path& file, TdtDecoderState&, std::optional<Language> language,
                                           std::stop_token stop) {
  std::lock_guard lock(mutex_);
  // Checked before the source is made, so a manager without models does no conversion work.
  if (!isAvailable()) throw ASRError::notInitialized();
  const auto start = std::chrono::steady_clock::now();
  AudioSourceFactory factory;
  const DiskBackedAudioSampleSource source =
      factory.makeDiskBackedSource(file, config_.sampleRate, config_.resamplerQuality).source;
  const std::int64_t count = source.sampleCount();
  if (count < ASRConstants::minimumRequiredSamples(config_.sampleRate)) {
    // This exit lies before the try block, so the source has to be released by hand. At 16 kHz it
    // is taken below 4,800 samples.
    source.cleanup();
    throw ASRError::invalidAudioData();
  }
  const bool long_ = count > ASRConstants::maxModelSamples;
  if (long_) ensureProgressSession();
  try {
    // The processor reads from the source while it runs, so cleanup must wait until process has
    // returned or thrown.
    ChunkProcessor processor{source, count};
    ASRResult result = processor.process(*this, start, progressCallback(), language, stop);
    source.cleanup();
    if (long_) progressEmitter_->finishSession();
    return result;
  } catch (...) {
    source.cleanup();
    if (long_) progressEmitter_->failSession(std::current_exception());
    throw;
  }
}

std::function<void(double)> AsrManager::progressCallback() {
  // The weak pointer keeps the callback from extending the emitter's life; once the emitter is
  // gone, reports are dropped.
  return [weak = std::weak_ptr<ProgressEmitter>(progressEmitter_)](double fraction) {
    if (auto emitter = weak.lock()) emitter->report(fraction);
  };
}

}  // namespace sonwick
