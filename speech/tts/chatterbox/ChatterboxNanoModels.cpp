/*
 * Turns a folder, or a download when the folder lacks a file, into a complete model set for one
 * capacity. The four networks are loaded first and their declared shapes compared with the
 * geometry; the tokenizer, embedding tables and voice follow and are checked against the same
 * geometry. The synthesizer relies on those checks: it sizes its arrays and picks table rows from
 * the geometry alone. Any failure is thrown, so a caller gets a whole set or none.
 */
#include "speech/tts/chatterbox/ChatterboxNanoModels.h"

#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/chatterbox/ChatterboxAuxFiles.h"
#include "speech/tts/chatterbox/ChatterboxConstants.h"
#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/ChatterboxModels.h"
#include "speech/tts/chatterbox/SafetensorsFile.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace nanoNames = ModelNames::ChatterboxNano;
using Capacity = ChatterboxNanoOutputCapacity;

const AppLogger& nanoLogger() {
  static const AppLogger instance("ChatterboxNanoModels");
  return instance;
}

std::string_view flowFile(Capacity capacity) {
  return capacity == Capacity::extended ? nanoNames::flowFileExtended : nanoNames::flowFile;
}

std::string_view vocoderFile(Capacity capacity) {
  return capacity == Capacity::extended ? nanoNames::vocoderFileExtended : nanoNames::vocoderFile;
}

// Writes a shape for error messages: {1, 24, 4} becomes "[1, 24, 4]", and a shape without
// dimensions "[]".
std::string nanoShape(const ml::Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
  return text + "]";
}

// An absent feature and one of another shape end in the same error; the message tells them apart,
// with "missing" or the shape found before the expected one.
void expectNanoShape(const ml::Model& model, std::string_view file, const std::string& feature, bool input,
                 const ml::Shape& shape) {
  const auto& description = model.description();
  const ml::FeatureDescription* found = input ? description.input(feature) : description.output(feature);
  if (!found || found->shape != shape) {
    throw ChatterboxError::modelNotFound(std::string(file) + " " + (input ? "input " : "output ") + feature + " " +
                                         (found ? nanoShape(found->shape) : "missing") + ", expected " +
                                         nanoShape(shape));
  }
}

// The prefill model returns the cache of all layers in one array, layer first, while the decode
// model takes one key and one value array per layer. Checking both layouts here lets the
// synthesizer cut the prefill cache into equal consecutive pieces, one per layer.
void checkGeometry(const ChatterboxNanoModels& models, const ChatterboxNanoGeometry& g, Capacity capacity) {
  expectNanoShape(*models.prefill, nanoNames::prefillFile, "inputs_embeds", true, {1, g.prefillLength, g.hiddenSize});
  const ml::Shape cache{g.layerCount, 1, g.kvHeads, g.maxContext, g.headDim};
  expectNanoShape(*models.prefill, nanoNames::prefillFile, "kv_k", false, cache);
  expectNanoShape(*models.prefill, nanoNames::prefillFile, "kv_v", false, cache);
  expectNanoShape(*models.decode, nanoNames::decodeFile, "inputs_embeds", true, {1, 1, g.hiddenSize});
  for (int layer = 0; layer < g.layerCount; ++layer) {
    for (const char* side : {"in_kv_k_", "in_kv_v_"}) {
      expectNanoShape(*models.decode, nanoNames::decodeFile, side + std::to_string(layer), true,
                  {1, g.kvHeads, g.maxContext, g.headDim});
    }
  }
  // Flow and vocoder must agree on the frame count, as the mel passes from one to the other. The
  // standard capacity of the real model has 500 tokens and 1000 frames, two frames to a token.
  const std::int64_t frames = g.melFrameBucket(capacity);
  expectNanoShape(*models.flow, flowFile(capacity), "tokens", true, {1, g.tokenBucket(capacity)});
  expectNanoShape(*models.flow, flowFile(capacity), "z", true, {1, ChatterboxConstants::melBins, frames});
  expectNanoShape(*models.vocoder, vocoderFile(capacity), "mel", true, {1, ChatterboxConstants::melBins, frames});
}

}  // namespace

ChatterboxNanoModels::AuxAssets ChatterboxNanoModels::loadAuxAssets(const fs::path& repoDir,
                                                                    const ChatterboxNanoGeometry& g) {
  auto tokenizer = std::make_shared<const ChatterboxNanoTokenizer>(repoDir / nanoNames::vocabFile, repoDir / nanoNames::mergesFile,
                                                                   repoDir / nanoNames::addedTokensFile);
  const SafetensorsFile tensors(repoDir / nanoNames::tablesFile);
  auto tables = std::make_shared<const ChatterboxNanoTables>(
      ChatterboxNanoTables{tensors.table("text_emb"), tensors.table("speech_emb")});
  auto voice = std::make_shared<const ChatterboxTables::Voice>(ChatterboxTables::Voice::load(repoDir / nanoNames::defaultVoiceFile));
  // Rows are copied whole into slots of hiddenSize floats, so the widths must match exactly. The
  // row counts are lower bounds: a table may have spare rows, but each id below the vocabulary
  // size needs one.
  if (tables->textEmb.cols != g.hiddenSize || tables->speechEmb.cols != g.hiddenSize ||
      tables->textEmb.rows < g.textVocabSize || tables->speechEmb.rows < g.outputVocabSize) {
    throw ChatterboxError::malformedAsset("tables dimensions mismatch");
  }
  // The voice prompt needs two mel frames per token: 150 prompt tokens go with exactly 300 rows.
  // The upper bound is the standard bucket whatever capacity is being loaded, so a voice accepted
  // for one capacity is accepted for the other.
  if (voice->condEmb.cols != g.hiddenSize || voice->promptFeat.cols != ChatterboxConstants::melBins ||
      voice->promptFeat.rows > g.melFrameBucket(Capacity::standard) ||
      voice->promptFeat.rows != 2 * static_cast<std::int64_t>(voice->promptTokens.size()) ||
      voice->embedding.size() != ChatterboxConstants::speakerEmbeddingSize) {
    throw ChatterboxError::malformedAsset("voice dimensions mismatch");
  }
  // Checked against the rows really in the table, since an encoded id is used directly as a row
  // index. With 4 rows, id 3 passes and id 4 is refused.
  tokenizer->validate(tables->textEmb.rows);
  return {std::move(tokenizer), std::move(tables), std::move(voice)};
}

void ChatterboxNanoModels::fetchMissingAuxFiles(const fs::path& repoDir) {
  ChatterboxAuxFiles::fetchMissing(Repo::chatterboxNano, "chatterbox-nano", nanoNames::auxFiles(), repoDir, nanoLogger());
}

ChatterboxNanoModels ChatterboxNanoModels::downloadAndLoad(const std::optional<fs::path>& directory, Capacity capacity,
                                                           const ProgressHandler& progressHandler,
                                                           const ml::ModelLoader& loader,
                                                           const ChatterboxNanoGeometry& geometry) {
  const fs::path root = directory ? *directory : ChatterboxModels::defaultDirectory();
  const fs::path repoDir = root / folderName(Repo::chatterboxNano);
  // Only existence is tested, and only for the files this capacity needs; a single absent one
  // sends the whole set through the download branch. Damaged contents show up later, when the
  // files are loaded.
  bool complete = true;
  for (const auto& name : nanoNames::requiredModels(capacity)) complete = complete && fs::exists(repoDir / name);
  for (const auto& name : nanoNames::auxFiles()) complete = complete && fs::exists(repoDir / name);
  if (complete) {
    nanoLogger().info("Chatterbox Nano assets found in cache at " + repoDir.string());
  } else {
    nanoLogger().info("Downloading Chatterbox Nano CoreML assets from HuggingFace\u2026");
    const auto variant = capacity == Capacity::extended ? std::optional<std::string>("extended") : std::nullopt;
    ModelHub::download(Repo::chatterboxNano, root, variant, {}, DownloadConfig::defaults(), progressHandler);
    fetchMissingAuxFiles(repoDir);
  }

  ChatterboxNanoModels models;
  models.capacity = capacity;
  models.repoDir = repoDir;
  models.geometry = geometry;
  ml::ModelConfiguration configuration;
  configuration.computeUnits = ml::ComputeUnits::cpuAndGPU;
  models.prefill = loader.load(repoDir / nanoNames::prefillFile, configuration);
  models.decode = loader.load(repoDir / nanoNames::decodeFile, configuration);
  models.flow = loader.load(repoDir / flowFile(capacity), configuration);
  models.vocoder = loader.load(repoDir / vocoderFile(capacity), configuration);
  // Runs before the side files are read and outside the repair step below, so a network of the
  // wrong shape fails at once instead of causing side files to be fetched again.
  checkGeometry(models, geometry, capacity);
  // The assignment happens only after loadAuxAssets has returned, so an attempt that throws leaves
  // no partly filled assets behind.
  ChatterboxAuxFiles::loadRepairingOnce(Repo::chatterboxNano, "chatterbox-nano", nanoNames::auxFiles(), repoDir, nanoLogger(),
                                        [&] { models.assets = loadAuxAssets(repoDir, geometry); });
  return models;
}

}  // namespace sonwick
