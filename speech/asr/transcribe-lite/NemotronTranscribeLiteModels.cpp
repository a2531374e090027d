/*
 * Builds the set of models and tables the transcriber runs on, from a folder on disk or after a
 * download into the cache. Both routes meet in load, which downloadAndLoad hands to the hub as the
 * step that turns files into a set. load gathers the two models, the vocabulary and the mel tables
 * in a local object, checks the sizes and returns it whole; a failure throws, so no caller
 * receives a partial set. The file readers check the form of their data and leave the expected
 * counts to load.
 */
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteModels.h"

#include <bit>
#include <cstdint>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteConfig.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace names = ModelNames::NemotronTranscribeLite;

namespace {

const AppLogger& logger() {
  static const AppLogger instance("NemotronTranscribeLiteModels");
  return instance;
}

std::string readWhole(const fs::path& file) {
  std::error_code error;
  auto content = quillory::files::readFile(file, error);
  if (!content) throw std::system_error(error, file.filename().string() + " could not be read at " + file.string());
  return std::move(*content);
}

// The compiled model at `relative`, else the package beside it (same name, ".mlpackage").
std::shared_ptr<ml::Model> loadCompiledModel(std::string_view relative, const fs::path& folder,
                                             const ml::ModelConfiguration& config, const ml::ModelLoader& loader) {
  std::error_code error;
  const fs::path compiled = folder / relative;
  // With an error_code, exists does not throw: a path that cannot be examined counts as absent and
  // falls through to the package, then to the not-found error. That error names the compiled path
  // even though both were tried.
  if (fs::exists(compiled, error)) return loader.load(compiled, config);
  const fs::path package = fs::path(compiled).replace_extension(".mlpackage");
  if (fs::exists(package, error)) return loader.load(ml::compileModel(package), config);
  throw ASRError::processingFailed("Nemotron 3.5 Transcribe Lite model not found: " + std::string(relative));
}

}  // namespace

fs::path NemotronTranscribeLiteModels::defaultCacheDirectory() { return ModelHub::defaultModelsDirectory(); }

fs::path NemotronTranscribeLiteModels::repositoryFolder(const fs::path& cacheRoot) {
  return cacheRoot / folderName(Repo::nemotron35TranscribeLite);
}

NemotronTranscribeLiteModels NemotronTranscribeLiteModels::downloadAndLoad(ml::ComputeUnits computeUnits,
                                                                           const ProgressHandler& progress,
                                                                           const std::optional<fs::path>& cacheRoot,
                                                                           std::stop_token stop, const Loader& loader) {
  const fs::path root = cacheRoot.value_or(defaultCacheDirectory());
  const fs::path folder = repositoryFolder(root);
  // The lambda performs a complete load from `folder` each time it is called, so a second attempt
  // after a fresh download reuses nothing from the failed one.
  return ModelHub::loadWithRecovery<NemotronTranscribeLiteModels>(
      Repo::nemotron35TranscribeLite, root, names::requiredModels(), std::nullopt, DownloadConfig::defaults(), progress,
      [&] { return load(folder, computeUnits, loader); }, stop);
}

NemotronTranscribeLiteModels NemotronTranscribeLiteModels::load(const fs::path& folder, ml::ComputeUnits computeUnits,
                                                                const Loader& loader) {
  using namespace NemotronTranscribeLiteConfig;
  ml::ModelConfiguration config;
  config.computeUnits = computeUnits;
  NemotronTranscribeLiteModels models;
  models.encoder = loadCompiledModel(names::encoderFile, folder, config, loader);
  models.ctcHead = loadCompiledModel(names::ctcHeadFile, folder, config, loader);
  models.vocabulary = loadVocabularyArray(folder / names::vocabularyFile);
  models.melWindow = loadFloat32Table(folder / names::melWindowFile);
  models.melFilterbank = loadFloat32Table(folder / names::melFilterbankFile);
  // loadFloat32Table accepts any whole number of floats, so a file of the wrong length is caught
  // here: a window file of 2048 bytes reads as 512 values where 400 are needed. The tables are
  // checked before the vocabulary, so if both are wrong the table message is the one thrown.
  if (static_cast<std::int64_t>(models.melWindow.size()) != winLength ||
      static_cast<std::int64_t>(models.melFilterbank.size()) != filterbankValues) {
    throw ASRError::processingFailed("Unexpected mel table sizes: window " + std::to_string(models.melWindow.size()) +
                                     ", filterbank " + std::to_string(models.melFilterbank.size()));
  }
  // The position in the vector is the token id, so a piece too many or too few could shift ids and
  // turn them into wrong words.
  if (static_cast<std::int64_t>(models.vocabulary.size()) != vocabularySize) {
    throw ASRError::processingFailed("Unexpected vocabulary size " + std::to_string(models.vocabulary.size()) +
                                     ", expected " + std::to_string(vocabularySize));
  }
  logger().info("Loaded Nemotron 3.5 Transcribe Lite (vocab " + std::to_string(vocabularySize) + ")");
  return models;
}

std::vector<std::string> NemotronTranscribeLiteModels::loadVocabularyArray(const fs::path& file) {
  const auto parsed = quillory::json::parse(readWhole(file));
  const auto fail = [&] {
    return ASRError::processingFailed("Failed to parse " + file.filename().string() + " (expected a JSON array)");
  };
  // Text that does not parse and valid JSON of another type, such as an object, get the same
  // error. An empty array passes here and is left to the size check in load.
  if (!parsed || !parsed->is_array()) throw fail();
  std::vector<std::string> pieces;
  pieces.reserve(parsed->size());
  for (const auto& piece : *parsed) {
    if (!piece.is_string()) throw fail();
    pieces.push_back(piece.get<std::string>());
  }
  return pieces;
}

std::vector<float> NemotronTranscribeLiteModels::loadFloat32Table(const fs::path& file) {
  const std::string bytes = readWhole(file);
  // An empty file passes this test and gives an empty table.
  if (bytes.size() % 4 != 0) throw ASRError::processingFailed(file.filename().string() + " is not a float32 table");
  std::vector<float> values(bytes.size() / 4);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The bytes are read as unsigned because a negative char would spread its sign bit over the
    // higher bytes. Building the word with shifts gives the same result on any host byte order: 00
    // 00 80 3f becomes 0x3f800000, which is 1.0.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
    const std::uint32_t bits = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                               std::uint32_t(b[3]) << 24;
    values[i] = std::bit_cast<float>(bits);
  }
  return values;
}

}  // namespace sonwick
