/*
 * Turns a repository folder on disk into a ready model set, downloading first when a needed entry
 * is absent. Control runs through downloadAndLoad: it picks the folder, loads the four models,
 * compares their feature shapes with the geometry, and last fills in the tokenizer, tables and
 * voice. Models and side files are held to the same geometry value, so they also fit each other. A
 * failure at any step leaves as an exception, so a half-filled set is not returned.
 */
#include "speech/tts/chatterbox/ChatterboxModels.h"

#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/chatterbox/ChatterboxAuxFiles.h"
#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/shared/TtsCacheDirectory.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace names = ModelNames::Chatterbox;

const AppLogger& logger() {
  static const AppLogger instance("ChatterboxModels");
  return instance;
}

// Used in error text only: a shape of 2, 1, 768 becomes "[2, 1, 768]", and an empty one "[]".
std::string shapeText(const ml::Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
  return text + "]";
}

// The model's input or output `feature` has exactly `shape`, else the model does not belong to
// this geometry.
void expectShape(const ml::Model& model, std::string_view file, const std::string& feature, bool input,
                 const ml::Shape& shape) {
  const auto& description = model.description();
  const ml::FeatureDescription* found = input ? description.input(feature) : description.output(feature);
  // The null test must come first, since a feature the model lacks has no shape to compare. Both
  // cases end in the same error, which prints "missing" in place of the shape.
  if (!found || found->shape != shape) {
    throw ChatterboxError::modelNotFound(std::string(file) + " " + (input ? "input " : "output ") + feature + " " +
                                         (found ? shapeText(found->shape) : "missing") + ", expected " +
                                         shapeText(shape));
  }
}

// Dereferences all four models, so it must run after they are loaded; the first mismatch throws
// and the rest go unchecked.
void checkGeometry(const ChatterboxModels& models, const ChatterboxGeometry& g) {
  const std::int64_t h = g.hiddenSize;
  expectShape(*models.prefill, names::prefillFile, "inputs_embeds", true, {2, g.prefillLength, h});
  // Prefill returns the caches of all layers in one array with the layer as first axis. Without
  // that axis the shape equals a single decode input below, so one layer's slice has exactly the
  // size that decode takes.
  const ml::Shape cache{g.layerCount, 2, g.kvHeads, g.maxContext, g.headDim};
  expectShape(*models.prefill, names::prefillFile, "kv_k", false, cache);
  expectShape(*models.prefill, names::prefillFile, "kv_v", false, cache);
  expectShape(*models.decode, names::decodeFile, "inputs_embeds", true, {2, 1, h});
  // Decode has a separate key and value input per layer, numbered from 0: in_kv_k_0, in_kv_v_0, up
  // to layerCount - 1.
  for (int layer = 0; layer < g.layerCount; ++layer) {
    for (const char* side : {"in_kv_k_", "in_kv_v_"}) {
      expectShape(*models.decode, names::decodeFile, side + std::to_string(layer), true,
                  {2, g.kvHeads, g.maxContext, g.headDim});
    }
  }
  expectShape(*models.flow, names::flowFile, "tokens", true, {1, g.flowTokenBucket});
  expectShape(*models.flow, names::flowFile, "z", true, {1, ChatterboxConstants::melBins, g.melFrameBucket});
  // The vocoder's mel input has the same bins and frame bucket as the flow's z, so both models
  // work on one fixed frame count.
  expectShape(*models.vocoder, names::vocoderFile, "mel", true, {1, ChatterboxConstants::melBins, g.melFrameBucket});
}

}  // namespace

fs::path ChatterboxModels::defaultDirectory() {
  const fs::path models = TtsCacheDirectory::ensure() / "Models";
  // With an error code, exists reports a failed lookup as false instead of throwing;
  // create_directories then runs and throws if the folder really can't be made.
  if (std::error_code ignored; !fs::exists(models, ignored)) fs::create_directories(models);
  return models;
}

ChatterboxModels::AuxAssets ChatterboxModels::loadAuxAssets(const fs::path& repoDir, const ChatterboxGeometry& geometry) {
  auto tokenizer = std::make_shared<const ChatterboxTokenizer>(repoDir / names::tokenizerFile);
  auto tables = std::make_shared<const ChatterboxTables>(ChatterboxTables::load(repoDir / names::tablesFile));
  auto voice = std::make_shared<const ChatterboxTables::Voice>(ChatterboxTables::Voice::load(repoDir / names::defaultVoiceFile));
  tables->validate(*voice, geometry);
  // The tokenizer is checked against the number of text embedding rows, which is why the tables
  // have to be loaded before this call.
  tokenizer->validate(tables->textEmb.rows);
  return {std::move(tokenizer), std::move(tables), std::move(voice)};
}

void ChatterboxModels::fetchMissingAuxFiles(const fs::path& repoDir) {
  ChatterboxAuxFiles::fetchMissing(Repo::chatterbox, "chatterbox", names::auxFiles(), repoDir, logger());
}

ChatterboxModels ChatterboxModels::downloadAndLoad(const std::optional<fs::path>& directory,
                                                   const ProgressHandler& progressHandler, const ml::ModelLoader& loader,
                                                   const ChatterboxGeometry& geometry) {
  const fs::path root = directory ? *directory : defaultDirectory();
  const fs::path repoDir = root / folderName(Repo::chatterbox);
  const std::vector<std::string_view> modelFiles{names::prefillFile, names::decodeFile, names::flowFile,
                                                 names::vocoderFile};
  // Only presence is tested, not content, so a truncated file still counts as complete. Damage
  // shows up later, when the models are loaded or the side files are parsed. One missing entry is
  // enough to take the download branch.
  bool complete = true;
  for (const auto name : modelFiles) complete = complete && fs::exists(repoDir / name);
  for (const auto& name : names::auxFiles()) complete = complete && fs::exists(repoDir / name);
  if (complete) {
    logger().info("Chatterbox assets found in cache at " + repoDir.string());
  } else {
    logger().info("Downloading Chatterbox Multilingual CoreML assets from HuggingFace\u2026");
    // The download is given the root, not repoDir, while everything after it reads from repoDir.
    // The side files still absent afterwards are then fetched one by one.
    ModelHub::download(Repo::chatterbox, root, std::nullopt, {}, DownloadConfig::defaults(), progressHandler);
    fetchMissingAuxFiles(repoDir);
  }

  ChatterboxModels models;
  models.repoDir = repoDir;
  models.geometry = geometry;
  ml::ModelConfiguration configuration;
  configuration.computeUnits = ml::ComputeUnits::cpuAndGPU;
  models.prefill = loader.load(repoDir / names::prefillFile, configuration);
  models.decode = loader.load(repoDir / names::decodeFile, configuration);
  models.flow = loader.load(repoDir / names::flowFile, configuration);
  models.vocoder = loader.load(repoDir / names::vocoderFile, configuration);
  // Runs before the side files are read and outside their repair step, so models of another
  // geometry fail at once and no refetch is tried for them.
  checkGeometry(models, geometry);

  // The lambda may run a second time after a repair, so it must be repeatable. It assigns the
  // assets only once loadAuxAssets has returned, so a failed attempt leaves nothing half set.
  ChatterboxAuxFiles::loadRepairingOnce(Repo::chatterbox, "chatterbox", names::auxFiles(), repoDir, logger(),
                                        [&] { models.assets = loadAuxAssets(repoDir, geometry); });
  return models;
}

}  // namespace sonwick
