// Loading the encoder, a cache-external decoder and the vocabulary from local folders.
#include <algorithm>
#include <sstream>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/asr/cohere/CoherePipeline.h"
#include "speech/asr/cohere/CoherePipelineWindow.h"
#include "speech/streaming/Tokenizer.h"

namespace sonwick {
namespace ml = quillory::ml;
namespace fs = std::filesystem;

namespace {

// The size a multi-array input declares for dimension `d`: the largest among its enumerated
// shapes, the upper end of its range, else its default shape's value; 0 outside its rank.
std::int64_t declaredSize(const ml::FeatureDescription& input, std::int64_t d) {
  // Any dimension outside the default shape's rank reads as 0, which no caller accepts:
  // validatedCacheLength rejects a length below 1, and a mask of size 0 can't equal a cache length
  // of at least 1.
  if (d < 0 || d >= static_cast<std::int64_t>(input.shape.size())) return 0;
  if (!input.enumeratedShapes.empty()) {
    // Stays empty until a shape long enough to have dimension d turns up, so shorter shapes are
    // passed over and the default shape decides when none qualifies. With {1, 8, 64, 128} and {1,
    // 8, 108, 128}, d = 2 gives 108.
    std::optional<std::int64_t> largest;
    for (const auto& shape : input.enumeratedShapes) {
      if (d < static_cast<std::int64_t>(shape.size())) largest = std::max(largest.value_or(shape[d]), shape[d]);
    }
    return largest.value_or(input.shape[d]);
  }
  // The upper bound is what counts for a flexible input: a default of -1 with the range {1, 108}
  // yields 108, where the default shape alone would give a useless -1.
  if (d < static_cast<std::int64_t>(input.shapeRange.size())) return input.shapeRange[d].upper;
  return input.shape[d];
}

// Formats a shape for error messages, such as "[1, 8, 0, 128]"; an empty shape gives "[]".
std::string shapeList(const ml::Shape& shape) {
  std::ostringstream out;
  out << '[';
  for (std::size_t i = 0; i < shape.size(); ++i) out << (i ? ", " : "") << shape[i];
  out << ']';
  return out.str();
}

// The cache length of a validated cache-external decoder.
std::int64_t validatedCacheLength(const ml::Model& decoder, const fs::path& path, CoherePipeline::DecoderVariant variant) {
  // The checks build on one another: the cache must exist with rank 4 before dimension 2 is read,
  // and its length must be known before the mask is compared with it. Each failure throws
  // decodingFailed with the decoder's path, so a returned length is at least 1.
  const auto& description = decoder.description();
  const auto* cache = description.input("k_cache_0");
  if (cache == nullptr || cache->shape.size() != 4) {
    throw CohereAsrError::decodingFailed("Decoder at " + path.string() + " is not cache-external (missing rank-4 k_cache_0).");
  }
  const std::int64_t cacheLength = declaredSize(*cache, 2);
  if (cacheLength < 1) {
    throw CohereAsrError::decodingFailed("Decoder at " + path.string() + " declares an empty KV cache (k_cache_0 shape " +
                                         shapeList(cache->shape) + ").");
  }
  // Only v2 and v3 are held to this. Their attention_mask must be as long in its last dimension as
  // the cache has slots, and a missing or rank-0 mask is reported with the same message as a wrong
  // length. A v1 decoder with 24 slots and a mask of 12 passes.
  if (CoherePipeline::usesStaticSelfMask(variant)) {
    const auto* mask = description.input("attention_mask");
    if (mask == nullptr || mask->shape.empty() ||
        declaredSize(*mask, static_cast<std::int64_t>(mask->shape.size()) - 1) != cacheLength) {
      throw CohereAsrError::decodingFailed("Decoder at " + path.string() +
                                           ": static attention_mask length does not match the " +
                                           std::to_string(cacheLength) + "-slot KV cache (variant " +
                                           std::string(CoherePipeline::caseName(variant)) + ").");
    }
  }
  return cacheLength;
}

// Fails in three distinct ways that callers can tell apart: an unreadable file throws
// std::system_error, malformed JSON throws DecodeError, and valid JSON of the wrong form throws
// modelNotFound.
std::unordered_map<std::int64_t, std::string> loadVocabulary(const fs::path& file) {
  std::error_code error;
  const auto content = quillory::files::readFile(file, error);
  if (!content) throw std::system_error(error, "Could not read the vocabulary " + file.string());
  const auto parsed = quillory::json::parse(*content);
  if (!parsed) throw quillory::json::DecodeError("The vocabulary is not valid JSON: " + file.string());
  // The object test must come with the string test, because an array of strings would satisfy the
  // second alone. An object without entries passes both.
  const bool piecesOnly = parsed->is_object() &&
                          std::all_of(parsed->begin(), parsed->end(), [](const auto& v) { return v.is_string(); });
  if (!piecesOnly) throw CohereAsrError::modelNotFound("Invalid vocab.json format");
  // The text is parsed a second time here: the first parse only checks the form, while Tokenizer
  // turns the keys into integer ids.
  auto vocabulary = Tokenizer::fromJsonText(*content).vocabulary();
  coherePipelineLogger().info("Loaded vocabulary with " + std::to_string(vocabulary.size()) + " tokens");
  return vocabulary;
}

}  // namespace

// The function-local static is built on the first call, and the language makes that initialisation
// happen once even when several threads arrive together. The other pipeline sources log through
// this same instance.
const AppLogger& coherePipelineLogger() {
  static const AppLogger instance("CoherePipeline");
  return instance;
}

// The returned views point at string literals, so they stay valid for the whole run. The v1 name
// carries no version suffix. A new variant needs a case here and in caseName, and a decision in
// usesStaticSelfMask.
std::string_view CoherePipeline::compiledFileName(DecoderVariant variant) {
  switch (variant) {
    case DecoderVariant::v3: return "cohere_decoder_cache_external_v3.mlmodelc";
    case DecoderVariant::v2: return "cohere_decoder_cache_external_v2.mlmodelc";
    case DecoderVariant::v1: return "cohere_decoder_cache_external.mlmodelc";
  }
  return "";
}

// Written as "not v1", so a variant added later is held to the mask check in validatedCacheLength
// unless it is excluded here.
bool CoherePipeline::usesStaticSelfMask(DecoderVariant variant) { return variant != DecoderVariant::v1; }

std::string_view CoherePipeline::caseName(DecoderVariant variant) {
  switch (variant) {
    case DecoderVariant::v3: return "v3";
    case DecoderVariant::v2: return "v2";
    case DecoderVariant::v1: return "v1";
  }
  return "";
}

std::string_view CoherePipeline::describe(ComputeUnits units) {
  switch (units) {
    case ComputeUnits::cpuOnly: return "cpu-only";
    case ComputeUnits::cpuAndGPU: return "cpu-gpu";
    case ComputeUnits::all: return "all";
    case ComputeUnits::cpuAndNeuralEngine: return "cpu-ane";
  }
  return "unknown";
}

// Settles the compute units, finds the decoder on disk, loads encoder then decoder, validates the
// decoder and reads the vocabulary last. Any failure leaves by exception, so a caller gets a
// complete LoadedModels or none.
CoherePipeline::LoadedModels CoherePipeline::loadModels(const fs::path& encoderDir, const fs::path& decoderDir,
                                                        const fs::path& vocabDir, DecoderVariant variant,
                                                        std::optional<ComputeUnits> computeUnits,
                                                        std::optional<ComputeUnits> encoderComputeUnits,
                                                        std::optional<ComputeUnits> decoderComputeUnits,
                                                        const ml::ModelLoader& loader) {
  // Each model takes its own setting first, then the shared computeUnits, then CPU with Neural
  // Engine. With computeUnits = cpuOnly and decoderComputeUnits = all, the encoder runs on cpuOnly
  // and the decoder on all.
  const ComputeUnits base = computeUnits.value_or(ComputeUnits::cpuAndNeuralEngine);
  LoadedModels models;
  models.decoderVariant = variant;
  models.encoderComputeUnits = encoderComputeUnits.value_or(base);
  models.decoderComputeUnits = decoderComputeUnits.value_or(base);
  ml::ModelConfiguration encoderConfig, decoderConfig;
  encoderConfig.computeUnits = models.encoderComputeUnits;
  decoderConfig.computeUnits = models.decoderComputeUnits;

  const fs::path encoderPath = encoderDir / "cohere_encoder.mlmodelc";
  const fs::path decoderPath = decoderDir / compiledFileName(variant);
  std::error_code error;
  // Checked before either load, so asking for a variant that isn't in the folder costs no model
  // loading. The error_code overload doesn't throw: a path that can't be examined counts as not
  // found.
  if (!fs::exists(decoderPath, error)) {
    throw CohereAsrError::modelNotFound("Decoder not found at " + decoderPath.string() + " (variant: " +
                                        std::string(caseName(variant)) + ").");
  }
  coherePipelineLogger().info("Loading encoder from " + encoderPath.string() + " (" +
                std::string(describe(models.encoderComputeUnits)) + ")");
  models.encoder = loader.load(encoderPath, encoderConfig);
  coherePipelineLogger().info("Loading decoder from " + decoderPath.string() + " (" +
                std::string(describe(models.decoderComputeUnits)) + ")");
  models.decoder = loader.load(decoderPath, decoderConfig);

  // Must run before the next statement, which dereferences the k_cache_0 description without a
  // null check and relies on this call having thrown if it is absent.
  models.cacheLength = validatedCacheLength(*models.decoder, decoderPath, variant);
  // The element type is taken from the decoder's declaration instead of being assumed, since a
  // decoder may declare its cache as float16 or as float32.
  models.cacheDataType = models.decoder->description().input("k_cache_0")->elementType;
  coherePipelineLogger().info("Decoder " + std::string(caseName(variant)) + ": " + std::to_string(models.cacheLength) +
                "-slot KV cache");
  models.vocabulary = loadVocabulary(vocabDir / "vocab.json");
  return models;
}

}  // namespace sonwick
