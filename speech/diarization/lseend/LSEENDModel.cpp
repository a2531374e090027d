/*
 * Loads an LS-EEND model, checks the geometry stored in its metadata, and runs it one chunk at a
 * time. The geometry is parsed from JSON and validated when a model is constructed, and its sizes
 * then shape the state, input and output arrays. A prediction reads the state arrays as inputs and
 * has its new state written into those same arrays, so the state moves from chunk to chunk without
 * a copy. This relies on array handles sharing storage and on the state's arrays, input names and
 * output names keeping one order. Callers load a window and mask into the input before each
 * prediction.
 */
#include "speech/diarization/lseend/LSEENDModel.h"

#include <cctype>
#include <cmath>
#include <map>

#include "platform/json/Json.h"
#include "speech/models/Repo.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace ml = quillory::ml;
namespace json = quillory::json;
namespace fs = std::filesystem;

namespace {
// The logger is built on the first call; initialisation of a function-local static is thread-safe.
const AppLogger& modelLogger() {
  static const AppLogger instance("LS-EEND Model");
  return instance;
}

// "chunk_size" -> "chunkSize"; leading and trailing underscores stay.
std::string camelCase(const std::string& key) {
  // Only underscores between the first and last other character act as separators, and a run of
  // them counts as one: "__a__b_" becomes "__aB_". A key with no inner underscore, such as
  // "chunkSize", comes back unchanged, so both spellings meet at the same key.
  const auto first = key.find_first_not_of('_');
  if (first == std::string::npos) return key;
  const auto last = key.find_last_not_of('_');
  std::string out = key.substr(0, first);
  bool upper = false;
  for (auto i = first; i <= last; ++i) {
    if (key[i] == '_') {
      upper = true;
      continue;
    }
    out += upper ? char(std::toupper(static_cast<unsigned char>(key[i]))) : key[i];
    upper = false;
  }
  return out + key.substr(last + 1);
}

std::string shapeText(const ml::Shape& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + std::to_string(values[i]);
  return text + "]";
}

// With `zero` false the contents are not cleared, so such an array must be written before it is
// read.
ml::MultiArray aligned(const ml::Shape& shape, bool zero) {
  return ANEMemoryUtils::createAlignedArray(shape, ml::ElementType::float32, zero);
}

void fillZero(const ml::MultiArray& array) { std::memset(array.data(), 0, array.storageBytes()); }

// Fills the destination as one contiguous block, which is why it serves the plain mask and feature
// arrays, while state tensors are copied with regard to their strides. The count is checked first,
// so a mismatch leaves the array untouched.
void copyInto(std::span<const float> values, const ml::MultiArray& array) {
  if (std::int64_t(values.size()) != array.count()) throw LSEENDError::sizeMismatch(values.size(), array.count());
  std::memcpy(array.data(), values.data(), values.size_bytes());
}
}  // namespace

LSEENDError LSEENDError::sizeMismatch(std::int64_t given, std::int64_t expected) {
  return invalidInputSize("Input size mismatch: new=" + std::to_string(given) + " expected=" + std::to_string(expected));
}

// ---- Metadata ----

LSEENDMetadata LSEENDMetadata::fromJson(const std::string& text) {
  const auto parsed = json::parse(text);
  if (!parsed || !parsed->is_object()) throw json::DecodeError("LS-EEND config is not a JSON object");
  json::Json object = json::Json::object();
  // Keys are normalised before any lookup. If a config holds both "chunk_size" and "chunkSize",
  // they land on one entry and the one visited last wins.
  for (const auto& [key, value] : parsed->items()) object[camelCase(key)] = value;
  auto integer = [&](const char* key) {
    const auto value = json::requireNumber(object, key);
    // NaN fails the first test because it never equals itself; infinity passes it and is caught by
    // the second. The bound lies just under 2^53, so each accepted value is exact as a double and
    // the cast to 64 bits is well defined.
    if (value != std::trunc(value) || std::abs(value) > 9.0e15)
      throw json::DecodeError(std::string("Expected an integer for \"") + key + "\"");
    return std::int64_t(value);
  };
  LSEENDMetadata m;
  m.chunkSize = integer("chunkSize");
  m.frameDurationSeconds = float(json::requireNumber(object, "frameDurationSeconds"));
  m.maxSpeakers = integer("maxSpeakers");
  m.sampleRate = integer("sampleRate");
  m.maxNspks = integer("maxNspks");
  m.hopLength = integer("hopLength");
  m.winLength = integer("winLength");
  m.nMels = integer("nMels");
  m.contextSize = integer("contextSize");
  m.subsampling = integer("subsampling");
  m.convDelay = integer("convDelay");
  m.nUnits = integer("nUnits");
  m.nHeads = integer("nHeads");
  m.encNLayers = integer("encNLayers");
  m.decNLayers = integer("decNLayers");
  m.convKernelSize = integer("convKernelSize");
  return m;
}

// Writes the same camel-case spelling that `fromJson` looks up; a field added to one must be added
// to the other.
std::string LSEENDMetadata::toJson() const {
  json::OrderedJson object;
  object["chunkSize"] = chunkSize;
  object["frameDurationSeconds"] = frameDurationSeconds;
  object["maxSpeakers"] = maxSpeakers;
  object["sampleRate"] = sampleRate;
  object["maxNspks"] = maxNspks;
  object["hopLength"] = hopLength;
  object["winLength"] = winLength;
  object["nMels"] = nMels;
  object["contextSize"] = contextSize;
  object["subsampling"] = subsampling;
  object["convDelay"] = convDelay;
  object["nUnits"] = nUnits;
  object["nHeads"] = nHeads;
  object["encNLayers"] = encNLayers;
  object["decNLayers"] = decNLayers;
  object["convKernelSize"] = convKernelSize;
  return object.dump();
}

// Doubles from 1 until the window fits: a `winLength` of 400 gives 512, and 512 stays 512. A
// non-positive length gives 0 instead of 1.
std::int64_t LSEENDMetadata::nFFT() const {
  if (winLength <= 0) return 0;
  std::int64_t n = 1;
  while (n < winLength) n *= 2;
  return n;
}

void LSEENDMetadata::validate() const {
  auto refuse = [](const std::string& what) {
    throw LSEENDError::initializationFailed("Invalid LS-EEND configuration: " + what);
  };
  const std::pair<const char*, std::int64_t> positive[] = {
      {"chunkSize", chunkSize}, {"maxSpeakers", maxSpeakers}, {"sampleRate", sampleRate}, {"hopLength", hopLength},
      {"winLength", winLength}, {"nMels", nMels},            {"subsampling", subsampling}, {"nUnits", nUnits},
      {"nHeads", nHeads},       {"encNLayers", encNLayers},  {"decNLayers", decNLayers}, {"maxNspks", maxNspks},
      {"convKernelSize", convKernelSize}};
  // This has to come first: `headDim` below divides by `nHeads`, which must already be known to be
  // at least 1.
  for (const auto& [name, value] : positive)
    if (value < 1) refuse(std::string(name) + " " + std::to_string(value) + " must be at least 1");
  if (contextSize < 0) refuse("contextSize " + std::to_string(contextSize) + " must not be negative");
  if (convDelay < 0) refuse("convDelay " + std::to_string(convDelay) + " must not be negative");
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(frameDurationSeconds > 0) || !std::isfinite(frameDurationSeconds)) refuse("frameDurationSeconds must be positive");
  // The division is integral, so 2 units over 4 heads would give a head dimension of 0 and empty
  // state tensors.
  if (headDim() < 1) refuse("nUnits " + std::to_string(nUnits) + " is smaller than nHeads " + std::to_string(nHeads));
  // The windows' contexts: left plus right must not be negative.
  if (2 * contextSize + 1 < subsampling)
    refuse("contextSize " + std::to_string(contextSize) + " leaves no window for subsampling " + std::to_string(subsampling));
  // The limit is the padded size, not the window: with `winLength` 400 a hop of up to 512 passes.
  if (nFFT() < hopLength) refuse("hopLength " + std::to_string(hopLength) + " exceeds the FFT size");
  constexpr std::int64_t limit = std::int64_t(1) << 24;  // far beyond any model, and no product overflows
  for (const auto& [name, value] : positive)
    if (value > limit) refuse(std::string(name) + " " + std::to_string(value) + " is too large");
  if (contextSize > limit || convDelay > limit) refuse("contextSize or convDelay is too large");
}

// ---- State ----

LSEENDState::LSEENDState(const LSEENDMetadata& m)
    : encRetKv(aligned({m.encNLayers, 1, m.nHeads, m.headDim(), m.headDim()}, true)),
      encRetScale(aligned({m.encNLayers, 1}, true)),
      encConvCache(aligned({m.encNLayers, 1, m.convKernelSize, m.nUnits}, true)),
      cnnWindow(aligned({1, m.nUnits, 2 * m.convDelay}, true)),
      decRetKv(aligned({m.decNLayers, m.maxNspks, m.nHeads, m.headDim(), m.headDim()}, true)),
      decRetScale(aligned({m.decNLayers, 1}, true)) {
  // All zeros is the state at the start of a stream. With 2 units, 1 head, 1 encoder layer and a
  // `convDelay` of 1, `encRetKv` is [1, 1, 1, 2, 2] and `cnnWindow` is [1, 2, 2]. The decoder's
  // tensor has `maxNspks` where the encoder's has 1.
  reset();
}

LSEENDState::LSEENDState(ml::MultiArray encRetKv, ml::MultiArray encRetScale, ml::MultiArray encConvCache,
                         ml::MultiArray cnnWindow, ml::MultiArray decRetKv, ml::MultiArray decRetScale)
    : encRetKv(std::move(encRetKv)),
      encRetScale(std::move(encRetScale)),
      encConvCache(std::move(encConvCache)),
      cnnWindow(std::move(cnnWindow)),
      decRetKv(std::move(decRetKv)),
      decRetScale(std::move(decRetScale)) {}

// Returns handles to the live storage, not copies: `reset` and the output bindings write to the
// state through them. The order must match `inputNames` and `outputNames`, which are paired with
// it by index.
std::vector<ml::MultiArray> LSEENDState::arrays() const {
  return {encRetKv, encRetScale, encConvCache, cnnWindow, decRetKv, decRetScale};
}

const std::vector<std::string>& LSEENDState::inputNames() {
  static const std::vector<std::string> names{"enc_kv", "enc_scale", "enc_conv_cache", "cnn_window", "dec_kv", "dec_scale"};
  return names;
}

const std::vector<std::string>& LSEENDState::outputNames() {
  static const std::vector<std::string> names{"enc_kv_new",     "enc_scale_new", "enc_conv_cache_new",
                                              "cnn_window_new", "dec_kv_new",    "dec_scale_new"};
  return names;
}

// Can be const because only the storage behind the handles changes. The handles stay the same, so
// output backings bound to them remain valid.
void LSEENDState::reset() const {
  for (const auto& array : arrays()) fillZero(array);
}

LSEENDState LSEENDState::copy() const {
  auto fresh = [](const ml::MultiArray& from) {
    // The new array may be laid out with other strides than the source, so elements are copied by
    // position rather than as one block.
    ml::MultiArray to(from.shape(), from.elementType());
    ANEMemoryUtils::strideAwareCopy(from, to);
    return to;
  };
  return {fresh(encRetKv), fresh(encRetScale), fresh(encConvCache), fresh(cnnWindow), fresh(decRetKv), fresh(decRetScale)};
}

// Overwrites the contents of `to`, whose arrays must already have matching shapes. Its handles are
// kept, so an input holding that state needs no rebinding, unlike after `setState`.
void LSEENDState::copy(const LSEENDState& to) const {
  const auto from = arrays(), into = to.arrays();
  for (std::size_t i = 0; i < from.size(); ++i) ANEMemoryUtils::strideAwareCopy(from[i], into[i]);
}

// ---- Input ----

LSEENDInput::LSEENDInput(const LSEENDMetadata& m, std::optional<LSEENDState> state)
    : state_(state ? std::move(*state) : LSEENDState(m)),
      melFeatures_({1, m.melFrames(), m.nMels}, ml::ElementType::float32),
      decoderMask_({m.chunkSize}, ml::ElementType::float32),
      outputProbs_(aligned({1, m.chunkSize, m.maxSpeakers}, false)) {
  bindOutputBackings();
}

void LSEENDInput::setState(LSEENDState state) {
  state_ = std::move(state);
  // The backings still refer to the replaced arrays at this point. Without rebinding, the model
  // would write its new state there and the next chunk would read a state that never advanced.
  bindOutputBackings();
}

void LSEENDInput::bindOutputBackings() {
  auto& backings = predictionOptions_.outputBackings;
  backings.clear();
  backings["probs"] = outputProbs_;
  const auto arrays = state_.arrays();
  // Ties each output to the array that feeds the matching input: "enc_kv_new" is written into the
  // array handed out as "enc_kv".
  for (std::size_t i = 0; i < arrays.size(); ++i) backings[LSEENDState::outputNames()[i]] = arrays[i];
}

// Sizes must match exactly. With `chunkSize` 2, `subsampling` 2, `contextSize` 2 and 8 mels, a
// window is (2 - 1) * 2 + 2 * 2 + 1 = 7 frames, so 56 floats, beside a mask of 2. If the features
// are refused, the mask has already been replaced, so both must be loaded again.
void LSEENDInput::loadInputs(std::span<const float> melFeatures, std::span<const float> decoderMask,
                             std::optional<std::int64_t> warmupFrames) {
  copyInto(decoderMask, decoderMask_);
  copyInto(melFeatures, melFeatures_);
  if (warmupFrames) {
    this->warmupFrames = *warmupFrames;
  } else {
    // Counts zeros anywhere in the mask, while `predict` drops rows from the front, so the zeros
    // must lead: {0, 1} gives 1.
    this->warmupFrames = std::count_if(decoderMask.begin(), decoderMask.end(), [](float v) { return v == 0.0f; });
  }
}

std::set<std::string> LSEENDInput::featureNames() const {
  std::set<std::string> names{"features", "valid_mask"};
  names.insert(LSEENDState::inputNames().begin(), LSEENDState::inputNames().end());
  return names;
}

// Hands out the live arrays, so the model sees whatever the last load or prediction left in them.
// An unknown name gives no value.
std::optional<ml::MultiArray> LSEENDInput::featureValue(const std::string& name) const {
  if (name == "features") return melFeatures_;
  if (name == "valid_mask") return decoderMask_;
  const auto& names = LSEENDState::inputNames();
  const auto arrays = state_.arrays();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return arrays[i];
  return std::nullopt;
}

// ---- Model ----

LSEENDModel::LSEENDModel(std::shared_ptr<ml::Model> model) : model_(std::move(model)) {
  const auto& entries = model_->description().metadata.creatorDefined;
  const auto config = entries.find("config");
  if (config == entries.end()) throw LSEENDError::initializationFailed("No `config` found in model metadata");
  metadata_ = LSEENDMetadata::fromJson(config->second);
  // Refusing bad sizes here means that no constructed model carries a geometry that would break
  // the allocations or divisions made from it.
  metadata_.validate();
}

LSEENDModel LSEENDModel::load(const fs::path& modelPath, ComputeUnits computeUnits, const ml::ModelLoader& loader) {
  ml::ModelConfiguration configuration;
  configuration.computeUnits = computeUnits;
  return LSEENDModel(loader.load(ml::compileModel(modelPath), configuration));
}

LSEENDModel LSEENDModel::loadFromHuggingFace(ModelNames::LSEEND::Variant variant, ModelNames::LSEEND::StepSize stepSize,
                                             std::optional<fs::path> cacheDirectory, ComputeUnits computeUnits,
                                             const ProgressHandler& progressHandler, const ml::ModelLoader& loader) {
  const auto base = cacheDirectory.value_or(ModelHub::defaultModelsDirectory());
  fs::create_directories(base);
  const auto repo = ModelNames::LSEEND::repo(variant);
  const auto repoDirectory = base / folderName(repo);
  const auto fileName = ModelNames::LSEEND::fileName(variant, stepSize);
  const auto inside = subPath(repo).value_or("") + "/" + fileName;
  const auto modelPath = repoDirectory / inside;
  // Only the existence of the path decides; a folder already there is used as it is, without a
  // download.
  if (!fs::exists(modelPath)) {
    modelLogger().info("Models not found in cache at " + modelPath.string() + "; downloading " + inside + "\u2026");
    ModelHub::downloadSubdirectory(repo, inside, repoDirectory, DownloadConfig::defaults(), progressHandler);
  }
  // Checked again because a download can return without having produced the expected folder.
  if (!fs::exists(modelPath))
    throw LSEENDError::initializationFailed("HF download completed but mlmodelc missing at " + modelPath.string() +
                                            ". Expected HF path: " + fileName);
  return load(modelPath, computeUnits, loader);
}

std::vector<float> LSEENDModel::predict(LSEENDInput& input) const {
  // Copies of this object share both the model and the lock through shared pointers, so
  // predictions on any of them take turns.
  std::lock_guard guard(*lock_);
  model_->predict(input, input.predictionOptions());
  const auto rows = metadata_.chunkSize - std::max<std::int64_t>(0, input.warmupFrames);
  const auto speakers = metadata_.maxSpeakers;
  // Tested after the prediction on purpose: a chunk made up of warm-up frames yields no rows but
  // must still advance the state. With `chunkSize` 2 and a delay of 3, the warm-ups 2, 1, 0 give
  // 0, 1 and 2 rows.
  if (rows < 1 || speakers < 1) return {};
  const auto& probs = input.outputProbs();
  const auto& strides = probs.strides();
  // Each row is copied as consecutive floats, which holds only if neighbouring speakers are
  // adjacent in memory.
  if (strides.back() != 1)
    throw LSEENDError::inferenceFailed("Probs innermost stride must be 1. CoreML model produced strides: " +
                                       shapeText(strides) + ".");
  std::vector<float> out(std::size_t(rows * speakers));
  const auto* source = probs.dataAs<const float>();
  // Rows may be padded, so the source steps by `strides[1]` while the result is packed. With 2
  // speakers, a row stride of 16 and 1 warm-up frame, row 0 is read from offset 16 and written to
  // offset 0.
  for (std::int64_t r = 0; r < rows; ++r)
    std::copy_n(source + (input.warmupFrames + r) * strides[1], speakers, out.begin() + r * speakers);
  return out;
}

}  // namespace sonwick
