/*
 * Loads the whole-file model from a path or from the hub and runs it on one window at a time. Both
 * loaders end in the constructor, which allocates the input arrays that `runOffline` then refills
 * for each call. `runOffline` transposes the features into those arrays, predicts, and checks the
 * output before handing back a plain vector. Failures surface as exceptions, so a caller never
 * receives a short result.
 */
#include "speech/diarization/sortformer/OfflineSortformerModels.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "speech/diarization/sortformer/LoadTiming.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace ml = quillory::ml;
namespace fs = std::filesystem;

namespace {
const AppLogger& offlineModelsLogger() {
  static const AppLogger instance("OfflineSortformerModels");
  return instance;
}

using sortformer::seconds;
using sortformer::secondsSince;
}  // namespace

const OfflineSortformerConfig& OfflineSortformerConfig::offlineV2_1() {
  static const OfflineSortformerConfig config{};
  return config;
}

OfflineSortformerModels::OfflineSortformerModels(const OfflineSortformerConfig& config, std::shared_ptr<ml::Model> main,
                                                 double compilationDuration)
    : mainModel(std::move(main)),
      compilationDuration(compilationDuration),
      config(config),
      memoryOptimizer(std::make_shared<ANEMemoryOptimizer>()) {
  // Allocated once at the full window size and reused. A shorter window changes the padding and
  // the length value, not the shape.
  melArray = memoryOptimizer->createAlignedArray(
      {1, OfflineSortformerConfig::melFeatures, OfflineSortformerConfig::windowMelFrames()}, ml::ElementType::float32);
  melLengthArray = memoryOptimizer->createAlignedArray({1}, ml::ElementType::int32);
}

// The measured time covers both compiling and loading, and is kept as `compilationDuration`.
OfflineSortformerModels OfflineSortformerModels::load(const OfflineSortformerConfig& config, const fs::path& modelPath,
                                                      ComputeUnits computeUnits, const ml::ModelLoader& loader) {
  const auto start = std::chrono::steady_clock::now();
  ml::ModelConfiguration configuration;
  configuration.computeUnits = computeUnits;
  auto model = loader.load(ml::compileModel(modelPath), configuration);
  const auto elapsed = secondsSince(start);
  offlineModelsLogger().info("Loaded offline Sortformer model in " + seconds(elapsed) + "s (computeUnits=" +
                std::to_string(int(configuration.computeUnits)) + ")");
  return OfflineSortformerModels(config, std::move(model), elapsed);
}

OfflineSortformerModels OfflineSortformerModels::loadFromHuggingFace(const OfflineSortformerConfig& config,
                                                                     std::optional<fs::path> cacheDirectory,
                                                                     ComputeUnits computeUnits,
                                                                     const ProgressHandler& progressHandler,
                                                                     const ml::ModelLoader& loader) {
  // The clock starts before the hub call, so the duration stored here includes any download as
  // well as the load.
  const auto start = std::chrono::steady_clock::now();
  const auto root = cacheDirectory.value_or(ModelHub::defaultModelsDirectory());
  // The same name is requested from the hub and then used as the key into the returned map, so the
  // two uses must stay identical.
  const auto fileName = ModelNames::Sortformer::offlineBundle(config.precision);
  offlineModelsLogger().info("Downloading offline Sortformer model: " + fileName + "...");
  auto models = ModelHub::loadModels(Repo::sortformer, {fileName}, root, computeUnits, fileName,
                                     DownloadConfig::defaults(), progressHandler, {}, loader);
  const auto found = models.find(fileName);
  // A missing entry and a null model are treated alike, so the constructor below does not receive
  // a null model from this path.
  if (found == models.end() || !found->second)
    throw SortformerError::modelLoadFailed("Failed to load offline Sortformer model from HuggingFace");
  const auto elapsed = secondsSince(start);
  offlineModelsLogger().info("Offline Sortformer model loaded from HuggingFace in " + seconds(elapsed) + "s");
  return OfflineSortformerModels(config, found->second, elapsed);
}

std::vector<float> OfflineSortformerModels::runOffline(std::span<const float> melTimeMajor,
                                                       std::int64_t validMelFrames) const {
  constexpr auto window = OfflineSortformerConfig::windowMelFrames();
  constexpr auto bands = OfflineSortformerConfig::melFeatures;
  // A count outside the window is clamped, not refused: 4000 is run as 3072 and a negative one as
  // 0, which gives an all-zero window.
  const auto n = std::clamp<std::int64_t>(validMelFrames, 0, window);
  // Checked before anything is written, so a refused call leaves the input arrays as they were. A
  // full window needs 3072 * 128 = 393216 values.
  if (std::int64_t(melTimeMajor.size()) < n * bands)
    throw std::invalid_argument("offline Sortformer window of " + std::to_string(n) + " frames given " +
                                std::to_string(melTimeMajor.size()) + " values");
  // Band-major into the model's array, zeros behind the valid frames.
  const auto strides = melArray.strides();
  auto* out = melArray.dataAs<float>();
  // Transposes from frames of bands to rows of frames. The array's own strides are used so that
  // the writes stay right if its rows are padded. With packed rows, band 2 of frame 5 is read from
  // 5 * 128 + 2 = 642 and written to 2 * 3072 + 5 = 6149.
  for (std::int64_t f = 0; f < bands; ++f) {
    float* row = out + f * strides[1];
    for (std::int64_t t = 0; t < n; ++t) row[t * strides[2]] = melTimeMajor[std::size_t(t * bands + f)];
    // The array still holds the previous window, so the tail has to be cleared or a short last
    // window would carry old features behind its own.
    for (std::int64_t t = n; t < window; ++t) row[t * strides[2]] = 0.0f;
  }
  // Tells the model how many frames are real, which the zero padding alone cannot show.
  melLengthArray.setValue(0, double(n));
  const ml::DictionaryFeatureProvider inputs({{"mel", melArray}, {"mel_length", melLengthArray}});
  const auto outputs = mainModel->predict(inputs);
  const auto preds = outputs.featureValue("speaker_preds");
  // An output of another element type is reported as missing too, because the code below relies on
  // float values.
  if (!preds || !preds->valid() || preds->elementType() != ml::ElementType::float32)
    throw SortformerError::inferenceFailed("Missing speaker_preds");
  constexpr auto needed = OfflineSortformerConfig::windowOutputFrames * OfflineSortformerConfig::numSpeakers;
  // A window needs 384 * 4 = 1536 values, so 383 frames (1532 values) are refused. This protects
  // the caller, which indexes the result by frame and speaker without checking its size.
  if (preds->count() < needed)
    throw SortformerError::inferenceFailed("speaker_preds holds " + std::to_string(preds->count()) +
                                           " values, a window needs " + std::to_string(needed));
  auto values = preds->toFloats();
  // Can only shorten, since the count was checked above. Surplus values at the end are dropped.
  values.resize(std::size_t(needed));
  return values;
}

}  // namespace sonwick
