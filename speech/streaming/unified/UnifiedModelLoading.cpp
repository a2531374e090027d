/*
 * Turns a model folder into a ready set of encoder, decoder, joint, tokenizer, greedy decoder and
 * mel front end. The hub road resolves the repository folder and hands it to the caller's load
 * callback, which can use the folder loader to build the set. The encoder runs with the caller's
 * configuration, adjusted for int8, while the decoder and joint share a fixed CPU one. Failures
 * travel as exceptions, so a half-built set never reaches a caller.
 */
#include "speech/streaming/unified/UnifiedModelLoading.h"

#include <exception>

#include "speech/models/ModelHub.h"
#include "speech/models/Repo.h"

namespace sonwick::UnifiedModelLoading {

namespace ml = quillory::ml;

ml::ModelConfiguration defaultConfiguration() {
  ml::ModelConfiguration c;
  c.allowLowPrecisionAccumulationOnGPU = true;
  c.computeUnits = ml::ComputeUnits::cpuAndNeuralEngine;
  return c;
}

ml::ModelConfiguration encoderConfiguration(const ml::ModelConfiguration& configuration,
                                            UnifiedEncoderPrecision precision) {
  // Just the int8 and `all` pair is redirected. An explicit choice such as cpuOnly passes through
  // untouched, and so does the default configuration, which already names the CPU and Neural
  // Engine.
  if (precision == UnifiedEncoderPrecision::int8 && configuration.computeUnits == ml::ComputeUnits::all) {
    ml::ModelConfiguration c;
    c.computeUnits = ml::ComputeUnits::cpuAndNeuralEngine;
    return c;
  }
  return configuration;
}

ml::ModelConfiguration decoderConfiguration() {
  ml::ModelConfiguration c;
  c.computeUnits = ml::ComputeUnits::cpuOnly;
  return c;
}

std::shared_ptr<ml::Model> loadEncoder(const ml::ModelLoader& loader, const std::filesystem::path& location,
                                       const ml::ModelConfiguration& configuration, UnifiedEncoderPrecision precision,
                                       const AppLogger& logger) {
  try {
    return loader.load(location, configuration);
  } catch (const std::exception& e) {
    if (precision == UnifiedEncoderPrecision::int8) {
      logger.error(std::string("int8 unified encoder failed to load. On some A-series chips (A16 verified) it cannot "
                               "build an execution plan on any compute unit even from an intact download — retry with "
                               "encoderPrecision: .fp16 (issue #828). Underlying error: ") +
                   e.what());
    }
    // A bare throw passes on the original exception with its own type, so the hint goes to the log
    // alone and callers still see the loader's error.
    throw;
  }
}

std::optional<ml::MultiArray> promptIdArray(const UnifiedModelFamily& family) {
  const auto id = family.promptId();
  if (!id) return std::nullopt;
  // The span below points at this local, which gives the optional's value an int32 address for the
  // length of the call.
  const std::int32_t value = *id;
  return ml::MultiArray::fromInts({1}, std::span(&value, 1));
}

std::unique_ptr<UnifiedModelSet> loadFolder(const std::filesystem::path& folder, const std::string& encoderFile,
                                            const UnifiedConfig& config, UnifiedEncoderPrecision precision,
                                            const ml::ModelConfiguration& configuration, std::int64_t melWindowSamples,
                                            const ml::ModelLoader& loader, const AppLogger& logger) {
  const auto& family = config.family;
  auto encoder = loadEncoder(loader, folder / encoderFile, encoderConfiguration(configuration, precision), precision,
                             logger);
  auto decoder = loader.load(folder / family.decoderFile(), decoderConfiguration());
  auto joint = loader.load(folder / family.jointDecisionFile(), decoderConfiguration());
  // The decoder and joint are copied, not moved, because the greedy decoder built two lines down
  // shares them. Braced initialisers run left to right, so moving them here would leave null
  // pointers for its constructor, which throws on a missing model.
  auto set = std::make_unique<UnifiedModelSet>(UnifiedModelSet{
      std::move(encoder), decoder, joint, Tokenizer(folder / family.vocab()), promptIdArray(family),
      std::make_unique<UnifiedRnntDecoder>(decoder, joint, config),
      std::make_unique<UnifiedMelExtractor>(config.melFeatures, melWindowSamples)});
  return set;
}

void loadWithRecovery(const UnifiedModelFamily& family, const std::optional<std::filesystem::path>& to,
                      const std::set<std::string>& requiredFiles, const std::optional<std::string>& variant,
                      const ProgressHandler& progressHandler,
                      const std::function<void(const std::filesystem::path&)>& load, std::stop_token stop) {
  const Repo repo = family.repo();
  const std::filesystem::path base = to.value_or(ModelHub::defaultModelsDirectory());
  // The callback can run a second time after a fresh download, so `load` must be able to start
  // over from a failed attempt.
  ModelHub::loadWithRecoveryCore(repo, base, requiredFiles, variant, DownloadConfig::defaults(), progressHandler,
                                 [&] { load(ModelHub::pathInside(base, folderName(repo))); }, stop);
}

}  // namespace sonwick::UnifiedModelLoading
