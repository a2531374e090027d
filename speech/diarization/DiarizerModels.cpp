/*
 * Loads the segmentation and embedding models and wraps their inference. Audio goes through
 * segmentation first, which yields per-frame activity of three local speakers; masks over those
 * frames then go with the audio to the extractor, which yields one vector per mask. Both steps lay
 * their input out in fixed-size arrays, check the output's type and size before reading it, and
 * report a bad one as processingFailed. The extractor keeps results in mask order, using zero
 * vectors as placeholders, so callers can pair them by index.
 */
#include "speech/diarization/DiarizerModels.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "speech/models/ModelHub.h"
#include "speech/models/Repo.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {
// A function-local static is built on first use and its initialisation is thread-safe, which
// matters because loads may run on any thread.
const AppLogger& modelsLogger() {
  static const AppLogger instance("DiarizerModels");
  return instance;
}
// The steady clock keeps the duration right when the system time is changed during a load.
double loadSeconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

ml::ModelConfiguration DiarizerModels::defaultConfiguration() {
  ml::ModelConfiguration configuration;
  configuration.allowLowPrecisionAccumulationOnGPU = true;
  // Only the presence of CI counts, not its value: CI=false also selects CPU and Neural Engine.
  configuration.computeUnits = std::getenv("CI") ? ml::ComputeUnits::cpuAndNeuralEngine : ml::ComputeUnits::all;
  return configuration;
}

std::filesystem::path DiarizerModels::defaultModelsDirectory() { return ModelHub::defaultModelsDirectory(Repo::diarizer); }

std::set<std::string> DiarizerModels::requiredModelNames() { return {segmentationFile, embeddingFile}; }

DiarizerModels DiarizerModels::load(std::optional<std::filesystem::path> directory,
                                    std::optional<ml::ModelConfiguration> configuration,
                                    const ProgressHandler& progressHandler, const ml::ModelLoader& loader) {
  modelsLogger().info("Checking for diarizer models...");
  const auto start = std::chrono::steady_clock::now();
  const auto folder = directory.value_or(defaultModelsDirectory());
  // Only the parent is used: /models/x gives /models. A trailing slash changes that, since the
  // parent of /models/x/ is /models/x.
  const auto base = folder.parent_path();
  const auto config = configuration.value_or(defaultConfiguration());
  const auto names = requiredModelNames();
  const auto loaded = ModelHub::loadModels(Repo::diarizer, std::vector<std::string>(names.begin(), names.end()), base,
                                           config.computeUnits, std::nullopt, DownloadConfig::defaults(),
                                           progressHandler, {}, loader);
  auto segmentation = loaded.find(segmentationFile);
  auto embedding = loaded.find(embeddingFile);
  // Both models are needed, so a result that lacks either one is refused instead of returning a
  // null model.
  if (segmentation == loaded.end() || embedding == loaded.end()) throw DiarizerError::modelDownloadFailed();
  // The clock started before the hub call, so the duration includes any download, unlike that of
  // the local overload.
  return {segmentation->second, embedding->second, loadSeconds(start)};
}

DiarizerModels DiarizerModels::load(const std::filesystem::path& localSegmentationModel,
                                    const std::filesystem::path& localEmbeddingModel,
                                    std::optional<ml::ModelConfiguration> configuration, const ml::ModelLoader& loader) {
  modelsLogger().info("Loading predownloaded models");
  const auto config = configuration.value_or(defaultConfiguration());
  const auto start = std::chrono::steady_clock::now();
  auto segmentation = loader.load(localSegmentationModel, config);
  auto embedding = loader.load(localEmbeddingModel, config);
  return {std::move(segmentation), std::move(embedding), loadSeconds(start)};
}

EmbeddingExtractor::EmbeddingExtractor(std::shared_ptr<ml::Model> embeddingModel) : model_(std::move(embeddingModel)) {
  logger_.info("EmbeddingExtractor ready with ANE memory optimizer");
}

namespace {
// Repeats the first `filled` values of `row` until `length` values are filled (nothing when the
// prefix is empty: an empty clip or an uncovered mask stays zero).
void repeatPrefix(float* row, std::int64_t filled, std::int64_t length) {
  std::int64_t n = filled;
  // Without the n >= 1 test an empty prefix would copy 0 values for ever.
  while (n >= 1 && n < length) {
    // The filled part doubles each round, and count never exceeds n, so source and target do not
    // overlap. With 100 of 589 filled, n goes 100, 200, 400, 589, the last round copying 189.
    const std::int64_t count = std::min(length - n, n);
    std::copy_n(row, count, row + n);
    n += count;
  }
}
}  // namespace

std::vector<std::vector<float>> EmbeddingExtractor::getEmbeddings(std::span<const float> audio,
                                                                  const std::vector<std::vector<float>>& masks,
                                                                  float minActivityThreshold) {
  // Must come first, as the frame count is read from the first mask.
  if (masks.empty()) return {};
  const auto frames = static_cast<std::int64_t>(masks.front().size());
  // The waveform is the same for each mask, so it is filled once, before the loop; only the mask
  // array is rewritten per run.
  const auto waveform = memoryOptimizer_.createAlignedArray({3, windowSamples}, ml::ElementType::float32);
  const auto maskArray = memoryOptimizer_.createAlignedArray({3, frames}, ml::ElementType::float32);
  auto* wave = waveform.dataAs<float>();
  // Only the first row carries audio; a clip longer than 10 s is cut there, as its mask covers
  // the first 10 s only.
  const auto n = static_cast<std::int64_t>(audio.size());
  const std::int64_t copied = std::min(n, windowSamples);
  std::copy_n(audio.data(), copied, wave);
  repeatPrefix(wave, copied, windowSamples);
  // Frames the clip covers, rounded to nearest and capped. With 589 frames, 80,000 samples give
  // 295, 100 give 0, and 240,000 give 884, cut to 589.
  const std::int64_t covered = std::min<std::int64_t>(frames, (n * frames + windowSamples / 2) / windowSamples);

  std::vector<std::vector<float>> embeddings;
  embeddings.reserve(masks.size());
  for (const auto& mask : masks) {
    float total = 0;
    for (float v : mask) total += v;
    // The sum runs over the whole mask, including frames past the covered part. A sum equal to the
    // threshold still runs the model.
    if (minActivityThreshold > total) {
      embeddings.emplace_back(embeddingSize, 0.0f);
      continue;
    }
    auto* m = maskArray.dataAs<float>();
    // The array is shared by all masks. Clearing it keeps old values out when nothing is covered
    // or a mask is shorter than the first.
    std::fill_n(m, 3 * frames, 0.0f);
    std::copy_n(mask.data(), std::min<std::int64_t>(covered, static_cast<std::int64_t>(mask.size())), m);
    repeatPrefix(m, covered, frames);
    prefetchToNeuralEngine(waveform);
    prefetchToNeuralEngine(maskArray);
    const ZeroCopyDiarizerFeatureProvider inputs({{"waveform", waveform}, {"mask", maskArray}});
    const auto outputs = model_->predict(inputs);
    const auto output = outputs.featureValue("embedding");
    if (!output) {
      // A placeholder keeps the result's index equal to the mask's.
      embeddings.emplace_back(embeddingSize, 0.0f);
      continue;
    }
    // Checked before the loop below, which reads 256 values by flat index; for a [3, 256] output
    // those are row 0, the row that carried the audio.
    if (output->elementType() != ml::ElementType::float32 || output->count() < embeddingSize) {
      throw DiarizerError::processingFailed("Embedding model output must hold at least 256 float values, got " +
                                            std::to_string(output->count()));
    }
    std::vector<float> row(embeddingSize);
    for (std::int64_t i = 0; i < embeddingSize; ++i) row[static_cast<std::size_t>(i)] = static_cast<float>(output->value(i));
    embeddings.push_back(std::move(row));
  }
  return embeddings;
}

std::vector<std::vector<std::vector<float>>> SegmentationProcessor::getSegments(std::span<const float> audioChunk,
                                                                                ml::Model& segmentationModel,
                                                                                std::int64_t chunkSize) {
  const auto input = memoryOptimizer_.createAlignedArray({1, 1, chunkSize}, ml::ElementType::float32);
  // The smaller length bounds the copy on both sides: a long chunk is cut at chunkSize, and a
  // short one is not read past its end.
  std::copy_n(audioChunk.data(), std::min<std::int64_t>(chunkSize, static_cast<std::int64_t>(audioChunk.size())),
              input.dataAs<float>());
  const ZeroCopyFeatureProvider inputs({{"audio", input}});
  const auto outputs = segmentationModel.predict(inputs);
  const auto segments = outputs.featureValue("segments");
  if (!segments) throw DiarizerError::processingFailed("Missing segments output from segmentation model");
  const auto& shape = segments->shape();
  // The rank is tested before the dimensions are indexed. At least one frame is required, and only
  // the first batch entry is read below.
  if (segments->elementType() != ml::ElementType::float32 || shape.size() != 3 || shape[0] < 1 || shape[1] < 1 ||
      shape[2] != 7) {
    std::string text;
    for (auto d : shape) text += (text.empty() ? "" : ", ") + std::to_string(d);
    throw DiarizerError::processingFailed("Segmentation output must be float [1, F, 7], got [" + text + "]");
  }
  // Row is the model's class, column the local speaker: class 0 is silence, 1 to 3 one speaker, 4
  // to 6 a pair. Class 5, for example, means speakers 0 and 2 together. No class stands for all
  // three at once.
  static constexpr int powerset[7][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
  const std::int64_t frames = shape[1];
  std::vector<std::vector<float>> window(static_cast<std::size_t>(frames), std::vector<float>(3, 0.0f));
  for (std::int64_t f = 0; f < frames; ++f) {
    int best = 0;
    double bestScore = segments->value(f * 7);
    for (int c = 1; c < 7; ++c) {
      const double score = segments->value(f * 7 + c);
      // The strict comparison gives ties to the lower class, so a frame of equal scores counts as
      // silence.
      if (score > bestScore) {
        bestScore = score;
        best = c;
      }
    }
    for (int s = 0; s < 3; ++s) window[static_cast<std::size_t>(f)][static_cast<std::size_t>(s)] = static_cast<float>(powerset[best][s]);
  }
  // The outer vector holds a single window, since each call handles one chunk.
  return {std::move(window)};
}

}  // namespace sonwick
