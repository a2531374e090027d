/*
 * Prepares the streaming Sortformer model and runs it one chunk at a time. Both loaders, from a
 * local path or from the hub, end in the constructor, which allocates the input arrays to the
 * configuration's sizes. runMainModel() then refills those arrays, predicts, and picks out three
 * outputs, accepting either of two names for each. Since copies of a SortformerModels share the
 * arrays, the configuration used for loading has to match the model, and runs must follow one
 * another.
 */
#include "speech/diarization/sortformer/SortformerModels.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "speech/diarization/sortformer/LoadTiming.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/SystemInfo.h"

namespace sonwick {

namespace ml = quillory::ml;
namespace fs = std::filesystem;

namespace {
const AppLogger& modelsLogger() {
  static const AppLogger instance("SortformerModels");
  return instance;
}

using sortformer::seconds;
using sortformer::secondsSince;

// A decimal integer: an optional sign, then digits only, within the 64-bit range.
std::optional<std::int64_t> parseInteger(const std::string& text) {
  // Skips one sign. An empty text or a lone sign stops at the next check, which also makes the
  // later text.front() valid.
  const std::size_t at = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
  if (at == text.size()) return std::nullopt;
  // Checking the digits here rejects "+-5", which from_chars would otherwise read as -5 once the
  // plus is skipped.
  for (std::size_t i = at; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  // from_chars takes a minus sign but no plus sign.
  const char* first = text.data() + (text.front() == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // Overflow is reported as an error: "9223372036854775808", one above the 64-bit maximum, gives
  // no value.
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

// Copies as many values as the array holds and drops any beyond that. How many rows are valid
// reaches the model separately, through setLength().
void fill(const ANEMemoryOptimizer& optimizer, const ml::MultiArray& array, std::span<const float> values) {
  const auto count = std::min<std::size_t>(values.size(), std::size_t(array.count()));
  optimizer.optimizedCopy(values.first(count), array, 0, true);
}

void setLength(const ml::MultiArray& array, std::int64_t length, const char* name) {
  // Checked before the conversion, since the input is a 32-bit integer: 2147483647 is the largest
  // length that passes. Every such value is exact as a double.
  if (length < 0 || length > std::numeric_limits<std::int32_t>::max())
    throw SortformerError::inferenceFailed(std::string(name) + " of " + std::to_string(length) +
                                           " does not fit a 32-bit input");
  array.setValue(0, double(length));
}

// The first of the two outputs present with the element type asked for.
std::optional<ml::MultiArray> output(const ml::DictionaryFeatureProvider& outputs, const std::string& first,
                                     const std::string& second, ml::ElementType type) {
  // A name that is present but has the wrong element type or no elements does not end the search;
  // the second name still gets its turn.
  for (const auto& name : {first, second}) {
    auto value = outputs.featureValue(name);
    if (value && value->valid() && value->elementType() == type && value->count() > 0) return value;
  }
  return std::nullopt;
}
}  // namespace

// The arrays have a leading batch dimension of 1 and the full capacity of the chunk, FIFO and
// speaker cache. Their shapes never change afterwards; a chunk with fewer valid frames is
// described by the three length arrays instead.
SortformerModels::SortformerModels(const SortformerConfig& config, std::shared_ptr<ml::Model> main,
                                   double compilationDuration)
    : mainModel(std::move(main)),
      compilationDuration(compilationDuration),
      memoryOptimizer(std::make_shared<ANEMemoryOptimizer>()) {
  const auto& optimizer = *memoryOptimizer;
  chunkArray = optimizer.createAlignedArray({1, config.chunkMelFrames(), SortformerConfig::melFeatures},
                                            ml::ElementType::float32);
  fifoArray = optimizer.createAlignedArray({1, config.fifoLen(), SortformerConfig::preEncoderDims},
                                           ml::ElementType::float32);
  spkcacheArray = optimizer.createAlignedArray({1, config.spkcacheLen(), SortformerConfig::preEncoderDims},
                                               ml::ElementType::float32);
  chunkLengthArray = optimizer.createAlignedArray({1}, ml::ElementType::int32);
  fifoLengthArray = optimizer.createAlignedArray({1}, ml::ElementType::int32);
  spkcacheLengthArray = optimizer.createAlignedArray({1}, ml::ElementType::int32);
}

SortformerModels SortformerModels::load(const SortformerConfig& config, const fs::path& mainModelPath,
                                        std::optional<ComputeUnits> computeUnits, const ml::ModelLoader& loader) {
  modelsLogger().info("Loading Sortformer models from local paths (combined pipeline mode)");
  // A steady clock keeps the measured duration right when the system time is adjusted during a
  // load.
  const auto start = std::chrono::steady_clock::now();
  modelsLogger().info("Compiling main model...");
  const auto compiled = ml::compileModel(mainModelPath);
  ml::ModelConfiguration configuration;
  // Units given by the caller win over the recommendation, even where that would be CPU only.
  configuration.computeUnits = computeUnits.value_or(recommendedComputeUnits(config));
  auto model = loader.load(compiled, configuration);
  modelsLogger().info("Loaded main Sortformer model (computeUnits=" + std::to_string(int(configuration.computeUnits)) + ")");
  // The duration covers compiling and loading together, and is what compilationDuration holds.
  const auto elapsed = secondsSince(start);
  modelsLogger().info("Models loaded in " + seconds(elapsed) + "s");
  return SortformerModels(config, std::move(model), elapsed);
}

SortformerModels SortformerModels::loadFromHuggingFace(const SortformerConfig& config,
                                                       std::optional<fs::path> cacheDirectory,
                                                       std::optional<ComputeUnits> computeUnits,
                                                       const ProgressHandler& progressHandler,
                                                       const ml::ModelLoader& loader) {
  modelsLogger().info("Loading Sortformer models from HuggingFace...");
  const auto start = std::chrono::steady_clock::now();
  const auto root = cacheDirectory.value_or(ModelHub::defaultModelsDirectory());
  // Checked before anything is fetched, because the bundle's file name is built from the variant.
  if (!config.modelVariant()) throw SortformerError::modelLoadFailed("Unsupported Sortformer configuration");
  const auto fileName = ModelNames::Sortformer::fileName(*config.modelVariant(), config.precision);
  modelsLogger().info("Downloading Sortformer models from HuggingFace from bundle: " + fileName + "...");
  const auto units = computeUnits.value_or(recommendedComputeUnits(config));
  auto models = ModelHub::loadModels(Repo::sortformer, {fileName}, root, units, fileName, DownloadConfig::defaults(),
                                     progressHandler, {}, loader);
  const auto found = models.find(fileName);
  // A missing entry and a null model both end here, so the constructor below receives a model that
  // later calls can dereference.
  if (found == models.end() || !found->second)
    throw SortformerError::modelLoadFailed("Failed to load Sortformer models from HuggingFace");
  // Timed from the start of the call, so on a first run compilationDuration includes the download
  // as well.
  const auto elapsed = secondsSince(start);
  modelsLogger().info("Sortformer models loaded from HuggingFace in " + seconds(elapsed) + "s");
  return SortformerModels(config, found->second, elapsed);
}

ComputeUnits SortformerModels::recommendedComputeUnits(const SortformerConfig& config) {
  // Converts bytes to GiB by dividing by 2^30: 8589934592 bytes give 8.0.
  return recommendedComputeUnits(config, double(SystemInfo::hostFacts().physicalMemoryBytes) / double(1ull << 30));
}

// Takes the memory size as an argument, so the choice can be worked out for a machine other than
// the host.
ComputeUnits SortformerModels::recommendedComputeUnits(const SortformerConfig& config, double physicalMemoryGiB) {
  using V = SortformerConfig::Variant;
  const auto variant = config.modelVariant();
  // The variant test comes first because a custom configuration has none. It also means that
  // `large` implies a variant, which the warning below relies on when it dereferences it.
  const bool large = variant && (*variant == V::highContextV2 || *variant == V::highContextV2_1) &&
                     config.precision == SortformerConfig::Precision::fp16;
  // The limit itself counts as enough: a high-context fp16 model gets all units at 8.0 GiB and CPU
  // only at 7.9. Any other variant or precision gets all units whatever the memory.
  if (!large || physicalMemoryGiB >= 8.0) return ComputeUnits::all;
  char memory[32];
  // Rounded for the message only. A machine with 7.96 GiB is below the limit although the log
  // shows 8.0.
  std::snprintf(memory, sizeof memory, "%.1f", physicalMemoryGiB);
  modelsLogger().warning("Loading large fp16 " + std::string(*variant == V::highContextV2 ? "highContextV2" : "highContextV2_1") + " head on a " + memory +
                   "GB device with .cpuOnly to avoid the multi-minute ANE compile hang (issue #726). Use "
                   "SortformerConfig.precision = .palettized for an ANE-friendly ~330MB build, or pass computeUnits "
                   "explicitly to override.");
  return ComputeUnits::cpuOnly;
}

ml::ModelConfiguration SortformerModels::defaultConfiguration() {
  ml::ModelConfiguration configuration;
  configuration.allowLowPrecisionAccumulationOnGPU = true;
  // Only the presence of the variable matters, not its value. Under CI the GPU is left out.
  configuration.computeUnits = std::getenv("CI") ? ComputeUnits::cpuAndNeuralEngine : ComputeUnits::all;
  return configuration;
}

// Reads the geometry from the model's own metadata, so it can be compared with a configuration. It
// is all or nothing: one absent or malformed entry gives no result, so a caller never sees a
// partly filled geometry. Requires a non-null mainModel.
std::optional<SortformerModels::EmbeddedConfig> SortformerModels::embeddedConfig() const {
  const auto& entries = mainModel->description().metadata.creatorDefined;
  auto read = [&](const char* key) -> std::optional<std::int64_t> {
    const auto found = entries.find(key);
    return found == entries.end() ? std::nullopt : parseInteger(found->second);
  };
  const auto chunkLen = read("chunk_len"), left = read("chunk_left_context"), right = read("chunk_right_context"),
             fifo = read("fifo_len"), cache = read("spkcache_len");
  if (!chunkLen || !left || !right || !fifo || !cache) return std::nullopt;
  // Filled by position, so this order has to stay that of the struct's fields.
  return EmbeddedConfig{*chunkLen, *left, *right, *fifo, *cache};
}

// Although const, this overwrites the input arrays shared by all copies, hence the rule that calls
// must not overlap. The order is fixed: data and lengths go in, the model predicts, then the
// outputs are read.
SortformerModels::MainModelOutput SortformerModels::runMainModel(std::span<const float> chunk,
                                                                 std::int64_t chunkLength,
                                                                 std::span<const float> spkcache,
                                                                 std::int64_t spkcacheLength,
                                                                 std::span<const float> fifo,
                                                                 std::int64_t fifoLength) const {
  fill(*memoryOptimizer, chunkArray, chunk);
  fill(*memoryOptimizer, fifoArray, fifo);
  fill(*memoryOptimizer, spkcacheArray, spkcache);
  // The arrays keep their full size, so these lengths are what tells the model how many frames are
  // valid. A length out of range throws here, before the model runs.
  setLength(chunkLengthArray, chunkLength, "chunk length");
  setLength(fifoLengthArray, fifoLength, "FIFO length");
  setLength(spkcacheLengthArray, spkcacheLength, "speaker-cache length");
  // The keys are the model's input names and have to match them exactly.
  const ml::DictionaryFeatureProvider inputs({{"chunk", chunkArray},
                                              {"chunk_lengths", chunkLengthArray},
                                              {"spkcache", spkcacheArray},
                                              {"spkcache_lengths", spkcacheLengthArray},
                                              {"fifo", fifoArray},
                                              {"fifo_lengths", fifoLengthArray}});
  const auto outputs = mainModel->predict(inputs);

  MainModelOutput result;
  // The name ending in "_out" is tried first. An output of another element type counts as missing,
  // so the error below can also mean a type mismatch.
  const auto preds = output(outputs, "speaker_preds_out", "speaker_preds", ml::ElementType::float32);
  if (!preds) throw SortformerError::inferenceFailed("Missing speaker_preds or speaker_preds_out");
  result.predictions = preds->toFloats();
  const auto lengths =
      output(outputs, "chunk_pre_encoder_lengths_out", "chunk_pre_encoder_lengths", ml::ElementType::int32);
  if (!lengths)
    throw SortformerError::inferenceFailed("Missing chunk_pre_encoder_lengths or chunk_pre_encoder_lengths_out");
  // Counted in encoder frames, unlike the chunkLength parameter, which counts mel frames. The two
  // must not be interchanged.
  result.chunkLength = std::int64_t(lengths->value(0));
  const auto embeddings =
      output(outputs, "chunk_pre_encoder_embs_out", "chunk_pre_encoder_embs", ml::ElementType::float32);
  // Embeddings are required as well: a run without them fails as a whole, and no partial result is
  // returned.
  if (!embeddings) throw SortformerError::inferenceFailed("Missing chunk_pre_encoder_embs_out");
  result.chunkEmbeddings = embeddings->toFloats();
  return result;
}

}  // namespace sonwick
