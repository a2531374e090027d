/*
 * Turns a Nemotron 3 configuration into a ready graph with reusable arrays, then runs one
 * streaming step per call. Loading from the hub refreshes the cache folder and then shares its
 * path with local loading: compile the graph, read the raw weight files, construct the record. The
 * constructor sizes the arrays from the configuration's geometry. A step checks the lengths,
 * overwrites the input arrays in place, runs the graph and copies the outputs into vectors.
 * Because arrays and prediction options are reused and shared by copies, steps on a record and its
 * copies must not overlap.
 */
#include "speech/diarization/nemotron3/Nemotron3Models.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

#include "platform/files/AtomicFile.h"
#include "platform/linalg/Blas.h"
#include "platform/text/Unicode.h"
#include "speech/models/ModelHub.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace ml = quillory::ml;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
// Built on first use, so no other static object depends on when this file's statics are
// initialised.
const AppLogger& logger() {
  static const AppLogger instance("Nemotron3Models");
  return instance;
}

double loadSeconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Copies at most the array's element count, so surplus input values are dropped. A shorter input
// leaves zeros behind it, which keeps the previous step's values from showing through the reused
// array.
void fill(const ANEMemoryOptimizer& optimizer, const ml::MultiArray& array, std::span<const float> values) {
  optimizer.optimizedCopy(values.first(std::min<std::size_t>(values.size(), std::size_t(array.count()))), array, 0,
                          true);
}

// Both ends are inclusive: with a limit of 288, the values 0 and 288 pass while -1 and 289 throw.
void requireLimit(std::int64_t value, std::int64_t limit, const char* what) {
  if (value < 0 || value > limit)
    throw Nemotron3Error::invalidState(std::string(what) + " of " + std::to_string(value) + " outside 0 ... " +
                                       std::to_string(limit));
}

// A backing is allocated before the first prediction, so its element type comes from the graph's
// description; an output the description does not list is taken as float16.
ml::ElementType declaredType(const ml::Model& model, const std::string& name) {
  const auto* output = model.description().output(name);
  return output ? output->elementType : ml::ElementType::float16;
}

// The repository's folder in the cache: its hub name without "-coreml".
std::string repositoryFolderName() {
  // The call is qualified because the local variable, already in scope inside its own initialiser,
  // hides the function of the same name.
  auto name = sonwick::name(Repo::nemotron3Diarization);
  for (auto at = name.find("-coreml"); at != std::string::npos; at = name.find("-coreml")) name.erase(at, 7);
  return name;
}

// The whole file when it holds exactly `bytes` bytes (any size with `bytes` absent).
std::optional<std::string> readSized(const fs::path& file, std::optional<std::uintmax_t> bytes = std::nullopt) {
  // The size is compared before reading, so a truncated or oversized file is refused without
  // loading its content. A failed size query also gives nullopt.
  std::error_code error;
  const auto size = fs::file_size(file, error);
  if (error || (bytes && size != *bytes)) return std::nullopt;
  return quillory::files::readFile(file, error);
}

// The caller must have checked that the string holds at least count * 4 bytes. Copying the bytes
// avoids reading floats through a char buffer that need not be aligned for them.
std::vector<float> floatsOf(const std::string& bytes, std::size_t count) {
  std::vector<float> values(count);
  std::memcpy(values.data(), bytes.data(), count * sizeof(float));
  return values;
}

// Removes the repository folder unless its marker names the expected release.
void invalidateStaleCache(const fs::path& folder) {
  if (!fs::exists(folder)) return;
  std::error_code error;
  const auto marker = quillory::files::readFile(folder / Nemotron3Models::weightsMarkerFileName, error);
  // A marker that changes under UTF-8 sanitising counts as unreadable: it never matches the
  // release, and its raw bytes stay out of the log line.
  const bool readable = marker && quillory::text::sanitizedUtf8(*marker) == *marker;
  // Trimming lets the newline written after the tag, or other surrounding whitespace, pass the
  // comparison below.
  const auto text = readable ? quillory::text::trimmed(*marker) : std::string();
  if (readable && text == Nemotron3Models::weightsReleaseTag) return;
  logger().info("Cached Nemotron 3 models are from " + (readable ? text : std::string("an earlier release")) +
                "; replacing with " + Nemotron3Models::weightsReleaseTag + ".");
  // The whole folder goes, not only the graph, since the silence embedding and the projection
  // belong to the same release as the graph they feed.
  fs::remove_all(folder);
}

Nemotron3Models loadModel(const Nemotron3Config& config, const fs::path& modelURL, const fs::path& directory,
                          ComputeUnits computeUnits, const ml::ModelLoader& loader) {
  const auto start = Clock::now();
  ml::ModelConfiguration configuration;
  configuration.computeUnits = computeUnits;
  std::shared_ptr<ml::Model> model;
  // The compiled form wins when both are present. Otherwise only the extension is swapped, so
  // "Nemotron3Diarizer_fast32.mlmodelc" is looked up as "Nemotron3Diarizer_fast32.mlpackage" in
  // the same folder.
  if (fs::exists(modelURL)) {
    model = loader.load(ml::compileModel(modelURL), configuration);
  } else if (const auto package = fs::path(modelURL).replace_extension(".mlpackage"); fs::exists(package)) {
    model = loader.load(ml::compileModel(package), configuration);
  } else {
    throw Nemotron3Error::modelLoadFailed("Neither " + config.modelFileName + " nor its .mlpackage found at " +
                                          modelURL.parent_path().string());
  }

  std::error_code error;
  const auto silence = quillory::files::readFile(directory / Nemotron3Models::silenceFileName, error);
  if (!silence) throw Nemotron3Error::modelLoadFailed("Missing learnable_sil_emb.bin in " + directory.string());
  // Integer division ignores up to three trailing bytes: 2050 bytes still give 512 floats, whereas
  // 2044 bytes give 511 and are refused when 512 are expected.
  const auto count = silence->size() / sizeof(float);
  if (std::int64_t(count) != config.preEncoderDims)
    throw Nemotron3Error::modelLoadFailed("learnable_sil_emb.bin has " + std::to_string(count) + " floats, expected " +
                                          std::to_string(config.preEncoderDims));
  std::optional<std::vector<float>> projection;
  if (config.splitGraph) {
    // The projection must match to the byte: 1024 * 512 values of 4 bytes are 2,097,152 bytes. A
    // monolithic configuration never looks for this file.
    const std::size_t values = Nemotron3Models::projectionRows * Nemotron3Models::projectionColumns;
    const auto bytes = readSized(directory / Nemotron3Models::projectionFileName, values * sizeof(float));
    if (!bytes)
      throw Nemotron3Error::modelLoadFailed("Split-graph mode requires pre_encode_proj_t.bin ([1024,512] fp32) in " +
                                            directory.string());
    projection = floatsOf(*bytes, values);
  }
  // The time covers compiling and loading the graph as well as reading the weight files; it ends
  // up in compilationDuration.
  const auto elapsed = loadSeconds(start);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", elapsed);
  logger().info(std::string("Loaded Nemotron 3 diarization model in ") + text + "s");
  return Nemotron3Models(config, std::move(model), floatsOf(*silence, count), std::move(projection), elapsed);
}
}  // namespace

// The model must not be null, because its description is read here to choose the types of the
// output backings.
Nemotron3Models::Nemotron3Models(const Nemotron3Config& config, std::shared_ptr<ml::Model> model,
                                 std::vector<float> silenceEmbedding,
                                 std::optional<std::vector<float>> preEncodeProjection, double compilationDuration)
    : model(std::move(model)),
      silenceEmbedding(std::move(silenceEmbedding)),
      preEncodeProjection(std::move(preEncodeProjection)),
      compilationDuration(compilationDuration),
      memoryOptimizer(std::make_shared<ANEMemoryOptimizer>()),
      predictionOptions(std::make_shared<ml::PredictionOptions>()),
      config_(config) {
  // Validation comes before any array is allocated, since every shape below is computed from these
  // configuration values.
  config.validate();
  // The parameters have been moved from by now and hide the members of the same name, so the
  // checks must go through this->.
  if (std::int64_t(this->silenceEmbedding.size()) != config.preEncoderDims)
    throw std::invalid_argument("Nemotron 3 silence embedding: " + std::to_string(this->silenceEmbedding.size()) +
                                " values, expected " + std::to_string(config.preEncoderDims));
  if (config.splitGraph &&
      (!this->preEncodeProjection || this->preEncodeProjection->size() != std::size_t(projectionRows * projectionColumns)))
    throw std::invalid_argument("Nemotron 3 split graph without a 1024 x 512 pre-encode projection");
  const auto S = config.numSpeakers, D = config.preEncoderDims, P = config.packedFrames();
  const auto& optimizer = *memoryOptimizer;
  chunkArray = optimizer.createAlignedArray({1, config.chunkMelFrames(), config.melFeatures}, ml::ElementType::float32);
  spkcacheArray = optimizer.createAlignedArray({1, config.spkcacheLen, D}, ml::ElementType::float32);
  fifoArray = optimizer.createAlignedArray({1, config.fifoLen, D}, ml::ElementType::float32);
  chunkLengthArray = optimizer.createAlignedArray({1}, ml::ElementType::int32);
  spkcacheLengthArray = optimizer.createAlignedArray({1}, ml::ElementType::int32);
  fifoLengthArray = optimizer.createAlignedArray({1}, ml::ElementType::int32);
  // These three stay invalid for a monolithic configuration, and runSplit relies on that to refuse
  // such a record.
  if (config.splitGraph) {
    packedArray = optimizer.createAlignedArray({1, P, D}, ml::ElementType::float32);
    attnBiasArray = ml::MultiArray({1, 1, 1, P}, ml::ElementType::float32);
    outputMaskArray = ml::MultiArray({1, P, 1}, ml::ElementType::float32);
  }
  const auto& graph = *this->model;
  // The backings span the full packed length whatever the valid length of a step. With 340 packed
  // frames, 8 speakers and an upsample factor of 8 they are 1 x 340 x 8 and 1 x 2720 x 8.
  predsBacking = ml::MultiArray({1, P, S}, declaredType(graph, "speaker_preds"));
  hiresBacking = ml::MultiArray({1, P * config.upsampleFactor, S}, declaredType(graph, "speaker_preds_10ms"));
  predictionOptions->outputBackings = {{"speaker_preds", predsBacking}, {"speaker_preds_10ms", hiresBacking}};
  // Only the monolithic graph returns the chunk's embeddings. In split mode runSplit computes them
  // itself, so no backing is bound for them.
  if (!config.splitGraph) {
    embsBacking = ml::MultiArray({1, config.chunkEncFrames(), D}, declaredType(graph, "chunk_pre_encode_embs"));
    predictionOptions->outputBackings.emplace("chunk_pre_encode_embs", embsBacking);
  }
}

Nemotron3Models Nemotron3Models::loadFromHuggingFace(const Nemotron3Config& config,
                                                     std::optional<fs::path> cacheDirectory,
                                                     ComputeUnits computeUnits, const ProgressHandler& progressHandler,
                                                     const ml::ModelLoader& loader) {
  config.validate();
  const auto root = cacheDirectory.value_or(ModelHub::defaultModelsDirectory());
  const auto repoFolder = root / repositoryFolderName();
  const auto relative = config.hubSubdirectory() + "/" + config.modelFileName;
  const auto graph = repoFolder / relative;
  // This must precede the existence checks below; otherwise files of another release would count
  // as present and be kept.
  invalidateStaleCache(repoFolder);

  // A compiled graph folder is complete once its graph file is there.
  if (!fs::exists(graph / "model.onnx")) {
    logger().info("Downloading " + relative + " from " + remotePath(Repo::nemotron3Diarization) + "...");
    ModelHub::downloadSubdirectory(Repo::nemotron3Diarization, relative, repoFolder, DownloadConfig::defaults(),
                                   progressHandler);
  }
  // Weight files are checked one by one, apart from the graph, so a cache that lost one of them
  // does not fetch the graph again.
  std::set<std::string, std::less<>> missing;
  for (const char* name : {silenceFileName, projectionFileName}) {
    if (name == projectionFileName && !config.splitGraph) continue;
    if (!fs::exists(repoFolder / name)) missing.insert(name);
  }
  // The empty subdirectory addresses the repository's root, where the weight files lie. The
  // predicate is true for every path not in the missing set, and the empty handler keeps this
  // fetch out of the caller's progress.
  if (!missing.empty())
    ModelHub::downloadSubdirectory(Repo::nemotron3Diarization, "", repoFolder, DownloadConfig::defaults(), {},
                                   [&](std::string_view path) { return !missing.contains(path); });
  try {
    // Written only after the downloads returned, so a first download that throws leaves no marker
    // and the next call starts from an empty folder.
    quillory::files::writeAtomically(repoFolder / weightsMarkerFileName, std::string(weightsReleaseTag) + "\n");
  } catch (const std::exception&) {
    // A cache without a marker is only downloaded again next time.
  }
  return loadModel(config, graph, repoFolder, computeUnits, loader);
}

Nemotron3Models Nemotron3Models::load(const Nemotron3Config& config, const fs::path& directory,
                                      ComputeUnits computeUnits, const ml::ModelLoader& loader) {
  config.validate();
  return loadModel(config, directory / config.modelFileName, directory, computeUnits, loader);
}

// The retry lies outside the try block, so a second failure reaches the caller unchanged. Clearing
// the options rather than passing empty ones spares later steps, and those of copies, the failing
// first attempt.
ml::DictionaryFeatureProvider Nemotron3Models::predictWithBackingFallback(const ml::FeatureProvider& inputs) {
  try {
    return model->predict(inputs, *predictionOptions);
  } catch (const ml::ModelError& e) {
    // With no backings bound, the error cannot be about them and a retry would repeat the same
    // call.
    if (predictionOptions->outputBackings.empty()) throw;
    logger().warning(std::string("Output backings rejected (") + e.what() + "); retrying without them");
    predictionOptions->outputBackings.clear();
  }
  return model->predict(inputs, *predictionOptions);
}

// An array larger than expected is cut to its first `count` values, and a smaller one throws, so
// callers can index the result by the configured geometry. Elements are converted to float
// whatever type the array has.
std::vector<float> Nemotron3Models::readOutput(const ml::DictionaryFeatureProvider& outputs, const char* name,
                                               const ml::MultiArray& backing, std::int64_t count) const {
  auto value = outputs.featureValue(name);
  const ml::MultiArray& array = value && value->valid() ? *value : backing;
  if (!array.valid()) throw Nemotron3Error::inferenceFailed(std::string("Missing ") + name + " output");
  if (array.count() < count)
    throw Nemotron3Error::inferenceFailed(std::string(name) + " holds " + std::to_string(array.count()) +
                                          " values, " + std::to_string(count) + " expected");
  auto values = array.toFloats();
  values.resize(std::size_t(count));
  return values;
}

// Splits the step's time into three parts: from `prepared` until now, the prediction including a
// possible retry without backings, and copying the outputs out.
void Nemotron3Models::predict(const ml::DictionaryFeatureProvider& inputs, Clock::time_point prepared, Output& out) {
  const auto& c = config_;
  const auto S = c.numSpeakers, P = c.packedFrames();
  out.inputPrepSeconds = loadSeconds(prepared);
  auto clock = Clock::now();
  const auto outputs = predictWithBackingFallback(inputs);
  out.predictSeconds = loadSeconds(clock);
  clock = Clock::now();
  out.predictions = readOutput(outputs, "speaker_preds", predsBacking, P * S);
  out.highResPredictions = readOutput(outputs, "speaker_preds_10ms", hiresBacking, P * c.upsampleFactor * S);
  if (!c.splitGraph)
    out.chunkEmbeddings = readOutput(outputs, "chunk_pre_encode_embs", embsBacking, c.chunkEncFrames() * c.preEncoderDims);
  out.readbackSeconds = loadSeconds(clock);
}

Nemotron3Models::Output Nemotron3Models::run(std::span<const float> chunk, std::int64_t chunkLength,
                                             const Nemotron3StreamingState& state) {
  const auto& c = config_;
  const auto s = c.subsamplingFactor;
  // All three lengths are checked before any array is written, which also keeps the narrowing to
  // int32 below within the configured sizes.
  requireLimit(chunkLength, c.chunkMelFrames(), "chunk length");
  requireLimit(state.spkcacheLength, c.spkcacheLen, "speaker-cache length");
  requireLimit(state.fifoLength, c.fifoLen, "FIFO length");
  Output out;
  const auto clock = Clock::now();
  const auto& optimizer = *memoryOptimizer;
  fill(optimizer, chunkArray, chunk);
  fill(optimizer, spkcacheArray, state.spkcache);
  fill(optimizer, fifoArray, state.fifo);
  chunkLengthArray.dataAs<std::int32_t>()[0] = std::int32_t(chunkLength);
  spkcacheLengthArray.dataAs<std::int32_t>()[0] = std::int32_t(state.spkcacheLength);
  fifoLengthArray.dataAs<std::int32_t>()[0] = std::int32_t(state.fifoLength);
  const ml::DictionaryFeatureProvider inputs({{"chunk", chunkArray},
                                              {"chunk_lengths", chunkLengthArray},
                                              {"spkcache", spkcacheArray},
                                              {"spkcache_lengths", spkcacheLengthArray},
                                              {"fifo", fifoArray},
                                              {"fifo_lengths", fifoLengthArray}});
  // Rounds up, so a partly filled encoder frame counts: with a factor of 8, 100 mel frames give
  // (100 + 7) / 8 = 13.
  out.chunkLength = (chunkLength + s - 1) / s;
  predict(inputs, clock, out);
  return out;
}

Nemotron3Models::Output Nemotron3Models::runSplit(std::span<const float> chunk, std::int64_t chunkLength,
                                                  const Nemotron3StreamingState& state) {
  if (!packedArray.valid() || !attnBiasArray.valid() || !outputMaskArray.valid() || !preEncodeProjection)
    throw Nemotron3Error::invalidState("runSplit called on a non-split configuration");
  const auto& c = config_;
  const auto s = c.subsamplingFactor, D = c.preEncoderDims, P = c.packedFrames();
  const auto E = c.chunkEncFrames();
  const auto C = state.spkcacheLength, F = state.fifoLength;
  requireLimit(chunkLength, c.chunkMelFrames(), "chunk length");
  requireLimit(C, c.spkcacheLen, "speaker-cache length");
  requireLimit(F, c.fifoLen, "FIFO length");
  if (std::int64_t(state.spkcache.size()) < C * D || std::int64_t(state.fifo.size()) < F * D)
    throw Nemotron3Error::invalidState("the memories hold fewer frames than their lengths");
  // The product below reads all E rows however short the valid part is: 36 frames of 1,024 values
  // need 36,864 values even for a chunk length of 20.
  if (std::int64_t(chunk.size()) < E * projectionRows)
    throw Nemotron3Error::invalidState("a chunk of " + std::to_string(chunk.size()) + " values, " +
                                       std::to_string(E * projectionRows) + " needed");
  Output out;
  const auto clock = Clock::now();
  // Each encoder frame's s mel frames side by side form one row of 1,024 values.
  out.chunkEmbeddings.resize(std::size_t(E * D));
  quillory::linalg::gemm(quillory::linalg::Transpose::no, quillory::linalg::Transpose::no, int(E), int(D),
                         int(projectionRows), 1.0f, chunk.data(), preEncodeProjection->data(), 0.0f,
                         out.chunkEmbeddings.data());
  const auto v = (chunkLength + s - 1) / s;
  // The valid frames are contiguous from row 0. With 264 cache, 40 FIFO and 36 chunk frames, n is
  // 340 and fills the sequence; with empty memories and 20 mel frames it is 3.
  const auto n = C + F + v;
  auto* packed = packedArray.dataAs<float>();
  std::copy_n(state.spkcache.begin(), C * D, packed);
  std::copy_n(state.fifo.begin(), F * D, packed + C * D);
  std::copy_n(out.chunkEmbeddings.begin(), v * D, packed + (C + F) * D);
  // Clears what a longer earlier step left behind in the reused array.
  std::fill(packed + n * D, packed + P * D, 0.0f);
  auto* bias = attnBiasArray.dataAs<float>();
  auto* mask = outputMaskArray.dataAs<float>();
  // Bias and mask switch at the same index n, so a row is either attended to and reported or
  // hidden in both.
  for (std::int64_t i = 0; i < P; ++i) {
    bias[i] = i < n ? 0.0f : -30000.0f;
    mask[i] = i < n ? 1.0f : 0.0f;
  }
  const ml::DictionaryFeatureProvider inputs(
      {{"packed", packedArray}, {"attn_bias", attnBiasArray}, {"output_mask", outputMaskArray}});
  out.chunkLength = v;
  predict(inputs, clock, out);
  return out;
}

}  // namespace sonwick
