/*
 * Turns a configuration into a loaded LocalVQE model and runs whole signals or files through it.
 * The variant and chunk select the model file, which comes from the model hub, from a given
 * folder, or as a model the caller already holds. Enhancement itself happens in LocalVqeStream:
 * the file and microphone-only forms of process build a reference of equal length and end in the
 * two-signal form, which enhances and then flushes one new stream. The manager keeps no signal
 * state between calls.
 */
#include "speech/audio/enhancement/LocalVqeManager.h"

#include <chrono>
#include <cstdio>
#include <map>

#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/Errors.h"
#include "speech/runtime/MLArrayCache.h"

namespace sonwick {
namespace ml = quillory::ml;

std::string_view rawValue(LocalVqeVariant variant) { return variant == LocalVqeVariant::v13 ? "v1.3" : "v1.2"; }
std::string_view rawValue(LocalVqeChunk chunk) { return chunk == LocalVqeChunk::realtime16ms ? "16ms" : "256ms"; }

// Inverse of rawValue; the match is exact, and any other text gives nullopt rather than a default.
std::optional<LocalVqeVariant> localVqeVariantFromRawValue(std::string_view raw) {
  if (raw == "v1.3") return LocalVqeVariant::v13;
  if (raw == "v1.2") return LocalVqeVariant::v12;
  return std::nullopt;
}

std::optional<LocalVqeChunk> localVqeChunkFromRawValue(std::string_view raw) {
  if (raw == "16ms") return LocalVqeChunk::realtime16ms;
  if (raw == "256ms") return LocalVqeChunk::batch256ms;
  return std::nullopt;
}

// At 16 kHz, 256 samples last 16 ms and 4096 last 256 ms.
int samplesPerCall(LocalVqeChunk chunk) { return chunk == LocalVqeChunk::realtime16ms ? 256 : 4096; }
// A frame is 256 samples, so a 4096-sample call holds 16; this must stay in step with
// samplesPerCall.
int framesPerCall(LocalVqeChunk chunk) { return chunk == LocalVqeChunk::realtime16ms ? 1 : 16; }

LocalVqeManager::LocalVqeManager(LocalVqeConfig config) : config_(config) {}

// A null model is accepted here: isAvailable() then gives false and makeStream throws.
LocalVqeManager::LocalVqeManager(LocalVqeConfig config, std::shared_ptr<ml::Model> model) : config_(config) {
  model_ = std::move(model);
}

LocalVqeManager::LocalVqeManager(LocalVqeConfig config, const std::filesystem::path& modelDirectory,
                                 const ml::ModelLoader& loader)
    : config_(config) {
  const auto location = modelDirectory / ModelNames::LocalVQE::modelFile(config.variant, config.chunk);
  ml::ModelConfiguration modelConfig;
  modelConfig.computeUnits = config.computeUnits;
  try {
    model_ = loader.load(location, modelConfig);
  } catch (const std::exception& e) {
    // Loader failures become one error type that carries the path, so callers need not know the
    // loader's own exceptions.
    throw LocalVqeError::modelLoadingFailed(location.string() + ": " + e.what());
  }
}

std::unique_ptr<LocalVqeManager> LocalVqeManager::load(LocalVqeConfig config, const ProgressHandler& progressHandler,
                                                       const ml::ModelLoader& loader) {
  // The constructor used here is private, which std::make_unique could not reach.
  std::unique_ptr<LocalVqeManager> manager(new LocalVqeManager(config));
  const auto start = std::chrono::steady_clock::now();
  const std::string file = ModelNames::LocalVQE::modelFile(config.variant, config.chunk);
  const ModelHub::LoadedModels loaded =
      ModelHub::loadModels(Repo::localVqe, {file}, ModelHub::defaultModelsDirectory(), config.computeUnits,
                           ModelNames::LocalVQE::variantKey(config.variant, config.chunk), DownloadConfig::defaults(),
                           progressHandler, {}, loader);
  // The result is looked up by the same file name that was requested; model_ is set only once it
  // is found.
  auto it = loaded.find(file);
  if (it == loaded.end()) throw LocalVqeError::modelLoadingFailed(file + " missing after download");
  manager->model_ = it->second;
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.2f",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  manager->logger_.info("LocalVQE " + std::string(rawValue(config.variant)) + "/" + std::string(rawValue(config.chunk)) +
                        " loaded in " + elapsed + "s");
  return manager;
}

// Each call gives an independent stream with its own recurrent state, while the loaded model is
// shared between them.
std::unique_ptr<LocalVqeStream> LocalVqeManager::makeStream() const {
  if (!model_) throw LocalVqeError::notInitialized();
  return std::make_unique<LocalVqeStream>(model_, samplesPerCall(config_.chunk));
}

// Both signals must have the same length, or enhance throws. The flush returns the samples still
// held back by the blocks and the lead-in, so the output is as long as the input.
std::vector<float> LocalVqeManager::process(std::span<const float> mic, std::span<const float> reference,
                                            std::stop_token stop) {
  auto stream = makeStream();
  std::vector<float> output = stream->enhance(mic, reference, stop);
  const auto tail = stream->flush(stop);
  output.insert(output.end(), tail.begin(), tail.end());
  return output;
}

std::vector<float> LocalVqeManager::process(std::span<const float> mic, std::stop_token stop) {
  const std::vector<float> silence(mic.size(), 0.0f);
  return process(mic, silence, stop);
}

std::vector<float> LocalVqeManager::process(const std::filesystem::path& micFile,
                                            const std::optional<std::filesystem::path>& referenceFile,
                                            std::stop_token stop) {
  const std::vector<float> mic = audioConverter_.resampleAudioFile(micFile);
  std::vector<float> reference = referenceFile ? audioConverter_.resampleAudioFile(*referenceFile) : std::vector<float>{};
  // A reference of 40000 samples beside a microphone signal of 48000 gets 8000 zeros; without a
  // reference file the empty vector becomes all silence.
  reference.resize(mic.size(), 0.0f);
  return process(mic, reference, stop);
}

}  // namespace sonwick
