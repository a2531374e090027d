/*
 * Keeps loaded models in two places: an array with one slot for each default model, and two maps
 * from bucket size to BERT or sampler. `loadIfNeeded` has the downloader provide the files,
 * records the repository folder and fills the slots in order; longer inputs go through `bucketed`,
 * which relies on that folder and so needs an earlier `loadIfNeeded`. Both paths load through
 * `loadModel`, which turns loader failures into errors that name the model. One mutex guards the
 * slots, the maps and the folder, and stays held during downloads and loads, so other callers wait
 * for them.
 */
#include "speech/tts/styletts2/StyleTTS2ModelStore.h"

#include <chrono>
#include <cstdio>

#include "speech/models/ModelNames.h"
#include "speech/tts/styletts2/StyleTTS2Constants.h"
#include "speech/tts/styletts2/StyleTTS2Error.h"
#include "speech/tts/styletts2/StyleTTS2ResourceDownloader.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace names = ModelNames::StyleTTS2;
namespace c = StyleTTS2Constants;
using Units = ml::ComputeUnits;

// The table below is indexed by Slot, so its rows must keep the order of that enum; a swapped row
// would hand out the wrong model without an error.
struct DefaultModel {
  std::string_view folder;
  Units units;    // when the store is not cpuOnly
  int tokenAxis;  // the padded token axis of its token input, or 0
};

// In load order.
constexpr DefaultModel kDefaults[] = {
    {names::textEncoderFile, Units::cpuOnly, 0},
    {names::bertFile, Units::all, c::defaultBertTokens},
    {names::refEncoderFile, Units::cpuAndGPU, 0},
    {names::fusedDiffusionSamplerFile, Units::all, c::defaultBertTokens},
    {names::durationPredictorFile, Units::cpuOnly, 0},
    {names::fusedF0nHarSourceFile, Units::cpuOnly, 0},
    {names::decoderPreFile, Units::cpuAndNeuralEngine, 0},
    {names::decoderUpsampleFile, Units::cpuOnly, 0},
};

std::string bucketFile(int t, bool isBert) {
  return std::string(isBert ? "bert_fp16_t" : "fused_diffusion_sampler_fp16_t") + std::to_string(t) + ".mlmodelc";
}

}  // namespace

StyleTTS2ModelStore::StyleTTS2ModelStore(std::optional<fs::path> directory, Units computeUnits,
                                         const ml::ModelLoader& loader)
    : directory_(std::move(directory)), computeUnits_(computeUnits), loader_(loader) {}

void StyleTTS2ModelStore::loadIfNeeded() {
  std::lock_guard lock(mutex_);
  if (models_[textEncoderSlot]) return;
  const fs::path repository = StyleTTS2ResourceDownloader::ensureDefaultModels(directory_);
  // Must be set before the loop, since `loadModel` dereferences it.
  repoDirectory_ = repository;
  logger_.info("Loading StyleTTS2 CoreML models from " + repository.string() + "\u2026");
  const auto started = std::chrono::steady_clock::now();
  const bool cpuOnly = computeUnits_ == Units::cpuOnly;
  for (int slot = 0; slot < slotCount; ++slot) {
    const DefaultModel& entry = kDefaults[slot];
    models_[slot] = loadModel(std::string(entry.folder), cpuOnly ? Units::cpuOnly : entry.units, entry.tokenAxis);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.2f", seconds);
  logger_.info(std::string("StyleTTS2 default models loaded in ") + elapsed + "s");
}

// Takes no lock itself: both callers already hold `mutex_`, which is not recursive. Needs
// `repoDirectory_` to be set.
StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::loadModel(const std::string& name, Units units, int tokenAxis) const {
  const fs::path location = *repoDirectory_ / name;
  std::error_code error;
  // The overload with an error code doesn't throw, so a folder that can't be examined is reported
  // as not found too.
  if (!fs::exists(location, error)) throw StyleTTS2Error::modelFileNotFound(name);
  ml::ModelConfiguration configuration;
  configuration.computeUnits = units;
  ModelPtr model;
  try {
    model = loader_.load(location, configuration);
  } catch (const std::exception& failure) {
    throw StyleTTS2Error::corruptedModel(name, failure.what());
  }
  if (tokenAxis > 0) {
    // The padded inputs are built for the bucket the file name promises: BERT's "tokens" [1, T],
    // the sampler's "embedding" [1, T, H].
    const bool isBert = model->description().input("embedding") == nullptr;
    const std::string input = isBert ? "tokens" : "embedding";
    const auto* feature = model->description().input(input);
    // Checks the rank as well as the token axis. An axis of 0 or less passes as not fixed, while a
    // BERT with tokens [1, 64] stored under the t128 name is refused here rather than failing
    // later on inputs padded to 128.
    if (!feature || feature->shape.size() != (isBert ? 2U : 3U) ||
        (feature->shape[1] > 0 && feature->shape[1] != tokenAxis)) {
      throw StyleTTS2Error::corruptedModel(name, "input " + input + " is not [1, " + std::to_string(tokenAxis) +
                                                     (isBert ? "]" : ", H]"));
    }
  }
  logger_.info("Loaded " + name);
  return model;
}

StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::loaded(Slot slot) const {
  std::lock_guard lock(mutex_);
  if (!models_[slot]) throw StyleTTS2Error::notInitialized();
  // The copy of the shared pointer keeps the model alive for its caller even if `unload` runs
  // meanwhile.
  return models_[slot];
}

StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::textEncoder() const { return loaded(textEncoderSlot); }
StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::bert() const { return loaded(bertSlot); }
StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::refEncoder() const { return loaded(refEncoderSlot); }
StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::fusedDiffusionSampler() const { return loaded(samplerSlot); }
StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::durationPredictor() const { return loaded(durationSlot); }
StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::fusedF0nHarSource() const { return loaded(f0nSlot); }
StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::decoderPre() const { return loaded(preSlot); }
StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::decoderUpsample() const { return loaded(upsampleSlot); }

// Takes the first size that fits, which relies on the sizes being in ascending order: 58 gives 64,
// 129 gives 256, and 257 throws. The smaller default models are not considered, so 10 gives 64 as
// well.
int StyleTTS2ModelStore::resolveBucket(int tokens) {
  for (const int size : c::bucketTokenSizes) {
    if (size >= tokens) return size;
  }
  throw StyleTTS2Error::noBucketAvailable(tokens);
}

StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::bert(int tokens) { return bucketed(tokens, true); }
StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::sampler(int tokens) { return bucketed(tokens, false); }

StyleTTS2ModelStore::ModelPtr StyleTTS2ModelStore::bucketed(int tokens, bool isBert) {
  // `loaded` locks the mutex itself, so this must come before the lock below or the thread would
  // deadlock.
  if (tokens <= c::defaultBertTokens) return loaded(isBert ? bertSlot : samplerSlot);
  const int t = resolveBucket(tokens);
  // Held across the fetch, so a bucket is fetched and loaded once however many ask for it.
  std::lock_guard lock(mutex_);
  auto& cache = isBert ? bucketBertModels_ : bucketSamplerModels_;
  if (const auto found = cache.find(t); found != cache.end()) return found->second;
  if (!repoDirectory_) throw StyleTTS2Error::notInitialized();
  // Fetches the BERT and the sampler of this size together, though only one of them is loaded
  // here.
  StyleTTS2ResourceDownloader::ensureBucket(t, *repoDirectory_);
  const Units units = computeUnits_ == Units::cpuOnly ? Units::cpuOnly : Units::all;
  ModelPtr model = loadModel(bucketFile(t, isBert), units, t);
  // Stored only after a successful load, so a failure leaves no entry and the next request tries
  // again.
  cache[t] = model;
  return model;
}

fs::path StyleTTS2ModelStore::repoDir() const {
  std::lock_guard lock(mutex_);
  if (!repoDirectory_) throw StyleTTS2Error::notInitialized();
  return *repoDirectory_;
}

// Callers that still hold a model keep it. As the folder stays known, a bucket can be loaded again
// without `loadIfNeeded`, whereas the default models throw notInitialized until it runs.
void StyleTTS2ModelStore::unload() {
  std::lock_guard lock(mutex_);
  for (auto& model : models_) model.reset();
  bucketBertModels_.clear();
  bucketSamplerModels_.clear();
}

}  // namespace sonwick
