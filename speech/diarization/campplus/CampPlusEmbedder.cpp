/*
 * Finds or downloads the two CAM++ models, loads them and turns audio into a unit-length speaker
 * embedding. `embed` runs in a fixed order: scale the samples, run the preprocessor, subtract each
 * channel's mean over time, run the network, normalise its output. An audio file is first
 * converted to 16 kHz and then takes the same path. `cosine` relies on that last normalisation.
 */
#include "speech/diarization/campplus/CampPlusEmbedder.h"

#include <algorithm>
#include <cmath>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/audio/AudioConverter.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace ml = quillory::ml;
namespace fs = std::filesystem;

namespace {
const AppLogger& logger() {
  static const AppLogger instance("CampPlusModels");
  return instance;
}

// The compiled model wins when both forms exist; a package is compiled on the way in. The error
// carries the bare model name, without folder or extension.
std::shared_ptr<ml::Model> loadOne(const fs::path& folder, std::string_view name, ml::ComputeUnits units,
                                   const ml::ModelLoader& loader) {
  ml::ModelConfiguration configuration;
  configuration.computeUnits = units;
  const auto compiled = folder / (std::string(name) + ".mlmodelc");
  if (fs::exists(compiled)) return loader.load(compiled, configuration);
  const auto package = folder / (std::string(name) + ".mlpackage");
  if (fs::exists(package)) return loader.load(ml::compileModel(package), configuration);
  throw ASRError::processingFailed("CAM++ model not found: " + std::string(name));
}

std::string describe(const ml::MultiArray& array) {
  std::string shape = "[";
  for (std::size_t i = 0; i < array.shape().size(); ++i) shape += (i ? ", " : "") + std::to_string(array.shape()[i]);
  return std::string(ml::elementTypeName(array.elementType())) + " " + shape + "]";
}
}  // namespace

fs::path CampPlusModels::modelsFolder() { return ModelHub::defaultModelsDirectory() / folderName(Repo::campPlus); }

// Looks only for the presence of the two entries, not at their contents.
bool CampPlusModels::modelsExist(const fs::path& folder) {
  return fs::exists(folder / ModelNames::CampPlus::preprocessorFile) && fs::exists(folder / ModelNames::CampPlus::modelFile);
}

fs::path CampPlusModels::download(bool force, const ProgressHandler& progressHandler) {
  const auto folder = modelsFolder();
  if (force) {
    // With the error code, a failed removal does not throw and the download still goes ahead.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  } else if (modelsExist(folder)) {
    logger().info("CAM++ models already present at: " + folder.string());
    return folder;
  }
  logger().info("Downloading CAM++ models from HuggingFace...");
  // The parent folder is passed because the hub layer adds the repository's own folder name, so
  // the files end up in `folder`.
  ModelHub::download(Repo::campPlus, folder.parent_path(), std::nullopt, {}, DownloadConfig::defaults(), progressHandler);
  return folder;
}

CampPlusModels CampPlusModels::load(const fs::path& folder, const ml::ModelLoader& loader) {
  CampPlusModels models;
  models.preprocessor = loadOne(folder, ModelNames::CampPlus::preprocessor, ml::ComputeUnits::cpuOnly, loader);
  models.model = loadOne(folder, ModelNames::CampPlus::model, ml::ComputeUnits::cpuAndGPU, loader);
  logger().info("Loaded CAM++ speaker-embedding models");
  return models;
}

CampPlusModels CampPlusModels::downloadAndLoad(const ProgressHandler& progressHandler) {
  return load(download(false, progressHandler));
}

std::unique_ptr<CampPlusEmbedder> CampPlusEmbedder::load(const ProgressHandler& progressHandler) {
  return std::make_unique<CampPlusEmbedder>(CampPlusModels::downloadAndLoad(progressHandler));
}

// Takes no lock itself: the overload it calls locks `mutex_`, which is not recursive, so locking
// here too would deadlock.
std::vector<float> CampPlusEmbedder::embed(const fs::path& audioFile) {
  const AudioConverter converter(16000.0, AudioConverter::ResamplerQuality::balanced, false);
  const auto samples = converter.resampleAudioFile(audioFile);
  return embed(samples);
}

std::vector<float> CampPlusEmbedder::embed(std::span<const float> audio) {
  // Held until the embedding is finished, so calls from several threads run one after the other.
  std::lock_guard lock(mutex_);
  if (audio.empty()) throw ASRError::processingFailed("CAM++ needs at least one sample");
  std::vector<float> scaled(audio.begin(), audio.end());
  // The preprocessor gets samples at 16-bit integer scale: 0.5 becomes 16384.
  for (float& v : scaled) v *= 32768.0f;
  const auto waveform = ml::MultiArray::fromFloats({1, static_cast<std::int64_t>(scaled.size())}, scaled);
  const auto prepared = models_.preprocessor->predict(ml::DictionaryFeatureProvider({{"waveform", waveform}}));
  auto features = prepared.featureValue("features");
  if (!features) throw ASRError::processingFailed("CAM++ preprocessor produced no `features`");
  // The rank has to be known before the frame and channel dimensions are read below.
  if (features->elementType() != ml::ElementType::float32 || features->rank() != 3) {
    throw ASRError::processingFailed("CAM++ preprocessor features: expected float32 [1, T, 80], got " + describe(*features));
  }
  const auto frames = features->shape()[1];
  const auto channels = features->shape()[2];
  // Centres the channels over time, which removes a constant offset: 1, 2, 3 becomes -1, 0, 1.
  // Summing in double limits rounding over long audio, and the check avoids dividing by zero
  // frames.
  if (frames >= 1) {
    for (std::int64_t c = 0; c < channels; ++c) {
      double sum = 0;
      for (std::int64_t t = 0; t < frames; ++t) {
        const std::int64_t index[3] = {0, t, c};
        sum += features->at(index);
      }
      const auto mean = static_cast<float>(sum / static_cast<double>(frames));
      for (std::int64_t t = 0; t < frames; ++t) {
        const std::int64_t index[3] = {0, t, c};
        features->setAt(index, static_cast<float>(features->at(index)) - mean);
      }
    }
  }
  // The network's input is called "feats", while the preprocessor's output is called "features".
  const auto result = models_.model->predict(ml::DictionaryFeatureProvider({{"feats", *features}}));
  const auto embedding = result.featureValue("embedding");
  if (!embedding) throw ASRError::processingFailed("CAM++ produced no `embedding`");
  std::vector<float> values = embedding->toFloats();
  if (values.empty()) return values;
  float squares = 0;
  for (float v : values) squares += v * v;
  // The floor leaves an all-zero output at zero instead of dividing by 0. Otherwise (3, 4) becomes
  // (0.6, 0.8).
  const float norm = std::max(std::sqrt(squares), 1e-9f);
  for (float& v : values) v /= norm;
  return values;
}

// Does not divide by the lengths, so the inputs must already be unit vectors: (0.6, 0.8) with
// (0.8, 0.6) gives 0.96, but (3, 4) with itself gives 25.
float CampPlusEmbedder::cosine(std::span<const float> a, std::span<const float> b) {
  const std::size_t n = std::min(a.size(), b.size());
  float dot = 0;
  for (std::size_t i = 0; i < n; ++i) dot += a[i] * b[i];
  return dot;
}

}  // namespace sonwick
