/*
 * Keeps one set of speech models in memory and hands them out as shared pointers. loadIfNeeded
 * must run first: it resolves the model folder, reads the configuration and loads the models, and
 * until it has done so the accessors throw notInitialized, except config, which returns the
 * defaults. In the bucketed form the vector estimators are left out of that step and loaded by
 * vectorEstimator itself, from the folder remembered earlier. One mutex guards the models, the
 * folder and the configuration, so an accessor called during a load waits for it to end.
 */
#include "speech/tts/supertonic3/Supertonic3ModelStore.h"

#include <chrono>
#include <cstdio>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"
#include "speech/tts/supertonic3/Supertonic3ResourceDownloader.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace names = ModelNames::Supertonic3;

// Both dynamic and bucketed estimators get their file name here: no bucket means the dynamic file
// of that quantization.
std::string variantFile(Supertonic3Quantization q, std::optional<int> bucket) {
  return names::vectorEstimatorFile(std::string(Supertonic3Quantizations::rawValue(q)), bucket);
}

// The bucketed estimators take latents of the largest bucket's frames at most: a configuration
// whose second of speech needs more could never speak a sentence with them.
void requireOneSecondInBuckets(const Supertonic3Config& config) {
  const std::int64_t chunk = static_cast<std::int64_t>(config.ae.baseChunkSize) * config.ttl.chunkCompressFactor;
  // Rounds up, so a partly filled frame counts as a whole one. With a sample rate of 44100, a base
  // chunk of 512 and a factor of 6, a chunk is 3072 samples and one second needs 15 frames, not
  // 14.
  const std::int64_t frames = (config.ae.sampleRate + chunk - 1) / chunk;
  const int largest = names::aneBuckets().back();
  if (frames <= largest) return;
  throw Supertonic3Error::configLoadFailed(
      "'sample_rate' " + std::to_string(config.ae.sampleRate) + ", 'base_chunk_size' " +
      std::to_string(config.ae.baseChunkSize) + " and 'chunk_compress_factor' " +
      std::to_string(config.ttl.chunkCompressFactor) + " need " + std::to_string(frames) +
      " latent frames for one second of speech, more than the largest ANE bucket " + std::to_string(largest) +
      "; use a dynamic VectorEstimator");
}

}  // namespace

// Loads nothing yet. The loader is kept by reference, so it must outlive the store.
Supertonic3ModelStore::Supertonic3ModelStore(std::optional<fs::path> directory, ml::ComputeUnits computeUnits,
                                             Supertonic3VectorEstimator vectorEstimator, const ml::ModelLoader& loader)
    : directory_(std::move(directory)), computeUnits_(computeUnits), veOption_(vectorEstimator), loader_(loader) {}

void Supertonic3ModelStore::loadIfNeeded() {
  // Held through download and load, so a second caller waits here and then finds the models
  // present instead of loading them twice.
  std::lock_guard lock(mutex_);
  // A load that failed part-way is done again as a whole, so no model stays missing for good.
  const bool bucketed = veOption_.form == Supertonic3VectorEstimator::Form::aneBucketed;
  // The bucketed form leaves vectorEstimatorModel_ null, so testing it there would reload
  // everything on each call.
  if (textEncoderModel_ && durationPredictorModel_ && vocoderModel_ && (bucketed || vectorEstimatorModel_)) return;
  const fs::path repository = Supertonic3ResourceDownloader::ensureModels(directory_, veOption_.veVariant());
  repoDirectory_ = repository;

  const fs::path configFile = repository / names::configFile;
  std::error_code missing;
  // The error_code overload does not throw; without the file, config_ simply keeps its value.
  if (fs::exists(configFile, missing)) {
    try {
      std::error_code error;
      const auto bytes = quillory::files::readFile(configFile, error);
      if (!bytes) throw std::runtime_error(error.message());
      const auto json = quillory::json::parse(*bytes);
      if (!json) throw quillory::json::DecodeError("malformed JSON");
      const auto decoded = Supertonic3Config::decode(*json);
      // Runs before config_ is assigned, so a refused configuration is never stored. Its
      // Supertonic3Error passes through the first handler below, while read and parse failures end
      // in the warning.
      if (bucketed) requireOneSecondInBuckets(decoded);
      config_ = decoded;
    } catch (const Supertonic3Error&) {
      throw;  // a value out of range: the folder is refused
    } catch (const std::exception& error) {
      logger_.warning(std::string("Failed to decode tts.json (") + error.what() + "); using compile-time defaults");
    }
  }

  logger_.info("Loading Supertonic-3 CoreML models from " + repository.string() + "\u2026");
  const auto started = std::chrono::steady_clock::now();
  textEncoderModel_ = loadModel(std::string(names::textEncoderFile), repository, computeUnits_);
  durationPredictorModel_ = loadModel(std::string(names::durationPredictorFile), repository, computeUnits_);
  vocoderModel_ = loadModel(std::string(names::vocoderFile), repository, computeUnits_);
  const bool cpuOnly = computeUnits_ == ml::ComputeUnits::cpuOnly;
  switch (veOption_.form) {
    case Supertonic3VectorEstimator::Form::dynamic:
      // Apart from CPU-only, the configured units are overridden here: a store set to
      // cpuAndNeuralEngine still runs this estimator on cpuAndGPU.
      vectorEstimatorModel_ = loadModel(variantFile(veOption_.quantization, std::nullopt), repository,
                                        cpuOnly ? ml::ComputeUnits::cpuOnly : ml::ComputeUnits::cpuAndGPU);
      break;
    case Supertonic3VectorEstimator::Form::fp16Dynamic:
      vectorEstimatorModel_ = loadModel(std::string(names::vectorEstimatorBaseFile), repository, computeUnits_);
      break;
    case Supertonic3VectorEstimator::Form::aneBucketed: break;  // per bucket, on demand
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.2f", seconds);
  logger_.info(std::string("Supertonic-3 models loaded in ") + elapsed + "s");
}

// Takes no lock, because its callers already hold mutex_, which is not recursive.
Supertonic3ModelStore::ModelPtr Supertonic3ModelStore::loadModel(const std::string& name, const fs::path& folder,
                                                                  ml::ComputeUnits units) const {
  const fs::path location = folder / name;
  std::error_code error;
  // A failed existence check also counts as not found.
  if (!fs::exists(location, error)) throw Supertonic3Error::modelFileNotFound(name);
  ml::ModelConfiguration configuration;
  configuration.computeUnits = units;
  ModelPtr model;
  try {
    model = loader_.load(location, configuration);
  } catch (const std::exception& failure) {
    // Turns whatever standard exception the loader raises into one error that names the model
    // file.
    throw Supertonic3Error::corruptedModel(name, failure.what());
  }
  logger_.info("Loaded " + name);
  return model;
}

// Called with mutex_ held. The returned pointer shares ownership, so a model in use survives a
// concurrent unload.
Supertonic3ModelStore::ModelPtr Supertonic3ModelStore::required(const ModelPtr& model) const {
  if (!model) throw Supertonic3Error::notInitialized();
  return model;
}

Supertonic3ModelStore::ModelPtr Supertonic3ModelStore::textEncoder() const {
  std::lock_guard lock(mutex_);
  return required(textEncoderModel_);
}

Supertonic3ModelStore::ModelPtr Supertonic3ModelStore::durationPredictor() const {
  std::lock_guard lock(mutex_);
  return required(durationPredictorModel_);
}

Supertonic3ModelStore::ModelPtr Supertonic3ModelStore::vocoder() const {
  std::lock_guard lock(mutex_);
  return required(vocoderModel_);
}

Supertonic3ModelStore::VectorEstimatorChoice Supertonic3ModelStore::vectorEstimator(std::int64_t latentLength) {
  std::lock_guard lock(mutex_);
  if (veOption_.form != Supertonic3VectorEstimator::Form::aneBucketed) {
    // This form needs no padding, so the length goes back unchanged.
    return {required(vectorEstimatorModel_), latentLength};
  }
  const auto& buckets = names::aneBuckets();
  std::optional<int> bucket;
  // Relies on the buckets being in ascending order: the first that fits is the smallest. A length
  // of 128 takes bucket 128, 129 takes 256, and 513 finds none and throws.
  for (const int candidate : buckets) {
    if (candidate >= latentLength) {
      bucket = candidate;
      break;
    }
  }
  if (!bucket) {
    throw Supertonic3Error::inferenceFailed("vector_estimator", "latent length " + std::to_string(latentLength) +
                                                                    " exceeds largest ANE bucket " +
                                                                    std::to_string(buckets.back()) +
                                                                    "; use a dynamic VectorEstimator");
  }
  if (const auto found = bucketModels_.find(*bucket); found != bucketModels_.end()) return {found->second, *bucket};
  // Unload keeps the folder, so a bucket can be loaded again afterwards without another
  // loadIfNeeded.
  if (!repoDirectory_) throw Supertonic3Error::notInitialized();
  const auto units = computeUnits_ == ml::ComputeUnits::cpuOnly ? ml::ComputeUnits::cpuOnly
                                                                 : ml::ComputeUnits::cpuAndNeuralEngine;
  ModelPtr model = loadModel(variantFile(veOption_.quantization, *bucket), *repoDirectory_, units);
  // Reached only after a successful load, so a failed bucket leaves no entry and is tried again on
  // the next request.
  bucketModels_[*bucket] = model;
  return {model, *bucket};
}

fs::path Supertonic3ModelStore::repoDir() const {
  std::lock_guard lock(mutex_);
  if (!repoDirectory_) throw Supertonic3Error::notInitialized();
  return *repoDirectory_;
}

// Must not lock mutex_ itself, since repoDir does.
fs::path Supertonic3ModelStore::unicodeIndexerURL() const { return repoDir() / names::unicodeIndexerFile; }

// Returns a copy, so a later load cannot change what the caller holds.
Supertonic3Config Supertonic3ModelStore::config() const {
  std::lock_guard lock(mutex_);
  return config_;
}

// Releases only the store's own references; memory is freed once the last caller drops its
// pointer. The next loadIfNeeded then loads the whole set again.
void Supertonic3ModelStore::unload() {
  std::lock_guard lock(mutex_);
  textEncoderModel_.reset();
  durationPredictorModel_.reset();
  vocoderModel_.reset();
  vectorEstimatorModel_.reset();
  bucketModels_.clear();
}

}  // namespace sonwick
