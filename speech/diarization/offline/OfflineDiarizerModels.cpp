/*
 * Assembles the offline model set and decodes the PLDA variances stored beside it. load fetches
 * the models through ModelHub in two groups, because FBank runs on the CPU whatever units the
 * caller asks for, and then reads psi from the same base folder. loadPldaPsi also works alone on a
 * folder that is already filled; it turns Base64 text into little-endian 32-bit floats, widened to
 * double. Any failure leaves as an exception, so a caller never receives a half-filled set.
 */
#include "speech/diarization/offline/OfflineDiarizerModels.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/defaults/Base64.h"
#include "platform/json/Json.h"
#include "speech/diarization/OfflineDiarizerConfig.h"
#include "speech/models/ModelHub.h"
#include "speech/models/Repo.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace ml = quillory::ml;
namespace fs = std::filesystem;

namespace {
// Built on first use, and C++ guarantees that this happens once even when several threads arrive
// together.
const AppLogger& logger() {
  static const AppLogger instance("OfflineDiarizerModels");
  return instance;
}

// The final return covers a value outside the enumerators, which a cast could produce.
const char* unitsName(ml::ComputeUnits units) {
  switch (units) {
    case ml::ComputeUnits::cpuOnly: return ".cpuOnly";
    case ml::ComputeUnits::cpuAndGPU: return ".cpuAndGPU";
    case ml::ComputeUnits::all: return ".all";
    case ml::ComputeUnits::cpuAndNeuralEngine: return ".cpuAndNeuralEngine";
  }
  return ".unknown";
}

// Turns a missing map entry into modelNotLoaded with the short name. The returned pointer shares
// ownership, so the model outlives the `loaded` map.
std::shared_ptr<ml::Model> find(const ModelHub::LoadedModels& loaded, const char* file, const char* name) {
  auto it = loaded.find(file);
  if (it == loaded.end()) throw OfflineDiarizationError::modelNotLoaded(name);
  return it->second;
}
}  // namespace

fs::path OfflineDiarizerModels::defaultModelsDirectory() { return ModelHub::defaultModelsDirectory(); }

OfflineDiarizerModels OfflineDiarizerModels::load(std::optional<fs::path> baseIn,
                                                  std::optional<ml::ModelConfiguration> configuration,
                                                  const ProgressHandler& progressHandler, const ml::ModelLoader& loader) {
  const auto base = baseIn.value_or(defaultModelsDirectory());
  logger().info("Loading offline diarization models from " + base.string());
  const auto start = std::chrono::steady_clock::now();
  // Only computeUnits is taken from the configuration; its other settings are not passed on.
  const auto units = configuration ? configuration->computeUnits : ml::ComputeUnits::all;
  const auto main = ModelHub::loadModels(Repo::diarizer, {"Segmentation.mlmodelc", "Embedding.mlmodelc", "PldaRho.mlmodelc"},
                                         base, units, "offline", DownloadConfig::defaults(), progressHandler, {}, loader);
  OfflineDiarizerModels models;
  models.segmentationModel = find(main, "Segmentation.mlmodelc", "Segmentation");
  models.embeddingModel = find(main, "Embedding.mlmodelc", "Embedding");
  models.pldaRhoModel = find(main, "PldaRho.mlmodelc", "PldaRho");
  // loadModels takes one compute unit setting per call, so the CPU-bound model needs a call of its
  // own.
  const auto fbank = ModelHub::loadModels(Repo::diarizer, {"FBank.mlmodelc"}, base, ml::ComputeUnits::cpuOnly, "offline",
                                          DownloadConfig::defaults(), progressHandler, {}, loader);
  models.fbankModel = find(fbank, "FBank.mlmodelc", "FBank");
  // Read after the downloads, since on a first run they are what puts the parameters file under
  // `base`.
  models.pldaPsi = loadPldaPsi(base);
  // The clock started before the first loadModels, so on a first run this duration includes
  // download time.
  models.compilationDuration = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", models.compilationDuration);
  logger().info(std::string("Offline diarization models ready (compile: ") + seconds +
                "s, computeUnits: segmentation/embedding/plda=" + unitsName(units) + ", fbank=.cpuOnly)");
  return models;
}

std::vector<double> OfflineDiarizerModels::loadPldaPsi(const fs::path& base) {
  std::optional<fs::path> file;
  // The empty entry stands for `base` itself. The first hit wins, so a file directly in `base`
  // hides one in a repository folder.
  for (const char* sub : {"", "speaker-diarization", "speaker-diarization-coreml", "speaker-diarization-offline"}) {
    const auto candidate = (*sub ? base / sub : base) / "plda-parameters.json";
    // With an error code exists does not throw, so a folder that cannot be examined counts as
    // having no file and the search goes on.
    std::error_code error;
    if (fs::exists(candidate, error)) {
      file = candidate;
      break;
    }
  }
  if (!file) throw OfflineDiarizationError::processingFailed("PLDA parameters file not found in " + base.string());
  std::ifstream in(*file, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "Cannot read " + file->string());
  std::stringstream text;
  text << in.rdbuf();
  const auto json = quillory::json::parse(text.str());
  if (!json) throw OfflineDiarizationError::processingFailed("plda-parameters.json is not valid JSON");
  // Builds the error without throwing it, so that each check below shows its own throw.
  const auto fail = [] { return OfflineDiarizationError::processingFailed("Failed to decode PLDA psi parameters"); };
  if (!json->is_object()) throw fail();
  const auto tensors = json->find("tensors");
  if (tensors == json->end() || !tensors->is_object()) throw fail();
  const auto psi = tensors->find("psi");
  if (psi == tensors->end() || !psi->is_object()) throw fail();
  const auto data = psi->find("data_base64");
  if (data == psi->end() || !data->is_string()) throw fail();
  // Characters outside the alphabet (line breaks) are skipped; the padding is restored.
  std::string cleaned;
  for (char c : data->get<std::string>()) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/') cleaned += c;
  }
  // Each Base64 character carries 6 bits, so one character left over after groups of four cannot
  // form a byte. Two or three left over are completed: 6 characters get "==" and become 8.
  if (cleaned.size() % 4 == 1) throw fail();
  while (cleaned.size() % 4 != 0) cleaned += '=';
  const auto bytes = quillory::base64::decode(cleaned);
  if (!bytes) throw fail();
  if (bytes->size() < 4) throw OfflineDiarizationError::processingFailed("PLDA psi tensor is empty");
  std::vector<double> values;
  // Bytes after the last full group of four are ignored: 10 bytes give 2 values.
  for (std::size_t i = 0; i + 4 <= bytes->size(); i += 4) {
    // Assembled byte by byte, lowest first, so the result does not depend on the host's byte
    // order: 00 00 80 3F becomes 0x3F800000, which is 1.0. The top byte is widened to unsigned
    // before the shift, as shifting a promoted int by 24 could reach its sign bit.
    std::uint32_t bits = static_cast<std::uint8_t>((*bytes)[i]) | static_cast<std::uint8_t>((*bytes)[i + 1]) << 8 |
                         static_cast<std::uint8_t>((*bytes)[i + 2]) << 16 |
                         static_cast<std::uint32_t>(static_cast<std::uint8_t>((*bytes)[i + 3])) << 24;
    float value;
    // Copying the bits is the defined way to view them as a float; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  return values;
}

}  // namespace sonwick
